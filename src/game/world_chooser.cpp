#include "game/world_chooser.h"

#include <string>

#include "board/draw.h"
#include "game/high_scores.h"
#include "game/world_load.h"
#include "sound/sound.h"
#include "textwin/chooser.h"
#include "world/board_pack.h"
#include "world/companion_files.h"
#include "world/model.h"
#include "world/session.h"
#include "world/world_file.h"

namespace yrk {

namespace {

constexpr std::uint8_t kBlockGlyph = 219;
constexpr std::uint8_t kRedBlock = 0x44;
constexpr std::uint16_t kErrorWaitMs = 2000;

// The chooser gives the name as listed, its extension cut off in whatever
// letter case the file has; the file itself is found ignoring that case.
bool LoadChosenFile(const std::string& name, std::string_view extension) {
  std::string path = FindCompanionFile("", name, extension);
  if (path.size() < extension.size()) return LoadWorld(name, extension).Loaded();
  if (path.starts_with("./")) path.erase(0, 2);
  const std::string found_extension = path.substr(path.size() - extension.size());
  path.resize(path.size() - extension.size());
  return LoadWorld(path, found_extension).Loaded();
}

// The empty world in place of whatever LoadWorld left: a file it could not
// open leaves the old world there, which the chooser replaces as for any
// other failure. A faithful copy keeps the old world's high scores in memory,
// and a game lost in the empty world then writes them under its name; the
// empty world's own list is read instead.
void EmptyWorld() {
  NewWorld();
  LoadHighScores();
}

}  // namespace

bool WorldChooser(std::string_view extension, bool* load_failed) {
  // The chooser's listing gets the staging buffer's room while it runs.
  ReleaseIoBuffer();
  std::string name;
  if (extension == ".YRK") {
    ChooseFile(name, "YRK Worlds", extension, Session.WorldsChooserPosition, ResetChooserPositions);
  } else {
    ChooseFile(name, "Saved Games", extension, Session.SavesChooserPosition, ResetChooserPositions);
  }
  AllocateIoBuffer();
  if (name.empty()) return false;

  const bool loaded = LoadChosenFile(name, extension);
  if (load_failed != nullptr) *load_failed = !loaded;
  if (!loaded) {
    EmptyWorld();
    ErrorSound();
  }
  TransitionFill(kBlockGlyph, kRedBlock);
  return loaded;
}

void ResetChooserPositions() {
  Session.WorldsChooserPosition = 1;
  Session.SavesChooserPosition = 1;
}

void ErrorSound() {
  SoundPlayPattern(1, NotationToPattern("s004x114x9"));
  DelayMs(kErrorWaitMs);
}

}  // namespace yrk
