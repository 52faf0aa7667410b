#pragma once
// Steps of the world file loader shared by its files, the tests and the
// fuzz target.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yrk {

// Loads the world's high-score list (world/world_file_hooks.cpp).
void LoadWorldHighScores();

namespace world_file_detail {

// The file LoadWorld opens for name + extension; "" when there is none.
std::string FindWorldFile(std::string_view name, std::string_view extension);

// Everything LoadWorld does once the file's bytes are read: from the point of
// no return (the old world's slots released) to the live current board.
// directory becomes WorldDirectory() unless empty. False leaves the empty
// world of NewWorld.
bool LoadWorldBytes(const std::vector<std::uint8_t>& bytes, const std::string& directory);

}  // namespace world_file_detail
}  // namespace yrk
