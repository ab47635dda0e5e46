#include "BDStreamBridge.h"

// No disc library session is created yet: Blu-ray media are handed to the
// engine without a stream reader, so they fail to open as a disc without one.

bool isBDSessionOpen()
{
    return false;
}

quintptr m2tsReaderOpenAddress()
{
    return 0;
}

void closeBDSession() {}
