#pragma once

#include <QtGlobal>

// The disc library session through which the engine's Blu-ray modules read
// stream files. Everything the engine asks of it goes through these calls.

// True while a disc session exists and is open.
bool isBDSessionOpen();
// Address of the stream reader's open function, handed to the engine as the
// "m2ts-reader" media option.
quintptr m2tsReaderOpenAddress();
// Closes and deletes the session, when there is one.
void closeBDSession();
