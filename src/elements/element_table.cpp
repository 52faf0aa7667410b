// The built-in element rows and the registry of behaviour procedures by
// operation name.
#include "elements/element_table.h"

namespace yrk {

std::array<ElementDef, kElementCount> ElementDefs;

void DrawNone(int, int, std::uint8_t& glyph) { glyph = '?'; }
void TickNone(int) {}
void TouchNone(int, int, int, std::int16_t&, std::int16_t&) {}

namespace {

enum Flag : unsigned { D = 1, P = 2, V = 4, T = 8, W = 16 };

struct DefaultRow {
  const char* name;
  std::uint8_t glyph;
  std::uint8_t colour;
  unsigned flags;
  std::int16_t cycle;
  std::uint8_t p1, p2, p3;
  std::int16_t score;
  ElementOperationNames ops;
};

// clang-format off
constexpr std::array<DefaultRow, kElementCount> kDefaultRows{{
  {"EMPTY",        32, 0x70, T | W, -1,  0,   0, 0,  0, {"", "", ""}},
  {"EDGE",         32, 0x00, 0,     -1,  0,   0, 0,  0, {"", "", "TouchEdge"}},
  {"DARKNESS",    176, 0x07, 0,     -1,  0,   0, 0,  0, {"", "", ""}},
  {"MONITOR",      32, 0x07, 0,      1,  0,   0, 0,  0, {"", "TickMonitor", ""}},
  {"PLAYER",        2, 0x1F, D | P | V, 1, 0, 0, 0,  0, {"DrawPlayer", "TickPlayer", ""}},
  {"AMMO",        132, 0x03, P,     -1,  5,   0, 0,  0, {"", "", "TouchAmmo"}},
  {"TORCH",       157, 0x06, V,     -1,  1, 200, 0,  0, {"", "", "TouchTorch"}},
  {"GEM",           4, 0x00, D | P, -1,  1,   1, 0, 10, {"", "", "TouchGem"}},
  {"KEY",          12, 0x00, P,     -1,  1,   0, 0,  0, {"DrawKey", "", "TouchKey"}},
  {"DOOR",         10, 0x0F, 0,     -1,  0,   0, 0,  0, {"DrawDoor", "", "TouchDoor"}},
  {"SCROLL",      232, 0x0F, P,      1,  0,   0, 0,  0, {"", "TickScroll", "TouchScroll"}},
  {"PASSAGE",     240, 0x0F, V,      0,  0,   0, 0,  0, {"", "", "TouchPassage"}},
  {"DUPLICATOR",   32, 0x0F, 0,      2,  0,   0, 0,  0, {"DrawDuplicator", "TickDuplicator", ""}},
  {"BOMB",         11, 0x00, P,      6,  0,   0, 0,  0, {"DrawBomb", "TickBomb", "TouchBomb"}},
  {"ENERGIZER",   127, 0x05, 0,     -1, 75,   0, 0,  0, {"", "", "TouchEnergizer"}},
  {"STAR",         32, 0x0F, 0,      1,  1, 100, 0,  0, {"DrawStar", "TickStar", "TouchDamaging"}},
  {"CLOCKWISE",    32, 0x00, 0,      3,  0,   0, 0,  0, {"DrawConveyorCw", "TickConveyorCw", ""}},
  {"COUNTER",      32, 0x00, 0,      2,  0,   0, 0,  0, {"DrawConveyorCcw", "TickConveyorCcw", ""}},
  {"BULLET",      248, 0x0F, D,      1,  0, 100, 1,  0, {"", "TickBullet", "TouchDamaging"}},
  {"WATER",       176, 0x00, T,     -1,  0,   0, 0,  0, {"", "", "TouchWater"}},
  {"FOREST",      176, 0x20, 0,     -1,  0,   0, 0,  0, {"", "", "TouchForest"}},
  {"SOLID",       219, 0x00, 0,     -1,  0,   0, 0,  0, {"", "", ""}},
  {"NORMAL",      178, 0x00, 0,     -1,  0,   0, 0,  0, {"", "", ""}},
  {"BREAKABLE",   177, 0x00, 0,     -1,  0,   0, 0,  0, {"", "", ""}},
  {"BOULDER",     254, 0x00, P,     -1,  0,   0, 0,  0, {"", "", "TouchPushable"}},
  {"SLIDERNS",     18, 0x00, 0,     -1,  0,   0, 0,  0, {"", "", "TouchPushable"}},
  {"SLIDEREW",     29, 0x00, 0,     -1,  0,   0, 0,  0, {"", "", "TouchPushable"}},
  {"FAKE",        178, 0x00, T | W, -1,  0,   0, 0,  0, {"", "", "TouchFake"}},
  {"INVISIBLE",    32, 0x00, 0,     -1, 22,   0, 0,  0, {"", "", "TouchInvisible"}},
  {"BLINKWALL",   206, 0x00, 0,      1,  0,   0, 0,  0, {"", "TickBlinkWall", ""}},
  {"TRANSPORTER",  32, 0x00, 0,      2,  0,   0, 0,  0, {"DrawTransporter", "TickTransporter", "TouchTransporter"}},
  {"LINE",         32, 0x00, 0,     -1,  0,   0, 0,  0, {"DrawLine", "", ""}},
  {"RICOCHET",     42, 0x0A, 0,     -1,  0,   0, 0,  0, {"", "", ""}},
  {"BLINKEW",     205, 0x00, 0,     -1,  0,   0, 0,  0, {"", "", ""}},
  {"BEAR",        153, 0x06, D | P,  3,  0,   0, 0,  1, {"", "TickBear", "TouchDamaging"}},
  {"RUFFIAN",       5, 0x0D, D | P,  1,  0,   0, 0,  2, {"", "TickRuffian", "TouchDamaging"}},
  {"OBJECT",       32, 0x00, 0,      1,  0,   0, 0,  0, {"DrawObject", "TickObject", "TouchObject"}},
  {"SLIME",        42, 0x00, 0,      3,  0,   0, 0,  0, {"", "TickSlime", "TouchSlime"}},
  {"SHARK",        94, 0x07, 0,      3,  0,   0, 0,  0, {"", "TickShark", ""}},
  {"SPINNINGGUN",  32, 0x00, 0,      2,  0,   0, 0,  0, {"DrawSpinningGun", "TickSpinningGun", ""}},
  {"PUSHER",       32, 0x00, 0,      4,  0,   0, 0,  0, {"DrawPusher", "TickPusher", ""}},
  {"LION",        234, 0x0C, D | P,  2,  0,   0, 0,  1, {"", "TickLion", "TouchDamaging"}},
  {"TIGER",       227, 0x0B, D | P,  2,  0,   0, 0,  2, {"", "TickTiger", "TouchDamaging"}},
  {"BLINKNS",     186, 0x00, 0,     -1,  0,   0, 0,  0, {"", "", ""}},
  {"HEAD",        233, 0x00, D,      2,  0,   0, 0,  1, {"", "TickCentipedeHead", "TouchDamaging"}},
  {"SEGMENT",      79, 0x00, D,      2,  0,   0, 0,  3, {"", "TickCentipedeSegment", "TouchDamaging"}},
  {"CUSTOMTEXT",   32, 0x00, 0,     -1,  0,   0, 0,  0, {"", "", ""}},
  {"BLUETEXT",     32, 0x1F, 0,     -1,  0,   0, 0,  0, {"", "", ""}},
  {"GREENTEXT",    32, 0x2F, 0,     -1,  0,   0, 0,  0, {"", "", ""}},
  {"CYANTEXT",     32, 0x3F, 0,     -1,  0,   0, 0,  0, {"", "", ""}},
  {"REDTEXT",      32, 0x4F, 0,     -1,  0,   0, 0,  0, {"", "", ""}},
  {"PURPLETEXT",   32, 0x5F, 0,     -1,  0,   0, 0,  0, {"", "", ""}},
  {"YELLOWTEXT",   32, 0x6F, 0,     -1,  0,   0, 0,  0, {"", "", ""}},
  {"WHITETEXT",    32, 0x0F, 0,     -1,  0,   0, 0,  0, {"", "", ""}},
}};
// clang-format on

// Procedures registered for each row's named operations; the no-op defaults
// until a behaviour registers itself.
struct RegisteredProcs {
  ElementDrawProc draw = DrawNone;
  ElementTickProc tick = TickNone;
  ElementTouchProc touch = TouchNone;
};
std::array<RegisteredProcs, kElementCount> registered;

// Sets field of every row whose operation (chosen by name_of) equals name.
template <typename Proc, typename NameOf, typename Field>
bool RegisterOperation(std::string_view name, Proc proc, NameOf name_of, Field field) {
  if (name.empty() || proc == nullptr) return false;
  bool found = false;
  for (int id = 0; id < kElementCount; ++id) {
    if (name_of(kDefaultRows[id].ops) == name) {
      registered[id].*field = proc;
      found = true;
    }
  }
  return found;
}

template <typename Proc, typename NameOf, typename Field>
Proc FindOperation(std::string_view name, Proc fallback, NameOf name_of, Field field) {
  if (name.empty()) return fallback;
  for (int id = 0; id < kElementCount; ++id) {
    if (name_of(kDefaultRows[id].ops) == name) return registered[id].*field;
  }
  return fallback;
}

constexpr auto kDrawName = [](const ElementOperationNames& o) { return o.draw; };
constexpr auto kTickName = [](const ElementOperationNames& o) { return o.tick; };
constexpr auto kTouchName = [](const ElementOperationNames& o) { return o.touch; };

}  // namespace

const ElementOperationNames& DefaultOperationNames(ElementId element) {
  static const ElementOperationNames kNone{};
  if (element >= kElementCount) return kNone;
  return kDefaultRows[element].ops;
}

bool RegisterDrawOperation(std::string_view name, ElementDrawProc proc) {
  return RegisterOperation(name, proc, kDrawName, &RegisteredProcs::draw);
}
bool RegisterTickOperation(std::string_view name, ElementTickProc proc) {
  return RegisterOperation(name, proc, kTickName, &RegisteredProcs::tick);
}
bool RegisterTouchOperation(std::string_view name, ElementTouchProc proc) {
  return RegisterOperation(name, proc, kTouchName, &RegisteredProcs::touch);
}

ElementDrawProc FindDrawOperation(std::string_view name) {
  return FindOperation<ElementDrawProc>(name, DrawNone, kDrawName, &RegisteredProcs::draw);
}
ElementTickProc FindTickOperation(std::string_view name) {
  return FindOperation<ElementTickProc>(name, TickNone, kTickName, &RegisteredProcs::tick);
}
ElementTouchProc FindTouchOperation(std::string_view name) {
  return FindOperation<ElementTouchProc>(name, TouchNone, kTouchName, &RegisteredProcs::touch);
}

void InitElementDefs() {
  InstallElementBehaviours();
  for (int id = 0; id < kElementCount; ++id) {
    const DefaultRow& row = kDefaultRows[id];
    ElementDef def;  // the blank row
    def.glyph = row.glyph;
    def.colour = row.colour;
    def.destructible = (row.flags & D) != 0;
    def.pushable = (row.flags & P) != 0;
    def.visibleInDark = (row.flags & V) != 0;
    def.placeableOnTop = (row.flags & T) != 0;
    def.walkable = (row.flags & W) != 0;
    def.cycle = row.cycle;
    def.name = row.name;
    def.param1 = row.p1;
    def.param2 = row.p2;
    def.param3 = row.p3;
    def.scoreValue = row.score;
    // A row naming a draw operation decides its glyph by it, even while that
    // behaviour is still the '?' default.
    def.hasDrawProc = !row.ops.draw.empty();
    def.drawProc = registered[id].draw;
    def.tickProc = registered[id].tick;
    def.touchProc = registered[id].touch;
    ElementDefs[id] = def;
  }
}

}  // namespace yrk
