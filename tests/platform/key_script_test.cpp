/*
 * Feeds key scripts to ParseKeyScript and checks the timed keys, checkpoints and end time it
 * produces, or the error for a script it refuses. Parse() expects success and returns the script,
 * and ExpectKeys() builds on it to compare the keys one by one. Times follow a running clock: a
 * key is stamped with the current time and then moves it on by one gap of 10000 us, a WAIT moves
 * it by hundredths of a second, and a checkpoint leaves it alone.
 */
#include "platform/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yrk {
namespace {

struct Expected {
  std::uint64_t AtUs;
  std::uint16_t Code;
  std::uint8_t Shift = 0;
};

KeyScript Parse(std::string_view text) {
  KeyScript script;
  std::string error;
  EXPECT_TRUE(ParseKeyScript(text, &script, &error)) << text << ": " << error;
  return script;
}

// The sizes are compared with ASSERT so that the loop cannot index past a shorter list. That
// ASSERT leaves only this helper, and the calling test goes on to its next script.
void ExpectKeys(std::string_view text, const std::vector<Expected>& expected) {
  const KeyScript script = Parse(text);
  ASSERT_EQ(script.Keys.size(), expected.size()) << text;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(script.Keys[i].AtUs, expected[i].AtUs) << text << " key " << i;
    EXPECT_EQ(script.Keys[i].Key.Code, expected[i].Code) << text << " key " << i;
    EXPECT_EQ(script.Keys[i].Key.Shift, expected[i].Shift) << text << " key " << i;
  }
}

TEST(KeyScriptTest, EveryTokenKind) {
  constexpr std::uint64_t g = kKeyGapUs;
  ExpectKeys("a Z 7 ? | -", {{0, 'a'}, {g, 'Z'}, {2 * g, '7'}, {3 * g, '?'}, {4 * g, '|'}, {5 * g, '-'}});
  ExpectKeys("UP DOWN LEFT RIGHT PGUP PGDN HOME END INS DEL",
             {{0, 200}, {g, 208}, {2 * g, 203}, {3 * g, 205}, {4 * g, 201}, {5 * g, 209},
              {6 * g, 199}, {7 * g, 207}, {8 * g, 210}, {9 * g, 211}});
  // Function keys are numbered in sequence, so F1 at 187 puts F10 at 196.
  ExpectKeys("ENTER ESC SPACE TAB BACKSPACE F1 F10",
             {{0, 13}, {g, 27}, {2 * g, 32}, {3 * g, 9}, {4 * g, 8}, {5 * g, 187}, {6 * g, 196}});
  ExpectKeys("SHIFT+UP SHIFT+DOWN SHIFT+LEFT SHIFT+RIGHT",
             {{0, 200, kShiftLeft}, {g, 208, kShiftLeft}, {2 * g, 203, kShiftLeft},
              {3 * g, 205, kShiftLeft}});
  ExpectKeys(R"("a \"b\\" x)", {{0, 'a'}, {g, ' '}, {2 * g, '"'}, {3 * g, 'b'}, {4 * g, '\\'}, {5 * g, 'x'}});
  // Empty quotes give no key and take no time, so x is still at 0.
  ExpectKeys("\"\" x", {{0, 'x'}});
  // UTF-8 input becomes one code page 437 key per character, whether quoted or bare.
  ExpectKeys("\"\xC3\xA9\" \xE2\x96\x88", {{0, 0x82}, {g, 0xDB}});  // é and a full block as typed
}

TEST(KeyScriptTest, WaitsMoveTheClock) {
  // WAIT:50 puts a at 500000 and its gap puts b at 510000, as WAIT:0 adds nothing. The last WAIT
  // has no key after it and can only lengthen the script.
  ExpectKeys("  WAIT:50\n a\tWAIT:0 b WAIT:3 ", {{500000, 'a'}, {510000, 'b'}});
  EXPECT_EQ(Parse("a WAIT:3").EndUs, 10000u + 30000u);
  EXPECT_EQ(Parse("").EndUs, 0u);
  EXPECT_TRUE(Parse(" \n\t ").Keys.empty());
}

TEST(KeyScriptTest, CheckpointsTakeNoTimeAndKeepTheirFileNames) {
  const KeyScript script = Parse("a DUMP:start.txt WAIT:10 EXPECT:sub/dir/b.txt EXPECT:/abs/c:d b DUMP:x");
  ASSERT_EQ(script.Keys.size(), 2u);
  EXPECT_EQ(script.Keys[1].AtUs, 110000u) << "a checkpoint moves no key";
  struct Want {
    std::uint64_t AtUs;
    CheckpointKind Kind;
    const char* Path;
  };
  // The name is all that follows the first colon, so "/abs/c:d" keeps its own. The two EXPECTs
  // share 110000 with key b, and the final DUMP comes one gap after b.
  const Want want[] = {{10000, CheckpointKind::kDump, "start.txt"},
                       {110000, CheckpointKind::kExpect, "sub/dir/b.txt"},
                       {110000, CheckpointKind::kExpect, "/abs/c:d"},
                       {120000, CheckpointKind::kDump, "x"}};
  ASSERT_EQ(script.Checkpoints.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(script.Checkpoints[i].AtUs, want[i].AtUs) << i;
    EXPECT_EQ(script.Checkpoints[i].Kind, want[i].Kind) << i;
    EXPECT_EQ(script.Checkpoints[i].Path, want[i].Path) << i;
  }
  EXPECT_EQ(script.EndUs, 120000u) << "a checkpoint at the end does not lengthen the script";
}

TEST(KeyScriptTest, MalformedScriptsNameTheBadToken) {
  struct Case {
    const char* Text;
    const char* Token;
  };
  // The wanted text includes the quotes around the token, so a message naming only part of it
  // fails. Bad quoted text is named as far as it was read: a wrong escape ends the token at that
  // escape, and a character right after the closing quote leaves just the quoted part. Case
  // matters, and a number can be refused for its size even when it is well formed, as with
  // WAIT:9000000.
  const Case cases[] = {
      {"a up", "'up'"},              {"UP Q! b", "'Q!'"},
      {"F11", "'F11'"},              {"SHIFT+A", "'SHIFT+A'"},
      {"WAIT:", "'WAIT:'"},          {"WAIT:x1", "'WAIT:x1'"},
      {"WAIT:-1", "'WAIT:-1'"},      {"WAIT:99999999999999999999", "'WAIT:99999999999999999999'"},
      {"WAIT:9000000", "'WAIT:9000000'"},
      {"\"open", "'\"open'"},        {"\"a\\n\"", "'\"a\\n'"},
      {"\"ab\"c", "'\"ab\"'"},       {"\"tab\there\"", "'\"tab\there\"'"},
      {"\x7F", "'\x7F'"},            {"\xFF", "'\xFF'"},
      {"a DUMP:", "'DUMP:'"},        {"EXPECT: x", "'EXPECT:'"},
      {"dump:x", "'dump:x'"},
  };
  for (const Case& c : cases) {
    KeyScript script;
    // Gaps and waits are multiples of 10000, so no parsed script could end at 77 and any write to
    // the output shows.
    script.EndUs = 77;
    std::string error;
    EXPECT_FALSE(ParseKeyScript(c.Text, &script, &error)) << c.Text;
    EXPECT_NE(error.find(c.Token), std::string::npos) << c.Text << " -> " << error;
    EXPECT_EQ(script.EndUs, 77u) << "a refused script leaves the output alone";
  }
}

}  // namespace
}  // namespace yrk
