// libFuzzer target for the ISO 9660 and UDF label readers: the input is a
// disc image in pieces separated by "RHFZ": the sector at 16 (ISO primary
// volume descriptor), the one at 256 (UDF anchor), then the sectors of the
// volume descriptor sequence wherever the anchor points (within the first
// 8 MiB; further out the image simply ends). A last piece shorter than a
// sector leaves the image ending inside it.
#include "VolumeId.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qint64 kSector = 2048;
constexpr qint64 kMaxSectors = 4096;
QString g_strImage;

quint32 le32(const QByteArray& baSector, int nOffset)
{
    if (baSector.size() < nOffset + 4)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(baSector.constData() + nOffset);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char strTemplate[] = "/tmp/fuzz_volume_id.XXXXXX";
    if (!::mkdtemp(strTemplate))
        std::abort();
    g_strImage = QString::fromLocal8Bit(strTemplate) + QStringLiteral("/disc.iso");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const QByteArray baData(reinterpret_cast<const char*>(pData), int(nSize));
    QList<QByteArray> listPieces;
    int nFrom = 0;
    while (listPieces.size() < 80) {
        const int nAt = baData.indexOf("RHFZ", nFrom);
        listPieces.append(baData.mid(nFrom, nAt < 0 ? -1 : nAt - nFrom));
        if (nAt < 0)
            break;
        nFrom = nAt + 4;
    }
    const int nFd = ::open(QFile::encodeName(g_strImage).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (nFd < 0)
        std::abort();
    auto put = [nFd](qint64 nSector, const QByteArray& baPiece) {
        if (nSector < kMaxSectors && !baPiece.isEmpty())
            ::pwrite(nFd, baPiece.constData(), size_t(qMin<qint64>(baPiece.size(), kSector)),
                     nSector * kSector);
    };
    put(16, listPieces.value(0));
    put(256, listPieces.value(1));
    const qint64 nLocation = le32(listPieces.value(1), 20);
    for (int i = 2; i < listPieces.size(); ++i)
        put(nLocation + i - 2, listPieces.at(i));
    ::close(nFd);

    const QString strLabel = Platform::readVolumeId(g_strImage);
    if (strLabel != strLabel.trimmed())
        __builtin_trap();
    Platform::holdsAudioDisc(g_strImage);
    return 0;
}
