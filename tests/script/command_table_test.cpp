// The command words the "#" chain dispatches, found through their hashed
// table: every command, and no other word, is found.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

#include "script/interpreter_internal.h"

namespace yrk {
namespace {

struct Command {
  const char* word;
  bool board;  // run through RunBoardCommand
};

// The dispatch list as the language gives it.
constexpr Command kCommandList[] = {
    {"GO", false},       {"TRY", false},     {"WALK", false},     {"SET", false},     {"CLEAR", false},
    {"IF", false},       {"ELSE", false},    {"AND", false},      {"RUN", false},     {"OUT", true},
    {"XOUT", true},      {"LOAD", true},     {"PALETTE", true},   {"PLAYER", true},   {"QUICKSAVE", true},
    {"QUICKLOAD", true}, {"SHOOT", true},    {"THROWSTAR", true}, {"PSET", true},     {"GIVE", false},
    {"TAKE", false},     {"EDGE", true},     {"BOARD", true},     {"END", false},     {"ENDGAME", false},
    {"IDLE", false},     {"RESTART", false}, {"ZAP", false},      {"RESTORE", false}, {"UNLOCK", false},
    {"LOCK", false},     {"SEND", false},    {"BECOME", false},   {"STEP", true},     {"DUPLICATE", true},
    {"SHOVE", true},     {"PUT", true},      {"COLOR", true},     {"CHANGE", true},   {"PLAY", false},
    {"BGPLAY", false},   {"CYCLE", false},   {"CHAR", false},     {"DIE", false},     {"BIND", false},
};

TEST(CommandTable, FindsEveryCommandAndNothingElse) {
  std::set<std::string> commands;
  for (const Command& c : kCommandList) commands.insert(c.word);
  // Each command, and words one letter off it: longer, shorter, changed,
  // lower case; then words of every length from the letters commands use.
  std::set<std::string> words(commands);
  for (const std::string& w : commands) {
    words.insert(w + "S");
    words.insert(w.substr(1));
    words.insert(w.substr(0, w.size() - 1));
    for (std::size_t i = 0; i < w.size(); ++i) {
      std::string changed = w;
      changed[i] = changed[i] == 'Z' ? 'A' : static_cast<char>(changed[i] + 1);
      words.insert(changed);
      std::string lower = w;
      lower[i] = static_cast<char>(lower[i] + 32);
      words.insert(lower);
    }
  }
  const std::string letters = "ABCDEGHIKLNOPRSTUVWYZ:_-0";
  for (char a : letters) {
    words.insert(std::string(1, a));
    for (char b : letters) words.insert(std::string{a, b});
  }
  words.insert("");
  words.insert("ALL:TOUCH");
  words.insert("THROWSTARTHROWSTAR");
  for (const std::string& w : words) {
    SCOPED_TRACE(w);
    bool board = true;
    const interp::CommandProc proc = interp::FindCommand(w, board);
    const auto it = std::find_if(std::begin(kCommandList), std::end(kCommandList),
                                 [&](const Command& c) { return w == c.word; });
    if (it == std::end(kCommandList)) {
      EXPECT_EQ(proc, nullptr);
      EXPECT_FALSE(board);
    } else {
      EXPECT_EQ(board, it->board);
      EXPECT_EQ(proc == nullptr, it->board);
    }
    // The same word as the reader leaves it, its characters compared at once:
    // also with stray bytes past its length, as a loaded string keeps them.
    for (const char stray : {'\0', 'X', 'E'}) {
      ScriptWord held;
      held.Assign(w);
      for (std::size_t i = held.Len; i < held.Chars.size(); ++i) held.Chars[i] = stray;
      bool held_board = !board;
      EXPECT_EQ(interp::FindCommand(held, held_board), proc);
      EXPECT_EQ(held_board, board);
    }
  }
}

}  // namespace
}  // namespace yrk
