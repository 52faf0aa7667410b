/*
 * Saves the world in memory to a .YRK file, under a name typed at a sidebar prompt or handed in by
 * the caller. The file already under that name is looked at first, and nothing is changed or
 * written if its header marks a saved game. The outcome comes back as notice text, and
 * Editor.Changed is cleared only after a successful write, so that flag tells success from
 * refusal.
 */
#include "editor/editor_save.h"

#include <fstream>

#include "board/sidebar.h"
#include "board/world_save.h"
#include "editor/editor_state.h"
#include "input/input.h"
#include "platform/platform.h"
#include "world/board_pack.h"
#include "world/file_places.h"
#include "world/model.h"
#include "world/world_file.h"

namespace yrk {
namespace {

// WorldInfo starts 4 bytes into the header; IsSave is its byte 260.
constexpr std::size_t kIsSaveOffset = 4 + 260;

std::string TargetPath(std::string_view name) {
  const std::string file = std::string(name) + ".YRK";
  if (file.find('/') != std::string::npos) return file;
  return WritableFilePath(file);
}

}  // namespace

bool FileIsSavedGame(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char header[kWorldHeaderSize] = {};
  in.read(header, sizeof header);
  // IsSave lies at offset 264, so a file shorter than 265 bytes has no flag to read and counts as
  // no saved game.
  if (in.gcount() < static_cast<std::streamsize>(kIsSaveOffset + 1)) return false;
  return header[kIsSaveOffset] != 0;
}

std::string EditorSaveAs(std::string_view name) {
  if (name.empty()) return "No name given";
  if (FileIsSavedGame(TargetPath(name))) return "A saved game: kept";
  WorldInfo& info = TheWorld.Info;
  info.Name = name;
  info.IsSave = 0;
  // The file's current board is where play starts: save from that board.
  const std::int16_t editing = info.CurrentBoard;
  if (editing != Editor.StartBoard) SwitchBoard(Editor.StartBoard);
  const bool saved = SaveWorld(name, ".YRK");
  // Goes back before the result is looked at, so a failed write also leaves the edited board live.
  if (editing != Editor.StartBoard) SwitchBoard(editing);
  if (!saved) return "Not saved: write failed";
  Editor.Changed = false;
  return "Saved " + std::string(name) + ".YRK";
}

std::string EditorSavePrompt() {
  PString<kLineEditCapacity> answer = TheWorld.Info.Name.View().substr(0, kSaveNameLen);
  SidebarAskText("Save world:", ".YRK", answer, kLineEditFileName);
  if (Controls.Input.KeyCode == kKeyEscape || answer.Empty()) return "";
  return EditorSaveAs(answer.View());
}

}  // namespace yrk
