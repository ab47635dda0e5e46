/*
 * Remembers the audio, channel and subtitle index for each media file and keeps them in an XML
 * list. load() fills the records, the setters change them through recordFor(), and save() builds a
 * new document from a template and replaces the list file in one step. A list that cannot be
 * parsed is noted on loading, so that the next save sets it aside before writing over its name.
 * The free functions at the end share one instance, created and loaded on first use; it is written
 * only when saveMediaList() is called.
 */
#include "MediaList.h"

#include "Log.h"
#include "NySettingsFiles.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace {

const QString kRecordTag = QStringLiteral("FilePath");

QByteArray local8(const QString& strText)
{
    return QFile::encodeName(strText);
}

// Characters XML 1.0 can carry. A path holding others (file names may hold
// any byte but '/') would make the whole file unreadable.
bool isXmlText(const QString& strText)
{
    // UCS-4 joins surrogate pairs, so an emoji such as U+1F600 is tested as one code and passes by
    // the last range; a control character such as 0x01 fails.
    const QVector<uint> listCodes = strText.toUcs4();
    for (const uint nCode : listCodes) {
        const bool bAllowed = nCode == 0x9 || nCode == 0xA || nCode == 0xD ||
                              (nCode >= 0x20 && nCode <= 0xD7FF) || (nCode >= 0xE000 && nCode <= 0xFFFD) ||
                              (nCode >= 0x10000 && nCode <= 0x10FFFF);
        if (!bAllowed)
            return false;
    }
    return true;
}

bool readDocument(const QString& strPath, QDomDocument* pDocument, QString* pReason)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *pReason = file.errorString();
        return false;
    }
    QString strError;
    int nLine = 0;
    int nColumn = 0;
    if (!pDocument->setContent(&file, &strError, &nLine, &nColumn)) {
        *pReason = QStringLiteral("%1 at line %2, column %3").arg(strError).arg(nLine).arg(nColumn);
        return false;
    }
    return true;
}

} // namespace

bool MediaList::load(const QString& strListFile)
{
    m_listRecords.clear();
    m_strDamagedFile.clear();
    // No file is the normal first start and not an error: the list is just empty.
    if (!QFileInfo::exists(strListFile))
        return true;
    QDomDocument document;
    QString strReason;
    if (!readDocument(strListFile, &document, &strReason)) {
        // Kept for save(), which must not overwrite the user's damaged file without a copy.
        m_strDamagedFile = strListFile;
        Log("MediaList", 2, "%s cannot be read (%s); starting with an empty list",
            local8(strListFile).constData(), strReason.toUtf8().constData());
        return false;
    }
    const QDomNodeList listNodes = document.documentElement().elementsByTagName(kRecordTag);
    for (int i = 0; i < listNodes.size(); ++i) {
        const QDomElement element = listNodes.at(i).toElement();
        MediaRecord record;
        record.m_strFile = element.attribute(QStringLiteral("file"));
        // A missing attribute or one that is no number reads as 0.
        record.m_nChannelIndex = element.attribute(QStringLiteral("nChannelIndex")).toInt();
        record.m_nAudioIndex = element.attribute(QStringLiteral("nAudioIndex")).toInt();
        record.m_nSubtitleIndex = element.attribute(QStringLiteral("nSubtitleIndex")).toInt();
        m_listRecords.append(record);
    }
    return true;
}

// False means nothing was written, which also covers an empty list; writeFailed() is there to tell
// a real write failure apart.
bool MediaList::save(const QString& strListFile, const QString& strTemplateFile) const
{
    QDomDocument document;
    QString strReason;
    if (!readDocument(strTemplateFile, &document, &strReason)) {
        Log("MediaList", 2, "template %s is unusable (%s); the list is not written",
            local8(strTemplateFile).constData(), strReason.toUtf8().constData());
        return false;
    }
    QDomElement root = document.documentElement();
    QDomElement first = root.elementsByTagName(kRecordTag).item(0).toElement();
    if (first.isNull()) {
        Log("MediaList", 2, "template %s holds no %s element; the list is not written",
            local8(strTemplateFile).constData(), local8(kRecordTag).constData());
        return false;
    }
    if (m_listRecords.isEmpty())
        return false;

    // Cloned before the loop fills in the first element, since QDom handles share their node. Each
    // clone keeps whatever else the template's element carries.
    const QDomElement pattern = first.cloneNode(true).toElement();
    bool bFirst = true;
    for (const MediaRecord& record : m_listRecords) {
        if (!isXmlText(record.m_strFile)) {
            Log("MediaList", 2, "a path XML cannot hold is left out: %s",
                local8(record.m_strFile).constData());
            continue;
        }
        // The first record takes over the template's own element and later ones are appended
        // clones, so three records give three elements and no blank one remains.
        QDomElement element = bFirst ? first : pattern.cloneNode(true).toElement();
        element.setAttribute(QStringLiteral("file"), record.m_strFile);
        element.setAttribute(QStringLiteral("nAudioIndex"), record.m_nAudioIndex);
        element.setAttribute(QStringLiteral("nChannelIndex"), record.m_nChannelIndex);
        element.setAttribute(QStringLiteral("nSubtitleIndex"), record.m_nSubtitleIndex);
        if (!bFirst)
            root.appendChild(element);
        bFirst = false;
    }
    // Still true when every path was left out; the old file then stays. This return and those
    // above do not touch m_bWriteFailed.
    if (bFirst)
        return false;

    // Set until the file took the list.
    m_bWriteFailed = true;
    if (!NySettingsFiles::makePrivateFolder(QFileInfo(strListFile).absolutePath())) {
        Log("MediaList", 2, "no folder for %s", local8(strListFile).constData());
        return false;
    }
    // Written beside the old file and renamed over it: a crash or a full
    // disk leaves the previous list.
    QSaveFile file(strListFile);
    if (!file.open(QIODevice::WriteOnly)) {
        Log("MediaList", 2, "%s cannot be written: %s", local8(strListFile).constData(),
            file.errorString().toUtf8().constData());
        return false;
    }
    // Set before any content is written, so the temporary copy is not readable by others at any
    // time it holds paths.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QTextStream stream(&file);
    document.save(stream, 2, QDomNode::EncodingFromDocument);
    // Pushes the stream's buffer into the file, so the status below covers all the text and
    // commit() does not miss the end.
    stream.flush();
    if (stream.status() != QTextStream::Ok) {
        file.cancelWriting(); // the unfinished copy is dropped
        Log("MediaList", 2, "%s could not be written completely", local8(strListFile).constData());
        return false;
    }
    // Done only once the new copy is complete, and just before commit() takes over the name.
    if (m_strDamagedFile == strListFile && QFileInfo::exists(strListFile)) {
        const QString strAside = NySettingsFiles::setAsideName(strListFile);
        if (QFile::rename(strListFile, strAside))
            Log("MediaList", 1, "the damaged list is kept as %s", local8(strAside).constData());
    }
    if (!file.commit()) {
        Log("MediaList", 2, "%s could not be replaced: %s", local8(strListFile).constData(),
            file.errorString().toUtf8().constData());
        return false;
    }
    m_strDamagedFile.clear();
    m_bWriteFailed = false;
    // Applied again to the file now under the final name.
    NySettingsFiles::makePrivateFile(strListFile);
    return true;
}

// The pointer leads into the list and holds only until a record is added, moved or removed; it is
// null for an unknown file.
const MediaRecord* MediaList::find(const QString& strFile) const
{
    for (const MediaRecord& record : m_listRecords) {
        if (record.m_strFile == strFile)
            return &record;
    }
    return nullptr;
}

// Gives the file's record, making one if there is none. The reference is valid only until the list
// next changes, so the setters use it at once.
MediaRecord& MediaList::recordFor(const QString& strFile)
{
    for (int i = 0; i < m_listRecords.size(); ++i) {
        if (m_listRecords.at(i).m_strFile == strFile) {
            m_listRecords.swapItemsAt(0, i);
            return m_listRecords.first();
        }
    }
    const int nHeld = m_listRecords.size();
    MediaRecord record;
    record.m_strFile = strFile;
    m_listRecords.append(record);
    // Only exactly ten: a longer list read from a file is not cut down.
    if (nHeld == kCapacity)
        m_listRecords.removeFirst();
    return m_listRecords.last();
}

// Setting one index for an unknown file creates its record; the other two keep the defaults of
// MediaRecord.
void MediaList::setAudioIndex(const QString& strFile, int nValue)
{
    recordFor(strFile).m_nAudioIndex = nValue;
}

void MediaList::setChannelIndex(const QString& strFile, int nValue)
{
    recordFor(strFile).m_nChannelIndex = nValue;
}

void MediaList::setSubtitleIndex(const QString& strFile, int nValue)
{
    recordFor(strFile).m_nSubtitleIndex = nValue;
}

QString MediaList::defaultListFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/medialist.xml");
}

// Same file name as the list but beside the program: this one is only read, the one in the data
// folder is written.
QString MediaList::defaultTemplateFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/medialist.xml");
}

namespace {

MediaList* g_mediaList = nullptr;

} // namespace

// The result of load() is not needed here: after a failure the list is empty and usable, and the
// damaged file is noted inside it.
MediaList* mediaList()
{
    if (!g_mediaList) {
        g_mediaList = new MediaList;
        g_mediaList->load(MediaList::defaultListFile());
    }
    return g_mediaList;
}

// Without an instance nothing was loaded or changed, so none is created just to save.
bool saveMediaList()
{
    return g_mediaList && g_mediaList->save(MediaList::defaultListFile(), MediaList::defaultTemplateFile());
}

bool mediaListWriteFailed()
{
    return g_mediaList && g_mediaList->writeFailed();
}

// Does not save; call saveMediaList() first. A later mediaList() would create the list again from
// the file.
void freeMediaList()
{
    delete g_mediaList;
    g_mediaList = nullptr;
}
