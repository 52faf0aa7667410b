/*
 * Checks the table of element definitions against literal rows, against the procedures
 * DefaultElementProcs gives for each element, and for how it recovers from changes. The table is
 * global and the tests overwrite its rows freely, so the fixture resets the engine and rebuilds
 * the table before each test. Small recording procedures leave their arguments in variables at
 * file level, which shows that a call made through a replaced row really arrived.
 */
#include "elements/element_table.h"
#include "frame/engine_reset.h"

#include "elements/creatures.h"
#include "elements/items.h"

#include <gtest/gtest.h>

#include <string>

namespace yrk {
namespace {

// Separate bits, so that one number can hold any combination of the five flags.
constexpr unsigned D = 1, P = 2, V = 4, T = 8, W = 16;

// Packs the flags of a row for a single comparison: destructible, pushable and visible in the dark
// give 1 + 2 + 4 = 7, and an empty cell's T | W gives 8 + 16 = 24.
unsigned FlagsOf(const ElementDef& def) {
  return (def.destructible ? D : 0) | (def.pushable ? P : 0) | (def.visibleInDark ? V : 0) |
         (def.placeableOnTop ? T : 0) | (def.walkable ? W : 0);
}

struct RowCase {
  ElementId id;
  const char* name;
  int glyph, colour;
  unsigned flags;
  // A cycle of -1 stands for an element without a stat, 0 for the passage, and 1 or more for
  // elements that are ticked. The three p fields are compared with param1 to param3.
  int cycle, p1, p2, p3, score;
  bool has_draw;
};

class ElementTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    InitElementDefs();
  }
};

TEST_F(ElementTableTest, DefaultRowsSpotCheck) {
  const RowCase cases[] = {
      {EMPTY, "EMPTY", 32, 0x70, T | W, -1, 0, 0, 0, 0, false},
      {EDGE, "EDGE", 32, 0x00, 0, -1, 0, 0, 0, 0, false},
      {DARKNESS, "DARKNESS", 176, 0x07, 0, -1, 0, 0, 0, 0, false},
      {PLAYER, "PLAYER", 2, 0x1F, D | P | V, 1, 0, 0, 0, 0, true},
      {TORCH, "TORCH", 157, 0x06, V, -1, 1, 200, 0, 0, false},
      {GEM, "GEM", 4, 0x00, D | P, -1, 1, 1, 0, 10, false},
      {KEY, "KEY", 12, 0x00, P, -1, 1, 0, 0, 0, true},
      {PASSAGE, "PASSAGE", 240, 0x0F, V, 0, 0, 0, 0, 0, false},
      {BOMB, "BOMB", 11, 0x00, P, 6, 0, 0, 0, 0, true},
      {ENERGIZER, "ENERGIZER", 127, 0x05, 0, -1, 75, 0, 0, 0, false},
      {BULLET, "BULLET", 248, 0x0F, D, 1, 0, 100, 1, 0, false},
      {BREAKABLE, "BREAKABLE", 177, 0x00, 0, -1, 0, 0, 0, 0, false},
      {FAKE, "FAKE", 178, 0x00, T | W, -1, 0, 0, 0, 0, false},
      {INVISIBLE, "INVISIBLE", 32, 0x00, 0, -1, 22, 0, 0, 0, false},
      {PUSHER, "PUSHER", 32, 0x00, 0, 4, 0, 0, 0, 0, true},
      {SEGMENT, "SEGMENT", 79, 0x00, D, 2, 0, 0, 0, 3, false},
      {CUSTOMTEXT, "CUSTOMTEXT", 32, 0x00, 0, -1, 0, 0, 0, 0, false},
      {YELLOWTEXT, "YELLOWTEXT", 32, 0x6F, 0, -1, 0, 0, 0, 0, false},
      {WHITETEXT, "WHITETEXT", 32, 0x0F, 0, -1, 0, 0, 0, 0, false},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ElementDef& def = ElementDefs[c.id];
    EXPECT_EQ(def.name.Str(), c.name);
    EXPECT_EQ(def.glyph, c.glyph);
    EXPECT_EQ(def.colour, c.colour);
    EXPECT_EQ(FlagsOf(def), c.flags);
    EXPECT_EQ(def.cycle, c.cycle);
    EXPECT_EQ(def.param1, c.p1);
    EXPECT_EQ(def.param2, c.p2);
    EXPECT_EQ(def.param3, c.p3);
    EXPECT_EQ(def.scoreValue, c.score);
    EXPECT_EQ(def.hasDrawProc, c.has_draw);
  }
}

TEST_F(ElementTableTest, EveryRowIsCompleteAndConsistentWithItsProcedures) {
  for (int id = 0; id < kElementCount; ++id) {
    const ElementDef& def = ElementDefs[id];
    // The row and the procedure table are separate sources, so a procedure changed in one but not
    // in the other fails here.
    const ElementProcs& procs = DefaultElementProcs(static_cast<ElementId>(id));
    SCOPED_TRACE(def.name.Str());
    EXPECT_FALSE(def.name.Empty());
    // Elements without behaviour point to no-op procedures instead of null, which lets callers
    // make the call without a check.
    EXPECT_NE(def.drawProc, nullptr);
    EXPECT_NE(def.tickProc, nullptr);
    EXPECT_NE(def.touchProc, nullptr);
    EXPECT_EQ(def.drawProc, procs.draw);
    EXPECT_EQ(def.tickProc, procs.tick);
    EXPECT_EQ(def.touchProc, procs.touch);
    // Drawing code asks this flag before it calls drawProc, so a real procedure with the flag
    // unset would not be used.
    EXPECT_EQ(def.hasDrawProc, procs.draw != DrawNone);
    // A row without a tick never carries a stat, except the passage, whose
    // stat only holds its destination and is never ticked.
    if (procs.tick == TickNone) {
      EXPECT_EQ(def.cycle, id == PASSAGE ? 0 : -1);
    } else {
      EXPECT_GE(def.cycle, 1);
    }
  }
  EXPECT_EQ(ElementDefs[LION].tickProc, TickLion);
  EXPECT_EQ(ElementDefs[EDGE].touchProc, TouchEdge);
  EXPECT_EQ(ElementDefs[EMPTY].touchProc, TouchNone);
  EXPECT_EQ(DefaultElementProcs(200).draw, DrawNone);  // past the table: the no-op defaults
}

// The group is checked by number and again by name, so a row inserted before it or a text element
// named differently is noticed.
TEST_F(ElementTableTest, TextElementGroupIsTheLastEight) {
  for (int id = 0; id < kElementCount; ++id) {
    EXPECT_EQ(IsTextElement(id), id >= 46) << id;
    const std::string name = ElementDefs[id].name.Str();
    EXPECT_EQ(IsTextElement(id), name.ends_with("TEXT")) << name;
  }
}

// The touch procedures receive the step by reference and may cancel it by writing zeros. The no-op
// must leave it alone, or a mover would be stopped by an element that does nothing.
TEST_F(ElementTableTest, NoOpDefaults) {
  std::uint8_t glyph = 0;
  DrawNone(5, 5, glyph);
  EXPECT_EQ(glyph, '?');
  std::int16_t dx = 1, dy = -1;
  TouchNone(5, 5, 0, dx, dy);
  EXPECT_EQ(dx, 1);
  EXPECT_EQ(dy, -1);
}

// Changes a number, a flag and procedures, since a rebuild must write every kind of field. It must
// also write false and zero values: a gem made walkable stays so if the rebuild sets only the
// flags that are true.
TEST_F(ElementTableTest, InitRestoresCustomisedRows) {
  ElementDefs[GEM].glyph = 'g';
  ElementDefs[GEM].walkable = true;
  ElementDefs[BOULDER].touchProc = TouchNone;
  ElementDefs[KEY].hasDrawProc = false;
  ElementDefs[KEY].drawProc = DrawNone;
  InitElementDefs();
  EXPECT_EQ(ElementDefs[GEM].glyph, 4);
  EXPECT_FALSE(ElementDefs[GEM].walkable);
  EXPECT_EQ(ElementDefs[BOULDER].touchProc, TouchPushable);
  EXPECT_TRUE(ElementDefs[KEY].hasDrawProc);
}

int touched_x = 0;
void TouchRecorder(int x, int, int, std::int16_t& dx, std::int16_t& dy) {
  touched_x = x;
  // Zeroing the step shows that the caller's own variables were reached, not copies.
  dx = 0;
  dy = 0;
}
// Stat numbers start at 0, so -1 means that no tick was recorded.
int ticked_stat = -1;
void TickRecorder(int stat_id) { ticked_stat = stat_id; }
void DrawLetter(int, int, std::uint8_t& glyph) { glyph = 'L'; }

// Behaviour reaches an element through its row only: a row given another
// procedure dispatches to it, and the next rebuild binds the built-in one
// again (a test that replaced a row leaves nothing behind for the next one).
TEST_F(ElementTableTest, DispatchGoesThroughTheRowAndRebuildRestoresIt) {
  // These eight rows share one touch procedure, which makes them a good test that replacing it in
  // one row leaves the others as they were.
  for (ElementId id : {STAR, BULLET, BEAR, RUFFIAN, LION, TIGER, HEAD, SEGMENT}) {
    EXPECT_EQ(ElementDefs[id].touchProc, TouchDamaging) << ElementDefs[id].name.Str();
  }
  ElementDefs[TIGER].touchProc = TouchRecorder;
  ElementDefs[SLIME].tickProc = TickRecorder;
  ElementDefs[LINE].drawProc = DrawLetter;
  std::int16_t dx = 1, dy = 0;
  ElementDefs[TIGER].touchProc(17, 3, 0, dx, dy);
  EXPECT_EQ(touched_x, 17);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  ElementDefs[SLIME].tickProc(7);
  EXPECT_EQ(ticked_stat, 7);
  std::uint8_t glyph = 0;
  ElementDefs[LINE].drawProc(1, 1, glyph);
  EXPECT_EQ(glyph, 'L');
  EXPECT_EQ(ElementDefs[LION].touchProc, TouchDamaging);  // only the row changed

  InitElementDefs();
  EXPECT_EQ(ElementDefs[TIGER].touchProc, TouchDamaging);
  EXPECT_EQ(ElementDefs[SLIME].tickProc, TickSlime);
  EXPECT_EQ(ElementDefs[LINE].drawProc, DrawLine);
}

}  // namespace
}  // namespace yrk
