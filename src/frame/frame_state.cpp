/*
 * Defines the program-wide variables with their start values; the three work buffers begin empty
 * and hold nothing until start-up sizes them.
 */
#include "frame/frame_state.h"

namespace yrk {

PString<50> StartupWorldName;
bool StartupWorldGiven = false;
std::vector<std::uint8_t> ScriptLoadBuffer;
std::vector<std::uint8_t> PlayerPathMap;
std::vector<std::uint8_t> ExportBuffer;
std::size_t ExportWritePos = 0;
std::int16_t ExportCount = 0;
PString<50> SaveFileName{"SAVED"};
PString<8> QuickSaveName;
bool DebugFlagCache = false;
bool QuitRequested = false;
std::uint8_t SavedTextAttr = 0x07;

}  // namespace yrk
