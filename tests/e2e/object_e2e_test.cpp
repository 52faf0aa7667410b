// An object's turn through the real message line, text window, input and
// screen: a one-line text flashes, a longer text opens a window titled with
// the object's name, and a hyperlink chosen with Enter continues the script
// at its label in the same turn. First in this process (where every screen
// shown is kept), then through the whole program run headless on a saved
// world (where only the screen at exit is seen).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <deque>
#include <string>
#include <vector>

#include "board/sidebar.h"
#include "frame/engine_reset.h"
#include "input/input.h"
#include "platform/platform.h"
#include "script/flags.h"
#include "script/interpreter_functions.h"
#include "script/script_hooks.h"
#include "store/store.h"
#include "support/board_fixture.h"
#include "support/headless_run.h"
#include "support/quiet_platform.h"
#include "support/world_builder.h"
#include "textwin/text_window.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/world_file.h"

namespace yrk {
namespace {

// Keys are handed out one per presented screen; every presented screen is kept.
class RecordingKeys final : public testing::QuietPlatform {
 public:
  void Present(const ScreenFrame& frame) override {
    frames.push_back(frame);
    key_ready = true;
  }
  std::uint64_t NowUs() override { return now_us; }
  void WaitUntil(std::uint64_t deadline_us) override { now_us = std::max(now_us + 1, deadline_us); }
  std::optional<KeyPress> PollKey() override {
    now_us += 1000;
    if (keys.empty() || !key_ready) return std::nullopt;
    key_ready = false;
    const KeyPress key = keys.front();
    keys.pop_front();
    return key;
  }
  bool CloseRequested() override { return keys.empty() && now_us > 600000000; }
  std::string Name() const override { return "recording keys"; }

  std::deque<KeyPress> keys;
  bool key_ready = false;
  std::vector<ScreenFrame> frames;
  std::uint64_t now_us = 0;
};

std::string RowText(const ScreenFrame& frame, int row) {
  std::string text;
  for (int x = 0; x < kScreenColumns; ++x) {
    const std::uint8_t c = frame.Cells[static_cast<std::size_t>(row * kScreenColumns + x)].Char;
    text.push_back(c == 0 ? ' ' : static_cast<char>(c));
  }
  return text;
}

bool AnyFrameShows(const std::vector<ScreenFrame>& frames, int row, const std::string& text) {
  for (const ScreenFrame& frame : frames) {
    if (RowText(frame, row).find(text) != std::string::npos) return true;
  }
  return false;
}

class ObjectE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    SetCurrentPlatform(&platform_);
    ScreenSelectWriter(ScreenWriterKind::kColourDirect);
    ResetWorldSettings();
    WorldSettings[kFlagLength] = 20;
    ResetGameTexts();
    TheWorld.Info = WorldInfo{};
    TheWorld.Info.Flags.fill(' ');
    ResetScriptHooks();
    InstallSidebarScriptHooks();
    ControlsStartup();
    Controls.UseJoystick = Controls.UseMouse = false;
    TextWindowStartup();
    // The object at (10, 5); the player at (20, 5).
    testing::LoadBoardArt({"", "", "", "", "         O         @"},
                          {{'O', {OBJECT, 0x0F}}, {'@', {PLAYER, 0x1F}}});
  }
  void TearDown() override {
    ReleaseBoardScripts();
    ResetScriptHooks();
    SetCurrentPlatform(nullptr);
  }

  void GiveScript(std::string_view text) {
    Stat& stat = TheWorld.Board.Stats[1];
    stat.Script = ScriptText::Copy(text);
    stat.ScriptLen = static_cast<std::int16_t>(text.size());
    stat.ScriptPos = 0;
  }

  void Tick() { ElementDefs[OBJECT].tickProc(1); }

  RecordingKeys platform_;
};

TEST_F(ObjectE2eTest, OneLineTextFlashesOnTheMessageLine) {
  GiveScript("@Sage\rWelcome, traveller!\r#END\r");
  Tick();
  EXPECT_NE(RowText(ScreenCells(), 24).find(" Welcome, traveller! "), std::string::npos)
      << RowText(ScreenCells(), 24);
  EXPECT_TRUE(platform_.frames.empty() ||
              !AnyFrameShows(platform_.frames, kTextWindowTop + 1, "Sage"));
}

TEST_F(ObjectE2eTest, TwoLineTextOpensAWindowTitledWithTheName) {
  GiveScript("@Old Sage\rFirst line\rSecond line\r#END\r");
  platform_.keys = {KeyPress{kKeyEnter, 0}};
  Tick();
  // Title row of the window, then the lines around the current row.
  EXPECT_TRUE(AnyFrameShows(platform_.frames, kTextWindowTop + 1, "Old Sage"));
  EXPECT_TRUE(AnyFrameShows(platform_.frames, kTextWindowCurrentRow, "First line"));
  EXPECT_TRUE(AnyFrameShows(platform_.frames, kTextWindowCurrentRow + 1, "Second line"));
  // Closed again: the board shows through.
  EXPECT_EQ(RowText(ScreenCells(), kTextWindowTop + 1).find("Old Sage"), std::string::npos);
}

TEST_F(ObjectE2eTest, HyperlinkChosenWithEnterContinuesAtTheLabelInTheSameTurn) {
  GiveScript(
      "@Guide\rWhere to?\r!EAST;Go east\r!STAY;Stay\r#END\r"
      ":EAST\r#SET WENT\rOff we go.\r#WALK E\r#END\r:STAY\r#SET STAYED\r");
  platform_.keys = {KeyPress{kKeyDown, 0}, KeyPress{kKeyEnter, 0}};
  Tick();
  EXPECT_GE(FindFlag("WENT"), 0);
  EXPECT_LT(FindFlag("STAYED"), 0);
  EXPECT_NE(RowText(ScreenCells(), 24).find("Off we go."), std::string::npos);
  // The walk set in the same turn moves the object at the end of that tick.
  EXPECT_EQ(TheWorld.Board.Stats[1].X, 11);
}

// A world of one board: the player at (30, 12), an object drawn as 'O' at
// (10, 5) with the given script.
std::string ObjectWorldFile(const std::string& script) {
  testing::BeginWorld("SAGE");
  TheWorld.BoardCount = 0;
  TheWorld.Info.CurrentBoard = 0;
  std::vector<std::string_view> art(11, "");
  art[4] = "         O";
  art.push_back("                             @");
  testing::LoadBoardArt(art, {{'O', {OBJECT, 0x0F}}, {'@', {PLAYER, 0x1F}}});
  Stat& object = TheWorld.Board.Stats[1];
  object.P1 = 'O';
  testing::GiveStatScript(1, script);
  return testing::SavedWorldBytes("SAGE", "yrk_object_e2e_");
}

// Plays the world: P starts play, RIGHT unpauses it, then the given keys.
test::HeadlessRun PlayObjectWorld(const std::string& script, const std::string& keys) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"kelpoyrk.cfg", "\nACCESSIBLE\nSKIPTOTITLE\n"}, {"SAGE.YRK", ObjectWorldFile(script)}};
  return test::RunHeadless({"SAGE", "--seed", "3", "--keys", "P WAIT:50 RIGHT WAIT:50 " + keys},
                           files);
}

TEST(ObjectProgramTest, OneLineTextFlashesOnTheMessageLine) {
  const test::HeadlessRun run = PlayObjectWorld("@Sage\rWelcome, traveller!\r#END\r", "WAIT:20");
  ASSERT_TRUE(run.Screen) << run.Stderr;
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_NE(run.Row(24, 0, 60).find(" Welcome, traveller! "), std::string::npos) << run.Row(24);
}

TEST(ObjectProgramTest, HyperlinkChosenWithEnterContinuesAtTheLabel) {
  const std::string script =
      "@Guide\rWhere to?\r!EAST;Go east\r!STAY;Stay\r#END\r"
      ":EAST\r#CHAR 65\rOff we go.\r#END\r:STAY\r#CHAR 66\r#END\r";
  const test::HeadlessRun run = PlayObjectWorld(script, "DOWN WAIT:10 ENTER WAIT:30");
  ASSERT_TRUE(run.Screen) << run.Stderr;
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_EQ(run.At(9, 4).Char, 'A') << "the object's glyph after :EAST";
  EXPECT_NE(run.Row(24, 0, 60).find("Off we go."), std::string::npos) << run.Row(24);
  EXPECT_EQ(run.Row(kTextWindowTop + 1).find("Guide"), std::string::npos) << "the window closed";
}

}  // namespace
}  // namespace yrk
