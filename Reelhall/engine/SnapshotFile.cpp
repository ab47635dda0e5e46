/*
 * Takes a still of the video and stores it under a name made from a date and time. The folder and
 * the format are checked before the engine is asked for anything; then a free name is picked,
 * libVLC writes a PNG there, and for other formats that file is re-encoded in place. A file that
 * turns out empty, cut short or impossible to convert is removed again, and the result tells which
 * step ended the work.
 */
#include "SnapshotFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <vlc/vlc.h>

namespace snapshotfile {

QString filePath(const QString& strDir, const QString& strFormat, const QDateTime& dtWhen, int nCounter)
{
    QString strName = dtWhen.date().toString(QStringLiteral("yyyyMMdd")) +
                      dtWhen.time().toString(QStringLiteral("hhmmsszzz"));
    // Counter 0 adds nothing, so the plain name is tried first; counter 2 turns the 17 digits into
    // "<digits>-2".
    if (nCounter > 0)
        strName += QLatin1Char('-') + QString::number(nCounter);
    return strDir + QLatin1Char('/') + strName + QLatin1Char('.') + strFormat;
}

QString freeFilePath(const QString& strDir, const QString& strFormat, const QDateTime& dtWhen)
{
    for (int nCounter = 0;; ++nCounter) {
        const QString strPath = filePath(strDir, strFormat, dtWhen, nCounter);
        // exists() follows links and answers false for a dangling one, hence the second test: such
        // a name counts as taken too.
        if (!QFileInfo::exists(strPath) && !QFileInfo(strPath).isSymLink())
            return strPath;
    }
}

bool isWritableFormat(const QString& strFormat)
{
    // Qt lists its formats in lower case, so "PNG" is looked up as "png".
    return QImageWriter::supportedImageFormats().contains(strFormat.toLatin1().toLower());
}

namespace {

// The engine's PNG replaced by the same picture in baFormat; the file is
// removed when that fails, so no file claims a format it does not hold.
bool convertFromPng(const QString& strPath, const QByteArray& baFormat)
{
    QImage image;
    bool bConverted = image.load(strPath, "PNG");
    if (bConverted) {
        // The picture is wholly in memory by now. QSaveFile writes to a temporary file and
        // replaces the PNG only at commit(), which is reached only when the encoder succeeded.
        QSaveFile file(strPath);
        bConverted =
            file.open(QIODevice::WriteOnly) && image.save(&file, baFormat.constData(), 100) && file.commit();
    }
    if (!bConverted)
        QFile::remove(strPath);
    return bConverted;
}

} // namespace

Result take(libvlc_media_player_t* pPlayer, const QString& strDir, const QString& strFormat,
            const QDateTime& dtWhen, bool bMakeFolder)
{
    Result result;
    // Set ahead of the checks, so that NoFolder and UnknownFormat can still report the name that
    // was meant.
    result.m_strPath = filePath(strDir, strFormat, dtWhen);
    if (bMakeFolder && !QFileInfo::exists(strDir) && !QFileInfo(strDir).isSymLink())
        QDir().mkpath(strDir);
    // Also catches a failed mkpath, whose own result is not looked at.
    if (!QFileInfo(strDir).isDir()) {
        result.m_nOutcome = Outcome::NoFolder;
        return result;
    }
    if (!isWritableFormat(strFormat)) {
        result.m_nOutcome = Outcome::UnknownFormat;
        return result;
    }
    result.m_strPath = freeFilePath(strDir, strFormat, dtWhen);
    // Width and height 0 keep the video's own size.
    if (!pPlayer ||
        libvlc_video_take_snapshot(pPlayer, 0, result.m_strPath.toUtf8().constData(), 0, 0) != 0) {
        result.m_nOutcome = Outcome::NoPicture;
        return result;
    }
    // The engine answers 0 whenever there is a video output, written or not.
    const QFileInfo info(result.m_strPath);
    if (!info.isFile() || info.size() == 0) {
        QFile::remove(result.m_strPath);
        result.m_nOutcome = Outcome::NotWritten;
        return result;
    }
    const QByteArray baFormat = strFormat.toLatin1();
    // A full disk leaves the engine's file cut short, and it still answers 0.
    if (baFormat == "PNG" && QImage(result.m_strPath, "PNG").isNull()) {
        QFile::remove(result.m_strPath);
        result.m_nOutcome = Outcome::NotWritten;
        return result;
    }
    // The comparison is case-sensitive: "png" comes through here as well and is simply encoded
    // again. A cut-short PNG fails to load in there, and the file is removed there too.
    if (baFormat != "PNG" && !convertFromPng(result.m_strPath, baFormat)) {
        result.m_nOutcome = Outcome::NotWritten;
        return result;
    }
    result.m_nOutcome = Outcome::Taken;
    return result;
}

} // namespace snapshotfile
