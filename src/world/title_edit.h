#pragma once
// The title screen's way into the board editor. The editor sits above the
// world layer, so the title loop reaches it through this one pointer (set by
// the program frame when the editor is built in); while it is null the
// title has no "E" row and the key does nothing.
namespace yrk {

extern void (*EditWorldFromTitle)();
// Set by the command line's --edit: the title loop opens the editor once the
// start-up world is loaded, before the first title pass.
extern bool EditAtStart;
// True while the editor's test play runs: a game lost there offers no high
// score.
extern bool EditorTestPlay;

}  // namespace yrk
