// Saving the world in memory, and the save prompt.
#include "board/world_save.h"

#include <sys/uio.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <vector>

#include "board/sidebar.h"
#include "input/input.h"
#include "store/store.h"
#include "video/video.h"
#include "world/atomic_file.h"
#include "world/board_pack.h"
#include "world/file_places.h"
#include "world/layout.h"
#include "world/model.h"
#include "world/save_messages.h"
#include "world/session.h"

namespace yrk {

namespace {

constexpr std::uint8_t kEscKey = 27;
constexpr int kSaveMessageDuration = 200;  // as long as a script fault shows

// A bare name goes where written files go; a name with a directory is a path.
std::string SavePath(std::string_view name, std::string_view extension) {
  if (name.empty()) return "";
  const std::string file = std::string(name) + std::string(extension);
  if (file.find('/') != std::string::npos) return file;
  return WritableFilePath(file);
}

// The length word and the bytes of every board 0..last, in order: gathered
// from where the slots lie, in as few system calls as the system allows. A
// slot that is not whole in memory (expanded pages) is fetched into
// IoBuffer, so what is gathered so far is written before the buffer is used.
bool WriteBoards(AtomicFile& file, int last) {
  std::array<std::uint8_t, 2 * kMaxBoards> words;
  std::vector<iovec> pieces;
  pieces.reserve(2 * static_cast<std::size_t>(last + 1));
  for (int i = 0; i <= last; ++i) {
    const std::uint16_t len = TheWorld.BoardLen[i];
    std::uint8_t* word = &words[2 * static_cast<std::size_t>(i)];
    PutInt16(word, static_cast<std::int16_t>(len));
    pieces.push_back({word, 2});
    if (EnsureIoBuffer(len) == 2) {
      file.Error = ENOMEM;
      return false;
    }
    const std::uint8_t* bytes = BlockData(TheWorld.BoardSlots[i], len);
    if (bytes == nullptr && len > 0) {
      if (!AtomicFileWrite(file, pieces)) return false;
      pieces.clear();
      BlockRead(TheWorld.BoardSlots[i], IoBuffer, len);
      bytes = IoBuffer;
    }
    pieces.push_back({const_cast<std::uint8_t*>(bytes), len});
  }
  return AtomicFileWrite(file, pieces);
}

// The header and every board slot; the old file is replaced only when all
// of it is written (a faithful copy writes over it in place and deletes
// the partial file on an error, losing the old one).
bool WriteWorldFile(const std::string& path, int& error) {
  AtomicFile file;
  if (!AtomicFileOpen(file, path)) {
    error = file.Error;
    return false;
  }
  const int last = std::clamp<int>(TheWorld.BoardCount, 0, kMaxBoards - 1);
  std::uint8_t header[kWorldHeaderSize];
  StoreWorldHeader(TheWorld.Info, static_cast<std::int16_t>(last), header);
  if (!AtomicFileWrite(file, header, sizeof header) || !WriteBoards(file, last)) {
    AtomicFileAbort(file);
    error = file.Error;
    return false;
  }
  const bool written = AtomicFileCommit(file);
  error = file.Error;
  return written;
}

// A faithful copy said nothing after a save, so one that failed (a full
// disk) looked like one that worked. A failure is told with the system's
// reason; a save that went to the user data directory, because the world's
// own cannot be written, says where it is.
void TellHowTheSaveWent(bool saved, std::string_view name, std::string_view extension,
                        const std::string& path, int error) {
  const std::string file = FileNameOfPath(std::string(name) + std::string(extension));
  if (!saved) {
    FlashMessage(kSaveMessageDuration, SaveFailedText(file, error));
    return;
  }
  const std::string dir = DirectoryOfPath(path);
  if (name.find('/') == std::string_view::npos && dir != WorldDirectory()) {
    FlashMessage(kSaveMessageDuration, SavedElsewhereText(file, dir));
  }
}

}  // namespace

bool SaveWorld(std::string_view name, std::string_view extension) {
  PackBoard();
  ScreenWrite(63, 5, SidebarColour(ThemeText1(), ThemeSidebarBg()), "Saving...");
  const std::string path = SavePath(name, extension);
  int error = 0;  // no path: there is no folder that can be written
  const bool saved = !path.empty() && WriteWorldFile(path, error);
  UnpackBoard(TheWorld.Info.CurrentBoard);
  SidebarBlankRow(5);
  SidebarDrawBindings();
  if (!name.empty()) TellHowTheSaveWent(saved, name, extension, path, error);
  return saved;
}

void SaveWorldPrompt(std::string_view prompt, PString<50>& default_name, std::string_view extension) {
  PString<kLineEditCapacity> answer = default_name.View().substr(0, kSaveNameLen);
  SidebarAskText(prompt, extension, answer, kLineEditFileName);
  if (Controls.Input.KeyCode == kEscKey || answer.Empty()) return;
  default_name = answer.View();
  if (extension == ".YRK") {
    TheWorld.Info.Name = answer.View();
  } else {
    Session.QuickSaveName = answer.View();
  }
  SaveWorld(answer.View(), extension);
}

}  // namespace yrk
