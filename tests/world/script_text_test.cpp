// Script texts: a copy owns its bytes, bound holders share one text, and a
// text goes with its last holder.
#include "world/script_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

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

// The count of holders: copies, moves and assignments between holders of
// one block, of texts within it and of no text free each block exactly once
// (the address sanitizer reports a double free, a use after free or a leak).
TEST(ScriptTextTest, EveryWayOfHoldingATextLetsGoOfItOnce) {
  ScriptText block = ScriptText::Copy("@one\r@two\r");
  ASSERT_TRUE(block);
  char* at = block.get();
  ScriptText first = ScriptText::Part(block, at, 5);
  ScriptText second = ScriptText::Part(block, at + 5, 5);
  EXPECT_FALSE(ScriptText::Part(block, at + 6, 5)) << "a range past the block is no text";
  EXPECT_FALSE(ScriptText::Part(block, at - 1, 2));
  EXPECT_FALSE(ScriptText::Part(ScriptText(), at, 1)) << "no block: no text";
  block = nullptr;  // the texts keep the block
  EXPECT_EQ(std::string(first.get(), first.size()), "@one\r");
  ScriptText copy = first;
  ScriptText moved = std::move(copy);
  EXPECT_TRUE(copy == nullptr);
  EXPECT_TRUE(moved == first);
  moved = moved;             // NOLINT: assigned to itself
  moved = std::move(moved);  // NOLINT: moved to itself
  EXPECT_TRUE(moved == first);
  first = second;  // the last holder but one of the first text's range
  EXPECT_TRUE(first == second);
  second = nullptr;
  moved = nullptr;
  EXPECT_EQ(std::string(first.get(), first.size()), "@two\r") << "still held by first";
  ScriptText other = ScriptText::Copy("@three\r");
  other = first;  // lets go of its own block, takes the shared one
  first = std::move(other);
  EXPECT_EQ(std::string(first.get(), first.size()), "@two\r");
  EXPECT_FALSE(ScriptText::Block(0));
}

// A decoder's cuts of one block: each keeps the block as a holder, counted
// once the cutter goes (batch or not), and a range outside the stretch is
// refused; the block goes with the last cut let go (the address sanitizer
// reports a double free, a use after free or a leak).
TEST(ScriptTextTest, CutsOfABlockHoldItOnceTheCutterIsDone) {
  auto stored = std::make_unique<std::string>("[rec]@one\r[rec]@two\r[rec]");
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(stored->data());
  Stat a, b, c;
  {
    ScriptText::Cutter cutter;
    EXPECT_FALSE(cutter);
    cutter.Start(bytes + 5, bytes + stored->size());
    ASSERT_TRUE(cutter);
    ASSERT_TRUE(cutter.CutInto(a.Script, bytes + 5, 5));
    ScriptText::Cutter::Batch batch = cutter.Begin();
    EXPECT_TRUE(batch.CutInto(b.Script, bytes + 15, 5));
    c.Script = ScriptText::Copy("@old\r");
    EXPECT_FALSE(batch.CutInto(c.Script, bytes + 4, 2)) << "before the stretch";
    EXPECT_TRUE(c.Script == nullptr) << "the old text let go, no text put in its place";
    EXPECT_FALSE(batch.CutInto(c.Script, bytes + 20, 6)) << "past its end";
    EXPECT_FALSE(batch.CutInto(c.Script, bytes + 10, 0));
    EXPECT_TRUE(batch.CutInto(c.Script, bytes + 15, 10)) << "up to its end";
    cutter.Finish(batch);
  }
  stored.reset();  // the cuts are copies: the stored bytes may go
  EXPECT_EQ(std::string(a.Script.get(), a.Script.size()), "@one\r");
  EXPECT_EQ(std::string(b.Script.get(), b.Script.size()), "@two\r");
  EXPECT_EQ(std::string(c.Script.get(), c.Script.size()), "@two\r[rec]");
  a.Script = nullptr;
  const ScriptText d = b.Script;
  b.Script = nullptr;
  c.Script = nullptr;
  EXPECT_EQ(std::string(d.get(), d.size()), "@two\r") << "the last holder keeps the block";
  {
    const std::uint8_t none[1] = {0};
    ScriptText::Cutter unused;
    unused.Start(none, none);  // nothing to copy: no block
    EXPECT_FALSE(unused);
    EXPECT_FALSE(unused.CutInto(a.Script, none, 1));
  }
}

}  // namespace
}  // namespace yrk
