#pragma once
// One reset for the whole engine, used by the program at start and by every
// test fixture: each module's record goes back to its state at program start.
namespace yrk {

// Releases the world (its scripts, and its stored boards back to the block
// store, which must still hold what the world's slots name), shuts the store
// down, returns the staging buffer, then resets every record: the world, the
// element table, settings, texts, parameter names, play state, session, work
// buffers, element and script state, controls, the sound queue's switches,
// high scores, the script hooks and the random source (seeded as at start).
// The screen, the speaker and the current platform are left as they are.
void ResetEngine();

}  // namespace yrk
