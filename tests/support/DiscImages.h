#pragma once

// Small optical disc images and device nodes for tests of the drive layer.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace rhtest {

constexpr int kDiscSector = 2048;

inline void putLe16(QByteArray& image, int nOffset, quint16 nValue)
{
    image[nOffset] = static_cast<char>(nValue & 0xff);
    image[nOffset + 1] = static_cast<char>(nValue >> 8);
}

inline void putLe32(QByteArray& image, int nOffset, quint32 nValue)
{
    putLe16(image, nOffset, static_cast<quint16>(nValue & 0xffff));
    putLe16(image, nOffset + 2, static_cast<quint16>(nValue >> 16));
}

// An ISO 9660 image holding only its primary volume descriptor.
inline QByteArray isoImage(const QByteArray& volumeId)
{
    QByteArray image(18 * kDiscSector, '\0');
    const int nPvd = 16 * kDiscSector;
    image[nPvd] = 1;
    image.replace(nPvd + 1, 5, "CD001");
    image[nPvd + 6] = 1;
    image.replace(nPvd + 40, 32, volumeId.leftJustified(32, ' '));
    return image;
}

// A UDF image: anchor at sector 256, descriptor sequence at 257: primary
// volume (8-bit name), logical volume (UTF-16 name, left out when
// strLogical is empty), terminator.
inline QByteArray udfImage(const QString& strLogical, const QByteArray& primary)
{
    QByteArray image(262 * kDiscSector, '\0');
    const int nAnchor = 256 * kDiscSector;
    putLe16(image, nAnchor, 2);
    putLe32(image, nAnchor + 16, 3 * kDiscSector);
    putLe32(image, nAnchor + 20, 257);

    const int nPvd = 257 * kDiscSector;
    putLe16(image, nPvd, 1);
    image[nPvd + 24] = 8;
    image.replace(nPvd + 25, primary.size(), primary);
    image[nPvd + 24 + 31] = static_cast<char>(primary.size() + 1);

    if (!strLogical.isEmpty()) {
        const int nLvd = 258 * kDiscSector;
        putLe16(image, nLvd, 6);
        image[nLvd + 84] = 16;
        for (int i = 0; i < strLogical.size(); ++i) {
            image[nLvd + 85 + 2 * i] = static_cast<char>(strLogical.at(i).unicode() >> 8);
            image[nLvd + 86 + 2 * i] = static_cast<char>(strLogical.at(i).unicode() & 0xff);
        }
        image[nLvd + 84 + 127] = static_cast<char>(1 + 2 * strLogical.size());
    }

    putLe16(image, 259 * kDiscSector, 8);
    return image;
}

// Writes data to strPath, making its folders.
inline bool writeFile(const QString& strPath, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

} // namespace rhtest
