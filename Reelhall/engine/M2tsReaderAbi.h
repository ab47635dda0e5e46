#pragma once

// The record through which the engine's Blu-ray module reads stream files.
// Shared by the player library (which fills it) and the module (which calls
// it); C layout, seven pointer-sized slots.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct M2tsReader M2tsReader;

typedef void (*M2tsCloseFn)(M2tsReader* pReader);
typedef int64_t (*M2tsSeekFn)(M2tsReader* pReader, int64_t nOffset, int nOrigin);
typedef int64_t (*M2tsTellFn)(M2tsReader* pReader);
typedef int (*M2tsEofFn)(M2tsReader* pReader);
typedef int (*M2tsReadFn)(M2tsReader* pReader, void* pBuffer, int nSize);
typedef M2tsReader* (*M2tsOpenFn)(const char* strPath);

struct M2tsReader
{
    void* pHandle;
    M2tsCloseFn pfnClose;
    M2tsSeekFn pfnSeek;
    M2tsTellFn pfnTell;
    M2tsEofFn pfnEof;
    M2tsReadFn pfnRead;
    void* pReserved;
};

// Seek origins, as in fseek.
enum
{
    M2TS_SEEK_SET = 0,
    M2TS_SEEK_CUR = 1,
    M2TS_SEEK_END = 2
};

// The open function's exported name. The module calls a reader only when the
// address it was given is this symbol of a library loaded in the process.
#define M2TS_READER_OPEN_SYMBOL "reelhall_m2ts_open"

#ifdef __cplusplus
}
#endif
