#pragma once
// How large the live board's stored form can be at most: the editor keeps
// every board under the stored limit, so packing and saving never fail on
// a board it made.
#include <cstddef>

namespace yrk {

// An upper bound of the stored size: the name, every cell as its own run,
// the board info, the stat count, every stat and each distinct script once.
std::size_t BoardStoredSizeBound();
bool BoardFitsStoredLimit();

}  // namespace yrk
