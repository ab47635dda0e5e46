#pragma once

// The m2ts reader handed to the module by the player: validation of the
// address and a small owner of one open stream file.

#include "engine/M2tsReaderAbi.h"

#include <cstdint>
#include <string>

namespace kvbd {

// The open function named by the option text, or null when the text is not a
// plain decimal address of the player's exported reader open function.
// *pstrWhy says why it was refused.
M2tsOpenFn validatedReaderOpen(const char* strOption, std::string* pstrWhy);

// One stream file opened through the reader; closed by the destructor.
class ReaderFile
{
public:
    ReaderFile() = default;
    ~ReaderFile() { close(); }
    ReaderFile(const ReaderFile&) = delete;
    ReaderFile& operator=(const ReaderFile&) = delete;

    bool open(M2tsOpenFn pfnOpen, const std::string& strPath);
    void close();
    bool isOpen() const { return m_pReader != nullptr; }
    int read(void* pBuffer, int nSize);
    int64_t seek(int64_t nOffset, int nOrigin);
    int64_t tell();
    bool atEnd();
    // Size found by seeking to the end; the position is kept. -1 when unknown.
    int64_t size();

private:
    M2tsReader* m_pReader = nullptr;
};

} // namespace kvbd
