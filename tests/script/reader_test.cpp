#include "script/reader.h"

#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <string>

#include "script/script_fixture.h"
#include "textwin/textwin_fixture.h"
#include "world/session.h"

namespace yrk {
namespace {

using testing::Log;

class ReaderTest : public testing::ScriptFixture {
 protected:
  std::int16_t& Cursor() { return TheWorld.Board.Stats[1].ScriptPos; }
};

struct ValueCase {
  const char* script;
  int array;
  std::int16_t value;
  char next;  // the character the next read sees; 0 at the end
};

TEST_F(ReaderTest, ReadsValuesAsTheLanguageDefinesThem) {
  const ValueCase cases[] = {
      {"10", 0, 10, '0'},  // a value at the end leaves the cursor on its last character
      {"  -3\r", 0, -3, '\r'},
      {"5-3 ", 0, 0, ' '},       // not a plain number
      {"70000 ", 0, 4464, ' '},  // low 16 bits
      {"32768 ", 0, -32768, ' '},
      {"-128 ", 0, NoValue, ' '},   // indistinguishable from a missing value
      {"99999999999 ", 0, 0, ' '},  // beyond 32 bits
      // Nine digits are summed, ten parsed: both give the low 16 bits.
      {"123456789 ", 0, -13035, ' '},
      {"1234567890 ", 0, 722, ' '},
      {"000000007\r", 0, 7, '\r'},
      {"65535 ", 0, -1, ' '},
      {"0 ", 0, 0, ' '},
      {"- ", 0, 0, ' '},
      {"5:X", 0, 5, ':'},  // ":" and "_" end a value
      {"5_", 0, 5, '_'},
      {"\r7", 0, NoValue, '\r'},
      {"", 0, NoValue, 0},
      {"   ", 0, NoValue, ' '},  // only spaces: the cursor steps back onto the last
      {"^2 ", 3, 32, ' '},  // "^" is the ARRAY value
      {"^ ", 0, 0, ' '},
      {"TRUE ", 0, 1, ' '},
      {"false ", 0, 0, ' '},  // upper-cased first
      {"RED ", 0, 12, ' '},
      {"NOSUCHNAME ", 0, NoValue, ' '},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.script);
    Stat& stat = Object(c.script);
    stat.ScriptFlags = static_cast<std::uint8_t>(0x80 | c.array);
    ScriptReadValue(1, Cursor());
    EXPECT_EQ(ScriptRun.CurrentValue, c.value);
    ScriptReadChar(1, Cursor());
    EXPECT_EQ(ScriptRun.CurrentChar, static_cast<std::uint8_t>(c.next));
  }
}

TEST_F(ReaderTest, ValueNamesReadCounters) {
  Object("GEMS SCORE");
  TheWorld.Info.Gems = 42;
  TheWorld.Info.Score = -7;
  ScriptReadValue(1, Cursor());
  EXPECT_EQ(ScriptRun.CurrentValue, 42);
  ScriptReadValue(1, Cursor());
  EXPECT_EQ(ScriptRun.CurrentValue, -7);
}

struct WordCase {
  const char* script;
  int array;
  const char* word;
  int cursor_after;
};

TEST_F(ReaderTest, ReadsWords) {
  const WordCase cases[] = {
      {"A^B rest", 12, "A12B", 3},
      {"A^B", 0, "A0B", 2},    // a last word leaves the cursor on its last character
      {"  go n", 0, "GO", 4},  // spaces skipped, upper-cased
      {"ALL:TOUCH_2-x!", 0, "ALL:TOUCH_2-X", 13},
      {"\rNEXT", 0, "", 0},  // a carriage return ends the word at once
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ NEXT", 0, "ABCDEFGHIJKLMNOPQRST", 26},
      {"", 0, "", 0},
      {"   ", 0, "", 2},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.script);
    Stat& stat = Object(c.script);
    stat.ScriptFlags = static_cast<std::uint8_t>(c.array);
    ScriptReadWord(1, Cursor());
    EXPECT_EQ(ScriptRun.CurrentWord.Str(), c.word);
    EXPECT_EQ(Cursor(), c.cursor_after);
  }
}

// Every byte after a letter: word characters (letters of either case, digits,
// '_', ':', '-', '^') go on, any other ends the word, which the character
// after it then sees.
TEST_F(ReaderTest, EveryByteEitherContinuesOrEndsAWord) {
  for (int b = 1; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const bool lower = c >= 'a' && c <= 'z';
    const bool continues = (c >= 'A' && c <= 'Z') || lower || (c >= '0' && c <= '9') ||
                           c == '_' || c == ':' || c == '-' || c == '^';
    SCOPED_TRACE(b);
    Object(std::string("Q") + c + "Z");
    ScriptReadWord(1, Cursor());
    if (continues) {
      const std::string middle = c == '^' ? "0" : std::string(1, lower ? static_cast<char>(c - 32) : c);
      EXPECT_EQ(ScriptRun.CurrentWord.Str(), "Q" + middle + "Z");
      EXPECT_EQ(Cursor(), 2);
    } else {
      EXPECT_EQ(ScriptRun.CurrentWord.Str(), "Q");
      EXPECT_EQ(Cursor(), 1);
      EXPECT_EQ(ScriptRun.CurrentChar, static_cast<std::uint8_t>(c));
    }
  }
}

// A word with sixteen bytes of text from its start is read sixteen bytes at
// once; a shorter text is read a character at a time. Every word of a table,
// with every byte after it, reads the same both ways: the same 20 characters,
// cursor and next character.
TEST_F(ReaderTest, LongTextsReadWordsAsShortOnesDo) {
  const char* const words[] = {"", "a", "GO", "give", " score", "   x", "ALL:TOUCH_2-x",
                               "abcdefghijklmno", "ABCDEFGHIJKLMNOP", "a^b", "^", "z^",
                               "0123456789:_-Q", "\xE9t\xE9", "-", "::"};
  struct Read {
    std::string chars;
    int len = 0;
    std::int16_t cursor = 0;
    std::uint8_t next = 0;
  };
  const auto read = [&](const std::string& text, int array, std::int16_t from) {
    Stat& stat = Object(text);
    stat.ScriptFlags = static_cast<std::uint8_t>(array);
    Cursor() = from;
    ScriptRun.CurrentWord.Assign("SOMETHINGELSE");
    ScriptReadWord(1, Cursor());
    const ScriptWord& w = ScriptRun.CurrentWord;
    return Read{std::string(w.Chars.data(), w.Chars.size()), w.Len, Cursor(), ScriptRun.CurrentChar};
  };
  for (const char* word : words) {
    for (int b = 1; b < 256; ++b) {
      for (const int lead : {0, 1, 5}) {
        // "!" ends any word, so the plain read stops inside the text too.
        const std::string shown = std::string(lead, '#') + word + static_cast<char>(b) + "!";
        SCOPED_TRACE(shown);
        const Read plain = read(shown, 7, static_cast<std::int16_t>(lead));
        const Read wide = read(shown + std::string(16, '.'), 7, static_cast<std::int16_t>(lead));
        EXPECT_EQ(wide.chars, plain.chars);
        EXPECT_EQ(wide.len, plain.len);
        EXPECT_EQ(wide.cursor, plain.cursor);
        EXPECT_EQ(wide.next, plain.next);
      }
    }
  }
}

// ScriptReadWord as the language defines it, a character at a time through
// ScriptReadChar: the model the fast reads are held to.
struct ModelWord {
  std::string chars;  // all 20, blanked past the word
  int len = 0;
  std::int16_t cursor = 0;
  std::uint8_t next = 0;
};
ModelWord ModelReadWord(int stat, std::int16_t cursor) {
  const auto upper = [](std::uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 32) : c;
  };
  const auto continues = [](std::uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' || c == '-' || c == '^';
  };
  std::string word;
  do {
    ScriptReadChar(stat, cursor);
  } while (ScriptRun.CurrentChar == ' ');
  std::uint8_t c = upper(ScriptRun.CurrentChar);
  while (continues(c)) {
    word += c == '^' ? std::to_string(ScriptArrayValue(stat)) : std::string(1, static_cast<char>(c));
    if (word.size() > 20) word.resize(20);
    ScriptReadChar(stat, cursor);
    c = upper(ScriptRun.CurrentChar);
  }
  if (cursor > 0) --cursor;
  ModelWord model{word, static_cast<int>(word.size()), cursor, c};
  model.chars.resize(20, '\0');
  return model;
}

// Texts of every length up to 40 made of words, spaces, line ends and odd
// bytes: from every cursor (before, inside and past the text) the reader
// gives the model's word, blanked characters, cursor and next character, so
// the sixteen-byte reads near the text's end hold too.
TEST_F(ReaderTest, WordsReadAsTheCharacterModelReadsThem) {
  const char* const pieces[] = {"a",
                                "GO",
                                "give",
                                "score",
                                "E",
                                "w",
                                "ALL:TOUCH_2-x",
                                "^",
                                "b^c",
                                "abcdefghijklmnopqrstu",
                                " ",
                                "  ",
                                "\r",
                                "!",
                                "\xE9",
                                "\x80",
                                "#",
                                "/",
                                "1",
                                "-",
                                "::",
                                "\x7F"};
  std::mt19937 random(17);
  for (int round = 0; round < 1500; ++round) {
    std::string text;
    const std::size_t target = random() % 41;
    while (text.size() < target) text += pieces[random() % std::size(pieces)];
    text.resize(target);
    const int array = static_cast<int>(random() % 128);
    Stat& stat = Object(text);
    stat.ScriptFlags = static_cast<std::uint8_t>(array);
    for (int from = -1; from <= static_cast<int>(text.size()) + 1; ++from) {
      SCOPED_TRACE(::testing::PrintToString(text) + " from " + std::to_string(from));
      const ModelWord model = ModelReadWord(1, static_cast<std::int16_t>(from));
      ScriptRun.CurrentWord.Assign("SOMETHINGELSE");
      std::int16_t cursor = static_cast<std::int16_t>(from);
      ScriptReadWord(1, cursor);
      const ScriptWord& w = ScriptRun.CurrentWord;
      ASSERT_EQ(std::string(w.Chars.data(), w.Chars.size()), model.chars);
      ASSERT_EQ(w.Len, model.len);
      ASSERT_EQ(cursor, model.cursor);
      ASSERT_EQ(ScriptRun.CurrentChar, model.next);
    }
  }
}

// ReadAndParseDirection takes one-letter directions by a path of its own:
// from every cursor of texts made of direction words and odd bytes it leaves
// what ScriptReadWord and ParseDirection leave: the result, step, word,
// cursor and next character.
TEST_F(ReaderTest, DirectionReadsAsWordAndParse) {
  const char* const pieces[] = {"n",   "S",    "e",   "W",       "i",      "I",    "x",  "NORTH",
                                "cw ", "opp ", "to ", "by 2 -1", "player", " ",    "\r", "/",
                                "^",   "e^",   "nn",  "_",       ":",      "\xE9", "1",  "?"};
  std::mt19937 random(23);
  for (int round = 0; round < 1500; ++round) {
    std::string text;
    const std::size_t target = random() % 30;
    while (text.size() < target) text += pieces[random() % std::size(pieces)];
    text.resize(target);
    Object(text);
    for (int from = -1; from <= static_cast<int>(text.size()) + 1; ++from) {
      SCOPED_TRACE(::testing::PrintToString(text) + " from " + std::to_string(from));
      struct Read {
        bool ok;
        std::int16_t dx, dy, cursor;
        std::string chars;
        int len;
        std::uint8_t next;
      };
      const auto result = [](bool ok, std::int16_t dx, std::int16_t dy, std::int16_t cursor) {
        const ScriptWord& w = ScriptRun.CurrentWord;
        return Read{
            ok, dx, dy, cursor, std::string(w.Chars.data(), w.Chars.size()), w.Len, ScriptRun.CurrentChar};
      };
      std::int16_t dx = 9;
      std::int16_t dy = 9;
      std::int16_t cursor = static_cast<std::int16_t>(from);
      ScriptRun.CurrentWord.Assign("SOMETHINGELSE");
      ScriptReadWord(1, cursor);
      const bool model_ok = ParseDirection(1, cursor, dx, dy);
      const Read model = result(model_ok, dx, dy, cursor);
      dx = 9;
      dy = 9;
      cursor = static_cast<std::int16_t>(from);
      ScriptRun.CurrentWord.Assign("SOMETHINGELSE");
      const bool ok = ReadAndParseDirection(1, cursor, dx, dy);
      const Read got = result(ok, dx, dy, cursor);
      ASSERT_EQ(got.ok, model.ok);
      ASSERT_EQ(got.dx, model.dx);
      ASSERT_EQ(got.dy, model.dy);
      ASSERT_EQ(got.cursor, model.cursor);
      ASSERT_EQ(got.chars, model.chars);
      ASSERT_EQ(got.len, model.len);
      ASSERT_EQ(got.next, model.next);
    }
  }
}

// ScriptReadValue as the language defines it, a character at a time.
struct ModelValue {
  std::int16_t value = 0;
  std::int16_t cursor = 0;
  std::uint8_t next = 0;
};
ModelValue ModelReadValue(int stat, std::int16_t cursor) {
  const auto upper = [](std::uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 32) : c;
  };
  const auto letter = [](std::uint8_t c) { return c >= 'A' && c <= 'Z'; };
  const auto continues = [&](std::uint8_t c) {
    return letter(c) || (c >= '0' && c <= '9') || c == '-' || c == '^';
  };
  std::string token;
  bool has_letter = false;
  do {
    ScriptReadChar(stat, cursor);
  } while (ScriptRun.CurrentChar == ' ');
  std::uint8_t c = upper(ScriptRun.CurrentChar);
  while (continues(c)) {
    if (c == '^') {
      token += std::to_string(ScriptArrayValue(stat));
    } else {
      if (token.size() < 20 && letter(c)) has_letter = true;
      token += static_cast<char>(c);
    }
    if (token.size() > 20) token.resize(20);
    ScriptReadChar(stat, cursor);
    c = upper(ScriptRun.CurrentChar);
  }
  if (cursor > 0) --cursor;
  ModelValue model{NoValue, cursor, c};
  if (token.empty()) return model;
  if (!has_letter) {
    std::int32_t n = 0;
    const auto [end, err] = std::from_chars(token.data(), token.data() + token.size(), n);
    if (err != std::errc() || end != token.data() + token.size()) n = 0;
    model.value =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(n) & 0xFFFFu));
    return model;
  }
  model.value = ValueOfName(stat, model.cursor, token);
  model.next = ScriptRun.CurrentChar;
  return model;
}

// Texts of numbers, names and odd bytes: from every cursor the value read,
// the cursor and the next character are the model's, one-digit values
// (read by a path of their own) and the text's end included.
TEST_F(ReaderTest, ValuesReadAsTheCharacterModelReadsThem) {
  const char* const pieces[] = {"1", "7", "0", "12",    "-3",   "5-3", " ",  "\r",   ":",    "_",
                                "^", "A", "x", "70000", "gems", "-",   "9^", "\xE9", "TRUE", "!"};
  TheWorld.Info.Gems = 42;
  std::mt19937 random(31);
  for (int round = 0; round < 1500; ++round) {
    std::string text;
    const std::size_t target = random() % 24;
    while (text.size() < target) text += pieces[random() % std::size(pieces)];
    text.resize(target);
    Stat& stat = Object(text);
    stat.ScriptFlags = static_cast<std::uint8_t>(random() % 128);
    for (int from = -1; from <= static_cast<int>(text.size()) + 1; ++from) {
      SCOPED_TRACE(::testing::PrintToString(text) + " from " + std::to_string(from));
      const ModelValue model = ModelReadValue(1, static_cast<std::int16_t>(from));
      std::int16_t cursor = static_cast<std::int16_t>(from);
      ScriptRun.CurrentValue = 99;
      ScriptReadValue(1, cursor);
      ASSERT_EQ(ScriptRun.CurrentValue, model.value);
      ASSERT_EQ(cursor, model.cursor);
      ASSERT_EQ(ScriptRun.CurrentChar, model.next);
    }
  }
}

TEST_F(ReaderTest, PeekLeavesCursorAndWord) {
  Object("FIRST SECOND");
  ScriptReadWord(1, Cursor());
  EXPECT_EQ(ScriptPeekWord(1, Cursor()), "SECOND");
  EXPECT_EQ(ScriptRun.CurrentWord.Str(), "FIRST");
  EXPECT_EQ(Cursor(), 5);
}

TEST_F(ReaderTest, ReadsTextLines) {
  Stat& stat = Object("Room ^, big\rnext");
  EXPECT_EQ(ScriptReadText(1, Cursor()), "Room ^, big");
  EXPECT_EQ(Cursor(), 12);  // past the carriage return
  EXPECT_EQ(ScriptReadText(1, Cursor()), "next");
  Cursor() = 0;
  stat.ScriptFlags = 7;
  EXPECT_EQ(ScriptReadText(1, Cursor()), "Room 7, big");

  Object(std::string(300, 'x'));
  EXPECT_EQ(ScriptReadText(1, Cursor()).size(), 255u);
  EXPECT_EQ(Cursor(), 300);  // the whole line is consumed
}

TEST_F(ReaderTest, ReadingOutsideTheTextYieldsItsEnd) {
  Stat& stat = Object("N\r");
  for (std::int16_t start : {std::int16_t{-1}, std::int16_t{2}, std::int16_t{30000}}) {
    std::int16_t cursor = start;
    ScriptReadChar(1, cursor);
    EXPECT_EQ(ScriptRun.CurrentChar, 0);
    EXPECT_EQ(cursor, start);
  }
  for (std::int16_t start : {std::int16_t{-1}, std::int16_t{2}}) {
    std::int16_t cursor = start;
    ScriptReadWord(1, cursor);
    EXPECT_EQ(ScriptRun.CurrentWord.Str(), "");
    EXPECT_EQ(cursor, start == 2 ? 1 : start);  // a cursor past the start steps back
    cursor = start;
    ScriptReadValue(1, cursor);
    EXPECT_EQ(ScriptRun.CurrentValue, NoValue);
    EXPECT_EQ(ScriptRun.CurrentChar, 0);
  }
  stat.Script = nullptr;  // a length without text reads as empty
  std::int16_t cursor = 0;
  ScriptReadWord(1, cursor);
  EXPECT_EQ(ScriptRun.CurrentWord.Str(), "");
  ScriptReadWord(-5, cursor);  // no such stat
  ScriptReadValue(300, cursor);
  EXPECT_EQ(ScriptRun.CurrentValue, NoValue);
}

struct DirectionCase {
  const char* script;
  bool ok;
  std::int16_t dx, dy;
};

TEST_F(ReaderTest, ParsesDirectionWords) {
  // Object at (10, 10), player at (13, 8); the object walks east.
  const DirectionCase cases[] = {
      {"N", true, 0, -1},
      {"NORTH", true, 0, -1},
      {"S", true, 0, 1},
      {"SOUTH", true, 0, 1},
      {"EAST", true, 1, 0},
      {"W", true, -1, 0},
      {"X", false, 0, 0},
      {"NO", false, 0, 0},
      {"EASTERLY", false, 0, 0},
      {"E", true, 1, 0},
      {"WEST", true, -1, 0},
      {"IDLE", true, 0, 0},
      {"I", true, 0, 0},
      {"PLAYER", true, 3, -2},
      {"FLOW", true, 1, 0},
      {"BY 3 0", true, 3, 0},
      {"BY 3\r", false, 0, 0},
      {"AT 12 11", true, 2, 1},
      {"AT 12 X", false, 0, 0},
      {"TOWARD 10 4", true, 0, -1},
      {"CW N", true, 1, 0},
      {"CCW N", true, -1, 0},
      {"CW CW N", true, 0, 1},
      {"OPP N", true, 0, 1},
      {"OPP FLOW", true, -1, 0},
      {"TO N W", true, -1, -1},
      {"TO N E", true, 1, -1},
      {"TO N BY 2 2", true, 2, 1},
      {"CW ZIGZAG", false, 0, 0},
      {"TO N ZIGZAG", false, 0, 0},
      {"ZIGZAG", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const DirectionCase& c : cases) {
    SCOPED_TRACE(c.script);
    PlaceStat(0, 13, 8, "");
    Stat& stat = Object(c.script);
    stat.StepX = 1;
    ScriptReadWord(1, Cursor());
    std::int16_t dx = 9, dy = 9;
    EXPECT_EQ(ParseDirection(1, Cursor(), dx, dy), c.ok);
    EXPECT_EQ(dx, c.dx);
    EXPECT_EQ(dy, c.dy);
  }
}

TEST_F(ReaderTest, RandomDirectionsFollowTheirDraws) {
  struct Case {
    const char* script;
    int draw;
    std::int16_t dx, dy;
  };
  const Case cases[] = {
      {"RNDNE", 0, 0, -1}, {"RNDNE", 1, 1, 0},  {"RNDNS", 0, 0, -1},
      {"RNDNS", 1, 0, 1},  {"RNDP N", 0, 1, 0}, {"RNDP N", 1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " draw " + std::to_string(c.draw));
    Object(c.script);
    FixDraws({c.draw});
    ScriptReadWord(1, Cursor());
    std::int16_t dx = 0, dy = 0;
    EXPECT_TRUE(ParseDirection(1, Cursor(), dx, dy));
    EXPECT_EQ(dx, c.dx);
    EXPECT_EQ(dy, c.dy);
  }
}

TEST_F(ReaderTest, RandomDirectionsStayInTheirSets) {
  for (int i = 0; i < 200; ++i) {
    for (const char* script : {"RNDNE", "RNDNS", "RND"}) {
      Object(script);
      ScriptReadWord(1, Cursor());
      std::int16_t dx = 0, dy = 0;
      ASSERT_TRUE(ParseDirection(1, Cursor(), dx, dy));
      ASSERT_EQ(std::abs(dx) + std::abs(dy), 1) << script;
      if (std::string(script) == "RNDNE") {
        ASSERT_TRUE(dy == -1 || dx == 1);
      }
      if (std::string(script) == "RNDNS") {
        ASSERT_EQ(dx, 0);
      }
    }
  }
}

TEST_F(ReaderTest, DeepNestingEndsWithoutAStep) {
  std::string script;
  for (int i = 0; i < 5000; ++i) script += "CW ";
  Object(script + "N");
  ScriptReadWord(1, Cursor());
  std::int16_t dx = 0, dy = 0;
  EXPECT_FALSE(ParseDirection(1, Cursor(), dx, dy));
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
}

TEST_F(ReaderTest, SeekAndFindAskTheStepChoosers) {
  // On the player's row SEEK is always the horizontal step toward him, and
  // away from him while he is energized.
  struct Case {
    const char* script;
    std::int16_t energizer;
    std::int16_t dx;
  };
  for (const Case& c :
       {Case{"SEEK", 0, 1}, Case{"SEEK", 5, -1}, Case{"OPP SEEK", 5, 1}, Case{"CW SEEK", 0, 0}}) {
    SCOPED_TRACE(c.script);
    PlaceStat(0, 14, 10, "");
    TheWorld.Info.EnergizerTicks = c.energizer;
    Object(c.script);
    ScriptReadWord(1, Cursor());
    std::int16_t dx = 0, dy = 0;
    ASSERT_TRUE(ParseDirection(1, Cursor(), dx, dy));
    EXPECT_EQ(dx, c.dx);
    EXPECT_EQ(dy, c.dx == 0 ? 1 : 0);
  }

  // FIND routes from the object to the cell the nested direction names:
  // (15, 10) lies east behind a wall, and south is shut too, so the route
  // finder goes north, round the wall (a greedy step would run into it).
  TheWorld.Board.Tiles[11][10] = Tile{SOLID, 0x0E};
  TheWorld.Board.Tiles[10][11] = Tile{SOLID, 0x0E};
  Object("FIND BY 5 0");
  ScriptReadWord(1, Cursor());
  FixDraws({1});  // no random step
  std::int16_t dx = 0, dy = 0;
  ASSERT_TRUE(ParseDirection(1, Cursor(), dx, dy));
  EXPECT_TRUE(Log().draws.empty());
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, -1);
}

TEST_F(ReaderTest, BadDirectionFaultsAndStops) {
  Object("ZIGZAG N");
  std::int16_t dx = 5, dy = 5;
  EXPECT_FALSE(ReadDirection(1, Cursor(), dx, dy));
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  EXPECT_EQ(Log().flashes, std::vector<std::string>{"ERR:Bad direction ZIGZAG"});
  EXPECT_EQ(QueuedPattern(), PatternOfText(GameTextId::ErrorSnd));
  EXPECT_EQ(TheWorld.Board.Stats[1].ScriptPos, -1);
}

TEST_F(ReaderTest, FaultHasThreeOutcomes) {
  // Plain: message and sound, script stopped.
  Object("X");
  ScriptFault(1, 0, "Bad command X");
  EXPECT_EQ(Log().flashes, std::vector<std::string>{"ERR:Bad command X"});
  EXPECT_EQ(QueuedPattern(), PatternOfText(GameTextId::ErrorSnd));
  EXPECT_EQ(TheWorld.Board.Stats[1].ScriptPos, -1);

  // Empty ERROR.MSG: nothing at all, the script goes on.
  Log() = {};
  ResetSoundQueue();
  GameTexts[static_cast<int>(GameTextId::ErrorMsg)] = "";
  Object("X").ScriptPos = 3;
  ScriptFault(1, 3, "Bad command X");
  EXPECT_TRUE(Log().flashes.empty());
  EXPECT_EQ(QueuedPattern(), "");
  EXPECT_EQ(TheWorld.Board.Stats[1].ScriptPos, 3);

  // Debug flag: sound and inspector instead of the message; stopped even
  // with an empty prefix.
  Log() = {};
  ResetSoundQueue();
  Session.DebugFlagCache = true;
  GameTexts[static_cast<int>(GameTextId::ErrorMsg)] = "OOPS:";
  Object("X").ScriptPos = 3;
  testing::ScriptedKeys keys;  // Esc closes the inspector
  keys.keys.push_back(KeyPress{kKeyEscape, 0});
  SetCurrentPlatform(&keys);
  ScriptFault(1, 3, "Bad command X");
  SetCurrentPlatform(nullptr);
  EXPECT_TRUE(Log().flashes.empty());
  EXPECT_EQ(QueuedPattern(), PatternOfText(GameTextId::ErrorSnd));
  ASSERT_EQ(keys.seen.size(), 1u);
  std::string heading, message;
  for (int x = 7; x < 52; ++x) heading += static_cast<char>(keys.seen[0].Cells[4 * kScreenColumns + x].Char);
  for (int x = 0; x < 18; ++x) message += static_cast<char>(keys.seen[0].Cells[13 * kScreenColumns + 9 + x].Char);
  EXPECT_NE(heading.find("Inspecting Object"), std::string::npos) << heading;
  EXPECT_EQ(message, "OOPS:Bad command X");
  EXPECT_EQ(TheWorld.Board.Stats[1].ScriptPos, -1);
}

TEST_F(ReaderTest, TargetStepsForAnotherCell) {
  PlaceStat(0, 13, 8, "");
  // Object at (10, 10); the target cell is (10, 9), north of it.
  Object("AT 20 5");
  std::int16_t dx = 0, dy = 0;
  ReadTargetStep(1, Cursor(), dx, dy, 10, 9, "AT");
  EXPECT_EQ(dx, 10);  // the whole offset from the target to (20, 5)
  EXPECT_EQ(dy, -4);

  Object("E");
  ReadTargetStep(1, Cursor(), dx, dy, 10, 9, "E");
  EXPECT_EQ(dx, 1);
  EXPECT_EQ(dy, 0);

  Object("TOWARD 10 1");
  ReadTargetStep(1, Cursor(), dx, dy, 10, 9, "TOWARD");
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, -1);
  EXPECT_TRUE(Log().flashes.empty());

  Object("TOWARD 5\r");
  dx = dy = 7;
  ReadTargetStep(1, Cursor(), dx, dy, 10, 9, "TOWARD");
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  EXPECT_EQ(Log().flashes, std::vector<std::string>{"ERR:Bad direction TOWARD"});

  Object("AT 20\r");
  ReadTargetStep(1, Cursor(), dx, dy, 10, 9, "AT");
  EXPECT_EQ(dx, 0);  // a failed AT is no step at all
  EXPECT_EQ(dy, 0);

  // FIND routes from the target cell (10, 9), not the object, to the player
  // at (13, 8): east and north of (10, 9) are walls, so the route goes south
  // (2 from the player at best) rather than west (4 at best).
  TheWorld.Board.Tiles[11][9] = Tile{SOLID, 0x0E};
  TheWorld.Board.Tiles[10][8] = Tile{SOLID, 0x0E};
  Object("FIND PLAYER");
  FixDraws({1});  // no random step
  ReadTargetStep(1, Cursor(), dx, dy, 10, 9, "FIND");
  EXPECT_TRUE(Log().draws.empty());
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 1);
}

}  // namespace
}  // namespace yrk
