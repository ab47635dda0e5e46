#include "LibBDComm.h"

#include "Log.h"
#include "disc/DiscLibraryFile.h"

#include <QLibrary>

namespace {
const char* const g_strModule = "LibBDComm";
}

LibBDComm::LibBDComm() = default;

LibBDComm::~LibBDComm()
{
    unload();
}

template <typename Function> Function LibBDComm::entry(Entry nEntry) const
{
    static_assert(sizeof(Function) == sizeof(void*), "table entries are pointer-sized");
    return m_pApiCtx ? reinterpret_cast<Function>(m_pApiCtx[nEntry]) : nullptr;
}

bool LibBDComm::load()
{
    if (m_pLibrary)
        return true;
    m_pLibrary.reset(new QLibrary(discLibraryFileName()));
    if (!m_pLibrary->load()) {
        Log(g_strModule, 1, "load()faild %s", m_pLibrary->errorString().toLocal8Bit().constData());
        unload();
        return false;
    }
    using FnCreate = void** (*)();
    const auto pfnCreate = reinterpret_cast<FnCreate>(m_pLibrary->resolve("create_bdlib"));
    if (!pfnCreate) {
        Log(g_strModule, 1, "load() create_bdlib not resolve");
        unload();
        return false;
    }
    m_pApiCtx = pfnCreate();
    if (!m_pApiCtx) {
        Log(g_strModule, 1, "load() m_pApiCtx=NULL");
        unload();
        return false;
    }
    if (const auto pfnFlag = entry<void (*)(int)>(EntrySetFlag))
        pfnFlag(1);
    return true;
}

bool LibBDComm::open(const QString& strRoot)
{
    const auto pfnOpen = entry<void* (*)(const char*)>(EntryOpen);
    const auto pfnInit = entry<int (*)(void*)>(EntryInit);
    if (!pfnOpen || !pfnInit)
        return false;
    // A disc still open from an earlier call is given back first.
    close();
    m_hDisc = pfnOpen(strRoot.toUtf8().constData());
    if (!m_hDisc) {
        Log(g_strModule, 1, "aacs_open fail %s", strRoot.toLocal8Bit().constData());
        return false;
    }
    const int nResult = pfnInit(m_hDisc);
    if (nResult >= 0) {
        m_strDiscPath = strRoot;
        return true;
    }
    Log(g_strModule, 1, "aacs_init fail %s %d", strRoot.toLocal8Bit().constData(), nResult);
    return false;
}

bool LibBDComm::isOpen() const
{
    return m_pApiCtx && !m_strDiscPath.isEmpty();
}

void LibBDComm::close()
{
    if (m_pApiCtx && m_hDisc) {
        if (const auto pfnClose = entry<void (*)(void*)>(EntryClose))
            pfnClose(m_hDisc);
        m_hDisc = nullptr;
    }
    m_strDiscPath.clear();
}

void LibBDComm::unload()
{
    close();
    if (m_pApiCtx) {
        using FnFree = void (*)(void**);
        const auto pfnFree =
            m_pLibrary ? reinterpret_cast<FnFree>(m_pLibrary->resolve("free_bdlib")) : nullptr;
        if (pfnFree)
            pfnFree(m_pApiCtx);
        m_pApiCtx = nullptr;
    }
    if (m_pLibrary) {
        m_pLibrary->unload();
        m_pLibrary.reset();
    }
}

void* LibBDComm::openFile(const QString& strName)
{
    if (!isOpen())
        return nullptr;
    const auto pfnOpenFile = entry<void* (*)(void*, const char*)>(EntryOpenFile);
    const auto pfnCheck = entry<int (*)(void*, void*)>(EntryCheckFile);
    const auto pfnCloseFile = entry<void (*)(void*)>(EntryCloseFile);
    if (!pfnOpenFile || !pfnCheck || !pfnCloseFile)
        return nullptr;
    void* pFile = pfnOpenFile(m_hDisc, strName.toUtf8().constData());
    if (!pFile)
        return nullptr;
    if (pfnCheck(m_hDisc, pFile) <= 0) {
        pfnCloseFile(pFile);
        return nullptr;
    }
    return pFile;
}

void LibBDComm::closeFile(void* pFile)
{
    const auto pfnCloseFile = entry<void (*)(void*)>(EntryCloseFile);
    if (pFile && pfnCloseFile)
        pfnCloseFile(pFile);
}

int LibBDComm::readFile(void* pFile, void* pBuffer, int nSize)
{
    const auto pfnRead = entry<int (*)(void*, void*, qint32)>(EntryReadFile);
    return pFile && pfnRead ? pfnRead(pFile, pBuffer, nSize) : -1;
}

qint64 LibBDComm::seekFile(void* pFile, qint64 nOffset, int nOrigin)
{
    const auto pfnSeek = entry<qint64 (*)(void*, qint64, qint32)>(EntrySeekFile);
    return pFile && pfnSeek ? pfnSeek(pFile, nOffset, nOrigin) : -1;
}

qint64 LibBDComm::tellFile(void* pFile)
{
    const auto pfnTell = entry<qint64 (*)(void*)>(EntryTellFile);
    return pFile && pfnTell ? pfnTell(pFile) : -1;
}

bool LibBDComm::isFileEof(void* pFile)
{
    const auto pfnEof = entry<int (*)(void*)>(EntryEofFile);
    return pFile && pfnEof ? pfnEof(pFile) != 0 : true;
}
