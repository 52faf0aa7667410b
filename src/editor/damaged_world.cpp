/*
 * Salvages a world file: it is read with a size limit, decoded, trimmed to the boards that can be
 * kept, encoded again as a whole file and handed to the loader as bytes. An empty result means
 * failure, so a successful load always returns some notice.
 */
#include "editor/damaged_world.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/world_load.h"
#include "world/world_codec.h"

namespace yrk {
namespace {

// A world file is at most the header and 251 boards of 65535 bytes.
constexpr std::uintmax_t kMaxWorldFile = kWorldHeaderSize + 251ULL * (65535 + 2);

std::vector<std::uint8_t> ReadBounded(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // An empty vector stands for failure; a file that cannot be opened below also gives one, since
  // the stream yields nothing.
  if (error || size > kMaxWorldFile) return {};
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string LoadReadablePart(const std::string& name) {
  const std::filesystem::path path = name + ".YRK";
  const std::vector<std::uint8_t> bytes = ReadBounded(path);
  if (bytes.empty()) return "";
  DecodedWorld world = DecodeWorldFile(bytes);
  if (!world.Header.Sound()) return "";
  // A board whose bytes cannot be found ends the list; a damaged one is kept
  // as the sound part of it.
  if (!world.Boards.empty() && world.Boards.back().Fault != BoardFault::kNone &&
      world.Boards.back().Fault != BoardFault::kDamaged) {
    world.Boards.pop_back();
  }
  if (world.Boards.empty()) return "";
  std::string repaired;
  for (std::size_t i = 0; i < world.Boards.size(); ++i) {
    if (world.Boards[i].Fault == BoardFault::kDamaged) repaired += " " + std::to_string(i);
  }
  const int listed = world.Header.BoardCount + 1;
  // Board 0 is there, as the list is not empty at this point.
  if (!world.CurrentBoardListed()) world.Info.CurrentBoard = 0;
  std::vector<std::uint8_t> sound;
  if (!EncodeWorldFile(world, sound)) return "";
  if (!LoadWorldBytes(sound, path.parent_path().string())) return "";
  // With boards 2 and 5 damaged and 6 of 9 listed boards kept, the notice becomes "Repaired 2 5
  // kept 6/9".
  std::string notice = repaired.empty() ? "" : "Repaired" + repaired;
  if (static_cast<int>(world.Boards.size()) < listed) {
    notice += (notice.empty() ? "Kept " : " kept ") + std::to_string(world.Boards.size()) + "/" +
              std::to_string(listed);
  }
  return notice.empty() ? "Repaired: current" : notice;
}

}  // namespace yrk
