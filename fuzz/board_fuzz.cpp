// Feeds arbitrary bytes to the board reader. Whatever it accepts must pack
// into a sound board that reads back and packs to the same bytes again; the
// in-place check of the bytes reports exactly what the reader repaired.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "store/runtime_error.h"
#include "store/store.h"
#include "world/board_pack.h"
#include "world/model.h"

namespace {

bool overflow = false;
void NoteOverflow(int) { overflow = true; }

// Board 0's stored bytes, read back from its slot.
std::vector<std::uint8_t> SlotBytes() {
  using namespace yrk;
  std::vector<std::uint8_t> bytes(TheWorld.BoardLen[0]);
  BlockRead(TheWorld.BoardSlots[0], bytes.data(), TheWorld.BoardLen[0]);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace yrk;
  SetRunTimeErrorHandler(NoteOverflow);
  overflow = false;
  PString<50> name;
  const BoardDecodeResult checked = CheckBoard(data, size, name);
  const BoardDecodeResult decoded = DecodeBoard(data, size, TheWorld.Board);
  if (!decoded.ScriptAllocFailed &&
      (checked.Truncated != decoded.Truncated || checked.StatCountClamped != decoded.StatCountClamped ||
       checked.BadSharedScript != decoded.BadSharedScript || checked.StatOffGrid != decoded.StatOffGrid ||
       checked.UnreadBytes != decoded.UnreadBytes || name.Chars != TheWorld.Board.Name.Chars ||
       name.Len != TheWorld.Board.Name.Len)) {
    std::abort();
  }
  TheWorld.BoardCount = 0;
  TheWorld.Info.CurrentBoard = 0;
  PackBoard();
  if (overflow) {
    // Too large to store: a fatal error in the program. The scripts stay
    // with the board then, so they are released here.
    ReleaseBoardScripts();
    return 0;
  }
  const std::vector<std::uint8_t> first = SlotBytes();
  if (!UnpackBoard(0)) std::abort();
  PackBoard();
  if (SlotBytes() != first) std::abort();
  UnpackBoard(0);
  ReleaseBoardScripts();
  return 0;
}
