/*
 * Prepares a disc on a worker thread and leaves the results in the thread object's public members.
 * The owner fills in the root, the player and the information wrapper before starting it. The run
 * reports the drives, probes the device, opens the disc in the wrapper, reads index, name and
 * thumbnail through it, and opens the engine session last. Both ways out of the run emit
 * reportFinished. The free functions below pick and parse the description file and deal with the
 * drives.
 */
#include "ReportThread.h"

#include "Log.h"
#include "disc/DiscRoot.h"
#include "disc/QFFBDInfoWrapper.h"
#include "engine/BDStreamBridge.h"
#include "engine/DiscThumbnail.h"
#include "platform/CrashHandler.h"
#include "platform/OpticalDrives.h"

#include <QCryptographicHash>
#include <QFile>
#include <QXmlStreamReader>

#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

// Shared by all threads of this class: the drives are reported once per process. It stays false
// while no drive is found, so a later run looks again.
std::atomic<bool> g_bDriveInfoSent{false};
std::mutex g_mutexOpener;
ReportThread::SessionOpener g_fnSessionOpener;

bool openSession(const QString& strRoot)
{
    ReportThread::SessionOpener fnOpener;
    {
        // The lock covers only the copy. The opener may take long on a slow disc, and calling it
        // under the lock would block setSessionOpener for that time.
        const std::lock_guard<std::mutex> lock(g_mutexOpener);
        fnOpener = g_fnSessionOpener;
    }
    return fnOpener ? fnOpener(strRoot) : openBDSession(strRoot);
}

} // namespace

ReportThread::ReportThread(QObject* pParent) : QThread(pParent) {}

void ReportThread::setSessionOpener(SessionOpener fnOpener)
{
    const std::lock_guard<std::mutex> lock(g_mutexOpener);
    g_fnSessionOpener = std::move(fnOpener);
}

void ReportThread::run()
{
    const Platform::FaultStackGuard faultStack;
    // The engine must not read from the session that is about to be replaced.
    // It was stopped on the GUI thread before this worker started.
    if (!g_bDriveInfoSent && m_pBDInfo) {
        const QString strLetters = opticalDriveLetters();
        if (!strLetters.isEmpty()) {
            g_bDriveInfoSent = true;
            m_pBDInfo->driveInfo(strLetters.toUtf8().constData());
        }
    }
    // The outcome is only logged; the disc is opened below even when the probe returns false.
    testOpneBDDevice(m_strRoot);
    if (m_pBDInfo)
        m_pBDInfo->openDisc(m_strRoot);
    if (m_bIsImage) {
        // An image is a Blu-ray when the disc library finds an index in it.
        m_bHoldsBluRay =
            m_pBDInfo && (m_pBDInfo->fileSize(bdIndexFilePath(false)) > 0 || isBDAVLayout(*m_pBDInfo));
        // Leaves before the session step, so m_bResult, the name, the key and the thumbnail keep
        // the values they had.
        if (!m_bHoldsBluRay) {
            emit reportFinished();
            return;
        }
    }
    if (m_pBDInfo) {
        // Read here, so that the GUI thread never waits for the disc.
        m_bBDAV = isBDAVLayout(*m_pBDInfo);
        QByteArray baIndex;
        // The key hashes the index file's bytes, so it does not depend on the path the disc is
        // mounted at.
        if (m_pBDInfo->readFile(bdIndexFilePath(m_bBDAV), baIndex))
            m_strResumeKey =
                QString::fromLatin1(QCryptographicHash::hash(baIndex, QCryptographicHash::Sha1).toHex());
        QStringList listDirs;
        QStringList listFiles;
        const QString strFolder = QStringLiteral("/BDMV/META/DL");
        QByteArray baXml;
        if (m_pBDInfo->listDir(strFolder, listDirs, listFiles)) {
            const QString strFile = discMetaFile(listFiles);
            if (!strFile.isEmpty() && m_pBDInfo->readFile(strFolder + QLatin1Char('/') + strFile, baXml))
                m_strDiscName = discNameFromMeta(baXml);
        }
        m_imgThumbnail = discThumbnailOf(m_pBDInfo);
    }
    if (m_pPlayer)
        m_bResult = openSession(m_strRoot);
    emit reportFinished();
}

QString discMetaFile(const QStringList& listFiles)
{
    QString strFirst;
    for (const QString& strName : listFiles) {
        // Lower case serves the comparisons only. The name is returned as listed, because the
        // caller builds the path to read from it.
        const QString strLower = strName.toLower();
        if (!strLower.startsWith(QLatin1String("bdmt_")) || !strLower.endsWith(QLatin1String(".xml")))
            continue;
        // English wins at any position: from bdmt_deu.xml, BDMT_ENG.XML the second is returned;
        // without it, bdmt_deu.xml.
        if (strLower == QLatin1String("bdmt_eng.xml"))
            return strName;
        if (strFirst.isEmpty())
            strFirst = strName;
    }
    return strFirst;
}

QString discNameFromMeta(const QByteArray& baXml)
{
    QXmlStreamReader reader(baXml);
    // The two flags track the nesting, so a name element outside a discinfo title is passed over.
    // Names are compared without their namespace prefix.
    bool bInDiscInfo = false;
    bool bInTitle = false;
    // Malformed XML also makes atEnd() true, so broken input ends the loop.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QStringRef strName = reader.name();
            if (strName == QLatin1String("discinfo"))
                bInDiscInfo = true;
            else if (bInDiscInfo && strName == QLatin1String("title"))
                bInTitle = true;
            else if (bInTitle && strName == QLatin1String("name"))
                return reader.readElementText().simplified();
        } else if (reader.isEndElement()) {
            if (reader.name() == QLatin1String("title"))
                bInTitle = false;
            else if (reader.name() == QLatin1String("discinfo"))
                bInDiscInfo = false;
        }
    }
    return QString();
}

QString opticalDriveLetters()
{
    QString strLetters;
    const QVector<Platform::OpticalDrive> listDrives = Platform::opticalDrives();
    for (const Platform::OpticalDrive& drive : listDrives) {
        // Takes the part after the last slash: /dev/sr0 gives sr0, which adds '0'.
        const QString strName = drive.strDevice.section(QLatin1Char('/'), -1);
        if (strName.startsWith(QLatin1String("sr")) && strName.size() > 2)
            strLetters += strName.at(strName.size() - 1);
    }
    return strLetters;
}

bool testOpneBDDevice(const QString& strRoot)
{
    Platform::OpticalDrive drive;
    if (!Platform::findOpticalDrive(strRoot, &drive))
        return false;
    const int nFd = ::open(QFile::encodeName(drive.strDevice).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    Log("testOpneBDDevice", nFd >= 0 ? 1 : 2, "%s: %s", drive.strDevice.toUtf8().constData(),
        nFd >= 0 ? "opened" : "cannot be opened");
    if (nFd < 0)
        return false;
    ::close(nFd);
    return true;
}
