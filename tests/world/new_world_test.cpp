// NewWorld over a world in play releases the old world's scripts and stored
// boards once, whichever caller reaches it and whatever it released before.
// A leak shows as a LeakSanitizer report, a second release as a double free.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/world_save.h"
#include "store/store.h"
#include "world/world_file_fixture.h"

namespace yrk::testing {
namespace {

using NewWorldInPlayTest = WorldFileTest;

bool HoldsAScript() {
  for (int i = 0; i <= TheWorld.Board.StatCount; ++i) {
    if (TheWorld.Board.Stats[i].Script != nullptr) return true;
  }
  return false;
}

TEST_F(NewWorldInPlayTest, ReleasesTheLoadedWorldWhicheverCallerComesFirst) {
  // The store as the empty world leaves it: board 0 packed, nothing else.
  const std::uint32_t empty_used = ExtendedUsedBytes();
  BuildWorld(2);
  ASSERT_TRUE(SaveWorld(Path("CASTLE"), ".YRK"));

  const struct {
    const char* caller;
    std::function<void()> release;
  } callers[] = {
      {"NewWorld alone (the start-up fallback)", [] { NewWorld(); }},
      {"the chooser, slots released first",
       [] {
         FreeBoardSlots();
         TheWorld.BoardCount = 0;
         NewWorld();
       }},
      {"NewWorld twice", [] {
         NewWorld();
         NewWorld();
       }},
  };
  for (const auto& c : callers) {
    SCOPED_TRACE(c.caller);
    ASSERT_TRUE(LoadWorld(Path("CASTLE"), ".YRK"));
    // A board other than the first live, with a script held by its objects.
    SwitchBoard(2);
    ASSERT_TRUE(HoldsAScript());
    ASSERT_GT(ExtendedUsedBytes(), empty_used);

    c.release();
    ExpectEmptyWorld();
    EXPECT_EQ(ExtendedUsedBytes(), empty_used);
    EXPECT_EQ(TheWorld.BoardLen[1], 0);
    EXPECT_EQ(TheWorld.BoardLen[2], 0);
    EXPECT_EQ(TheWorld.BoardSlots[2].Kind, SlotKind::Empty);
  }
}

}  // namespace
}  // namespace yrk::testing
