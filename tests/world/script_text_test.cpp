// Script texts: a copy owns its bytes, bound holders share one text, and a
// text goes with its last holder.
#include "world/script_text.h"

#include <gtest/gtest.h>

#include <string>

#include "world/model.h"

namespace yrk {
namespace {

TEST(ScriptTextTest, CopyOwnsItsBytes) {
  std::string source = "@guard\r#end\r";
  const ScriptText text = ScriptText::Copy(source);
  source[0] = 'X';
  ASSERT_TRUE(text);
  EXPECT_EQ(std::string(text.get(), text.size()), "@guard\r#end\r");
  EXPECT_TRUE(ScriptText::Copy("") == nullptr) << "an empty text is no text";
  EXPECT_TRUE(ScriptText() == nullptr);
  const ScriptText zeroed = ScriptText::Zeroed(3);
  EXPECT_EQ(std::string(zeroed.get(), zeroed.size()), std::string(3, '\0'));
}

TEST(ScriptTextTest, BoundHoldersShareOneTextThatOutlivesAllButTheLast) {
  Stat a, b;
  a.Script = ScriptText::Copy("@one\r");
  b.Script = a.Script;  // bound: one text
  EXPECT_TRUE(a.Script == b.Script);
  EXPECT_FALSE(a.Script == ScriptText::Copy("@one\r")) << "same bytes, another text";
  a.Script[1] = 'O';  // #ZAP and #RESTORE write into the shared text
  EXPECT_EQ(b.Script[1], 'O');
  a.Script = nullptr;
  EXPECT_EQ(std::string(b.Script.get(), b.Script.size()), "@One\r");
  // A board value cleared or replaced lets go of every text (the leak
  // checker reports any left behind).
  Board board;
  board.Stats[1] = b;
  board.Stats[2] = b;
  b.Script = nullptr;
  board = Board{};
  EXPECT_TRUE(board.Stats[1].Script == nullptr);
}

}  // namespace
}  // namespace yrk
