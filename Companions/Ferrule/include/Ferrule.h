#pragma once

// Ferrule: the disc library. C linkage; loaded at run time by the player.
// Paths on the disc are UTF-8, relative to the disc root, with "/" (a leading
// "/" is allowed). A disc is a BDMV folder, a UDF image or an optical drive,
// read through libbluray, or a BDAV folder, read as plain files.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FERRULE_EXPORT __attribute__((visibility("default")))

typedef struct FerruleDisc FerruleDisc;
typedef struct FerruleDir FerruleDir;
typedef struct FerruleFile FerruleFile;

// Information functions.
FERRULE_EXPORT int BDInfoUnicode(int nUtf8);                 // paths are UTF-8 (1) or local 8-bit (0)
FERRULE_EXPORT FerruleDisc* BDDiscOpen(const char* strRoot); // null on failure
FERRULE_EXPORT void BDDiscClose(FerruleDisc* pDisc);
FERRULE_EXPORT int64_t BDFileSize(FerruleDisc* pDisc, const char* strPath); // -1: no such file
// Whole file into a buffer released with BDFreeData; the length, or -1.
FERRULE_EXPORT int BDReadFile(FerruleDisc* pDisc, const char* strPath, void** ppData);
FERRULE_EXPORT void BDFreeData(void* pData);
FERRULE_EXPORT FerruleDir* BDDirOpen(FerruleDisc* pDisc, const char* strPath);
FERRULE_EXPORT int BDDirGetDirCount(FerruleDir* pDir);
FERRULE_EXPORT const char* BDDirGetDir(FerruleDir* pDir, int nIndex);
FERRULE_EXPORT int BDDirGetFileCount(FerruleDir* pDir);
FERRULE_EXPORT const char* BDDirGetFile(FerruleDir* pDir, int nIndex);
FERRULE_EXPORT void BDDirClose(FerruleDir* pDir);
FERRULE_EXPORT int BDDriveInfo(const char* strLetters);

// Session table: create_bdlib returns FERRULE_TABLE_SIZE function pointers.
// Entries (others null):
//  4 FerruleDisc* open(const char* root)        5 int init(FerruleDisc*) (< 0: error)
//  6 void close(FerruleDisc*)                   15 int check(FerruleDisc*, FerruleFile*) (> 0: readable)
// 16 FerruleFile* openFile(FerruleDisc*, const char* bareName)   17 void closeFile(FerruleFile*)
// 19 int64_t seek(FerruleFile*, int64_t, int32_t origin)  (SEEK_SET, SEEK_CUR, SEEK_END)
// 20 int64_t tell(FerruleFile*)                 21 int eof(FerruleFile*)
// 22 int read(FerruleFile*, void*, int32_t)     23 void setVerbose(int) (0: errors only)
#define FERRULE_TABLE_SIZE 24
typedef void (*FerruleEntry)(void);
FERRULE_EXPORT FerruleEntry* create_bdlib(void);
FERRULE_EXPORT void free_bdlib(FerruleEntry* pTable);

// Init errors.
#define FERRULE_E_NOT_BLURAY (-1)
#define FERRULE_E_AACS (-2)
#define FERRULE_E_BDPLUS (-3)
#define FERRULE_E_NO_STREAMS (-4)

#ifdef __cplusplus
}
#endif
