#include "Tallyman.h"

#include "platform/PrivatePaths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

// Events go to one local file, a JSON object per line. Every line is handed
// to the kernel with a single append write, so two launchers writing at the
// same time (a restart overlaps the ending instance) never mix their lines.
// Nothing is buffered and nothing is sent anywhere; a failed write is dropped.

namespace {

std::mutex g_mutex;
int g_nFile = -1;

QString eventFilePath()
{
    const QString strBase = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (strBase.isEmpty())
        return QString();
    return strBase + QStringLiteral("/Reelhall/launcher-events.jsonl");
}

int openEventFile()
{
    const QString strPath = eventFilePath();
    if (strPath.isEmpty())
        return -1;
    // What the user did is private: a 0700 folder and a 0600 file.
    Platform::makePrivateFolder(QFile::encodeName(QFileInfo(strPath).absolutePath()).constData(),
                                Platform::CreateParents);
    return Platform::openPrivateFile(QFile::encodeName(strPath).constData(), O_WRONLY | O_APPEND | O_CREAT);
}

void appendJsonString(QByteArray& baOut, const char* strText)
{
    const QByteArray baText = QString::fromUtf8(strText ? strText : "").toUtf8();
    baOut += '"';
    for (const char c : baText) {
        const auto uc = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            baOut += '\\';
            baOut += c;
        } else if (uc < 0x20) {
            static const char hex[] = "0123456789abcdef";
            baOut += "\\u00";
            baOut += hex[uc >> 4];
            baOut += hex[uc & 0xf];
        } else {
            baOut += c;
        }
    }
    baOut += '"';
}

void writeAll(int nFile, const QByteArray& baLine)
{
    const char* p = baLine.constData();
    qint64 nLeft = baLine.size();
    while (nLeft > 0) {
        const ssize_t n = ::write(nFile, p, static_cast<size_t>(nLeft));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        p += n;
        nLeft -= n;
    }
}

} // namespace

extern "C" void TallymanCoreEvent(const char* strCategory, const char* strAction, const char* strLabel,
                                  int nValue)
{
    QByteArray baLine;
    baLine.reserve(160);
    baLine += "{\"time\":\"";
    baLine += QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toLatin1();
    baLine += "\",\"category\":";
    appendJsonString(baLine, strCategory);
    baLine += ",\"action\":";
    appendJsonString(baLine, strAction);
    baLine += ",\"label\":";
    appendJsonString(baLine, strLabel);
    baLine += ",\"value\":";
    baLine += QByteArray::number(nValue);
    baLine += "}\n";

    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_nFile < 0)
        g_nFile = openEventFile();
    if (g_nFile >= 0)
        writeAll(g_nFile, baLine);
}

extern "C" void TallymanClose(void)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_nFile >= 0) {
        ::close(g_nFile);
        g_nFile = -1;
    }
}
