// The sidebar refresh draws its figures when the screen is next looked at.
// A busy board's script is run twice, once with the refresh deferred and
// once drawing at once; the screen must hold the same cells after every
// command, whatever the commands change between two looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "board/draw.h"
#include "board/sidebar.h"
#include "script/interpreter_fixture.h"
#include "script/script_hooks.h"
#include "sound/sound.h"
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
  // How a run refreshes and looks at the screen.
  struct Way {
    bool defer = true;
    bool shortcuts = true;
    // Also looks after every refresh a command asks for, as a present does.
    bool look_after_each_refresh = false;
    // Looks through ScreenCells, which counts as a change of every cell.
    bool counted_look = true;
  };
  // The cells after each turn of the script (and, if asked, after each
  // refresh), refreshed as the way says.
  std::vector<Cells> Run(const Way& way) {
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
    std::vector<Cells> seen;
    Seen() = &seen;
    ScriptHooks.sidebar_refresh = way.look_after_each_refresh ? RefreshAndLook : SidebarRefresh;
    ScreenCells().Cells.fill(Cell{' ', 0x07});
    SidebarDeferRefresh(way.defer);
    SidebarRefreshShortcuts(way.shortcuts);
    SidebarDrawAll();
    for (std::string_view script : kScripts) {
      Script(1, script);
      for (int turn = Turns(script); turn > 0; --turn) {
        Turn();
        seen.push_back(way.counted_look ? ScreenCells().Cells : Looked());
      }
      Session.DebugFlagCache = true;
    }
    SidebarDeferRefresh(true);
    SidebarRefreshShortcuts(true);
    Session.DebugFlagCache = false;
    Seen() = nullptr;
    return seen;
  }
  std::vector<Cells> Run(bool defer) {
    Way way;
    way.defer = defer;
    return Run(way);
  }

  // The cells as a present sees them, without counting as a change.
  static const Cells& Looked() {
    ScreenRunDeferred();
    return video_detail::frame.Cells;
  }
  static std::vector<Cells>*& Seen() {
    static std::vector<Cells>* seen = nullptr;
    return seen;
  }
  static void RefreshAndLook() {
    SidebarRefresh();
    Seen()->push_back(Looked());
  }
};

std::string Row(const Cells& cells, int y) {
  std::string row;
  for (int x = 0; x < kScreenColumns; ++x) row += static_cast<char>(cells[y * kScreenColumns + x].Char);
  return row;
}

// The first cell where two series of screens differ, with both rows.
::testing::AssertionResult SameScreens(const std::vector<Cells>& a, const std::vector<Cells>& b) {
  if (a.size() != b.size()) {
    return ::testing::AssertionFailure() << a.size() << " screens against " << b.size();
  }
  for (std::size_t look = 0; look < a.size(); ++look) {
    for (int i = 0; i < kScreenCellCount; ++i) {
      const Cell x = a[look][static_cast<std::size_t>(i)];
      const Cell y = b[look][static_cast<std::size_t>(i)];
      if (x.Char == y.Char && x.Attr == y.Attr) continue;
      return ::testing::AssertionFailure()
             << "look " << look << " cell (" << i % kScreenColumns << ", " << i / kScreenColumns
             << ")\n  " << Row(a[look], i / kScreenColumns) << "\n  " << Row(b[look], i / kScreenColumns);
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(SidebarRefreshTest, DeferredRefreshLeavesTheSameCellsAfterEveryCommand) {
  const std::vector<Cells> at_once = Run(false);
  const std::vector<Cells> deferred = Run(true);
  ASSERT_GE(at_once.size(), 20u);
  EXPECT_TRUE(SameScreens(at_once, deferred)) << "at once, then deferred";
  // The run did draw what it was meant to: the clamped health, then the debug line.
  EXPECT_NE(Row(at_once[4], 7).find("Health:0 "), std::string::npos) << Row(at_once[4], 7);
  EXPECT_EQ(Row(at_once.back(), 0).substr(62, 7), "m655360");
}

// The refresh's short ways (figures left as shown, values made only when
// drawn) against the plain refresh that makes and compares every figure: the
// same cells after every turn and after every command that refreshes, looked
// at in both ways a present or a caller can look.
TEST_F(SidebarRefreshTest, ShortcutsLeaveTheCellsOfThePlainRefreshAfterEveryCommand) {
  for (const bool each_refresh : {false, true}) {
    for (const bool counted : {true, false}) {
      Way way;
      way.look_after_each_refresh = each_refresh;
      way.counted_look = counted;
      way.shortcuts = false;
      const std::vector<Cells> plain = Run(way);
      way.shortcuts = true;
      const std::vector<Cells> quick = Run(way);
      ASSERT_GE(plain.size(), each_refresh ? 40u : 20u);
      EXPECT_TRUE(SameScreens(plain, quick))
          << (each_refresh ? "looked at after each refresh" : "looked at after each turn")
          << (counted ? ", through ScreenCells" : ", as a present");
    }
  }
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


// Everything a refresh reads, changed at random between refreshes, looks and
// writes over the sidebar, once with the short ways and once with the plain
// refresh: every look shows the same cells. Each change is a row of the
// table; the same drawn sequence of rows and values drives both runs.
TEST_F(SidebarRefreshTest, ShortcutsMatchThePlainRefreshOverRandomChanges) {
  using Change = void (*)(std::uint32_t value);
  static constexpr GameTextId kTexts[] = {
      GameTextId::CounterHealth, GameTextId::CounterAmmo,   GameTextId::CounterTorches,
      GameTextId::CounterGems,   GameTextId::CounterScore,  GameTextId::CounterKeys,
      GameTextId::CounterTime,   GameTextId::KeysSoundBind, GameTextId::KeysSoundLabelOn,
      GameTextId::KeysSoundLabelOff};
  static constexpr std::string_view kWords[] = {"", "X", "Time:", "fifteen letters", "sixteen letters!",
                                                "a label far longer than any row"};
  static const Change kChanges[] = {
      [](std::uint32_t) { TheWorld.Info.Score = static_cast<std::int16_t>(TheWorld.Info.Score ^ 1); },
      [](std::uint32_t v) { TheWorld.Info.Score = static_cast<std::int16_t>(v); },
      [](std::uint32_t v) { TheWorld.Info.Health = static_cast<std::int16_t>(v % 400) - 20; },
      [](std::uint32_t v) { TheWorld.Info.Ammo = static_cast<std::int16_t>(v % 1000); },
      [](std::uint32_t v) { TheWorld.Info.Gems = static_cast<std::int16_t>(v); },
      [](std::uint32_t v) { TheWorld.Info.Torches = static_cast<std::int16_t>(v % 12); },
      [](std::uint32_t v) { TheWorld.Info.TorchTicks = static_cast<std::int16_t>(v % 250); },
      [](std::uint32_t v) { TheWorld.Info.EnergizerTicks = static_cast<std::int16_t>(v % 80); },
      [](std::uint32_t v) { TheWorld.Info.GraceTicks = static_cast<std::int16_t>(v % 9); },
      [](std::uint32_t v) { TheWorld.Info.Keys[1 + v % 7] = static_cast<std::uint8_t>(v / 7 % 12); },
      [](std::uint32_t v) { TheWorld.Info.BoardTimeSec = static_cast<std::int16_t>(v % 400); },
      [](std::uint32_t v) { TheWorld.Board.Info.TimeLimit = static_cast<std::int16_t>(v % 3 * 150); },
      [](std::uint32_t v) { WorldSettings[kThemeBgSidebar + v % 4] = static_cast<std::int16_t>(v / 4 % 16); },
      [](std::uint32_t v) { ElementDefs[TORCH].param2 = static_cast<std::uint8_t>(v % 3 * 100); },
      [](std::uint32_t v) { ElementDefs[TORCH].colour = static_cast<std::uint8_t>(v); },
      [](std::uint32_t v) { ElementDefs[KEY].glyph = static_cast<std::uint8_t>(v); },
      [](std::uint32_t v) { ElementDefs[KEY].param2 = static_cast<std::uint8_t>(v % 3); },
      [](std::uint32_t) { Session.StartupOptions.KeyShapes = !Session.StartupOptions.KeyShapes; },
      [](std::uint32_t) { SoundQueue.SoundOn = !SoundQueue.SoundOn; },
      [](std::uint32_t v) { Session.DebugFlagCache = v % 4 == 0; },
      [](std::uint32_t v) {  // a label emptied or given back
        const GameTextId id = kTexts[v % 8];
        auto label = GameTexts[static_cast<std::size_t>(id)];
        label.Assign(label.Empty() ? GameTextDefault(static_cast<int>(id)) : "");
      },
      [](std::uint32_t v) {
        GameTexts[static_cast<std::size_t>(kTexts[v % 10])].Assign(kWords[v / 10 % std::size(kWords)]);
      },
      [](std::uint32_t v) {  // one letter of a kept text, first, last or about the 16th
        auto& label = GameTexts[static_cast<std::size_t>(kTexts[6 + v % 4])].Edit();
        const std::size_t at[] = {0, 14, 15, 16, 17, label.Size() - 1};
        const std::size_t i = std::min(at[v / 4 % std::size(at)], label.Size() - 1);
        if (label.Len > 0) label.Chars[i] = static_cast<char>('a' + v / 24 % 26);
      },
      [](std::uint32_t v) {
        ScreenWrite(static_cast<std::uint8_t>(55 + v % 25), static_cast<std::uint8_t>(v / 25 % 25), 0x4F, "ZZ");
      },
      [](std::uint32_t v) {
        std::array<std::uint8_t, 6> block{'Q', 0x2E, 'Q', 0x2E, 'Q', 0x2E};
        ScreenCopyBlock(static_cast<std::int16_t>(60 + v % 18), static_cast<std::int16_t>(v / 18 % 25), 3,
                        block, true);
      },
      [](std::uint32_t v) { ScreenCells().Cells[static_cast<std::size_t>(v % kScreenCellCount)] = Cell{'W', 0x1A}; },
      [](std::uint32_t v) {
        ScreenSelectWriter(v % 3 == 0 ? ScreenWriterKind::kMonoDirect : ScreenWriterKind::kColourDirect);
      },
      [](std::uint32_t v) { Play.PlayerElement = v % 5 == 0 ? MONITOR : PLAYER; },
      [](std::uint32_t) { SidebarDrawAll(); },
  };
  constexpr std::size_t kChangeCount = std::size(kChanges);
  // Of every eight steps about three refresh, one looks and four change.
  std::mt19937 random(17);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> steps(20000);
  for (auto& step : steps) {
    step = {random() % 8, random()};
    if (step.first >= 4) step.first = 4 + random() % kChangeCount;
  }
  const auto defs = ElementDefs;
  const auto settings = WorldSettings;
  auto run = [&](bool shortcuts) {
    PrepareSmallBoard();
    ElementDefs = defs;
    WorldSettings = settings;
    SoundQueue.SoundOn = true;
    Session.StartupOptions.KeyShapes = false;
    ScreenSelectWriter(ScreenWriterKind::kColourDirect);
    ScreenCells().Cells.fill(Cell{' ', 0x07});
    SidebarRefreshShortcuts(shortcuts);
    SidebarDrawAll();
    std::vector<Cells> seen;
    for (const auto& [kind, value] : steps) {
      if (kind < 3) {
        SidebarRefresh();
      } else if (kind == 3) {
        seen.push_back(Looked());
      } else {
        kChanges[kind - 4](value);
      }
    }
    seen.push_back(Looked());
    return seen;
  };
  const std::vector<Cells> plain = run(false);
  const std::vector<Cells> quick = run(true);
  SidebarRefreshShortcuts(true);
  ElementDefs = defs;
  WorldSettings = settings;
  ResetGameTexts();
  Session.DebugFlagCache = false;
  Session.StartupOptions.KeyShapes = false;
  SoundQueue.SoundOn = true;
  ScreenSelectWriter(ScreenWriterKind::kColourDirect);
  ASSERT_GE(plain.size(), 2000u);
  EXPECT_TRUE(SameScreens(plain, quick));
}

}  // namespace
}  // namespace yrk
