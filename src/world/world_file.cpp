// Loading a world file or saved game into memory.
#include "world/world_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "store/runtime_error.h"
#include "store/store.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/companion_files.h"
#include "world/file_places.h"
#include "world/layout.h"
#include "world/model.h"
#include "world/sidebar.h"
#include "world/world_file_internal.h"
#include "world/world_hooks.h"

namespace yrk {

namespace {

constexpr std::size_t kBoardNameBytes = 51;
constexpr std::uint8_t kWarningColour = 0x1E;  // yellow on blue
// The longest file a loader can use: the header and 251 boards of the
// longest stored length with their length words. Bytes past it are ignored.
constexpr std::size_t kMaxWorldFileBytes = kWorldHeaderSize + kMaxBoards * (2 + kMaxBoardLen);

PString<50> loaded_name;

bool IsReadableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

// Reads at most kMaxWorldFileBytes of the file; false when it cannot be
// opened or a read fails.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  bytes.clear();
  std::uint8_t chunk[16384];
  bool sound = true;
  while (bytes.size() < kMaxWorldFileBytes) {
    const std::size_t want = std::min(sizeof chunk, kMaxWorldFileBytes - bytes.size());
    const std::size_t got = std::fread(chunk, 1, want, file);
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (got < want) {
      sound = std::ferror(file) == 0;
      break;
    }
  }
  std::fclose(file);
  return sound;
}

void SidebarNote(int x, int y, std::uint8_t colour, std::string_view text) {
  ScreenWrite(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), colour, text);
}

std::uint8_t NoteColour() { return SidebarColour(ThemeText1(), ThemeSidebarBg()); }

// Releases the slots of boards 0..last filled so far, so that NewWorld
// starts from an empty store.
void ReleaseLoadedSlots(int last) {
  for (int i = 0; i <= last; ++i) {
    BlockFree(TheWorld.BoardSlots[i], TheWorld.BoardLen[i]);
    TheWorld.BoardLen[i] = 0;
    TheWorld.BoardNames[i] = "";
  }
}

// The failure after the point of no return: the empty world.
bool RefuseLoad(int last_slot) {
  ReleaseLoadedSlots(last_slot);
  TheWorld.BoardCount = 0;
  NewWorld();
  return false;
}

// Where the board list starts reading its boards, and how many there are;
// false (with the sidebar text) for a newer format or a bad board count.
bool ReadHeader(const std::uint8_t* header, std::int16_t& board_count, std::size_t& info_offset) {
  const std::int16_t first = GetInt16(header);
  board_count = first;
  info_offset = 2;
  if (first < 0) {
    if (first != kWorldTypeCurrent) {
      SidebarNote(63, 5, kWarningColour, "You need a newer");
      SidebarNote(63, 6, kWarningColour, " version of YRK!");
      return false;
    }
    board_count = GetInt16(header + 2);
    info_offset = 4;
  }
  if (board_count > kMaxBoards - 1 || board_count < 0) {
    SidebarNote(62, 5, kWarningColour, "Too many boards!");
    return false;
  }
  return true;
}

// Stores board i from the file into its slot. False when its length word is
// missing, its length passes the end of the file or the longest stored
// board, or its bytes do not read back as a sound board.
bool LoadBoardSlot(int i, const std::vector<std::uint8_t>& bytes, std::size_t& pos) {
  if (bytes.size() - pos < 2) return false;
  const auto len = static_cast<std::uint16_t>(bytes[pos] | (bytes[pos + 1] << 8));
  pos += 2;
  if (len > kMaxBoardLen || len > bytes.size() - pos) return false;
  const std::uint8_t* board = bytes.data() + pos;
  // A faithful copy takes the bytes unread; a board that does not decode cleanly
  // would later be played half-read, so the whole file is refused instead.
  const bool sound = DecodeBoard(board, len);
  ReleaseBoardScripts();
  if (!sound || len < kBoardNameBytes) return false;
  pos += len;

  BoardSlot& slot = TheWorld.BoardSlots[i];
  if (!BlockAlloc(slot, len)) {
    RunTimeError(kHeapOverflow);
    return false;
  }
  TheWorld.BoardLen[i] = len;
  if (EnsureIoBuffer(len) == 2) return false;  // not reached: len is bounded above
  TheWorld.BoardNames[i].Load(board);
  BlockWrite(slot, board, len);
  return true;
}

}  // namespace

namespace world_file_detail {

std::string FindWorldFile(std::string_view name, std::string_view extension) {
  const std::string file = std::string(name) + std::string(extension);
  if (name.empty()) return "";
  if (IsReadableFile(file)) return file;
  if (file.find('/') != std::string::npos) return "";
  // A bare name is also found, letter case ignored, next to the loaded world
  // and where saves go when that directory cannot be written.
  std::string found = FindCompanionFile(WorldDirectory(), name, extension);
  if (found.empty()) {
    const std::string data_dir = UserDataDirectory();
    if (!data_dir.empty()) found = FindCompanionFile(data_dir, name, extension);
  }
  return IsReadableFile(found) ? found : "";
}

bool LoadWorldBytes(const std::vector<std::uint8_t>& bytes, const std::string& directory) {
  // The point of no return: the old world's boards are released.
  FreeBoardSlots();
  if (bytes.size() < kWorldHeaderSize) return RefuseLoad(-1);

  std::int16_t board_count = 0;
  std::size_t info_offset = 0;
  if (!ReadHeader(bytes.data(), board_count, info_offset)) return RefuseLoad(-1);
  TheWorld.BoardCount = board_count;
  LoadWorldInfo(bytes.data() + info_offset, TheWorld.Info);

  std::size_t pos = kWorldHeaderSize;
  for (int i = 0; i <= board_count; ++i) {
    if (!LoadBoardSlot(i, bytes, pos)) return RefuseLoad(i);
  }
  // A recorded board outside the list would be read from an empty slot.
  const std::int16_t current = TheWorld.Info.CurrentBoard;
  if (current < 0 || current > board_count) return RefuseLoad(board_count);

  if (!directory.empty()) SetWorldDirectory(directory);
  LoadWorldSettings();
  ApplyPalette(false);
  if (!UnpackBoard(TheWorld.Info.CurrentBoard)) {
    ReleaseBoardScripts();
    return RefuseLoad(board_count);
  }
  return true;
}

}  // namespace world_file_detail

bool LoadWorld(std::string_view name, std::string_view extension) {
  const std::string path = world_file_detail::FindWorldFile(name, extension);
  if (path.empty()) return false;

  SidebarBlankRow(4);
  SidebarBlankRow(5);
  SidebarNote(62, 5, NoteColour(), "Loading.....");
  // The whole file is read before the old world is given up, so a file that
  // cannot be read leaves the world in memory as it was.
  std::vector<std::uint8_t> bytes;
  if (!ReadFileBytes(path, bytes)) return false;

  // A save found in the user data directory belongs to the world already
  // loaded: the companion files stay where that world's are.
  const std::string data_dir = UserDataDirectory();
  std::string directory = DirectoryOfPath(path);
  if (!data_dir.empty() && directory == data_dir) directory.clear();
  if (!world_file_detail::LoadWorldBytes(bytes, directory)) return false;

  loaded_name = name;
  LoadWorldHighScores();
  LoadWorldIni();
  SidebarBlankRow(5);
  return true;
}

const PString<50>& LoadedWorldName() { return loaded_name; }

void ClearLoadedWorldName() { loaded_name = ""; }

}  // namespace yrk
