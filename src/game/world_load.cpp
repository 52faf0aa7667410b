// NewWorld and LoadWorld: the world in memory replaced, with its companions.
#include "game/world_load.h"

#include <algorithm>

#include "board/hints.h"
#include "board/sidebar.h"
#include "game/high_scores.h"
#include "store/store.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/companion_files.h"
#include "world/element_defs.h"
#include "world/file_places.h"
#include "world/layout.h"
#include "world/model.h"
#include "world/world_file.h"
#include "world/world_params.h"

namespace yrk {

namespace {

constexpr std::uint8_t kWarningColour = 0x1E;  // yellow on blue
constexpr int kNoteRow = 5;

PString<50> loaded_name;

std::uint8_t PlayerTableColour() { return ElementDefs[PLAYER].colour; }

void SidebarNote(int x, int y, std::uint8_t colour, std::string_view text) {
  ScreenWrite(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), colour, text);
}

void ShowLoadingNote() {
  SidebarBlankRow(4);
  SidebarBlankRow(kNoteRow);
  SidebarNote(62, kNoteRow, SidebarColour(ThemeText1(), ThemeSidebarBg()), "Loading.....");
}

// The notes of a refused header; other refusals show none.
void ShowRefusalNote(const WorldLoadResult& result) {
  if (result.Outcome == WorldLoadOutcome::kNewerFormat) {
    SidebarNote(63, kNoteRow, kWarningColour, "You need a newer");
    SidebarNote(63, kNoteRow + 1, kWarningColour, " version of YRK!");
  } else if (result.Outcome == WorldLoadOutcome::kTooManyBoards) {
    SidebarNote(62, kNoteRow, kWarningColour, "Too many boards!");
  }
}

void LoadWorldIni() {
  LoadWorldParameters(FindCompanionFile(WorldDirectory(), TheWorld.Info.Name.View(), ".INI"));
}

// What the header says about the file, before anything is stored.
WorldLoadResult HeaderRefusal(const WorldHeader& header) {
  WorldLoadResult result;
  result.Header = header;
  switch (header.Fault) {
    case WorldHeaderFault::kNone:
      break;
    case WorldHeaderFault::kTooShort:
      result.Outcome = WorldLoadOutcome::kTooShort;
      break;
    case WorldHeaderFault::kNewerFormat:
      result.Outcome = WorldLoadOutcome::kNewerFormat;
      break;
    case WorldHeaderFault::kTooManyBoards:
      result.Outcome = WorldLoadOutcome::kTooManyBoards;
      break;
  }
  return result;
}

// The first fault of a world whose header is sound, or kLoaded.
WorldLoadResult ContentRefusal(const CheckedWorld& world) {
  WorldLoadResult result;
  result.Header = world.Header;
  const int bad = world.FirstBadBoard();
  if (bad >= 0) {
    result.Outcome = WorldLoadOutcome::kBadBoard;
    result.Board = bad;
    result.Fault = world.Boards[static_cast<std::size_t>(bad)].Fault;
    result.Repairs = world.Boards[static_cast<std::size_t>(bad)].Repairs;
  } else if (!world.CurrentBoardListed()) {
    // A recorded board outside the list would be read from an empty slot.
    result.Outcome = WorldLoadOutcome::kBadCurrentBoard;
    result.CurrentBoard = world.Info.CurrentBoard;
  }
  return result;
}

// The refusal after the point of no return: the empty world. Boards the file
// listed up to the refused one lose the names they had.
WorldLoadResult Refuse(WorldLoadResult result, int last_named) {
  ShowRefusalNote(result);
  for (int i = 0; i <= last_named; ++i) TheWorld.BoardNames[static_cast<std::size_t>(i)] = "";
  TheWorld.BoardCount = 0;
  NewWorld();
  return result;
}

}  // namespace

WorldLoadResult LoadWorldBytes(std::span<const std::uint8_t> bytes, const std::string& directory) {
  // Every board is checked where it lies; only the one made live is decoded.
  const CheckedWorld world = CheckWorldFile(bytes.data(), bytes.size());
  // The point of no return: the old world's boards are released.
  FreeBoardSlots();
  if (!world.Header.Sound()) return Refuse(HeaderRefusal(world.Header), -1);
  // A world refused for its boards still leaves its WorldInfo behind under
  // the empty world's reset, as when the info is read before the boards.
  LoadWorldInfo(bytes.data() + world.Header.InfoOffset, TheWorld.Info);
  WorldLoadResult result = ContentRefusal(world);
  if (result.Outcome == WorldLoadOutcome::kBadBoard) return Refuse(result, result.Board);
  if (!result.Loaded()) return Refuse(result, world.Header.BoardCount);

  int failed = -1;
  TheWorld.BoardCount = world.Header.BoardCount;
  if (!StoreCheckedBoards(world, bytes.data(), failed)) {
    result.Outcome = WorldLoadOutcome::kNoRoom;
    result.Board = failed;
    return Refuse(result, failed);
  }
  if (!directory.empty()) SetWorldDirectory(directory);
  LoadWorldSettings();
  ApplyPalette(false);
  // The settings may have moved CurrentBoard, only ever onto a listed board;
  // the clamp keeps the index inside the list whatever they do.
  const int current = std::clamp<int>(TheWorld.Info.CurrentBoard, 0, TheWorld.BoardCount);
  TheWorld.Info.CurrentBoard = static_cast<std::int16_t>(current);
  // From its slot, where an unpack finds it: the bytes stored for it.
  const CheckedBoard& live = world.Boards[static_cast<std::size_t>(current)];
  const std::uint8_t* stored = BlockData(TheWorld.BoardSlots[static_cast<std::size_t>(current)], live.Length);
  DecodeBoard(stored != nullptr ? stored : bytes.data() + live.Offset, live.Length, TheWorld.Board);
  return result;
}

WorldLoadResult LoadWorld(std::string_view name, std::string_view extension) {
  // The world's directory is read once for its .CFG, .HI and .INI.
  const CompanionScanScope companions;
  WorldLoadResult result;
  const std::string path = FindWorldFile(name, extension);
  if (path.empty()) {
    result.Outcome = WorldLoadOutcome::kMissing;
    return result;
  }
  ShowLoadingNote();
  // The whole file is read before the old world is given up, so a file that
  // cannot be read leaves the world in memory as it was.
  // Read into the store's free space when it fits, so each board is stored
  // where its bytes were read, with no copy.
  FileBytes bytes;
  std::span<const std::uint8_t> view;
  if (!ReadWorldFileToScratch(path, view)) {
    if (!ReadWorldFileBytes(path, bytes)) {
      result.Outcome = WorldLoadOutcome::kUnreadable;
      return result;
    }
    view = bytes.View();
  }

  // A save found in the user data directory belongs to the world already
  // loaded: the companion files stay where that world's are.
  const std::string data_dir = UserDataDirectory();
  std::string directory = DirectoryOfPath(path);
  if (!data_dir.empty() && directory == data_dir) directory.clear();
  result = LoadWorldBytes(view, directory);
  if (!result.Loaded()) return result;

  loaded_name = name;
  LoadHighScores();
  LoadWorldIni();
  SidebarBlankRow(kNoteRow);
  return result;
}

void NewWorld() {
  const CompanionScanScope companions;  // one reading for its .CFG and .INI
  // A faithful copy leaves this to its callers, and a caller that forgets leaks
  // the old world's scripts and stored boards.
  ReleaseWorld();
  TheWorld.Info.Name = kTemplateWorldName;
  LoadWorldSettings();
  ApplyPalette(true);
  ResetHintFlags();
  // After the settings: the world's .CFG may give the player another colour.
  BuildEmptyWorld(PlayerTableColour());
  ClearLoadedWorldName();
  LoadWorldIni();
}

void ClearBoard() { ClearBoard(TheWorld.Board, PlayerTableColour()); }

const PString<50>& LoadedWorldName() { return loaded_name; }

void ClearLoadedWorldName() { loaded_name = ""; }

}  // namespace yrk
