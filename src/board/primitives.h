#pragma once
// Board primitives: every element behaviour and script command changes the
// current board through these, which keep its invariants (a stat's cell shows
// its element, UnderTile holds what it covers, scripts are released once) and
// redraw what they change.
#include <cstdint>
#include <string_view>

#include "world/model.h"

namespace yrk {

void AddStat(int x, int y, ElementId element, std::uint8_t colour, std::int16_t cycle,
             const Stat& templ);
void RemoveStat(int stat_index);
void ReleaseScript(int stat_index);
int StatAt(int x, int y);  // lowest index on the cell, -1 if none
void MoveStat(int stat_index, int new_x, int new_y);
void PutTile(int x, int y, Tile tile);
void PutTileExact(int x, int y, Tile tile);
// The colour PutTile gives tile when put over old_tile: the requested
// colour's parts first, then the element table colour's, then the old
// colour's; doors and passages turn a requested foreground into their
// background.
std::uint8_t PutTileColour(Tile old_tile, Tile tile);
void HurtStat(int stat_index);
void DamageAt(int x, int y);
void AttackAt(int attacker_index, int x, int y);
bool ShootProjectile(ElementId element, int x, int y, int dx, int dy, int owner);
void PassageTravel(int x, int y);
void BoardEnter();
bool LoadObjectScript(std::string_view file_name, int stat_index);
bool AppendObjectScript(std::string_view file_name, int stat_index);

}  // namespace yrk
