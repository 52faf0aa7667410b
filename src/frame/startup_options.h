#pragma once
// Start-up options: read once from kelpoyrk.cfg and the start-up questions,
// fixed for the whole run.
namespace yrk {

struct StartupOptionSet {
  bool NeuromotorAssist = false;  // wait-for-input mode
  bool VisualSound = false;       // notation of each sound echoed on screen row 0
  bool KeyShapes = false;         // distinct key and door glyphs
  bool SkipToTitle = false;       // no licence window, no start-up questions
};

extern StartupOptionSet StartupOptions;

// Reads kelpoyrk.cfg from the current directory and asks the start-up
// questions; sets QuitRequested when the user presses Esc at the last two.
void RunStartupOptions();

}  // namespace yrk
