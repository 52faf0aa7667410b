// Collectable items and the plain terrain touches.
#include "elements/items.h"

#include <string>

#include "board/cells.h"
#include "board/hints.h"
#include "board/primitives.h"
#include "board/sidebar.h"
#include "elements/items_common.h"
#include "script/interpreter.h"
#include "sound/sound.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/model.h"

namespace yrk {

namespace items {

void ReplaceElement(int x, int y, std::uint8_t element) {
  if (!cells::OnGrid(x, y)) return;
  cells::CellAt(x, y).Element = element;
  cells::RedrawCell(x, y);
}

void StepOntoIfBlocked(int x, int y, std::uint8_t replacement) {
  if (!cells::OnPlayfield(x, y)) return;
  if (!cells::DefOf(replacement).walkable) MoveStat(0, x, y);
}

}  // namespace items

namespace {

constexpr int kHintDuration = 200;

// Adds to a 16-bit counter with the wrap of the stored 16-bit field.
void AddTo(std::int16_t& counter, int amount) {
  counter = static_cast<std::int16_t>(static_cast<std::uint16_t>(counter + amount));
}

}  // namespace

void TouchAmmo(int x, int y, int, std::int16_t&, std::int16_t&) {
  const ElementDef& def = ElementDefs[AMMO];
  AddTo(TheWorld.Info.Ammo, def.param1);
  items::ReplaceElement(x, y, def.param3);
  SidebarRefresh();
  cells::QueueGameSound(GameTextId::AmmoSndTouch, 2);
  FlashHint(Hint::kAmmoPickup, kHintDuration, GameText(GameTextId::AmmoMsgTouch));
  items::StepOntoIfBlocked(x, y, def.param3);
}

void TouchTorch(int x, int y, int, std::int16_t&, std::int16_t&) {
  const ElementDef& def = ElementDefs[TORCH];
  AddTo(TheWorld.Info.Torches, def.param1);
  items::ReplaceElement(x, y, def.param3);
  SidebarRefresh();
  FlashHint(Hint::kTorchPickup, kHintDuration, GameText(GameTextId::TorchMsgTouch));
  cells::QueueGameSound(GameTextId::TorchSndTouch, 3);
  items::StepOntoIfBlocked(x, y, def.param3);
}

void TouchGem(int x, int y, int, std::int16_t&, std::int16_t&) {
  const ElementDef& def = ElementDefs[GEM];
  WorldInfo& info = TheWorld.Info;
  AddTo(info.Gems, def.param1);
  AddTo(info.Health, def.param2);
  AddTo(info.Score, def.scoreValue);
  items::ReplaceElement(x, y, def.param3);
  SidebarRefresh();
  cells::QueueGameSound(GameTextId::GemSndTouch, 2);
  FlashHint(Hint::kGem, kHintDuration, GameText(GameTextId::GemMsgTouch));
  items::StepOntoIfBlocked(x, y, def.param3);
}

void TouchEnergizer(int x, int y, int, std::int16_t&, std::int16_t&) {
  const ElementDef& def = ElementDefs[ENERGIZER];
  std::string song;
  for (GameTextId part : {GameTextId::EnergizerSndSong1, GameTextId::EnergizerSndSong2,
                          GameTextId::EnergizerSndSong3, GameTextId::EnergizerSndSong4}) {
    song += NotationToPattern(GameText(part));
  }
  SoundPlayPattern(9, song);
  items::ReplaceElement(x, y, def.param3);
  TheWorld.Info.EnergizerTicks = def.param1;
  SidebarRefresh();
  FlashHint(Hint::kEnergizer, kHintDuration, GameText(GameTextId::EnergizerMsgTouch));
  SendLabel(0, "ALL:ENERGIZE", false);
  items::StepOntoIfBlocked(x, y, def.param3);
}

void TouchScroll(int x, int y, int, std::int16_t&, std::int16_t&) {
  cells::QueueGameSound(GameTextId::ScrollSnd, 2);
  const int scroll = StatAt(x, y);
  // A scroll cell without a stat (a damaged board) has no text to read; it
  // is taken off the board as a read scroll would be. A faithful copy would
  // read the stat list at index -1.
  if (scroll <= 0) {
    if (scroll < 0 && cells::OnPlayfield(x, y)) items::ReplaceElement(x, y, EMPTY);
    return;
  }
  Stat& stat = cells::StatRef(scroll);
  stat.ScriptPos = 0;
  const std::int16_t board = TheWorld.Info.CurrentBoard;
  RunScript(scroll, stat.ScriptPos, GameText(GameTextId::DefaultScrollName));
  // Only a stat other than the player, and only on the scroll's own board:
  // the script may have let the player into the cell or changed the board,
  // where a faithful copy would remove whatever stat stood at (x, y).
  if (TheWorld.Info.CurrentBoard != board) return;
  const int left = StatAt(x, y);
  if (left > 0) RemoveStat(left);
}

void TickScroll(int stat_id) {
  if (!cells::IsStatIndex(stat_id)) return;
  const Stat& stat = cells::StatRef(stat_id);
  if (!cells::OnPlayfield(stat.X, stat.Y)) return;
  Tile& cell = cells::CellAt(stat.X, stat.Y);
  cell.Colour = static_cast<std::uint8_t>(cell.Colour + 1);
  if (cell.Colour > 15) cell.Colour = 9;
  cells::RedrawCell(stat.X, stat.Y);
}

void TouchWater(int, int, int, std::int16_t&, std::int16_t&) {
  cells::QueueGameSound(GameTextId::WaterSndTouch, 3);
  FlashMessage(100, GameText(GameTextId::WaterMsgTouch));
}

void TouchForest(int x, int y, int, std::int16_t&, std::int16_t&) {
  const std::uint8_t replacement = ElementDefs[FOREST].param3;
  items::ReplaceElement(x, y, replacement);
  cells::QueueGameSound(GameTextId::ForestSndTouch, 3);
  FlashHint(Hint::kForest, kHintDuration, GameText(GameTextId::ForestMsgTouch));
  items::StepOntoIfBlocked(x, y, replacement);
}

void TouchFake(int, int, int, std::int16_t&, std::int16_t&) {
  FlashHint(Hint::kFakeWall, 150, GameText(GameTextId::FakeMsgTouch));
}

void TouchInvisible(int x, int y, int, std::int16_t&, std::int16_t&) {
  items::ReplaceElement(x, y, ElementDefs[INVISIBLE].param1);
  cells::QueueGameSound(GameTextId::InvisibleSndTouch, 3);
  FlashMessage(100, GameText(GameTextId::InvisibleMsgTouch));
}

}  // namespace yrk
