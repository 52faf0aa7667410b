#pragma once
// The board editor: a mode beside the title screen and play that edits the
// world in memory with the engine's own screen, sidebar and prompts.
namespace yrk {

// Edits the world in memory until the user leaves (Esc, with "Save changes? "
// when something changed) or the platform asks the program to end. Returns
// with board 0 live, as the title loop expects, and the edited world loaded.
void EditWorld();

// Makes the editor reachable from the title screen (its "E" key and row).
void InstallEditor();

}  // namespace yrk
