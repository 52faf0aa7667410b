#pragma once
// What the player collects, opens and bumps into, the board edge, and the
// bomb with its blast. All are element-table procedures; amounts, limits and
// replacement elements come from the element rows, texts from the game texts.
#include <cstdint>

namespace yrk {

// Touch operations (x, y, source stat, in-out step).
void TouchAmmo(int x, int y, int source_stat_id, std::int16_t& step_x, std::int16_t& step_y);
void TouchTorch(int x, int y, int source_stat_id, std::int16_t& step_x, std::int16_t& step_y);
void TouchGem(int x, int y, int source_stat_id, std::int16_t& step_x, std::int16_t& step_y);
void TouchKey(int x, int y, int source_stat_id, std::int16_t& step_x, std::int16_t& step_y);
void TouchDoor(int x, int y, int source_stat_id, std::int16_t& step_x, std::int16_t& step_y);
void TouchEnergizer(int x, int y, int source_stat_id, std::int16_t& step_x, std::int16_t& step_y);
void TouchScroll(int x, int y, int source_stat_id, std::int16_t& step_x, std::int16_t& step_y);
void TouchPassage(int x, int y, int source_stat_id, std::int16_t& step_x, std::int16_t& step_y);
void TouchEdge(int x, int y, int source_stat_id, std::int16_t& step_x, std::int16_t& step_y);
void TouchWater(int x, int y, int source_stat_id, std::int16_t& step_x, std::int16_t& step_y);
void TouchForest(int x, int y, int source_stat_id, std::int16_t& step_x, std::int16_t& step_y);
void TouchFake(int x, int y, int source_stat_id, std::int16_t& step_x, std::int16_t& step_y);
void TouchInvisible(int x, int y, int source_stat_id, std::int16_t& step_x, std::int16_t& step_y);
void TouchBomb(int x, int y, int source_stat_id, std::int16_t& step_x, std::int16_t& step_y);

// Ticks.
void TickBomb(int stat_id);
void TickScroll(int stat_id);

// Draws.
void DrawKey(int x, int y, std::uint8_t& glyph);
void DrawDoor(int x, int y, std::uint8_t& glyph);
void DrawLine(int x, int y, std::uint8_t& glyph);
void DrawBomb(int x, int y, std::uint8_t& glyph);

// The blast of a bomb at (x, y): phase 1 damages and shows the blast,
// phase 2 clears the breakable walls of the blast area.
void BombBlast(int x, int y, int phase);

// The countdown a touched bomb starts from.
constexpr std::uint8_t kBombLitCountdown = 9;

// "ALL:" + the board-enter label, sent from the player, locks respected.
void SendEnterLabel();

}  // namespace yrk
