// libFuzzer target for the mount table reader: the input is a mount table
// file. Every line with two fields gives an entry, an octal escape the
// kernel writes comes back as its byte, and the mount holding a path is
// one whose mount point contains it.
#include "MountTable.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QString g_strTable;

// The kernel's escaping of a mount field.
QByteArray escaped(const QByteArray& baField)
{
    QByteArray baOut;
    for (const char c : baField) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\')
            baOut += '\\' + QByteArray::number(static_cast<unsigned char>(c), 8).rightJustified(3, '0');
        else
            baOut += c;
    }
    return baOut;
}

void writeTable(const QByteArray& baData)
{
    QFile file(g_strTable);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(baData) != baData.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char strTemplate[] = "/tmp/fuzz_mount_table.XXXXXX";
    if (!::mkdtemp(strTemplate))
        std::abort();
    g_strTable = QString::fromLocal8Bit(strTemplate) + QStringLiteral("/mounts");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const QByteArray baData(reinterpret_cast<const char*>(pData), int(nSize));
    writeTable(baData);
    const QVector<Platform::MountEntry> listMounts = Platform::readMountTable(g_strTable);
    const QString listPaths[] = {QStringLiteral("/"), QStringLiteral("/media/user/DISC"),
                                 QStringLiteral("/mnt/a b/BDMV"), QStringLiteral("/run/media/x")};
    for (const QString& strPath : listPaths) {
        const Platform::MountEntry* pMount = Platform::mountHolding(listMounts, strPath);
        if (!pMount)
            continue;
        const QString strMount = QDir::cleanPath(pMount->strMountPoint);
        if (strMount != QLatin1String("/") && strPath != strMount &&
            !strPath.startsWith(strMount + QLatin1Char('/')))
            __builtin_trap();
    }

    // The input's first line as two fields, escaped as the kernel does,
    // reads back as they were. Kernel paths hold no NUL, and a name that is
    // no UTF-8 cannot be held by a QString path anyway.
    const QByteArray baLine = baData.left(baData.indexOf('\n') < 0 ? baData.size() : baData.indexOf('\n'));
    const int nSplit = baLine.size() / 2;
    const QByteArray baSource = baLine.left(nSplit).isEmpty() ? QByteArray("x") : baLine.left(nSplit);
    const QByteArray baPoint = QByteArray("/") + baLine.mid(nSplit);
    for (const QByteArray& baField : {baSource, baPoint}) {
        if (baField.contains('\0') || QString::fromUtf8(baField).toUtf8() != baField)
            return 0;
    }
    writeTable(escaped(baSource) + ' ' + escaped(baPoint) + " ext4 rw 0 0\n");
    const QVector<Platform::MountEntry> listBack = Platform::readMountTable(g_strTable);
    if (listBack.size() != 1 || QFile::encodeName(listBack.first().strSource) != baSource ||
        QFile::encodeName(listBack.first().strMountPoint) != baPoint)
        __builtin_trap();
    return 0;
}
