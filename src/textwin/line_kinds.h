#pragma once
// How a text window line is drawn and followed, decided by its first
// character: links ("!target;text"), labels (":name;text"), centred headings
// ("$text"), switched-off links ("@..."), glyph lines (FFh, glyph, text) and
// plain lines.
#include <string>
#include <string_view>

namespace yrk {

enum class TextLineKind { kPlain, kLink, kLabel, kHeading, kDeadLink, kGlyph };

TextLineKind TextWindowLineKind(std::string_view line);

// The text a link or label shows: what follows the first ";", or the whole
// line when it has none.
std::string_view TextWindowLinkText(std::string_view line);

// The target of a link line: the line without its "!", cut to 20 characters
// and then before its first ";".
std::string TextWindowLinkTarget(std::string_view line);

// Whether line begins with ":" + target, letter case ignored.
bool TextWindowLabelMatches(std::string_view line, std::string_view target);

}  // namespace yrk
