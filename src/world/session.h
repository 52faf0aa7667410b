#pragma once
// The state of one run of the program outside any one world: the start-up
// choices, the world to open first, the save names, the debug flag and the
// chooser's remembered lines; and the three fixed work buffers (the board
// staging buffer IoBuffer lives with board serialisation). The program frame
// fills them at start-up; the loops, prompts and scripts read and update them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/pstring.h"

namespace yrk {

// Start-up options: read once from kelpoyrk.cfg and the start-up questions,
// fixed for the whole run.
struct StartupOptionSet {
  bool NeuromotorAssist = false;  // wait-for-input mode
  bool VisualSound = false;       // notation of each sound echoed on screen row 0
  bool KeyShapes = false;         // distinct key and door glyphs
  bool SkipToTitle = false;       // no licence window, no start-up questions
};

struct SessionState {
  StartupOptionSet StartupOptions;
  // World to open instead of the empty world, from the command line or the
  // start-up file; used once, at the first title-screen entry.
  PString<50> StartupWorldName;
  bool StartupWorldGiven = false;     // the command line named a world (no licence window)
  PString<50> SaveFileName{"SAVED"};  // offered by the save prompt
  PString<8> QuickSaveName;           // the last saved game
  bool DebugFlagCache = false;        // the world flag DEBUG is set
  bool QuitRequested = false;         // the options screen was aborted or quit confirmed
  // The chooser's remembered lines, one for worlds and one for saved games.
  std::int16_t WorldsChooserPosition = 0;
  std::int16_t SavesChooserPosition = 0;

  void Reset() { *this = SessionState{}; }
};
extern SessionState Session;

constexpr std::size_t kScriptLoadBufferSize = 40960;
constexpr std::size_t kPlayerPathMapSize = 1500;  // 60 x 25, row-major from cell (1, 1)
constexpr std::size_t kExportBufferSize = 17640;

// The work buffers: empty until the start-up allocates them with their fixed
// sizes; released at shutdown.
struct WorkBufferSet {
  std::vector<std::uint8_t> ScriptLoadBuffer;
  std::vector<std::uint8_t> PlayerPathMap;
  std::vector<std::uint8_t> ExportBuffer;
  std::size_t ExportWritePos = 0;  // write cursor into ExportBuffer
  std::int16_t ExportCount = 0;    // entries in ExportBuffer

  void Allocate() {
    ScriptLoadBuffer.assign(kScriptLoadBufferSize, 0);
    PlayerPathMap.assign(kPlayerPathMapSize, 0);
    ExportBuffer.assign(kExportBufferSize, 0);
    ExportWritePos = 0;
  }
  void Reset() { *this = WorkBufferSet{}; }
};
extern WorkBufferSet WorkBuffers;

}  // namespace yrk
