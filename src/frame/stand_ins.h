#pragma once
// The steps of the start-up whose real work is built elsewhere, each behind
// one function so that its body is the only thing to replace.
namespace yrk {

// The title loop; returns once QuitRequested is set or the platform asks the
// program to end.
void RunTitleLoop();

}  // namespace yrk
