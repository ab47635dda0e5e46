#pragma once

#include <cstdint>

namespace Platform {

class ProcMaps;

// The name of the exported function holding nAddress, read from the dynamic
// symbol table of the loaded image in memory (what the dynamic linker would
// answer), or null. Reads only memory the maps show readable; takes no locks.
// The name is the symbol as stored (mangled for C++).
const char* exportedFunctionAt(const ProcMaps& maps, uint64_t nAddress);

} // namespace Platform
