#pragma once
// Engine state shared by the in-process tests: a headless platform made
// current over default settings, and a block store ready for several boards.
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/headless/headless_platform.h"
#include "store/store.h"
#include "world/game_texts.h"

namespace yrk::testing {

// Makes a headless platform current, resets the whole engine (ResetEngine),
// selects the direct colour writer, silences the speaker and allocates a
// clear path map. The caller keeps the platform alive.
std::unique_ptr<HeadlessPlatform> StartHeadlessEngine(const FrontendOptions& options = {});

// Silences the queue and detaches the platform.
void StopHeadlessEngine();

// Replaces platform with a headless one made current that types the key
// script (which must parse) and lingers 0.2 s after its last key.
void UseKeyScript(std::unique_ptr<HeadlessPlatform>& platform, std::string_view script);

// A scratch folder for the running test, named by prefix, the process id and
// the test's name, created and made the working directory.
std::filesystem::path EnterTestDirectory(const std::string& prefix);

// A fresh block store (with the given memory kinds), no stored board, board
// 0 current and the transfer buffer at its starting size.
void OpenBoardStore(bool use_ems, bool use_xms, const BlockStoreConfig& config = {});

// Releases the live board's scripts and every heap-held board slot, shuts
// the store down and returns the transfer buffer.
void CloseBoardStore();

// Helpers of the board tests, for their fixtures to inherit.
struct BoardTestHelpers {
  // Rows joined with a newline after each, to compare with board art.
  static std::string Rows(std::initializer_list<std::string_view> rows);
  // The pattern the sound queue plays, empty when silent.
  static std::string QueuedPattern();
  static std::string PatternOf(GameTextId id);
  // Runs the tick procedure of the element in the stat's cell, as the play loop does.
  static void Tick(int i);
};

}  // namespace yrk::testing
