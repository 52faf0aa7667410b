// Random script text run on a small board for many turns, objects and
// functions alike: nothing may crash, hang or read outside its text (the
// sanitizer build checks the last).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "board/object_files.h"
#include "board/primitives.h"
#include "script/interpreter_fixture.h"
#include "store/store.h"
#include "support/engine_fixture.h"
#include "world/board_pack.h"
#include "world/element_defs.h"
#include "world/play_state.h"

namespace yrk {
namespace {

// Words scripts are made of; the world-replacing commands (QUICKLOAD,
// QUICKSAVE) are left out since they ask the player.
const std::vector<std::string> kWords = {
    "#GO", "#TRY", "#WALK", "#SET", "#CLEAR", "#IF", "#ELSE", "#AND", "#RUN F1", "#RUN F2",
    "#END", "#IDLE", "#RESTART", "#ZAP", "#RESTORE", "#LOCK", "#UNLOCK", "#SEND", "#BECOME",
    "#DIE", "#CYCLE", "#CHAR", "#PLAY", "#BGPLAY", "#BIND", "#PUT", "#CHANGE", "#SHOVE",
    "#STEP", "#DUPLICATE", "#PSET", "#COLOR", "#SHOOT", "#THROWSTAR", "#GIVE", "#TAKE",
    "#ENDGAME", "#BOARD", "#EDGE", "#A", "#B", "#TOUCH", "#ALL:A", "#OTHERS:B", "#SELF:A",
    "#BOB:A", "/", "?", ":A", ":B", ":TOUCH", ":THUD", "'A", "@BOB", "!A;go", "!B;stay",
    "!-x;file", "N", "S", "E", "W", "I", "SEEK", "RND", "RNDP", "FLOW", "BY", "AT", "TO", "CW",
    "CCW", "OPP", "PLAYER", "ALL:A", "OTHERS:", "SELF:", "A", "B", "TOUCH", "GEM", "RED",
    "BLACK", "BOULDER", "OBJECT", "EMPTY", "SOLID", "ITEM", "BLOCKED", "ALLIGNED", "ANY",
    "DETECT", "CONTACT", "NOT", "RANDOM", "RUN", "X", "Y", "GEMS", "SCORE", "HEALTH", "ARRAY",
    "OBJ1", "^", "0", "1", "-1", "5", "255", "300", "32767", "-128", "THEN", "Hello", "$Head",
    " ", " ", " ", "\r", "\r", "\r", "", "#",
};

class RandomScriptRunTest : public testing::InterpreterFixture {
 protected:
  void SetUp() override {
    InterpreterFixture::SetUp();
    testing::OpenBoardStore(false, false);
    // Every third window chooses its first hyperlink (a player who always
    // chose would keep one call going for ever, as the game allows).
    testing::Windows().chooser = [shown = 0](const testing::ShownWindow& window) mutable {
      if (++shown % 3 != 0) return 0;
      for (std::size_t i = 0; i < window.links.size(); ++i) {
        if (window.links[i]) return static_cast<int>(i) + 1;
      }
      return 0;
    };
  }
  void TearDown() override {
    testing::CloseBoardStore();
    InterpreterFixture::TearDown();
  }

  std::string RandomScript(std::mt19937& gen, int words) {
    std::string text = gen() % 2 == 0 ? "@BOB\r" : "";
    for (int i = 0; i < words; ++i) {
      if (gen() % 40 == 0) {
        text.push_back(static_cast<char>(gen() % 256));  // any byte at all
        continue;
      }
      text += kWords[gen() % kWords.size()];
      text += gen() % 3 == 0 ? "\r" : " ";
    }
    if (gen() % 2 == 0) text.pop_back();  // end without a carriage return
    return text;
  }

  // Ticks every stat but the player, as the play loop does.
  void TickAll() {
    for (int i = 1; i <= TheWorld.Board.StatCount; ++i) {
      const Stat& stat = TheWorld.Board.Stats[static_cast<std::size_t>(i)];
      if (stat.X < 1 || stat.X > kBoardWidth || stat.Y < 1 || stat.Y > kBoardHeight) continue;
      Play.CurrentStatTicked = static_cast<std::int16_t>(i);
      ElementDefs[TheWorld.Board.Tiles[stat.X][stat.Y].Element].tickProc(i);
      i = Play.CurrentStatTicked;
    }
  }
};

TEST_F(RandomScriptRunTest, RandomScriptsRunWithoutFault) {
  std::mt19937 gen(20261222);
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    FunctionFile("F1", {RandomScript(gen, 12)});
    FunctionFile("F2", {"@f2", RandomScript(gen, 8), "#END 3"});
    ForgetObjectScriptName();
    Board({"#######......",
           "#O.g.b#..O...",
           "#..O..#......",
           "#.....b...@..",
           "###.###...O..",
           "....O....ggg.",
           "..bbb........"});
    // Board 0 is stored, so a #BOARD can switch to it.
    PackBoard();
    UnpackBoard(0);
    for (int i = 1; i <= TheWorld.Board.StatCount; ++i) Script(i, RandomScript(gen, 40));
    if (gen() % 4 == 0) WorldSettings[kMaxOopLines] = static_cast<std::int16_t>(gen() % 200);
    for (int turn = 0; turn < 60; ++turn) {
      TickAll();
      if (turn % 15 == 0) SendLabel(0, "ALL:TOUCH", false);
    }
    ASSERT_GE(TheWorld.Board.StatCount, 0);
    ASSERT_LT(TheWorld.Board.StatCount, kMaxStats);
  }
}

}  // namespace
}  // namespace yrk
