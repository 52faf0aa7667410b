#pragma once
// Bringing a world into memory: NewWorld and LoadWorld with everything a world
// brings along (its .CFG settings, texts and palette, the one-time hints, its
// .INI parameters and its high scores), and the sidebar notes of a load. This
// module sits above the model, the elements and the script layer and calls
// into them; the model itself only builds the empty world (BuildEmptyWorld)
// and the decoder only reads bytes (world_codec.h).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "world/pstring.h"
#include "world/world_codec.h"

namespace yrk {

enum class WorldLoadOutcome : std::uint8_t {
  kLoaded,
  // Nothing changed: the world in memory is as it was.
  kMissing,     // no such file
  kUnreadable,  // it could not be read
  // Refused past the point of no return: the empty world of NewWorld.
  kTooShort,         // shorter than the 512-byte header
  kNewerFormat,      // world type below -1: "You need a newer" / " version of YRK!"
  kTooManyBoards,    // board count outside 0..250: "Too many boards!"
  kBadBoard,         // board Board cannot be found or does not read back soundly
  kBadCurrentBoard,  // the recorded CurrentBoard is not one of the boards
  kNoRoom,           // the block store could not hold board Board (run-time error 203)
};

struct WorldLoadResult {
  WorldLoadOutcome Outcome = WorldLoadOutcome::kLoaded;
  WorldHeader Header;                    // as read (kTooShort and later)
  int Board = -1;                        // the board refused (kBadBoard, kNoRoom)
  BoardFault Fault = BoardFault::kNone;  // and why (kBadBoard)
  BoardDecodeResult Repairs;             // what its bytes needed (kBadBoard)
  std::int16_t CurrentBoard = 0;         // as recorded (kBadCurrentBoard)

  bool Loaded() const { return Outcome == WorldLoadOutcome::kLoaded; }
  explicit operator bool() const { return Loaded(); }
  // The old world is gone: loaded, or refused and replaced by the empty world.
  bool WorldReplaced() const {
    return Outcome != WorldLoadOutcome::kMissing && Outcome != WorldLoadOutcome::kUnreadable;
  }
};

// Loads the file name + extension (extension ".YRK", ".SAV" or "" when the
// name carries one). A name with a '/' is a path; a bare name is looked up
// in the current directory, then (letter case ignored) in WorldDirectory()
// and the user data directory. "Loading....." shows in the sidebar while it
// runs; a refused header leaves its note there.
WorldLoadResult LoadWorld(std::string_view name, std::string_view extension);

// Everything LoadWorld does once the file's bytes are read: from the point of
// no return (the old world's slots released) to the live current board with
// the world's settings and palette. directory becomes WorldDirectory() unless
// empty. The high scores and the .INI are LoadWorld's.
WorldLoadResult LoadWorldBytes(std::span<const std::uint8_t> bytes, const std::string& directory);

// Replaces the world in memory with the empty one-board world "Template",
// with its .CFG settings, texts and palette, fresh hints and its .INI.
void NewWorld();

// ClearBoard of the live board, the player in the PLAYER element's table
// colour as the world's customisation left it.
void ClearBoard();

// The name (without extension) of the last file loaded; empty after NewWorld.
const PString<50>& LoadedWorldName();
// Forgets it (ResetEngine).
void ClearLoadedWorldName();

// Resets WorldSettings, applies the world's .CFG (elements, settings, palette
// entries, texts), sets the blink mode and, for a world file, the start board.
void LoadWorldSettings();
// Shows the world's palette; reset (or an all-zero palette) takes the
// defaults of WorldSettings into it first.
void ApplyPalette(bool reset);
// Shows the default colours of WorldSettings; the world's Palette is kept.
void ShowDefaultPalette();

}  // namespace yrk
