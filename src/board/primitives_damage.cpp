// Hurting and destroying things, attacks and projectiles.
#include <string_view>

#include "board/draw.h"
#include "board/primitives.h"
#include "board/sidebar.h"
#include "sound/sound.h"
#include "video/video.h"
#include "world/board_vocabulary.h"
#include "world/element_defs.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"

namespace yrk {

namespace {

// FlashMessage divides this by Play.TickDuration + 1 to get ticks: with a TickDuration of 4, 100
// becomes 20 ticks.
constexpr int kHurtMessageDuration = 100;
constexpr std::uint8_t kHurtFlashBackground = 0x70;

void PlayText(std::int16_t priority, GameTextId id) {
  SoundPlayPattern(priority, NotationToPattern(GameText(id)));
}

// Only for cells on the grid.
const ElementDef& DefAt(int x, int y) { return DefOf(TheWorld.Board.Tiles[x][y].Element); }

// Puts the player back where he entered the board, paused.
void ReenterBoard() {
  Board& board = TheWorld.Board;
  Stat& player = board.Stats[0];
  // The old cell is emptied while the stat still holds its coordinates. After that just the stat
  // moves: no PLAYER element is written at the start cell, so code that looks for the player by
  // element will not find him there yet.
  board.Tiles[player.X][player.Y].Element = EMPTY;
  DrawTile(player.X, player.Y);
  player.X = board.Info.StartX;
  player.Y = board.Info.StartY;
  DrawAllTiles();
  Play.GamePaused = true;
}

void HurtPlayer() {
  WorldInfo& info = TheWorld.Info;
  Board& board = TheWorld.Board;
  // A player already at zero health takes no further damage and gets no second message or sound.
  if (info.Health <= 0) return;
  info.Health = static_cast<std::int16_t>(info.Health - WorldSettings[kOuchDamage]);
  // Health may be negative by now, as 5 less a damage of 10 gives -5. The refresh clamps it to 0
  // during play.
  SidebarRefresh();
  FlashMessage(kHurtMessageDuration, GameText(GameTextId::PlayerHurtMsg));

  const Stat& player = board.Stats[0];
  // The player's stat can stand on a cell holding another element, as after ReenterBoard or a
  // passage; then there is no player glyph to flash.
  if (OnPlayfield(player.X, player.Y) && board.Tiles[player.X][player.Y].Element == PLAYER) {
    const char glyph = static_cast<char>(info.PlayerGlyph);
    // Keeps the foreground and swaps the background: 0x1F becomes 0x0F + 0x70 = 0x7F.
    const auto colour = static_cast<std::uint8_t>((info.PlayerColour & 0x0F) + kHurtFlashBackground);
    // Board cells count from 1 and screen cells from 0, hence the two subtractions.
    ScreenWrite(static_cast<std::uint8_t>(player.X - 1), static_cast<std::uint8_t>(player.Y - 1),
                colour, std::string_view(&glyph, 1));
  }

  if (info.Health > 0) {
    info.BoardTimeSec = 0;
    if (board.Info.ReenterWhenZapped != 0) ReenterBoard();
    PlayText(4, GameTextId::PlayerHurtSnd);
  }
}

}  // namespace

// Index 0 loses health and stays; any other stat is removed.
void HurtStat(int stat_index) {
  Board& board = TheWorld.Board;
  // StatCount is the index of the last stat, not the number of entries, so an index equal to it is
  // valid.
  if (stat_index < 0 || stat_index > board.StatCount) return;
  if (stat_index == 0) {
    HurtPlayer();
    return;
  }
  const Stat& stat = board.Stats[stat_index];
  // The element is read before the removal because it picks the sound. A stat off the grid counts
  // as EMPTY: it is still removed, with the ordinary death sound. Objects go silently.
  const ElementId element =
      OnGrid(stat.X, stat.Y) ? board.Tiles[stat.X][stat.Y].Element : ElementId{EMPTY};
  if (element == BULLET) {
    PlayText(3, GameTextId::BreakableSnd);
  } else if (element != OBJECT) {
    PlayText(3, GameTextId::StatDeathSnd);
  }
  RemoveStat(stat_index);
}

// A cell with a stat is handed to HurtStat, so the player's cell survives the hit. Without a stat,
// just the element is cleared and the colour byte stays.
void DamageAt(int x, int y) {
  if (!OnGrid(x, y)) return;
  const int stat_index = StatAt(x, y);
  if (stat_index >= 0) {
    HurtStat(stat_index);
    return;
  }
  if (DefAt(x, y).placeableOnTop) return;
  TheWorld.Board.Tiles[x][y].Element = EMPTY;
  DrawTile(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

// Both sides of a collision are settled here, attacker first. An energized player scores the
// target and then destroys it; without the energizer he loses health and the target still goes. A
// creature that attacks is removed, and the player is hurt unless energized.
void AttackAt(int attacker_index, int x, int y) {
  Board& board = TheWorld.Board;
  WorldInfo& info = TheWorld.Info;
  // The bound is the size of the stat array rather than StatCount, since the record at this index
  // is read again after the attacker may have been removed.
  if (attacker_index < 0 || attacker_index >= kMaxStats || !OnGrid(x, y)) return;

  if (attacker_index == 0 && info.EnergizerTicks > 0) {
    // The score has to be taken before DamageAt below, which empties the cell it is looked up
    // from.
    info.Score = static_cast<std::int16_t>(info.Score + DefAt(x, y).scoreValue);
    SidebarRefresh();
  } else {
    HurtStat(attacker_index);
  }

  if (attacker_index > 0 && attacker_index <= Play.CurrentStatTicked) --Play.CurrentStatTicked;

  if (board.Tiles[x][y].Element == PLAYER && info.EnergizerTicks > 0) {
    // Usually the attacker is gone: this is the stat that moved into its
    // index, or its left-behind record.
    const Stat& now = board.Stats[attacker_index];
    const int score = OnGrid(now.X, now.Y) ? DefAt(now.X, now.Y).scoreValue : 0;
    info.Score = static_cast<std::int16_t>(info.Score + score);
    SidebarRefresh();
  } else {
    DamageAt(x, y);
  }
}

// Returns true when the projectile was placed or struck its neighbour at once, false when the way
// is blocked.
bool ShootProjectile(ElementId element, int x, int y, int dx, int dy, int owner) {
  Board& board = TheWorld.Board;
  const int tx = x + dx;
  const int ty = y + dy;
  // Steps given by scripts (BY, AT, TO) can point off the board; a
  // faithful copy then writes outside it. Here nothing is shot.
  if (!OnGrid(tx, ty) || element >= kElementCount) return false;
  const ElementDef& target = DefAt(tx, ty);
  const ElementId target_element = board.Tiles[tx][ty].Element;

  if (target.placeableOnTop) {
    PutTile(tx, ty, Tile{element, ElementDefs[element].colour});
    const Stat& last = board.Stats[board.StatCount];
    // PutTile reports nothing back, so the newest stat is checked for position and element first.
    // Otherwise the owner and step could overwrite some unrelated stat.
    if (board.StatCount >= 1 && last.X == tx && last.Y == ty &&
        board.Tiles[tx][ty].Element == element) {
      Stat& shot = board.Stats[board.StatCount];
      shot.P1 = static_cast<std::uint8_t>(owner);
      shot.StepX = static_cast<std::int16_t>(dx);
      shot.StepY = static_cast<std::int16_t>(dy);
      shot.P2 = ElementDefs[element].param2;
    }
    return true;
  }
  if (target_element == BREAKABLE || (IsTextElement(target_element) && target.destructible)) {
    DamageAt(tx, ty);
    return true;
  }
  // Owner 1 harms just the player, other owners just non-players: owner 0 beside a destructible
  // creature compares false with false and hits, but beside the player compares true with false
  // and does not. While the energizer runs, no target is hit by this branch.
  if (target.destructible && (target_element == PLAYER) == (owner == 1) &&
      TheWorld.Info.EnergizerTicks <= 0) {
    DamageAt(tx, ty);
    return true;
  }
  return false;
}

}  // namespace yrk
