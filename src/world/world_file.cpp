// Finding and reading a world file or saved game, and storing its boards.
#include "world/world_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "store/runtime_error.h"
#include "store/store.h"
#include "world/board_pack.h"
#include "world/companion_files.h"
#include "world/file_places.h"
#include "world/model.h"

namespace yrk {

namespace {

// The longest file a loader can use: the header and 251 boards of the
// longest stored length with their length words. Bytes past it are ignored.
constexpr std::size_t kMaxWorldFileBytes = kWorldHeaderSize + kMaxBoards * (2 + kMaxBoardLen);

bool IsReadableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

// Makes room for need bytes, keeping those read; false when there is no memory.
bool Reserve(FileBytes& bytes, std::size_t need) {
  if (need <= bytes.Capacity) return true;
  LargeBlock bigger = AllocateLargeBlock(need);
  if (!bigger) return false;
  if (bytes.Size > 0) std::memcpy(bigger.get(), bytes.Block.get(), bytes.Size);
  bytes.Block = std::move(bigger);
  bytes.Capacity = need;
  return true;
}

void ReleaseSlots(int last) {
  for (int i = 0; i <= last; ++i) {
    BlockFree(TheWorld.BoardSlots[i], TheWorld.BoardLen[i]);
    TheWorld.BoardLen[i] = 0;
  }
}

}  // namespace

std::string FindWorldFile(std::string_view name, std::string_view extension) {
  std::string file = std::string(name) + std::string(extension);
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

bool ReadWorldFileBytes(const std::string& path, FileBytes& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Sized once from the file's length, so the bytes are read straight into
  // place; a file that grows meanwhile is read on up to the limit.
  struct stat info {};
  std::size_t want = 0;
  if (::fstat(fd, &info) == 0 && info.st_size > 0) {
    want = std::min(static_cast<std::size_t>(info.st_size), kMaxWorldFileBytes);
  }
  bytes = FileBytes{};
  bool sound = Reserve(bytes, want);
  while (sound) {
    ssize_t n = 0;
    if (bytes.Size < bytes.Capacity) {
      n = ::read(fd, bytes.Block.get() + bytes.Size, bytes.Capacity - bytes.Size);
    } else {
      // The length read whole: the file may have grown since.
      if (bytes.Size == kMaxWorldFileBytes) break;
      std::uint8_t chunk[16384];
      n = ::read(fd, chunk, std::min(sizeof chunk, kMaxWorldFileBytes - bytes.Size));
      if (n > 0) {
        sound = Reserve(bytes, std::min(kMaxWorldFileBytes, 2 * bytes.Size + sizeof chunk));
        if (!sound) break;
        std::memcpy(bytes.Block.get() + bytes.Size, chunk, static_cast<std::size_t>(n));
      }
    }
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      sound = n == 0;
      break;
    }
    bytes.Size += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return sound;
}

bool ReadWorldFileToScratch(const std::string& path, std::span<const std::uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  std::span<std::uint8_t> room;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
      static_cast<std::uint64_t>(info.st_size) <= kMaxWorldFileBytes) {
    // One byte more than the length, to see a file that grew.
    room = BlockScratch(static_cast<std::size_t>(info.st_size) + 1);
  }
  std::size_t done = 0;
  while (done < room.size()) {
    const ssize_t n = ::read(fd, room.data() + done, room.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (room.empty() || done != room.size() - 1) return false;
  bytes = room.first(done);
  return true;
}

bool StoreCheckedBoards(const CheckedWorld& world, const std::uint8_t* bytes, int& failed_board) {
  for (std::size_t i = 0; i < world.Boards.size(); ++i) {
    const CheckedBoard& board = world.Boards[i];
    BoardSlot& slot = TheWorld.BoardSlots[i];
    // Read into the scratch, a board's bytes become its block where they
    // lie. Every length word has been read by now, so an odd board's pad
    // byte, the first of the next length word, may be set to 0.
    const std::uint8_t* source = bytes + board.Offset;
    const bool adopted = BlockAdopt(slot, source, board.Length);
    if (!adopted && !BlockAlloc(slot, board.Length)) {
      RunTimeError(kHeapOverflow);
      failed_board = static_cast<int>(i);
      ReleaseSlots(failed_board);
      return false;
    }
    TheWorld.BoardLen[i] = board.Length;
    // The staging buffer holds the longest board, as every board passes it.
    EnsureIoBuffer(board.Length);
    TheWorld.BoardNames[i] = board.Name;
    if (!adopted) BlockWrite(slot, source, board.Length);
  }
  return true;
}

}  // namespace yrk
