// Writing a board in its stored form (board_codec.h).
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <utility>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "world/board_codec.h"
#include "world/board_runs.h"
#include "world/layout.h"
#include "world/vector_level.h"

namespace yrk {

namespace {

constexpr std::size_t kNameBytes = 51;

// The last holder of each block among the stats seen so far (0: none, as
// stat 0 never is one), found by the block's address.
class HolderTable {
 public:
  // Filled with the holders among stats 1..end-1, in order.
  HolderTable(const Board& board, int end) : board_(board) {
    for (int j = 1; j < end; ++j) {
      if (Holds(board.Stats[j])) Swap(board.Stats[j].Script.get(), j);
    }
  }
  // The last holder of block before stat i, which becomes its last holder.
  int Swap(const char* block, int i) {
    std::size_t slot = (reinterpret_cast<std::uintptr_t>(block) >> 3) * 0x9E3779B97F4A7C15u >> 55;
    while (holders_[slot] != 0 && board_.Stats[holders_[slot]].Script.get() != block) slot = (slot + 1) % kSlots;
    return std::exchange(holders_[slot], static_cast<std::uint8_t>(i));
  }
  // Whether a stat counts as holding its block: one without a length
  // stores no text, so no sharer may be sent to it.
  static bool Holds(const Stat& stat) { return stat.Script != nullptr && stat.ScriptLen != 0; }

 private:
  static constexpr std::size_t kSlots = 2 * kMaxStats;  // at most half full: probes stay short
  static_assert(kSlots == std::size_t{1} << 9, "the hash above keeps 9 bits");
  const Board& board_;
  std::array<std::uint8_t, kSlots> holders_{};
};

// The ScriptLen each stat 0..last is stored with: -j for the last lower stat
// j >= 1 holding the same block (stat 0 is never a sharing target), else its
// own; returns the sum of the positive ones (the bytes of text stored).
// Most boards come from the decoder, whose texts lie in one block in stat
// order: a text above every one held so far has no lower holder, and a bound
// object is most often bound to the stat before it. Only when neither answer
// holds is the table of holders built, for the rest of the stats.
std::uint32_t StoredScriptLens(const Board& board, int last, std::array<std::int16_t, kMaxStats>& lens) {
  lens[0] = board.Stats[0].ScriptLen;
  std::uint32_t text_bytes = static_cast<std::uint32_t>(std::max<std::int16_t>(lens[0], 0));
  std::uintptr_t top = 0;  // the highest block held so far
  std::uintptr_t before = 0;  // the block of stat i-1 when it holds one
  int i = 1;
  for (; i <= last; ++i) {
    const Stat& stat = board.Stats[static_cast<std::size_t>(i)];
    const auto block = reinterpret_cast<std::uintptr_t>(stat.Script.get());
    const std::int16_t len = stat.ScriptLen;
    lens[static_cast<std::size_t>(i)] = len;
    if (block > top && len > 0) {  // a text of its own, the most common
      top = before = block;
      text_bytes += static_cast<std::uint32_t>(len);
    } else if (block == 0) {
      before = 0;
      text_bytes += static_cast<std::uint32_t>(std::max<std::int16_t>(len, 0));
    } else if (block == before && len > 0) {
      lens[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(1 - i);
    } else {
      break;  // any other case: the table decides, from this stat on
    }
  }
  if (i <= last) {
    HolderTable table(board, i);
    for (; i <= last; ++i) {
      const Stat& stat = board.Stats[static_cast<std::size_t>(i)];
      const int holder = HolderTable::Holds(stat) ? table.Swap(stat.Script.get(), i) : 0;
      lens[static_cast<std::size_t>(i)] =
          holder != 0 && stat.ScriptLen > 0 ? static_cast<std::int16_t>(-holder) : stat.ScriptLen;
      text_bytes += static_cast<std::uint32_t>(std::max<std::int16_t>(lens[static_cast<std::size_t>(i)], 0));
    }
  }
  return text_bytes;
}

// The board's name as stored: its length byte and 50 characters, as the
// string lies in memory (one fixed move instead of a call).
void StoreName(const PString<50>& name, std::uint8_t* out) {
  if constexpr (sizeof(name) == kNameBytes && offsetof(PString<50>, Len) == 0 && offsetof(PString<50>, Chars) == 1) {
    std::memcpy(out, &name, kNameBytes);
  } else {
    name.Store(out);
  }
}

// A move of 32 bytes: two of 16 (what the compiler makes of memcpy), or
// one of AVX2.
struct Move32 {
  static void Move(std::uint8_t* to, const char* from) { std::memcpy(to, from, 32); }
};
#ifdef __SSE2__
struct Move32Avx2 {
  [[gnu::target("avx2")]] static void Move(std::uint8_t* to, const char* from) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
  }
};
#endif

// Copies a text of len bytes (at least 1) in a few moves of fixed length,
// the last ones overlapping those before them: texts are mostly tens of
// bytes, which such moves copy in less time than a call of memcpy takes.
template <std::size_t kMove>
void Moves(std::uint8_t* to, const char* from, std::size_t len) {
  std::memcpy(to, from, kMove);
  std::memcpy(to + len - kMove, from + len - kMove, kMove);
}
template <typename M>
void CopyText(std::uint8_t* to, const char* from, std::size_t len) {
  if (len > 128) {
    for (std::size_t k = 0; k + 32 < len; k += 32) M::Move(to + k, from + k);
    M::Move(to + len - 32, from + len - 32);
  } else if (len > 96) {
    M::Move(to, from);
    M::Move(to + 32, from + 32);
    M::Move(to + 64, from + 64);
    M::Move(to + len - 32, from + len - 32);
  } else if (len > 64) {
    M::Move(to, from);
    M::Move(to + 32, from + 32);
    M::Move(to + len - 32, from + len - 32);
  } else if (len > 32) {
    M::Move(to, from);
    M::Move(to + len - 32, from + len - 32);
  } else if (len > 16) {
    Moves<16>(to, from, len);
  } else if (len >= 8) {
    Moves<8>(to, from, len);
  } else if (len >= 4) {
    Moves<4>(to, from, len);
  } else {
    for (std::size_t k = 0; k < len; ++k) to[k] = static_cast<std::uint8_t>(from[k]);
  }
}

// Writes the stat records and their texts; with release, each stat lets go
// of its text once written (a text shared by a later stat lives on in it).
template <bool kRelease, typename M, typename BoardT>
std::uint8_t* WriteStats(const BoardEncoding& encoding, BoardT& board, std::uint8_t* at) {
  for (int i = 0; i <= encoding.LastStat; ++i) {
    auto& stat = board.Stats[static_cast<std::size_t>(i)];
    const std::int16_t len = encoding.StoredLens[static_cast<std::size_t>(i)];
    StoreStat(stat, at);
    PutInt16(at + kStoredStatScriptLen, len);
    at += kStoredStatSize;
    if (len > 0) {
      const auto bytes = static_cast<std::size_t>(len);
      // Bytes the text does not hold (none while ScriptLen stays within it) are 0.
      const std::size_t held = std::min(bytes, stat.Script.size());
      if (held > 0) CopyText<M>(at, stat.Script.get(), held);
      if (held < bytes) std::memset(at + held, 0, bytes - held);
      at += bytes;
    }
    if constexpr (kRelease) stat.Script = nullptr;
  }
  return at;
}

template <bool kRelease, typename M = Move32, typename BoardT>
std::size_t Write(const BoardEncoding& encoding, BoardT& board, std::uint8_t* out) {
  std::uint8_t* at = out;
  StoreName(board.Name, at);
  at += kNameBytes;
  at += WriteCellRuns(encoding.Runs, at);  // what it writes past the runs, the info overwrites
  StoreBoardInfo(board.Info, at);
  at += kStoredBoardInfoSize;
  PutInt16(at, static_cast<std::int16_t>(encoding.LastStat));
  at += 2;
  return static_cast<std::size_t>(WriteStats<kRelease, M>(encoding, board, at) - out);
}

#ifdef __SSE2__
// The same compiled for AVX2 (all of it inlined here): the texts move 32
// bytes at a move.
[[gnu::target("avx2"), gnu::flatten]] std::size_t WriteAvx2(const BoardEncoding& encoding, std::uint8_t* out) {
  return Write<false, Move32Avx2>(encoding, *encoding.Source, out);
}
[[gnu::target("avx2"), gnu::flatten]] std::size_t WriteReleasingAvx2(const BoardEncoding& encoding, Board& board,
                                                                      std::uint8_t* out) {
  return Write<true, Move32Avx2>(encoding, board, out);
}
#endif

}  // namespace

void PrepareEncoding(const Board& board, BoardEncoding& encoding) {
  encoding.Source = &board;
  encoding.LastStat = std::clamp<int>(board.StatCount, 0, kMaxStats - 1);
  FindCellRuns(board, encoding.Runs);
  const std::uint32_t text_bytes = StoredScriptLens(board, encoding.LastStat, encoding.StoredLens);
  encoding.Size = kNameBytes + encoding.Runs.Bytes + kStoredBoardInfoSize + 2 +
                  kStoredStatSize * static_cast<std::uint32_t>(encoding.LastStat + 1) + text_bytes;
}

std::size_t WriteEncoding(const BoardEncoding& encoding, std::uint8_t* out) {
#ifdef __SSE2__
  if (UsedVectorLevel() == VectorLevel::Avx2) return WriteAvx2(encoding, out);
#endif
  return Write<false>(encoding, *encoding.Source, out);
}

std::size_t WriteEncodingReleasing(const BoardEncoding& encoding, Board& board, std::uint8_t* out) {
#ifdef __SSE2__
  if (UsedVectorLevel() == VectorLevel::Avx2) return WriteReleasingAvx2(encoding, board, out);
#endif
  return Write<true>(encoding, board, out);
}

std::uint32_t EncodedBoardSize(const Board& board) {
  BoardEncoding encoding;
  PrepareEncoding(board, encoding);
  return encoding.Size;
}

std::size_t EncodeBoard(const Board& board, std::uint8_t* out) {
  BoardEncoding encoding;
  PrepareEncoding(board, encoding);
  return WriteEncoding(encoding, out);
}

std::vector<std::uint8_t> EncodeBoard(const Board& board) {
  BoardEncoding encoding;
  PrepareEncoding(board, encoding);
  std::vector<std::uint8_t> bytes(encoding.Size);
  bytes.resize(WriteEncoding(encoding, bytes.data()));
  return bytes;
}

}  // namespace yrk
