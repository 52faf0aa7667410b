/*
 * Sorts window lines by their first character and takes links and labels apart at the first
 * semicolon.
 */
#include "textwin/line_kinds.h"

#include <cctype>

#include "textwin/text_window.h"

namespace yrk {

TextLineKind TextWindowLineKind(std::string_view line) {
  if (line.empty()) return TextLineKind::kPlain;
  // The cast lets FFh match where char is signed; it would otherwise compare as -1.
  switch (static_cast<unsigned char>(line[0])) {
    case '!': return TextLineKind::kLink;
    case ':': return TextLineKind::kLabel;
    case '$': return TextLineKind::kHeading;
    case '@': return TextLineKind::kDeadLink;
    case 0xFF: return TextLineKind::kGlyph;
    default: return TextLineKind::kPlain;
  }
}

std::string_view TextWindowLinkText(std::string_view line) {
  const std::size_t semicolon = line.find(';');
  if (semicolon == std::string_view::npos) return line;
  return line.substr(semicolon + 1);
}

std::string TextWindowLinkTarget(std::string_view line) {
  // Taking substr(1) of an empty line would throw, hence the 0. "!intro;Read me" becomes
  // "intro;Read me" here and "intro" below.
  std::string_view target = line.substr(line.empty() ? 0 : 1, kTextWindowHyperlinkLen);
  const std::size_t semicolon = target.find(';');
  if (semicolon != std::string_view::npos) target = target.substr(0, semicolon);
  return std::string(target);
}

bool TextWindowLabelMatches(std::string_view line, std::string_view target) {
  // The match is by prefix: target "in" also finds ":intro", and an empty target finds any label.
  if (line.size() < target.size() + 1 || line[0] != ':') return false;
  for (std::size_t i = 0; i < target.size(); ++i) {
    const auto a = static_cast<unsigned char>(line[i + 1]);
    const auto b = static_cast<unsigned char>(target[i]);
    if (std::toupper(a) != std::toupper(b)) return false;
  }
  return true;
}

}  // namespace yrk
