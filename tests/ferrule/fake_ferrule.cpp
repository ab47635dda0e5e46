// Stand-ins for a broken disc library, one per FAKE_MODE: 0 without
// create_bdlib, 1 without a table, 2 with a table whose file check refuses,
// 3 as 2 with the information functions, which hand out numbered buffers
// and tell when each is read and freed.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

#if FAKE_MODE >= 2
namespace {

// Only the addresses of these two are used: they are distinct non-null handles for a disc and a
// file.
int g_nDisc = 0;
int g_nFile = 0;

void* openDisc(const char*)
{
    return &g_nDisc;
}
int initDisc(void*)
{
    // The build sets this value, so one source can make a library whose init fails or works.
    return FAKE_INIT_RESULT;
}
void closeDisc(void*)
{
    std::printf("fake: close disc\n");
}
int checkFile(void*, void*)
{
    // The "check refuses" row expects this zero to end in file=0, with the opened file closed
    // again.
    return 0;
}
void* openFile(void*, const char*)
{
    return &g_nFile;
}
void closeFile(void*)
{
    std::printf("fake: close file\n");
}
void setFlag(int nFlag)
{
    std::printf("fake: flag %d\n", nFlag);
}

using Entry = void (*)();
// Static storage keeps every slot that create_bdlib leaves unfilled at null.
Entry g_table[24];

} // namespace
#else
using Entry = void (*)();
#endif

#if FAKE_MODE == 3
namespace {
int g_nBuffers = 0;
}

FAKE_EXPORT void* BDDiscOpen(const char*)
{
    return &g_nDisc;
}
FAKE_EXPORT void BDDiscClose(void*)
{
    std::printf("fake: close info disc\n");
}
// Every read hands out a buffer, also a failed one: the caller frees it.
FAKE_EXPORT int BDReadFile(void*, const char* strPath, void** ppData)
{
    int* pBuffer = static_cast<int*>(std::malloc(sizeof(int)));
    *pBuffer = ++g_nBuffers;
    *ppData = pBuffer;
    const bool bFound = std::strstr(strPath, "index.bdmv") != nullptr;
    std::printf("fake: read %d %s\n", *pBuffer, bFound ? "found" : "missing");
    return bFound ? int(sizeof(int)) : -1;
}
FAKE_EXPORT void BDFreeData(void* pData)
{
    if (pData)
        std::printf("fake: free %d\n", *static_cast<int*>(pData));
    else
        std::printf("fake: free null\n");
    std::free(pData);
}
#endif

#if FAKE_MODE == 0
FAKE_EXPORT int fake_without_create_bdlib()
{
    return 0;
}
#else
FAKE_EXPORT Entry* create_bdlib()
{
#if FAKE_MODE == 1
    return nullptr;
#else
    g_table[4] = reinterpret_cast<Entry>(&openDisc);
    g_table[5] = reinterpret_cast<Entry>(&initDisc);
    g_table[6] = reinterpret_cast<Entry>(&closeDisc);
    g_table[15] = reinterpret_cast<Entry>(&checkFile);
    g_table[16] = reinterpret_cast<Entry>(&openFile);
    g_table[17] = reinterpret_cast<Entry>(&closeFile);
    g_table[23] = reinterpret_cast<Entry>(&setFlag);
    return g_table;
#endif
}
FAKE_EXPORT void free_bdlib(Entry*)
{
    std::printf("fake: free table\n");
}
#endif
