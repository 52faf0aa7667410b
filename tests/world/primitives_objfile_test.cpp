// Object scripts read from .OBJ files in the world's directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "board/object_files.h"
#include "board/primitives.h"
#include "primitives_fixture.h"
#include "world/element_defs.h"
#include "world/model.h"

namespace yrk {
namespace {

namespace fs = std::filesystem;
using testing::LoadBoardArt;

const testing::ArtLegend kLegend = {{'@', {PLAYER, 0x1F}}, {'O', {OBJECT, 0x0F}}};

// Reads by ScriptLen and not up to a terminator, so a wrong length shows up as wrong text. A stat
// without a script gives "".
std::string TextOf(const Stat& stat) {
  return stat.Script == nullptr ? ""
                                : std::string(stat.Script.get(), static_cast<std::size_t>(stat.ScriptLen));
}

std::string Repeat(const std::string& piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// Each test gets its own temporary directory with the world directory inside it, which leaves room
// for files that lie outside the world. The art gives three objects, stats 1 to 3, without
// scripts.
class ObjectScriptFileTest : public testing::PrimitivesTest {
 protected:
  void SetUp() override {
    PrimitivesTest::SetUp();
    // The loader remembers the last file by name beyond a single test, so it must forget it here
    // or a test could get the text of an earlier one.
    ForgetObjectScriptName();
    std::string pattern = (fs::temp_directory_path() / "yrk-objfile-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs a modifiable buffer. On
    // failure the assertion leaves before root_ is set, and TearDown then has an empty path to
    // remove.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    world_dir_ = (root_ / "world").string();
    fs::create_directory(world_dir_);
    LoadBoardArt({"@OOO"}, kLegend);
  }
  void TearDown() override {
    PrimitivesTest::TearDown();
    ForgetObjectScriptName();
    fs::remove_all(root_);
  }

  void Write(const fs::path& path, const std::string& bytes) {
    // Binary mode keeps CR, LF and Ctrl-Z as given. Opening truncates an existing file, and the
    // stream closes on return, so a load right after sees the new bytes.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  void WriteObj(const std::string& file_name, const std::string& bytes) {
    Write(fs::path(world_dir_) / file_name, bytes);
  }
  // Block and length must be set together, since the length is kept in the stat. The text may have
  // at most 32767 characters.
  void GiveScript(int stat, const std::string& text) {
    StatNo(stat).Script = ScriptText::Copy(text);
    StatNo(stat).ScriptLen = static_cast<std::int16_t>(text.size());
  }

  fs::path root_;
  std::string world_dir_;
};

// The file is found whatever the case of its name. Each line ends in a carriage return in memory,
// the ten empty lines at the end are dropped, and a load restarts the script at position 0.
TEST_F(ObjectScriptFileTest, LoadReadsTheLinesWithoutTheTrailingEmptyOnes) {
  WriteObj("Guard.obj", "@guard\n#end\n" + std::string(10, '\n'));
  StatNo(1).ScriptPos = 7;
  ASSERT_TRUE(LoadObjectScriptIn(world_dir_, "GUARD", 1));
  EXPECT_EQ(TextOf(StatNo(1)), "@guard\r#end\r");
  EXPECT_EQ(StatNo(1).ScriptPos, 0);
}

TEST_F(ObjectScriptFileTest, LineFormsAndLimits) {
  struct Case {
    const char* what;
    std::string file;
    std::string want;
  };
  const std::string long_line(300, 'x');
  const std::string full_line(254, 'y');
  // The 46 characters past 254 are lost and do not start a new line. In the length case each line
  // takes 255 with its return: 128 lines make 32640, and a 129th would pass 32767. The "tail" line
  // would still fit but is dropped too, so nothing is taken after the first line that does not.
  // The Ctrl-Z literal is split because "\x1AB" would read as one escape.
  const Case cases[] = {
      {"CR LF, CR and LF all end a line; empty lines inside are kept", "A\r\nB\rC\n\nD",
       "A\rB\rC\r\rD\r"},
      {"Ctrl-Z ends the text", "A\n\x1A" "B\n", "A\r"},
      {"a long line keeps 254 characters and its carriage return", long_line + "\nB",
       std::string(254, 'x') + "\rB\r"},
      {"at most 1024 lines are read", Repeat("z\n", 1100), Repeat("z\r", 1024)},
      {"lines that would pass a 16-bit length are dropped", Repeat(full_line + "\n", 200) + "tail\n",
       Repeat(full_line + "\r", 128)},
      {"an empty file: no script", "", ""},
      {"only empty lines: no script", "\n\n\n", ""},
  };
  for (const Case& c : cases) {
    // The cases share one file name, so without this the second would get the remembered text of
    // the first.
    ForgetObjectScriptName();
    WriteObj("FORMS.OBJ", c.file);
    ASSERT_TRUE(LoadObjectScriptIn(world_dir_, "FORMS", 1)) << c.what;
    EXPECT_EQ(TextOf(StatNo(1)), c.want) << c.what;
    EXPECT_EQ(StatNo(1).ScriptLen, static_cast<std::int16_t>(c.want.size())) << c.what;
    // An empty result is a null script, not a block of length 0, yet the load counts as a success.
    EXPECT_EQ(StatNo(1).Script == nullptr, c.want.empty()) << c.what;
  }
}

TEST_F(ObjectScriptFileTest, NamesAreWordsInTheWorldDirectoryOnly) {
  // The files behind the refused paths really exist, so it is the form of the name that is
  // refused, not a missing file.
  Write(root_ / "OUTSIDE.OBJ", "@outside\n");
  fs::create_directory(fs::path(world_dir_) / "sub");
  Write(fs::path(world_dir_) / "sub" / "IN.OBJ", "@in\n");
  WriteObj("LONGNAME.OBJ", "@long\n");
  GiveScript(1, "@mine\r");

  for (const char* name : {"../OUTSIDE", "..", "sub/IN", "sub\\IN", "", "MISSING", "OUTSIDE"}) {
    EXPECT_FALSE(LoadObjectScriptIn(world_dir_, name, 1)) << name;
    EXPECT_FALSE(AppendObjectScriptIn(world_dir_, name, 1)) << name;
    EXPECT_EQ(TextOf(StatNo(1)), "@mine\r") << name << ": a refused name changes nothing";
  }
  EXPECT_FALSE(LoadObjectScript("../OUTSIDE", 1));

  EXPECT_TRUE(LoadObjectScriptIn(world_dir_, "longname9", 1)) << "names are cut to 8 characters";
  EXPECT_EQ(TextOf(StatNo(1)), "@long\r");
  // The file is there and valid; only the stat index, past the three objects, makes this fail.
  EXPECT_FALSE(LoadObjectScriptIn(world_dir_, "LONGNAME", 9)) << "no such stat";
}

TEST_F(ObjectScriptFileTest, TheRememberedFileIsNotReadAgainUntilAnAppend) {
  WriteObj("TWIN.OBJ", "@first\n");
  ASSERT_TRUE(LoadObjectScriptIn(world_dir_, "TWIN", 1));
  WriteObj("TWIN.OBJ", "@second\n");
  ASSERT_TRUE(LoadObjectScriptIn(world_dir_, "twin", 2));
  EXPECT_EQ(TextOf(StatNo(2)), "@first\r") << "the loaded text is reused";
  EXPECT_NE(StatNo(1).Script, StatNo(2).Script) << "each stat has its own block";

  // This file holds just an empty line, so stat 3 gains no text, but reading it replaces the
  // remembered TWIN. The next load therefore goes back to the disk and finds the second version.
  WriteObj("OTHER.OBJ", "\n");
  ASSERT_TRUE(AppendObjectScriptIn(world_dir_, "OTHER", 3));
  ASSERT_TRUE(LoadObjectScriptIn(world_dir_, "TWIN", 3));
  EXPECT_EQ(TextOf(StatNo(3)), "@second\r") << "an append overwrote the buffer";
}

// Loading into stat 1 must detach it from the shared block without freeing or changing it, as stat
// 2 still reads it. The block of stat 3 has no other user and has to be released.
TEST_F(ObjectScriptFileTest, LoadReplacesTheScriptButNotAnotherStatsCopy) {
  GiveScript(1, "@bound\r#end\r");
  StatNo(2).Script = StatNo(1).Script;  // bound objects share one block
  StatNo(2).ScriptLen = StatNo(1).ScriptLen;
  GiveScript(3, "@own\r");
  WriteObj("NEW.OBJ", "@new\n");

  ASSERT_TRUE(LoadObjectScriptIn(world_dir_, "NEW", 1));
  ASSERT_TRUE(LoadObjectScriptIn(world_dir_, "NEW", 3));  // the leak checker sees @own go

  EXPECT_EQ(TextOf(StatNo(1)), "@new\r");
  EXPECT_EQ(TextOf(StatNo(2)), "@bound\r#end\r");
  EXPECT_EQ(TextOf(StatNo(3)), "@new\r");
}

TEST_F(ObjectScriptFileTest, AppendAddsLinesUntilSixEmptyLinesInARow) {
  struct Case {
    const char* what;
    std::string existing;
    std::string file;
    std::string want;
  };
  // The first file has seven line ends after B: one closes B and six are empty lines, so C is
  // never reached and the empty lines are trimmed. With one fewer, all five empty lines and C are
  // kept. Trimming works on the joined text, so it also removes empty lines that were there before
  // the append.
  const Case cases[] = {
      {"six empty lines end the reading", "@a\r", "B\n\n\n\n\n\n\nC\n", "@a\rB\r"},
      {"five do not", "@a\r", "B\n\n\n\n\n\nC\n", "@a\rB\r\r\r\r\r\rC\r"},
      {"onto no script", "", "B\n", "B\r"},
      {"trailing empty lines of the whole text go", "@a\r\r\r", "\n\n", "@a\r"},
  };
  for (const Case& c : cases) {
    // Clears what the previous case left, which the case without an existing script depends on.
    PrimitivesTest::ReleaseAllScripts();
    if (!c.existing.empty()) GiveScript(1, c.existing);
    StatNo(1).ScriptPos = 2;
    // The same name is rewritten for each case without forgetting it: an append reads the file
    // anew every time.
    WriteObj("MORE.OBJ", c.file);
    ASSERT_TRUE(AppendObjectScriptIn(world_dir_, "MORE", 1)) << c.what;
    EXPECT_EQ(TextOf(StatNo(1)), c.want) << c.what;
    EXPECT_EQ(StatNo(1).ScriptPos, 2) << c.what << ": the position is kept";
  }
}

// Appending must not grow the shared block in place, or stat 1 would gain lines it never asked
// for.
TEST_F(ObjectScriptFileTest, AppendToASharedScriptGivesTheStatItsOwnCopy) {
  GiveScript(1, "@bound\r");
  StatNo(2).Script = StatNo(1).Script;
  StatNo(2).ScriptLen = StatNo(1).ScriptLen;
  WriteObj("MORE.OBJ", "#end\n");
  ASSERT_TRUE(AppendObjectScriptIn(world_dir_, "MORE", 2));
  EXPECT_EQ(TextOf(StatNo(2)), "@bound\r#end\r");
  EXPECT_EQ(TextOf(StatNo(1)), "@bound\r");
}

TEST_F(ObjectScriptFileTest, AppendStopsAtTheSixteenBitLength) {
  GiveScript(1, std::string(32000, 'q'));
  WriteObj("MORE.OBJ", Repeat(std::string(200, 'w') + "\n", 10));
  ASSERT_TRUE(AppendObjectScriptIn(world_dir_, "MORE", 1));
  // Each line takes 201 with its return. Three give 32603; a fourth would give 32804, past 32767,
  // so only whole lines that fit are added and the append still succeeds.
  EXPECT_EQ(StatNo(1).ScriptLen, 32000 + 3 * 201);
}

}  // namespace
}  // namespace yrk
