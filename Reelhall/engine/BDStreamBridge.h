#pragma once

#include "engine/M2tsReaderAbi.h"

#include <QString>
#include <QtGlobal>

class LibBDComm;

// The disc library session through which the engine's Blu-ray module reads
// stream files, and the reader functions the module calls (on the engine's
// threads) through the record of engine/M2tsReaderAbi.h.

// The process-wide session, or null.
extern LibBDComm* g_pBDComm;

// Replaces the session by a new one on the disc at strRoot. False when the
// library cannot be loaded (no session then) or the disc cannot be opened
// (the session stays, not open). Playback must be stopped first.
bool openBDSession(const QString& strRoot);
// Closes and deletes the session, when there is one.
void closeBDSession();
// True while a disc session exists and is open.
bool isBDSessionOpen();
// Address of the stream reader's open function, handed to the engine as the
// "m2ts-reader" media option.
quintptr m2tsReaderOpenAddress();
// Failed reads in a row, over all readers (reset by a successful read).
int bdFailedReadCount();

extern "C" {
// The reader's open function; exported so that the module can check the
// address it is given. Null when no session is open or the file is refused.
__attribute__((visibility("default"))) M2tsReader* reelhall_m2ts_open(const char* strPath);
}
