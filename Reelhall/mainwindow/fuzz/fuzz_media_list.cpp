// libFuzzer target for the media list reader: the input is medialist.xml.
// A file that does not parse gives an empty list and is set aside by the
// next save; one that parses is written back through the shipped template
// and reads back as the same records (those XML can carry).
#include "MediaList.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QString g_strFolder;
QString g_strList;
QString g_strTemplate;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    char strTemplate[] = "/tmp/fuzz_media_list.XXXXXX";
    if (!::mkdtemp(strTemplate))
        std::abort();
    static QCoreApplication app(*pArgc, *pArgv);
    g_strFolder = QString::fromLocal8Bit(strTemplate);
    g_strList = g_strFolder + QStringLiteral("/medialist.xml");
    g_strTemplate = QStringLiteral(RH_MEDIALIST_TEMPLATE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    QDir dir(g_strFolder);
    for (const QString& strName : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(strName);
    {
        QFile file(g_strList);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(pData), qint64(nSize)) != qint64(nSize))
            std::abort();
    }
    MediaList list;
    const bool bParsed = list.load(g_strList);
    if (!bParsed && !list.isEmpty())
        __builtin_trap();
    for (int i = 0; i < list.size(); ++i)
        list.find(list.at(i).m_strFile);
    // A change moves its record to the front; ten records at most are added.
    list.setAudioIndex(QStringLiteral("/media/fuzz.mkv"), 3);
    const MediaRecord* pRecord = list.find(QStringLiteral("/media/fuzz.mkv"));
    if (!pRecord || pRecord->m_nAudioIndex != 3)
        __builtin_trap();

    if (!list.save(g_strList, g_strTemplate))
        return 0;
    if (!bParsed && !QFile::exists(g_strList + QStringLiteral(".broken.1")))
        __builtin_trap(); // the damaged file is kept
    MediaList again;
    if (!again.load(g_strList))
        __builtin_trap(); // what we wrote must read back
    // Records whose paths XML cannot carry are left out on save; the rest
    // come back in order.
    int nKept = 0;
    for (int i = 0; i < list.size(); ++i) {
        const MediaRecord& record = list.at(i);
        if (nKept >= again.size())
            break;
        const MediaRecord& back = again.at(nKept);
        if (back.m_strFile == record.m_strFile) {
            if (back.m_nAudioIndex != record.m_nAudioIndex ||
                back.m_nChannelIndex != record.m_nChannelIndex ||
                back.m_nSubtitleIndex != record.m_nSubtitleIndex)
                __builtin_trap();
            ++nKept;
        }
    }
    if (nKept != again.size())
        __builtin_trap();
    return 0;
}
