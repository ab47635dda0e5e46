/*
 * Turns the text of an option into a function pointer that may be called, and wraps the reader
 * objects that function returns. The text is parsed to a number, the number is compared with the
 * exported symbol found by the dynamic linker, and only an exact match gives a pointer.
 * ReaderFile::open then calls it, and the other methods go through the function table of the
 * reader it holds.
 */
#include "KvbdReader.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace kvbd {

namespace {

bool parseAddress(const char* strText, uintptr_t* pnAddress)
{
    // Null or empty text, as from an unset option, is refused.
    if (!strText || !*strText)
        return false;
    // strtoull would accept leading spaces and a sign, turning "-1" into a huge number, so only
    // digits may reach it.
    for (const char* p = strText; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
    }
    // An overflow shows only in errno, which strtoull does not clear on success.
    errno = 0;
    char* pEnd = nullptr;
    const unsigned long long nValue = std::strtoull(strText, &pEnd, 10);
    if (errno != 0 || !pEnd || *pEnd != '\0' || nValue == 0 || nValue > UINTPTR_MAX)
        return false;
    *pnAddress = static_cast<uintptr_t>(nValue);
    return true;
}

// The reader open function exported by the object that holds the address
// (the player library, or a program that links the player's parts).
void* exportedOpenAt(void* pAddress)
{
    // This finds the symbol in the global scope; an object loaded with local scope needs the
    // lookup through its own handle below.
    void* pGlobal = dlsym(RTLD_DEFAULT, M2TS_READER_OPEN_SYMBOL);
    if (pGlobal == pAddress)
        return pGlobal;
    // dladdr only looks the address up in the loaded objects' tables; it
    // never touches the memory behind it.
    Dl_info info;
    std::memset(&info, 0, sizeof info);
    if (!dladdr(pAddress, &info) || !info.dli_fname || !info.dli_fname[0])
        return nullptr;
    // RTLD_NOLOAD gives a handle only if the object is already loaded, so no new code is brought
    // in. The handle's reference is dropped again by dlclose.
    void* pObject = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!pObject)
        return nullptr;
    void* pSymbol = dlsym(pObject, M2TS_READER_OPEN_SYMBOL);
    dlclose(pObject);
    return pSymbol;
}

} // namespace

M2tsOpenFn validatedReaderOpen(const char* strOption, std::string* pstrWhy)
{
    uintptr_t nAddress = 0;
    if (!parseAddress(strOption, &nAddress)) {
        *pstrWhy = "the reader option is not an address";
        return nullptr;
    }
    void* pAddress = reinterpret_cast<void*>(nAddress);
    void* pExported = exportedOpenAt(pAddress);
    // The lookup may find the symbol at another address than the one given, so the two must be
    // equal.
    if (!pExported || pExported != pAddress) {
        *pstrWhy = "the reader address is not the player's reader open function";
        return nullptr;
    }
    return reinterpret_cast<M2tsOpenFn>(pExported);
}

bool ReaderFile::open(M2tsOpenFn pfnOpen, const std::string& strPath)
{
    close();
    if (!pfnOpen)
        return false;
    m_pReader = pfnOpen(strPath.c_str());
    // A reader lacking one of these functions is turned away here, which lets the other methods
    // call them unchecked.
    if (m_pReader && (!m_pReader->pfnClose || !m_pReader->pfnRead || !m_pReader->pfnSeek ||
                      !m_pReader->pfnTell || !m_pReader->pfnEof)) {
        if (m_pReader->pfnClose)
            m_pReader->pfnClose(m_pReader);
        m_pReader = nullptr;
    }
    return m_pReader != nullptr;
}

void ReaderFile::close()
{
    if (m_pReader) {
        m_pReader->pfnClose(m_pReader);
        m_pReader = nullptr;
    }
}

int ReaderFile::read(void* pBuffer, int nSize)
{
    return m_pReader ? m_pReader->pfnRead(m_pReader, pBuffer, nSize) : -1;
}

int64_t ReaderFile::seek(int64_t nOffset, int nOrigin)
{
    return m_pReader ? m_pReader->pfnSeek(m_pReader, nOffset, nOrigin) : -1;
}

int64_t ReaderFile::tell()
{
    return m_pReader ? m_pReader->pfnTell(m_pReader) : -1;
}

bool ReaderFile::atEnd()
{
    // A closed file counts as ended, so a loop waiting for the end stops.
    return !m_pReader || m_pReader->pfnEof(m_pReader) != 0;
}

int64_t ReaderFile::size()
{
    if (!m_pReader)
        return -1;
    const int64_t nPos = tell();
    const int64_t nEnd = seek(0, M2TS_SEEK_END);
    // An unknown position (negative) is not sought back to.
    if (nPos >= 0)
        seek(nPos, M2TS_SEEK_SET);
    return nEnd;
}

} // namespace kvbd
