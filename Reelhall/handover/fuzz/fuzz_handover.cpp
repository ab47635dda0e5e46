// libFuzzer target for the hand-over channel's reader: the input is what a
// channel file holds. The records are taken from the bytes directly and
// through a private channel file, where takeNext must hand out every
// non-blank record once, in order, and leave the queue empty.
#include "HandOver.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString g_strChannel;

void writeChannel(const QByteArray& baData)
{
    QFile file(g_strChannel);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(baData) != baData.size())
        std::abort();
    file.close();
    ::chmod(QFile::encodeName(g_strChannel).constData(), 0600);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char strTemplate[] = "/tmp/fuzz_handover.XXXXXX";
    if (!::mkdtemp(strTemplate))
        std::abort();
    g_strChannel = QString::fromLocal8Bit(strTemplate) + QStringLiteral("/channel.handover");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const QByteArray baData(reinterpret_cast<const char*>(pData), int(nSize));
    const QStringList listRecords = HandOver::records(baData);
    HandOver::deserialise(baData);
    for (const QString& strRecord : listRecords) {
        if (HandOver::serialise(strRecord).size() > HandOver::kSegmentSize)
            __builtin_trap();
    }

    writeChannel(baData);
    const QStringList listPending = HandOver::pending(g_strChannel);
    if (baData.size() <= HandOver::kMaxRecords * HandOver::kSegmentSize && listPending != listRecords)
        __builtin_trap();
    QStringList listTaken;
    for (int n = 0; n <= listPending.size(); ++n) {
        const QString strTaken = HandOver::takeNext(g_strChannel);
        if (strTaken.isNull())
            __builtin_trap();
        if (strTaken.isEmpty())
            break;
        listTaken.append(strTaken);
    }
    QStringList listExpected;
    for (const QString& strRecord : listPending) {
        if (!strRecord.trimmed().isEmpty())
            listExpected.append(strRecord);
    }
    if (listTaken != listExpected || !HandOver::pending(g_strChannel).isEmpty())
        __builtin_trap();

    // A record written behind whatever was there arrives whole, last.
    writeChannel(baData);
    const QString strText = QStringLiteral("file:") + QString::fromUtf8(baData.left(64));
    if (HandOver::write(g_strChannel, strText) > 0) {
        const QStringList listAfter = HandOver::pending(g_strChannel);
        if (listAfter.isEmpty() || listAfter.last() != strText)
            __builtin_trap();
    }
    return 0;
}
