// Feeds arbitrary bytes to the world file loader as a file's content.
// Whatever it accepts must be a world whose every board reads back soundly;
// whatever it refuses must leave the empty world with only its one board
// stored. The loader takes exactly what the decoder calls sound, and a sound
// decoded world written out again decodes to the same bytes. Loaded from the
// store's free space, the same bytes give the same result and the same
// stored boards.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "store/store.h"
#include "world_start.h"
#include "world/model.h"
#include "world/world_codec.h"

namespace {

bool overflow = false;
void NoteOverflow(int) { overflow = true; }

std::uint32_t empty_world_bytes = 0;

void StartOnce() {
  if (yrk::fuzz::StartWorldEngine(NoteOverflow)) empty_world_bytes = yrk::ExtendedUsedBytes();
}

// Encoding a sound decoded world and decoding it again is stable.
void CheckRoundTrip(const yrk::DecodedWorld& world) {
  using namespace yrk;
  std::vector<std::uint8_t> once;
  if (!EncodeWorldFile(world, once)) return;  // re-encoded runs may pass 65500 bytes
  const DecodedWorld again = DecodeWorldFile(once);
  if (!again.Sound()) std::abort();
  std::vector<std::uint8_t> twice;
  if (!EncodeWorldFile(again, twice) || twice != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace yrk;
  StartOnce();
  overflow = false;
  const std::vector<std::uint8_t> bytes(data, data + size);
  const DecodedWorld decoded = DecodeWorldFile(bytes);
  if (decoded.Sound()) CheckRoundTrip(decoded);
  // About half the inputs (chosen by their last byte, so a crash replays)
  // are loaded from the store's free space, where a world file that fits is
  // read, so the boards are stored from bytes they may overlap.
  std::span<const std::uint8_t> view(bytes);
  if (size > 0 && (data[size - 1] & 1) != 0) {
    const std::span<std::uint8_t> room = BlockScratch(size);
    if (!room.empty()) {
      std::copy(bytes.begin(), bytes.end(), room.begin());
      view = room;
    }
  }
  const bool loaded = LoadWorldBytes(view, "").Loaded();
  if (!overflow && loaded != decoded.Sound()) std::abort();
  if (loaded) {
    // Every board stored byte for byte as the file holds it, wherever the
    // file was read (in the scratch its bytes became the blocks themselves).
    const CheckedWorld checked = CheckWorldFile(bytes.data(), bytes.size());
    for (std::size_t b = 0; b < checked.Boards.size(); ++b) {
      const std::uint16_t len = TheWorld.BoardLen[b];
      std::vector<std::uint8_t> stored(len);
      if (len > 0) BlockRead(TheWorld.BoardSlots[b], stored.data(), len);
      const std::uint8_t* from = bytes.data() + checked.Boards[b].Offset;
      if (len != checked.Boards[b].Length || !std::equal(stored.begin(), stored.end(), from)) std::abort();
    }
    for (int b = 0; b <= TheWorld.BoardCount; ++b) {
      if (!SwitchBoard(static_cast<std::int16_t>(b))) std::abort();
    }
    yrk::fuzz::BackToTheEmptyWorld();
  } else if (TheWorld.BoardCount != 0 || TheWorld.Board.StatCount != 0) {
    std::abort();
  }
  if (overflow) return 0;  // a board too large to store again: a fatal error in the program
  if (ExtendedUsedBytes() != empty_world_bytes) std::abort();
  return 0;
}
