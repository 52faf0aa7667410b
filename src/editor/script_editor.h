#pragma once
// The script editor: a full-screen text editor for an object's script, with
// insert and overwrite, line split and join, Home/End/PgUp/PgDn, cut and
// paste of lines, and loading from and saving to an .OBJ file of the
// world's directory.
#include <string>
#include <vector>

namespace yrk {

// Lines of a script (carriage returns between lines) and back.
std::vector<std::string> ScriptToLines(const std::string& text);
std::string LinesToScript(const std::vector<std::string>& lines);

// Edits lines in place until Esc; true when they changed.
bool EditScriptLines(std::vector<std::string>& lines, const std::string& title);

// Edits the script of stat index of the live board. A script shared with
// other stats asks first whether to edit it for all of them or to give this
// one a private copy. True when the script changed; notice tells a refusal.
bool EditStatScript(int index, std::string& notice);

}  // namespace yrk
