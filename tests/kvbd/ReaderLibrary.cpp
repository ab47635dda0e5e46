// A library that exports the reader open function beside other code and
// data, loaded by the test like the player library (local symbols), so
// that the module's reader check is tried on every kind of address in it.
#include "engine/M2tsReaderAbi.h"

namespace {

int g_nData = 5;

__attribute__((noinline)) int hiddenFunction(int nValue)
{
    return nValue * 3 + g_nData;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) M2tsReader* reelhall_m2ts_open(const char*)
{
    return nullptr;
}

__attribute__((visibility("default"))) int reader_library_other(int nValue)
{
    return hiddenFunction(nValue) + 1;
}

__attribute__((visibility("default"))) void reader_library_addresses(void** ppHidden, void** ppData)
{
    *ppHidden = reinterpret_cast<void*>(&hiddenFunction);
    *ppData = &g_nData;
}

} // extern "C"
