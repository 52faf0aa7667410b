// The sidebar refresh draws its figures when the screen is next looked at.
// A busy board's script is run twice, once with the refresh deferred and
// once drawing at once; the screen must hold the same cells after every
// command, whatever the commands change between two looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "board/draw.h"
#include "board/sidebar.h"
#include "script/interpreter_fixture.h"
#include "script/script_hooks.h"
#include "video/video.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/session.h"

namespace yrk {
namespace {

using Cells = std::array<Cell, kScreenCellCount>;

// Each /i ends the object's turn. The run covers every figure, a failed
// take, a negative health clamped to 0, several keys, the torch bar, a time
// limit, board writes between refreshes, and (second part) the debug figures.
constexpr std::string_view kScripts[] = {
    "#give score 120\r/i\r#take score 119\r/i\r#give health 900\r/i\r"
    "#take health 901\r/i\r#set health -7\r/i\r#give ammo 55\r/i\r#give gems 3\r/i\r"
    "#give torches 12\r/i\r#give wick 150\r/i\r#take wick 90\r/i\r#give bluekey\r/i\r"
    "#give redkey 5\r/i\r#give whitekey 12\r/i\r#take bluekey\r/i\r#give time 30\r/i\r"
    "#give score 5\r#put e gem\r#give score 1\r/i\r#give gems 1\r#char 65\r#take gems 4\r/i\r",
    "#give ammo 1\r/i\r#give score 32767\r/i\r#clear ammo\r/i\r"
    "#set gems 9999\r#give gems 1\r#take gems 10000\r/i\r#set torches 0\r/i\r",
};

int Turns(std::string_view script) {
  int turns = 0;
  for (std::size_t at = script.find("/i"); at != std::string_view::npos; at = script.find("/i", at + 1)) {
    ++turns;
  }
  return turns;
}

class SidebarRefreshTest : public testing::InterpreterFixture {
 protected:
  // A board of four cells in play, with fresh texts and world figures.
  void PrepareSmallBoard() {
    Board({"#@O#"});
    ResetGameTexts();
    TheWorld.Info = WorldInfo{};
    Session.DebugFlagCache = false;
    Play.PlayerElement = PLAYER;
  }
  // The cells after each turn of the script, the refresh deferred or not.
  std::vector<Cells> Run(bool defer) {
    Board({
        "##########",
        "#@..O....#",
        "#.gg..g..#",
        "##########",
    });
    ResetGameTexts();
    TheWorld.Info = WorldInfo{};
    TheWorld.Info.Health = 100;
    TheWorld.Board.Info.TimeLimit = 200;
    Session.DebugFlagCache = false;
    Play.PlayerElement = PLAYER;
    ScriptHooks.sidebar_refresh = SidebarRefresh;
    ScreenCells().Cells.fill(Cell{' ', 0x07});
    SidebarDeferRefresh(defer);
    SidebarDrawAll();
    std::vector<Cells> seen;
    for (std::string_view script : kScripts) {
      Script(1, script);
      for (int turn = Turns(script); turn > 0; --turn) {
        Turn();
        seen.push_back(ScreenCells().Cells);
      }
      Session.DebugFlagCache = true;
    }
    SidebarDeferRefresh(true);
    Session.DebugFlagCache = false;
    return seen;
  }
};

std::string Row(const Cells& cells, int y) {
  std::string row;
  for (int x = 0; x < kScreenColumns; ++x) row += static_cast<char>(cells[y * kScreenColumns + x].Char);
  return row;
}

TEST_F(SidebarRefreshTest, DeferredRefreshLeavesTheSameCellsAfterEveryCommand) {
  const std::vector<Cells> at_once = Run(false);
  const std::vector<Cells> deferred = Run(true);
  ASSERT_EQ(at_once.size(), deferred.size());
  ASSERT_GE(at_once.size(), 20u);
  for (std::size_t turn = 0; turn < at_once.size(); ++turn) {
    for (int i = 0; i < kScreenCellCount; ++i) {
      const Cell a = at_once[turn][static_cast<std::size_t>(i)];
      const Cell d = deferred[turn][static_cast<std::size_t>(i)];
      ASSERT_TRUE(a.Char == d.Char && a.Attr == d.Attr)
          << "turn " << turn << " cell (" << i % kScreenColumns << ", " << i / kScreenColumns
          << ")\n  at once:  " << Row(at_once[turn], i / kScreenColumns)
          << "\n  deferred: " << Row(deferred[turn], i / kScreenColumns);
    }
  }
  // The run did draw what it was meant to: the clamped health, then the debug line.
  EXPECT_NE(Row(at_once[4], 7).find("Health:0 "), std::string::npos) << Row(at_once[4], 7);
  EXPECT_EQ(Row(at_once.back(), 0).substr(62, 7), "m655360");
}

// Whatever looks at the screen sees the figures of the last refresh, also
// when they change again before anything is presented.
TEST_F(SidebarRefreshTest, EveryLookAtTheScreenShowsTheLastRefresh) {
  PrepareSmallBoard();
  SidebarDeferRefresh(true);
  SidebarDrawAll();
  TheWorld.Info.Score = 4321;
  SidebarRefresh();
  TheWorld.Info.Score = 7;  // no refresh: the screen keeps 4321
  std::array<std::uint8_t, 12> block{};
  ScreenCopyBlock(72, 11, 6, block, false);
  std::string chars;
  for (std::size_t i = 0; i < block.size(); i += 2) chars += static_cast<char>(block[i]);
  EXPECT_EQ(chars, "4321  ");
  SidebarRefresh();
  ScreenWrite(73, 11, 0x4F, "X");  // a later write lands over the figure
  EXPECT_EQ(Row(ScreenCells().Cells, 11).substr(72, 7), "7X     ");

  // A refresh that writes fewer cells does not wipe what the waiting one drew.
  Session.DebugFlagCache = true;
  SidebarRefresh();
  Session.DebugFlagCache = false;
  SidebarRefresh();
  EXPECT_EQ(Row(ScreenCells().Cells, 0).substr(62, 8), "m655360 ");
}

// A refresh whose figures are those already drawn writes nothing, so it must
// notice every way the figures' cells can have been written over since.
TEST_F(SidebarRefreshTest, UnchangedFiguresAreRedrawnOverAnyWrite) {
  struct Case {
    const char* name;
    void (*intrude)();
  };
  static const std::string long_row(80, 'w');
  const Case cases[] = {
      {"a write onto the figure", [] { ScreenWrite(73, 11, 0x4F, "X"); }},
      {"a write from the board side", [] { ScreenWrite(50, 11, 0x4F, "0123456789012345678901234567"); }},
      {"a write running on from the row above", [] { ScreenWrite(75, 10, 0x4F, long_row); }},
      {"a block copied in", [] {
         std::array<std::uint8_t, 6> block{'Z', 0x4F, 'Z', 0x4F, 'Z', 0x4F};
         ScreenCopyBlock(72, 11, 3, block, true);
       }},
      {"the cells written directly", [] { ScreenCells().Cells[11 * kScreenColumns + 72] = Cell{'Q', 0x4F}; }},
  };
  // Read without ScreenCells, which counts as a write itself.
  auto score_cells = [] {
    std::array<std::uint8_t, 16> block{};
    ScreenCopyBlock(72, 11, 8, block, false);
    return block;
  };
  for (const bool defer : {true, false}) {
    PrepareSmallBoard();
    TheWorld.Info.Score = 4321;
    SidebarDeferRefresh(defer);
    SidebarDrawAll();
    SidebarRefresh();
    const auto drawn = score_cells();
    for (const Case& c : cases) {
      SidebarRefresh();  // drawn already: the cells are left as they are
      c.intrude();
      SidebarRefresh();
      EXPECT_EQ(score_cells(), drawn) << c.name << (defer ? ", deferred" : "");
    }
    // Another writer draws the same figures in other attributes.
    ScreenSelectWriter(ScreenWriterKind::kMonoDirect);
    SidebarRefresh();
    EXPECT_EQ(score_cells()[1], MonoAttribute(drawn[1]));
    ScreenSelectWriter(ScreenWriterKind::kColourDirect);
  }
  SidebarDeferRefresh(true);
}

// The texts a refresh keeps are drawn as the world had them when it was
// asked for, in full, also the longest a world may give.
TEST_F(SidebarRefreshTest, KeptTextsAreDrawnWhole) {
  PrepareSmallBoard();
  TheWorld.Board.Info.TimeLimit = 50;
  SidebarDeferRefresh(true);
  SidebarDrawAll();
  const std::string label(kGameTextLen, 'q');
  GameTexts[static_cast<std::size_t>(GameTextId::KeysSoundLabelOn)].Assign(label);
  GameTexts[static_cast<std::size_t>(GameTextId::KeysSoundLabelOff)].Assign(label);
  GameTexts[static_cast<std::size_t>(GameTextId::CounterTime)].Assign("Tick:");
  SidebarRefresh();
  GameTexts[static_cast<std::size_t>(GameTextId::CounterTime)].Assign("Late:");  // after the refresh
  const Cells& cells = ScreenCells().Cells;
  EXPECT_EQ(Row(cells, 15).substr(65), " " + label.substr(0, 14));
  EXPECT_EQ(Row(cells, 6).substr(64, 11), "Tick:   50 ");
  // The cells past the row's end hold the rest of the label, as before.
  EXPECT_EQ(cells[16 * kScreenColumns].Char, 'q');
  ResetGameTexts();
}

// A kept text that changes in one letter only is drawn again, for every
// length up to the longest and the letter first, in the middle or last: the
// refresh compares its texts a word at a time.
TEST_F(SidebarRefreshTest, AKeptTextChangedInOneLetterIsDrawnAgain) {
  PrepareSmallBoard();
  SidebarDeferRefresh(true);
  SidebarDrawAll();
  auto set_label = [](const std::string& label) {
    GameTexts[static_cast<std::size_t>(GameTextId::KeysSoundLabelOn)].Assign(label);
    GameTexts[static_cast<std::size_t>(GameTextId::KeysSoundLabelOff)].Assign(label);
  };
  // The cells as a present sees them: ScreenCells would count as a change
  // of every cell, and every refresh would then draw.
  auto looked = []() -> const Cells& {
    ScreenRunDeferred();
    return video_detail::frame.Cells;
  };
  // The label follows a blank at column 65 of row 15 and runs on past the
  // row, the blank and 79 letters of it (one write is a row long at most).
  constexpr int kFirst = 15 * kScreenColumns + 66;
  constexpr std::size_t kShown = kScreenColumns - 1;
  for (const std::size_t length : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 40u, 79u, 80u}) {
    for (const std::size_t at : {std::size_t{0}, length / 2, std::min(length, kShown) - 1}) {
      std::string label(length, 'a');
      set_label(label);
      SidebarRefresh();
      ASSERT_EQ(looked()[static_cast<std::size_t>(kFirst) + at].Char, 'a');
      label[at] = 'b';
      set_label(label);
      SidebarRefresh();
      const Cells& cells = looked();
      for (std::size_t i = 0; i < std::min(length, kShown); ++i) {
        ASSERT_EQ(cells[static_cast<std::size_t>(kFirst) + i].Char, label[i])
            << "length " << length << ", changed at " << at << ", cell " << i;
      }
    }
  }
  // Every key of the keys row (columns 72..78 of row 12), and the last cell of
  // the torch bar (columns 75..78 of row 9), compared a row at a time.
  auto cell = [&looked](int x, int y) { return looked()[static_cast<std::size_t>(y * kScreenColumns + x)].Char; };
  for (int key = 1; key <= 7; ++key) {
    for (const std::uint8_t count : {2, 3}) {
      TheWorld.Info.Keys[static_cast<std::size_t>(key)] = count;
      SidebarRefresh();
      ASSERT_EQ(cell(71 + key, 12), '0' + count) << "key " << key;
    }
  }
  TheWorld.Info.Keys.fill(0);
  SidebarRefresh();
  for (int key = 1; key <= 7; ++key) ASSERT_EQ(cell(71 + key, 12), ' ') << "key " << key << " gone";
  const int duration = ElementDefs[TORCH].param2;
  TheWorld.Info.TorchTicks = static_cast<std::int16_t>(duration);
  SidebarRefresh();
  ASSERT_EQ(cell(78, 9), 0xB1);
  TheWorld.Info.TorchTicks = static_cast<std::int16_t>(duration * 4 / 5 - 1);
  SidebarRefresh();
  EXPECT_EQ(cell(78, 9), 0xB0);
  ResetGameTexts();
}

}  // namespace
}  // namespace yrk
