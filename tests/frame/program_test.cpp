/*
 * Runs the whole program on a headless platform with scripted keys and checks the state it sets up
 * and the state it leaves behind. Run installs the platform, starts RunProgram and, through the
 * BeforeShutdown hook, copies screen, buffers and session into during_ while they still exist. The
 * tests then compare that copy with what they expect of a running program, and the globals
 * themselves with what they expect after shutdown.
 */
#include "frame/program.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_platform.h"
#include "video/console.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/session.h"

namespace yrk {
namespace {

// Holds copies, not references, because shutdown frees the buffers and clears the screen. Several
// fields start at a value that the tests do not expect, such as 99 for ExportPos, so a hook that
// never ran cannot pass for a good result.
struct DuringRun {
  bool Called = false;
  Cell Corner;
  std::size_t ScriptLoadSize = 0, PathMapSize = 0, ExportSize = 0, ExportPos = 99;
  bool IoBufferAllocated = false;
  std::uint16_t IoSize = 0;
  std::string SaveName, QuickSave;
  bool CursorVisible = true;
  std::uint8_t Border = 0;
};

class ProgramTest : public ::testing::Test {
 protected:
  // The options are taken by value because the hook is filled in here.
  int Run(const std::string& keys, ProgramOptions options) {
    FrontendOptions frontend;
    std::string error;
    EXPECT_TRUE(ParseKeyScript(keys, &frontend.Keys, &error)) << error;
    HeadlessPlatform platform(frontend);
    // The platform lives on this function's stack, so the global pointer to it has to be cleared
    // again before the return.
    SetCurrentPlatform(&platform);
    SetModelledBiosMode(3);
    options.BeforeShutdown = [this] {
      const auto& cells = ScreenCells().Cells;
      // Starts from fresh values, since a test may call Run several times.
      during_ = DuringRun{};
      during_.Called = true;
      during_.Corner = cells[0];
      during_.ScriptLoadSize = WorkBuffers.ScriptLoadBuffer.size();
      during_.PathMapSize = WorkBuffers.PlayerPathMap.size();
      during_.ExportSize = WorkBuffers.ExportBuffer.size();
      during_.ExportPos = WorkBuffers.ExportWritePos;
      during_.IoBufferAllocated = IoBuffer != nullptr;
      during_.IoSize = IoBufferSize;
      during_.SaveName = Session.SaveFileName.Str();
      during_.QuickSave = Session.QuickSaveName.Str();
      during_.CursorVisible = ScreenCells().CursorVisible;
      during_.Border = ScreenCells().Border;
    };
    const int status = RunProgram(options);
    SetCurrentPlatform(nullptr);
    return status;
  }

  DuringRun during_;
};

// Answers to the start-up questions: K)eyboard, C)olour; then the title
// screen's quit, confirmed.
constexpr const char* kAnswers = "K C ";
constexpr const char* kQuit = "ESC Y";

TEST_F(ProgramTest, StartsWithTheWorkBuffersAndTheEmptyWorld) {
  // Old values are planted on purpose: start-up must replace them with "SAVED", an empty quick
  // save name and a write position of 0.
  Session.SaveFileName = "OTHER";
  Session.QuickSaveName = "OLD";
  WorkBuffers.ExportWritePos = 5;
  EXPECT_EQ(Run(std::string(kAnswers) + kQuit, {}), 0);
  ASSERT_TRUE(during_.Called);
  EXPECT_EQ(during_.Corner, (Cell{0xB2, 0x0E})) << "the empty world is on screen";
  EXPECT_EQ(during_.Border, 1);
  EXPECT_FALSE(during_.CursorVisible);
  EXPECT_EQ(during_.ScriptLoadSize, 40960u);
  EXPECT_EQ(during_.PathMapSize, 1500u);
  EXPECT_EQ(during_.ExportSize, 17640u);
  EXPECT_EQ(during_.ExportPos, 0u);
  EXPECT_TRUE(during_.IoBufferAllocated);
  EXPECT_EQ(during_.IoSize, 20000);
  EXPECT_EQ(during_.SaveName, "SAVED");
  EXPECT_EQ(during_.QuickSave, "");
  // This one is read after the run, not from the copy taken before shutdown.
  EXPECT_EQ(WorkBuffers.ExportCount, 0);
}

// All three ways out must leave the same blank screen, visible cursor and freed buffers. When the
// keys run out at the title screen, that ends the run like a quit. Esc at the first question comes
// before the mode is set, so there the hook finds no buffer and a border of 0, but shutdown still
// runs.
TEST_F(ProgramTest, ShutdownPutsTheScreenBack) {
  struct Case {
    std::string Keys;
    bool Quit;      // Session.QuitRequested at the end (the title loop leaves only with it set)
    bool Started;   // the mode was set and the buffers allocated
  };
  const Case cases[] = {
      {std::string(kAnswers) + kQuit, true, true},  // quit at the title screen
      {kAnswers, true, true},                       // the run ends at the title screen
      {"ESC", true, false},                         // Esc at the first start-up question
  };
  for (const Case& c : cases) {
    // Read anew before each run, because the text attribute has to come back to what it was and
    // not to a fixed value.
    const std::uint8_t attr_at_start = Console.TextAttr;
    EXPECT_EQ(Run(c.Keys, {}), 0);
    EXPECT_TRUE(during_.Called) << c.Keys;
    EXPECT_EQ(during_.IoBufferAllocated, c.Started) << c.Keys;
    EXPECT_EQ(during_.Border, c.Started ? 1 : 0) << c.Keys;
    // ASSERT stops at the first wrong cell and saves a report for each cell of the screen.
    for (const Cell& cell : ScreenCells().Cells) ASSERT_EQ(cell, (Cell{' ', 0x07})) << c.Keys;
    EXPECT_EQ(ScreenCells().Border, 0);
    EXPECT_TRUE(ScreenCells().CursorVisible);
    EXPECT_EQ(Console.TextAttr, attr_at_start);
    EXPECT_EQ(IoBuffer, nullptr);
    EXPECT_TRUE(WorkBuffers.ScriptLoadBuffer.empty());
    EXPECT_EQ(Session.QuitRequested, c.Quit) << c.Keys;
  }
}

// An absent argument and a given one differ in StartupWorldGiven, not just in the name. A name of
// 60 characters keeps its first 50.
TEST_F(ProgramTest, TheWorldArgumentIsCutTo50Characters) {
  struct Case {
    std::optional<std::string> Argument;
    std::string Name;
    bool Given;
  };
  const Case cases[] = {
      {std::nullopt, "", false},
      {"TOWN", "TOWN", true},
      {std::string(60, 'w'), std::string(50, 'w'), true},
  };
  for (const Case& c : cases) {
    ProgramOptions options;
    options.WorldArgument = c.Argument;
    Run("ESC", options);  // the name is set before the start-up questions
    EXPECT_EQ(Session.StartupWorldName.Str(), c.Name);
    EXPECT_EQ(Session.StartupWorldGiven, c.Given);
  }
}

}  // namespace
}  // namespace yrk
