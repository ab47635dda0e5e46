#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

class ProcMaps;

// The name of the exported function holding nAddress, read from the dynamic
// symbol table of the loaded image in memory (what the dynamic linker would
// answer), or null. Reads only memory the maps show readable; takes no locks.
// The name is the symbol as stored (mangled for C++).
const char* exportedFunctionAt(const ProcMaps& maps, uint64_t nAddress);

// The GNU build id of the image loaded at nBase (its file's first mapping):
// points ppId at its bytes in memory and answers their count, 0 when the
// image has none.
size_t loadedBuildId(const ProcMaps& maps, uint64_t nBase, const uint8_t** ppId);

} // namespace Platform
