#pragma once

// Checks of BDMV navigation files before libbluray sees them. libbluray
// 1.3.4 indexes clip EP maps and play items with numbers taken from the
// files; a playlist or clip information file that fails these checks is
// withheld from it, so that it treats the file as missing and leaves the
// title out instead of crashing.

#include <cstddef>
#include <cstdint>

namespace kvbd {

// A playlist (.mpls): at least one play item, all within the file, and
// every mark naming one of them.
bool isSafePlaylist(const uint8_t* pData, size_t nSize);

// Clip information (.clpi): an EP map for at least one stream, its coarse
// and fine tables inside the CPI section, and every coarse entry pointing
// at a fine entry in order.
bool isSafeClipInfo(const uint8_t* pData, size_t nSize);

} // namespace kvbd
