#pragma once
// Pushing rows of things, and the mechanisms that move cell contents.
namespace yrk {

void PushCell(int x, int y, int step_x, int step_y);
void MoveCellContent(int from_x, int from_y, int to_x, int to_y);
void TransporterMove(int x, int y, int step_x, int step_y);
bool DuplicateCell(int src_x, int src_y, int dst_x, int dst_y, int stat_index);

}  // namespace yrk
