// Keys and doors: collected and opened by colour, drawn by colour.
#include "board/cells.h"
#include "board/sidebar.h"
#include "elements/items.h"
#include "elements/items_common.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/session.h"

namespace yrk {

namespace {

constexpr int kMessageDuration = 200;
// The distinct shapes: doors at 133..139, keys at 140..146 (colours 1..7).
constexpr int kDoorShapeBase = 132;
constexpr int kKeyShapeBase = 139;

int KeyColour(int x, int y) { return cells::TileAt(x, y).Colour % 8; }
int DoorColour(int x, int y) { return (cells::TileAt(x, y).Colour / 16) % 8; }

}  // namespace

void TouchKey(int x, int y, int, std::int16_t&, std::int16_t&) {
  const ElementDef& def = ElementDefs[KEY];
  const int colour = KeyColour(x, y);
  // Colour 0 has no counter (Keys counts colours 1..7): a black key cannot be
  // carried, so it stays and only the refusal sound plays. A faithful copy
  // would count it in the byte before the key counts.
  if (colour == 0) {
    cells::QueueGameSound(GameTextId::KeySndFail, 2);
    return;
  }
  std::uint8_t& count = TheWorld.Info.Keys[static_cast<std::size_t>(colour)];
  if (static_cast<std::int8_t>(count) >= static_cast<std::int8_t>(def.param1)) {
    FlashMessage(kMessageDuration,
                 ColourMessage(GameTextId::KeyMsgFail1, colour, GameTextId::KeyMsgFail2));
    cells::QueueGameSound(GameTextId::KeySndFail, 2);
    return;
  }
  ++count;
  items::ReplaceElement(x, y, def.param3);
  SidebarRefresh();
  FlashMessage(kMessageDuration,
               ColourMessage(GameTextId::KeyMsgTouch1, colour, GameTextId::KeyMsgTouch2));
  cells::QueueGameSound(GameTextId::KeySndTouch, 2);
  items::StepOntoIfBlocked(x, y, def.param3);
}

void TouchDoor(int x, int y, int, std::int16_t&, std::int16_t&) {
  const ElementDef& def = ElementDefs[DOOR];
  const int colour = DoorColour(x, y);
  // Colour 0 has no counter: no key opens a black door.
  const int held = colour == 0 ? 0 : static_cast<std::int8_t>(TheWorld.Info.Keys[static_cast<std::size_t>(colour)]);
  if (held <= 0) {
    FlashMessage(kMessageDuration,
                 ColourMessage(GameTextId::DoorMsgFail1, colour, GameTextId::DoorMsgFail2));
    cells::QueueGameSound(GameTextId::DoorSndFail, 3);
    return;
  }
  items::ReplaceElement(x, y, def.param3);
  --TheWorld.Info.Keys[static_cast<std::size_t>(colour)];
  SidebarRefresh();
  FlashMessage(kMessageDuration,
               ColourMessage(GameTextId::DoorMsgTouch1, colour, GameTextId::DoorMsgTouch2));
  cells::QueueGameSound(GameTextId::DoorSndTouch, 3);
  items::StepOntoIfBlocked(x, y, def.param3);
}

void DrawKey(int x, int y, std::uint8_t& glyph) {
  const int colour = KeyColour(x, y);
  if (Session.StartupOptions.KeyShapes) {
    glyph = static_cast<std::uint8_t>(kKeyShapeBase + colour);
    return;
  }
  const ElementDef& def = ElementDefs[KEY];
  glyph = static_cast<std::uint8_t>(def.glyph + def.param2 * colour);
}

void DrawDoor(int x, int y, std::uint8_t& glyph) {
  const int colour = DoorColour(x, y);
  if (Session.StartupOptions.KeyShapes) {
    glyph = static_cast<std::uint8_t>(kDoorShapeBase + colour);
    return;
  }
  const ElementDef& def = ElementDefs[DOOR];
  glyph = static_cast<std::uint8_t>(def.glyph + def.param2 * colour);
}

}  // namespace yrk
