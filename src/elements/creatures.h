#pragma once
// The element procedures of the mechanisms, creatures and projectiles. They
// are reached through the element table (ElementDefs); tests
// call them directly.
#include <cstdint>

namespace yrk {

// Mechanisms.
void TouchPushable(int x, int y, int source_stat_id, std::int16_t& step_x, std::int16_t& step_y);
void RotateConveyor(int x, int y, int direction);  // +1 clockwise, -1 counter-clockwise
void TickConveyorCw(int stat_id);
void TickConveyorCcw(int stat_id);
void DrawConveyorCw(int x, int y, std::uint8_t& glyph);
void DrawConveyorCcw(int x, int y, std::uint8_t& glyph);
void TouchTransporter(int x, int y, int source_stat_id, std::int16_t& step_x,
                      std::int16_t& step_y);
void TickTransporter(int stat_id);
void DrawTransporter(int x, int y, std::uint8_t& glyph);
void TickDuplicator(int stat_id);
void DrawDuplicator(int x, int y, std::uint8_t& glyph);

// Creatures.
void TickLion(int stat_id);
void TickTiger(int stat_id);
void TickRuffian(int stat_id);
void TickBear(int stat_id);
void TickCentipedeHead(int stat_id);
void TickCentipedeSegment(int stat_id);
void TickShark(int stat_id);
void TickSlime(int stat_id);
void TouchSlime(int x, int y, int source_stat_id, std::int16_t& step_x, std::int16_t& step_y);
void TickSpinningGun(int stat_id);
void DrawSpinningGun(int x, int y, std::uint8_t& glyph);
void TickPusher(int stat_id);
void DrawPusher(int x, int y, std::uint8_t& glyph);
void TickBlinkWall(int stat_id);

// Projectiles and the shared touch.
void TickBullet(int stat_id);
void TickStar(int stat_id);
void DrawStar(int x, int y, std::uint8_t& glyph);
void TouchDamaging(int x, int y, int source_stat_id, std::int16_t& step_x, std::int16_t& step_y);

}  // namespace yrk
