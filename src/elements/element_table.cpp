// The built-in element rows, each bound directly to its draw, tick and touch
// procedures.
#include "elements/element_table.h"

#include "elements/creatures.h"
#include "elements/items.h"
#include "elements/object.h"
#include "elements/player.h"

namespace yrk {

namespace {

// Each flag is its own bit, so a row can combine them with |: D | P | V is 1 + 2 + 4 = 7, and T |
// W is 8 + 16 = 24. InitElementDefs takes the sum apart again, one bit for each bool.
enum Flag : unsigned { D = 1, P = 2, V = 4, T = 8, W = 16 };

// One built-in element. The rows are filled by position, so the order of these fields must match
// the braces in the table. A row has no id of its own: its place in the table is the element id,
// and moving or inserting a row would shift the ids of those after it.
struct DefaultRow {
  const char* name;
  // For a row with a draw procedure, the glyph is decided by that procedure and not by this value.
  std::uint8_t glyph;
  std::uint8_t colour;
  unsigned flags;
  // Positive in every row with a real tick procedure. Rows bound to TickNone hold -1, except
  // PASSAGE, which holds 0.
  std::int16_t cycle;
  // The meaning depends on the element. AMMO's p1 of 5 is the amount one pickup adds, and
  // ENERGIZER's 75 becomes EnergizerTicks. INVISIBLE's 22 is an element id, the row NORMAL, that
  // the wall turns into when touched. For pickups p3 is the element left in the cell, and 0 means
  // EMPTY.
  std::uint8_t p1, p2, p3;
  // Added to the score when a bullet hits the element, and by TouchGem when a gem is picked up.
  std::int16_t score;
  // Unused slots name the no-op functions and are not left null, so a slot can be called without a
  // check.
  ElementProcs procs;
};

// clang-format off
constexpr std::array<DefaultRow, kElementCount> kDefaultRows{{
  {"EMPTY",        32, 0x70, T | W, -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchNone}},
  {"EDGE",         32, 0x00, 0,     -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchEdge}},
  {"DARKNESS",    176, 0x07, 0,     -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchNone}},
  {"MONITOR",      32, 0x07, 0,      1,  0,   0, 0,  0, {DrawNone, TickMonitor, TouchNone}},
  {"PLAYER",        2, 0x1F, D | P | V, 1, 0, 0, 0,  0, {DrawPlayer, TickPlayer, TouchNone}},
  {"AMMO",        132, 0x03, P,     -1,  5,   0, 0,  0, {DrawNone, TickNone, TouchAmmo}},
  {"TORCH",       157, 0x06, V,     -1,  1, 200, 0,  0, {DrawNone, TickNone, TouchTorch}},
  {"GEM",           4, 0x00, D | P, -1,  1,   1, 0, 10, {DrawNone, TickNone, TouchGem}},
  {"KEY",          12, 0x00, P,     -1,  1,   0, 0,  0, {DrawKey, TickNone, TouchKey}},
  {"DOOR",         10, 0x0F, 0,     -1,  0,   0, 0,  0, {DrawDoor, TickNone, TouchDoor}},
  {"SCROLL",      232, 0x0F, P,      1,  0,   0, 0,  0, {DrawNone, TickScroll, TouchScroll}},
  {"PASSAGE",     240, 0x0F, V,      0,  0,   0, 0,  0, {DrawNone, TickNone, TouchPassage}},
  {"DUPLICATOR",   32, 0x0F, 0,      2,  0,   0, 0,  0, {DrawDuplicator, TickDuplicator, TouchNone}},
  {"BOMB",         11, 0x00, P,      6,  0,   0, 0,  0, {DrawBomb, TickBomb, TouchBomb}},
  {"ENERGIZER",   127, 0x05, 0,     -1, 75,   0, 0,  0, {DrawNone, TickNone, TouchEnergizer}},
  {"STAR",         32, 0x0F, 0,      1,  1, 100, 0,  0, {DrawStar, TickStar, TouchDamaging}},
  {"CLOCKWISE",    32, 0x00, 0,      3,  0,   0, 0,  0, {DrawConveyorCw, TickConveyorCw, TouchNone}},
  {"COUNTER",      32, 0x00, 0,      2,  0,   0, 0,  0, {DrawConveyorCcw, TickConveyorCcw, TouchNone}},
  {"BULLET",      248, 0x0F, D,      1,  0, 100, 1,  0, {DrawNone, TickBullet, TouchDamaging}},
  {"WATER",       176, 0x00, T,     -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchWater}},
  {"FOREST",      176, 0x20, 0,     -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchForest}},
  {"SOLID",       219, 0x00, 0,     -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchNone}},
  {"NORMAL",      178, 0x00, 0,     -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchNone}},
  {"BREAKABLE",   177, 0x00, 0,     -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchNone}},
  {"BOULDER",     254, 0x00, P,     -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchPushable}},
  {"SLIDERNS",     18, 0x00, 0,     -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchPushable}},
  {"SLIDEREW",     29, 0x00, 0,     -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchPushable}},
  {"FAKE",        178, 0x00, T | W, -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchFake}},
  {"INVISIBLE",    32, 0x00, 0,     -1, 22,   0, 0,  0, {DrawNone, TickNone, TouchInvisible}},
  {"BLINKWALL",   206, 0x00, 0,      1,  0,   0, 0,  0, {DrawNone, TickBlinkWall, TouchNone}},
  {"TRANSPORTER",  32, 0x00, 0,      2,  0,   0, 0,  0, {DrawTransporter, TickTransporter, TouchTransporter}},
  {"LINE",         32, 0x00, 0,     -1,  0,   0, 0,  0, {DrawLine, TickNone, TouchNone}},
  {"RICOCHET",     42, 0x0A, 0,     -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchNone}},
  {"BLINKEW",     205, 0x00, 0,     -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchNone}},
  {"BEAR",        153, 0x06, D | P,  3,  0,   0, 0,  1, {DrawNone, TickBear, TouchDamaging}},
  {"RUFFIAN",       5, 0x0D, D | P,  1,  0,   0, 0,  2, {DrawNone, TickRuffian, TouchDamaging}},
  {"OBJECT",       32, 0x00, 0,      1,  0,   0, 0,  0, {DrawObject, TickObject, TouchObject}},
  {"SLIME",        42, 0x00, 0,      3,  0,   0, 0,  0, {DrawNone, TickSlime, TouchSlime}},
  {"SHARK",        94, 0x07, 0,      3,  0,   0, 0,  0, {DrawNone, TickShark, TouchNone}},
  {"SPINNINGGUN",  32, 0x00, 0,      2,  0,   0, 0,  0, {DrawSpinningGun, TickSpinningGun, TouchNone}},
  {"PUSHER",       32, 0x00, 0,      4,  0,   0, 0,  0, {DrawPusher, TickPusher, TouchNone}},
  {"LION",        234, 0x0C, D | P,  2,  0,   0, 0,  1, {DrawNone, TickLion, TouchDamaging}},
  {"TIGER",       227, 0x0B, D | P,  2,  0,   0, 0,  2, {DrawNone, TickTiger, TouchDamaging}},
  {"BLINKNS",     186, 0x00, 0,     -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchNone}},
  {"HEAD",        233, 0x00, D,      2,  0,   0, 0,  1, {DrawNone, TickCentipedeHead, TouchDamaging}},
  {"SEGMENT",      79, 0x00, D,      2,  0,   0, 0,  3, {DrawNone, TickCentipedeSegment, TouchDamaging}},
  {"CUSTOMTEXT",   32, 0x00, 0,     -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchNone}},
  {"BLUETEXT",     32, 0x1F, 0,     -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchNone}},
  {"GREENTEXT",    32, 0x2F, 0,     -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchNone}},
  {"CYANTEXT",     32, 0x3F, 0,     -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchNone}},
  {"REDTEXT",      32, 0x4F, 0,     -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchNone}},
  {"PURPLETEXT",   32, 0x5F, 0,     -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchNone}},
  {"YELLOWTEXT",   32, 0x6F, 0,     -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchNone}},
  {"WHITETEXT",    32, 0x0F, 0,     -1,  0,   0, 0,  0, {DrawNone, TickNone, TouchNone}},
}};
// clang-format on

}  // namespace

// Looks the procedures up in the constant rows and not in ElementDefs, so later changes to that
// table do not show here. The reference points to static data and stays valid after the call.
const ElementProcs& DefaultElementProcs(ElementId element) {
  // The empty braces take the member defaults of ElementProcs: DrawNone, TickNone and TouchNone.
  static constexpr ElementProcs kNone{};
  // Ids past the table must be caught before the index below, which has no range check of its own.
  if (element >= kElementCount) return kNone;
  return kDefaultRows[element].procs;
}

// Replaces each row of ElementDefs whole, so changes made to the table at run time are lost. Code
// that keeps a copy of a procedure or parameter must read it again afterwards.
void InitElementDefs() {
  for (int id = 0; id < kElementCount; ++id) {
    const DefaultRow& row = kDefaultRows[id];
    // Declared inside the loop so that each row starts from the ElementDef defaults and nothing
    // carries over from the row before.
    ElementDef def;  // the blank row
    def.glyph = row.glyph;
    def.colour = row.colour;
    // For LION the flags are D | P = 3, so this test and the next give true, while 3 & V, 3 & T
    // and 3 & W are all 0.
    def.destructible = (row.flags & D) != 0;
    def.pushable = (row.flags & P) != 0;
    def.visibleInDark = (row.flags & V) != 0;
    def.placeableOnTop = (row.flags & T) != 0;
    // Independent of placeableOnTop: WATER has T without W, so it is not walkable, and moving code
    // such as TickBullet has to name WATER separately.
    def.walkable = (row.flags & W) != 0;
    def.cycle = row.cycle;
    def.name = row.name;
    // Bullets and stars lose this much of their stat's P2 each tick and are removed once P2 is
    // smaller. STAR's 1 makes a star with P2 = 100 act on 100 ticks, while BULLET's 0 takes
    // nothing off.
    def.param1 = row.p1;
    def.param2 = row.p2;
    def.param3 = row.p3;
    def.scoreValue = row.score;
    // A row with a draw procedure decides its glyph by it.
    def.hasDrawProc = row.procs.draw != DrawNone;
    // Set for every row, also when hasDrawProc is false; it then holds DrawNone.
    def.drawProc = row.procs.draw;
    def.tickProc = row.procs.tick;
    def.touchProc = row.procs.touch;
    // The row is stored only when complete, in a single assignment.
    ElementDefs[id] = def;
  }
}

}  // namespace yrk
