/*
 * Tests the table of game texts: its defaults, the override lines read from a string or a file,
 * the key bindings and the edition counter. The table is one global object, so tests that read
 * texts load or reset it first. Each load starts from the defaults, and nothing from an earlier
 * load survives it. Ids count from 1, and one outside the table gives a fallback instead of an
 * error.
 */
#include "world/game_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace yrk {
namespace {

using Id = GameTextId;

TEST(GameTexts, TableHasEveryKeyOnceWithDefaults) {
  ResetGameTexts();
  for (int i = 1; i <= kGameTextCount; ++i) {
    EXPECT_EQ(GameText(i), GameTextDefault(i)) << i;
    EXPECT_FALSE(GameTextDefault(i).empty()) << i;
    // The reader keeps 20 characters of a key, so a longer key in the table could never be matched
    // by a line.
    EXPECT_LE(GameTextKey(i).size(), 20u) << i;
    for (int j = 1; j < i; ++j) EXPECT_NE(GameTextKey(i), GameTextKey(j)) << i << " " << j;
  }
  struct Case {
    Id id;
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {Id::BombMsgTouch, "BOMB.MSG.TOUCH", "Bomb activated!"},
      {Id::KeyMsgTouch1, "KEY.MSG.TOUCH1", "You now have the "},
      {Id::GameOverMsg, "GAMEOVER.MSG", " Game over  -  Press ESCAPE"},
      {Id::ErrorMsg, "ERROR.MSG", "ERR:"},
      {Id::KeysSoundLabelOff, "KEYS.SOUND.LABEL.OFF", "Be noisy"},
      {Id::KeysCheatBind, "KEYS.CHEAT.BIND", "?"},
      {Id::SidebarShiftMsg, "SIDEBAR.SHIFT.MSG", " Shift "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameTextKey(static_cast<int>(c.id)), c.key);
    EXPECT_EQ(GameText(c.id), c.text);
  }
  // Ids below the first and beyond the last give the key "_nil" and an empty text.
  for (int bad : {0, -1, 89, 1000}) {
    EXPECT_EQ(GameTextKey(bad), "_nil");
    EXPECT_EQ(GameTextDefault(bad), "");
    EXPECT_EQ(GameText(bad), "");
  }
}

// Keys match in any letter case, spaces around the equals sign are allowed, and whatever follows
// the closing quote is dropped. Without a closing quote the value runs to the end of the line. If
// a key appears twice, the later line counts.
TEST(GameTexts, LinesOverrideEntries) {
  LoadGameTextsFromText(
      "bomb.msg.touch=\"Tick tock, Said The Bomb\"\r\n"
      "# ERROR.MSG=\"comment lines are skipped\"\n"
      "KEY.MSG.TOUCH1 = \"Got the \"  trailing junk\n"
      "DOOR.MSG.FAIL2=\"no closing quote\n"
      "KEYS.TORCH.BIND=\"lx\"\n"
      "BOMB.MSG.TOUCH=\"Later line wins\"\n"
      "NOT.A.KEY=\"ignored\"\n"
      "OTHER.MAXSTATS=20\n"
      "BOULDER.CHAR=233\n");
  EXPECT_EQ(GameText(Id::BombMsgTouch), "Later line wins");
  EXPECT_EQ(GameText(Id::ErrorMsg), "ERR:");
  EXPECT_EQ(GameText(Id::DoorMsgFail2), "no closing quote");
  // The message is put together from the overridden first part, the colour's name and the
  // untouched last part.
  EXPECT_EQ(ColourMessage(Id::KeyMsgTouch1, 4, Id::KeyMsgTouch2), "Got the Red key.");
  EXPECT_EQ(ColourMessage(Id::DoorMsgTouch1, 1, Id::DoorMsgTouch2), "The Blue door is now open.");
  // Only the first character of the entry "lx" binds, in either case, and it replaces the default
  // key instead of adding to it.
  EXPECT_TRUE(GameTextBindMatches(Id::KeysTorchBind, 'L'));
  EXPECT_TRUE(GameTextBindMatches(Id::KeysTorchBind, 'l'));
  EXPECT_FALSE(GameTextBindMatches(Id::KeysTorchBind, 'T'));
  // Every other entry kept its default.
  for (int i = 1; i <= kGameTextCount; ++i) {
    auto id = static_cast<Id>(i);
    // Skips just the four entries overridden above, so a comment line or an unknown key that
    // changed some other entry would show up here.
    if (id == Id::BombMsgTouch || id == Id::KeyMsgTouch1 || id == Id::DoorMsgFail2 || id == Id::KeysTorchBind) continue;
    EXPECT_EQ(GameText(i), GameTextDefault(i)) << GameTextKey(i);
  }
  // A reload starts again from the defaults.
  LoadGameTextsFromText("");
  EXPECT_EQ(GameText(Id::BombMsgTouch), "Bomb activated!");
}

TEST(GameTexts, EmptiedEntriesMatchNoKey) {
  // Three ways to empty an entry: a pair of quotes with nothing inside, a key without an equals
  // sign, and an equals sign without a value.
  LoadGameTextsFromText("KEYS.PAUSE.BIND=\"\"\nERROR.MSG\nBOMB.SND.TICK=\n");
  for (Id id : {Id::KeysPauseBind, Id::ErrorMsg, Id::BombSndTick}) {
    EXPECT_TRUE(GameText(id).empty()) << GameTextKey(static_cast<int>(id));
    EXPECT_EQ(GameTextBindChar(id), kEmptiedBinding);
  }
  EXPECT_FALSE(GameTextBindMatches(Id::KeysPauseBind, 'P'));
  // Key codes 0 and 1 must not match either, so that no low code sets off an action whose binding
  // was emptied.
  EXPECT_FALSE(GameTextBindMatches(Id::KeysPauseBind, 0));
  EXPECT_FALSE(GameTextBindMatches(Id::KeysPauseBind, 1));
  EXPECT_TRUE(GameTextBindMatches(Id::KeysHelpBind, 'h'));
  EXPECT_TRUE(GameTextBindMatches(Id::KeysCheatBind, '?'));
}

// Readers that keep what they drew from the texts compare the edition only:
// every way of writing an entry must move it, and reading must not (the
// sidebar refresh would otherwise make its figures again after every read).
TEST(GameTexts, EveryWriteAndNoReadMovesTheEdition) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below can't capture anything and work on the global
    // table.
    void (*touch)();
    bool writes;
  };
  const Case cases[] = {
      {"Assign", [] { GameTexts[static_cast<std::size_t>(Id::CounterScore)].Assign("Points:"); }, true},
      {"assignment", [] { GameTexts[static_cast<std::size_t>(Id::CounterScore)] = "Score:"; }, true},
      {"the same text again", [] { GameTexts[static_cast<std::size_t>(Id::CounterScore)] = "Score:"; }, true},
      {"Edit", [] { GameTexts[static_cast<std::size_t>(Id::CounterTime)].Edit().Chars[0] = 't'; }, true},
      {"ResetGameTexts", [] { ResetGameTexts(); }, true},
      {"LoadGameTextsFromText", [] { LoadGameTextsFromText(""); }, true},
      {"GameText", [] { (void)GameText(Id::CounterTime); }, false},
      {"a writable entry read", [] {
         // Taking a writable entry is not yet a write. The edition moves only when text is
         // assigned or Edit is called.
         auto entry = GameTexts[static_cast<std::size_t>(Id::DefaultObjectName)];
         (void)entry.View();
         (void)entry.Size();
         (void)entry.Empty();
         (void)entry.Read();
       }, false},
      {"a binding", [] { (void)GameTextBindMatches(Id::KeysHelpBind, 'h'); }, false},
  };
  for (const Case& c : cases) {
    const std::uint64_t before = GameTexts.Edition();
    c.touch();
    // Only a difference is required, not a step of one, so a write may move the edition more than
    // once. Writing the same text again counts as well.
    EXPECT_EQ(GameTexts.Edition() != before, c.writes) << c.name;
  }
  // The writes above went into the shared table, so the defaults are put back.
  ResetGameTexts();
}

// A value keeps its first 80 characters, so 120 become 80. The key with the extra X is cut to 20
// characters and then equals KEYS.SOUND.LABEL.OFF. The long row of equals signs must not disturb
// the entries before it.
TEST(GameTexts, LongValuesAndKeysAreCut) {
  std::string long_value(120, 'x');
  LoadGameTextsFromText("GEM.MSG.TOUCH=\"" + long_value + "\"\n" +
                        // Only 20 key characters are kept: the extra X is lost.
                        "KEYS.SOUND.LABEL.OFFX=\"never\"\n" + std::string(400, '=') + "\n");
  EXPECT_EQ(GameText(Id::GemMsgTouch), std::string(80, 'x'));
  EXPECT_EQ(GameText(Id::KeysSoundLabelOff), "never");
}

TEST(GameTexts, StopsAfterSixtyFifthEmptyLine) {
  // Empty lines are counted over the whole text, not in a row: 64 come before the GEM line, which
  // is still read, and the single one after it is the 65th, where reading stops.
  std::string text = "AMMO.MSG.TOUCH=\"first\"\n" + std::string(64, '\n') + "GEM.MSG.TOUCH=\"after 64\"\n" + "\n" +
                     "TORCH.MSG.TOUCH=\"after 65\"\n";
  LoadGameTextsFromText(text);
  EXPECT_EQ(GameText(Id::AmmoMsgTouch), "first");
  EXPECT_EQ(GameText(Id::GemMsgTouch), "after 64");
  EXPECT_EQ(GameText(Id::TorchMsgTouch), GameTextDefault(static_cast<int>(Id::TorchMsgTouch)));
}

TEST(GameTexts, LoadsFromFileAndToleratesMissingFile) {
  // The process id in the name keeps test runs at the same time from sharing a file.
  auto path = std::filesystem::temp_directory_path() / ("yrk_texts_" + std::to_string(::getpid()) + ".cfg");
  {
    // Binary mode keeps the \r\n as written, and the end of the block closes the stream, so the
    // text is on disk before it is loaded.
    std::ofstream out(path, std::ios::binary);
    out << "KEY.MSG.TOUCH1=\"You now have the \"\r\nWATER.MSG.TOUCH=\"Splash\"";
  }
  LoadGameTexts(path.string());
  EXPECT_EQ(ColourMessage(Id::KeyMsgTouch1, 6, Id::KeyMsgTouch2), "You now have the Yellow key.");
  // The last line of the file has no line end and must still be read.
  EXPECT_EQ(GameText(Id::WaterMsgTouch), "Splash");
  std::filesystem::remove(path);
  // A missing file is not an error, but it still resets the table: "Splash" from the load before
  // is gone.
  LoadGameTexts(path.string());
  EXPECT_EQ(GameText(Id::WaterMsgTouch), "Your way is blocked by water.");
  LoadGameTexts("");
  EXPECT_EQ(GameText(Id::KeyMsgTouch1), "You now have the ");
}

}  // namespace
}  // namespace yrk
