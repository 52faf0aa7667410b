#pragma once
// The last step of the start-up: the script layer's hooks, then the title loop.
namespace yrk {

// The title loop; returns once Session.QuitRequested is set or the platform asks the
// program to end.
void RunTitleLoop();

}  // namespace yrk
