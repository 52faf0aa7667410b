#pragma once
// Program-wide state created by the program frame: the start-up world name,
// the three fixed work buffers (the board staging buffer IoBuffer lives with
// board serialisation), the save names and the quit request.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/pstring.h"

namespace yrk {

constexpr std::size_t kScriptLoadBufferSize = 40960;
constexpr std::size_t kPlayerPathMapSize = 1500;  // 60 x 25, row-major from cell (1, 1)
constexpr std::size_t kExportBufferSize = 17640;

// World to open instead of the empty world, from the command line or the
// start-up file; used once, at the first title-screen entry.
extern PString<50> StartupWorldName;
// True when the command line named a world (the licence window is skipped).
extern bool StartupWorldGiven;

// The work buffers: empty until the start-up allocates them with their fixed
// sizes; released at shutdown.
extern std::vector<std::uint8_t> ScriptLoadBuffer;
extern std::vector<std::uint8_t> PlayerPathMap;
extern std::vector<std::uint8_t> ExportBuffer;
extern std::size_t ExportWritePos;  // write cursor into ExportBuffer
extern std::int16_t ExportCount;    // entries in ExportBuffer

extern PString<50> SaveFileName;   // offered by the save prompt; "SAVED" at start
extern PString<8> QuickSaveName;   // the last saved game
extern bool DebugFlagCache;        // the world flag DEBUG is set
extern bool QuitRequested;         // the options screen was aborted or quit confirmed
extern std::uint8_t SavedTextAttr; // the text attribute at start, restored at exit

}  // namespace yrk
