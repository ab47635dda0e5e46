#include "QFFBDInfoWrapper.h"

#include "disc/DiscLibraryFile.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {

// One library object per process; loaded once, never unloaded, so that no
// pointer resolved from it ever dangles.
QLibrary* infoLibrary()
{
    static QLibrary* s_pLibrary = [] {
        QLibrary* pLibrary = new QLibrary(discLibraryFileName());
        pLibrary->load();
        return pLibrary;
    }();
    return s_pLibrary;
}

template <typename Function> void resolve(QLibrary* pLibrary, const char* strName, Function& pfn)
{
    pfn = pLibrary->isLoaded() ? reinterpret_cast<Function>(pLibrary->resolve(strName)) : nullptr;
}

} // namespace

QFFBDInfoWrapper::QFFBDInfoWrapper(QObject* pParent) : QObject(pParent)
{
    QLibrary* pLibrary = infoLibrary();
    resolve(pLibrary, "BDInfoUnicode", m_pfnInfoUnicode);
    resolve(pLibrary, "BDDiscOpen", m_pfnDiscOpen);
    resolve(pLibrary, "BDDiscClose", m_pfnDiscClose);
    resolve(pLibrary, "BDFileSize", m_pfnFileSize);
    resolve(pLibrary, "BDReadFile", m_pfnReadFile);
    resolve(pLibrary, "BDFreeData", m_pfnFreeData);
    resolve(pLibrary, "BDDirOpen", m_pfnDirOpen);
    resolve(pLibrary, "BDDirGetDirCount", m_pfnDirGetDirCount);
    resolve(pLibrary, "BDDirGetDir", m_pfnDirGetDir);
    resolve(pLibrary, "BDDirGetFileCount", m_pfnDirGetFileCount);
    resolve(pLibrary, "BDDirGetFile", m_pfnDirGetFile);
    resolve(pLibrary, "BDDirClose", m_pfnDirClose);
    resolve(pLibrary, "BDDriveInfo", m_pfnDriveInfo);
    if (m_pfnInfoUnicode)
        m_pfnInfoUnicode(1);
}

QFFBDInfoWrapper::~QFFBDInfoWrapper()
{
    closeDisc();
}

void QFFBDInfoWrapper::closeDisc()
{
    // Without the close function the handle cannot be given back; it is
    // only dropped.
    if (m_hDisc && m_pfnDiscClose)
        m_pfnDiscClose(m_hDisc);
    m_hDisc = nullptr;
}

bool QFFBDInfoWrapper::openDisc(const QString& strPath)
{
    if (strPath != m_strDiscPath && m_hDisc)
        closeDisc();
    if (!m_hDisc) {
        if (m_pfnDiscOpen)
            m_hDisc = m_pfnDiscOpen(strPath.toUtf8().constData());
        m_strDiscPath = strPath;
    }
    return m_hDisc != nullptr;
}

qint64 QFFBDInfoWrapper::fileSize(const QString& strPath)
{
    if (!m_hDisc || !m_pfnFileSize)
        return -1;
    return m_pfnFileSize(m_hDisc, strPath.toUtf8().constData());
}

bool QFFBDInfoWrapper::readFile(const QString& strPath, QByteArray& baData)
{
    baData.clear();
    if (!m_hDisc || !m_pfnReadFile || !m_pfnFreeData)
        return false;
    void* pData = nullptr;
    const int nLength = m_pfnReadFile(m_hDisc, strPath.toUtf8().constData(), &pData);
    if (nLength > 0 && pData)
        baData.append(static_cast<const char*>(pData), nLength);
    m_pfnFreeData(pData);
    return nLength >= 0 && (nLength == 0 || !baData.isEmpty());
}

bool QFFBDInfoWrapper::listDir(const QString& strPath, QStringList& listDirs, QStringList& listFiles)
{
    listDirs.clear();
    listFiles.clear();
    if (!m_hDisc || !m_pfnDirOpen || !m_pfnDirGetDirCount || !m_pfnDirGetDir || !m_pfnDirGetFileCount ||
        !m_pfnDirGetFile || !m_pfnDirClose)
        return false;
    void* pDir = m_pfnDirOpen(m_hDisc, strPath.toUtf8().constData());
    if (!pDir)
        return false;
    const int nDirs = m_pfnDirGetDirCount(pDir);
    for (int n = 0; n < nDirs; ++n) {
        if (const char* strName = m_pfnDirGetDir(pDir, n))
            listDirs.append(QString::fromUtf8(strName));
    }
    const int nFiles = m_pfnDirGetFileCount(pDir);
    for (int n = 0; n < nFiles; ++n) {
        if (const char* strName = m_pfnDirGetFile(pDir, n))
            listFiles.append(QString::fromUtf8(strName));
    }
    m_pfnDirClose(pDir);
    return true;
}

void QFFBDInfoWrapper::driveInfo(const char* strLetters)
{
    if (m_pfnDriveInfo)
        m_pfnDriveInfo(strLetters);
}
