#pragma once
// Object script files (name + ".OBJ") in the loaded world's directory, read
// into an object's script by LoadObjectScript and AppendObjectScript
// (declared in board/primitives.h). Names are script words: letter case is
// ignored, and a name that would leave the directory is refused.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace yrk {

constexpr std::size_t kObjectNameLen = 8;       // longer names are cut
constexpr int kObjectFileMaxLines = 1024;       // lines read from one file
constexpr std::size_t kObjectTextLimit = 40705;  // no line is added once the text is this long
constexpr std::size_t kObjectLineLen = 255;     // a stored line with its carriage return
constexpr int kAppendEmptyLineStop = 6;         // appending ends at this many empty lines in a row
// A script length is a signed 16-bit number.
constexpr std::size_t kObjectScriptMaxLen = 32767;

// The path of name (cut to kObjectNameLen) + ".OBJ" in dir, letter case
// ignored; "" when there is none or the name holds '/', '\\', NUL or "..".
std::string FindObjectFile(const std::string& dir, std::string_view name);

// LoadObjectScript and AppendObjectScript (board/primitives.h) with the
// file looked up in dir instead of WorldDirectory().
bool LoadObjectScriptIn(const std::string& dir, std::string_view name, int stat_index);
bool AppendObjectScriptIn(const std::string& dir, std::string_view name, int stat_index);

// Forgets which file WorkBuffers.ScriptLoadBuffer holds, so the next LoadObjectScript
// reads its file again. For anyone else who writes into WorkBuffers.ScriptLoadBuffer,
// and for the shutdown.
void ForgetObjectScriptName();

// Reads script lines from text (a file's bytes) and appends them to out,
// which must hold at least kObjectScriptMaxLen bytes, from length len on.
// A line becomes its characters and a carriage return (at most
// kObjectLineLen bytes together), an empty line a lone carriage return.
// Lines end with LF, CR LF or CR; a Ctrl-Z ends the text. At most
// kObjectFileMaxLines lines are read; once a line does not fit (the text has
// reached kObjectTextLimit or the line would take it past
// kObjectScriptMaxLen) it and the lines after it are dropped. A positive
// empty_line_stop ends the reading at that many empty lines in a row.
// Returns the new length less the trailing run of empty lines.
std::size_t AppendObjectLines(std::string_view text, char* out, std::size_t len,
                              int empty_line_stop);

}  // namespace yrk
