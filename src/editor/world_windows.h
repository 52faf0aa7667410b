#pragma once
// The board info, board list and world info windows of the editor.
#include <optional>
#include <string>
#include <string_view>

namespace yrk {

// Each returns true when it changed the world; notice tells a refusal or result.
bool EditBoardInfo(std::string& notice);
bool EditBoardList(std::string& notice);
bool EditWorldInfo(std::string& notice);
// A board chosen from the list (with "no board" first when allowed: 0).
std::optional<int> ChooseBoard(std::string_view title, bool allow_none);
// The name of board n as the list shows it.
std::string BoardTitle(int n);

}  // namespace yrk
