#pragma once
// A world built in memory with the engine: a fresh block store and a new
// world, boards drawn on it, and its file bytes as the engine saves them.
#include <string>
#include <string_view>

namespace yrk::testing {

// A fresh block store (both memory kinds) and a new, empty world in it.
void OpenWorldStore();

// Frees the stored boards, forgets their count, returns the transfer buffer
// and shuts the store down.
void CloseWorldStore();

// Starts a world to save: the direct colour writer, OpenWorldStore and the
// world's name.
void BeginWorld(const std::string& name);

// Gives stat i of the live board its own copy of the script, read from the
// start.
void GiveStatScript(int i, std::string_view script);

// Saves the world as <name>.YRK in a scratch folder named by scratch and the
// process id, returns the file's bytes and closes the store.
std::string SavedWorldBytes(const std::string& name, const std::string& scratch);

}  // namespace yrk::testing
