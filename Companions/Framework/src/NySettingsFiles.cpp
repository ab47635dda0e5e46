/*
 * Prepares the places where settings are kept and judges whether bytes read from them are settings
 * text. The folder and file functions create what is missing with owner-only rights and pass the
 * final entry to one shared check, which narrows rights that are too wide. The classifier works on
 * bytes already in memory and touches no file.
 */
#include "NySettingsFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTextCodec>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NySettingsFiles {

namespace {

constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;

// Takes group and other access off an entry of the user's own; an entry of
// someone else is left as it is and reported.
bool tighten(const QByteArray& baPath, mode_t nWanted)
{
    // lstat looks at the entry itself, so a link is noticed before chmod, which would follow it to
    // its target.
    struct stat st = {};
    if (::lstat(baPath.constData(), &st) != 0)
        return false;
    // A link passes only if its target already belongs to this user and is closed to others; the
    // target's mode is not changed.
    if (S_ISLNK(st.st_mode))
        return ::stat(baPath.constData(), &st) == 0 && st.st_uid == ::geteuid() &&
               !(st.st_mode & kOthersBits);
    if (st.st_uid != ::geteuid())
        return false;
    if (!(st.st_mode & kOthersBits))
        return true;
    return ::chmod(baPath.constData(), nWanted) == 0;
}

} // namespace

bool makePrivateFolder(const QString& strDir)
{
    if (strDir.isEmpty())
        return false;
    const QString strClean = QDir::cleanPath(QDir(strDir).absolutePath());
    const QByteArray baPath = QFile::encodeName(strClean);
    // Creates each parent in turn: for "/home/u" the parts are "/home" at i = 5 and "/home/u" at i
    // = 7. Existing parts are accepted here, and only the last one is tightened afterwards.
    for (int i = 1; i <= baPath.size(); ++i) {
        if (i < baPath.size() && baPath.at(i) != '/')
            continue;
        const QByteArray baPart = baPath.left(i);
        if (::mkdir(baPart.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st = {};
    if (::stat(baPath.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return tighten(baPath, 0700);
}

bool makePrivateFile(const QString& strPath)
{
    const QByteArray baPath = QFile::encodeName(strPath);
    // O_EXCL makes creation and the existence test one step, so an existing file is neither opened
    // nor truncated.
    const int nFd = ::open(baPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (nFd >= 0) {
        ::close(nFd);
        return true;
    }
    return errno == EEXIST && tighten(baPath, 0600);
}

QString setAsideName(const QString& strPath)
{
    for (int n = 1;; ++n) {
        const QString strName = strPath + QStringLiteral(".broken.%1").arg(n);
        // exists() follows links and is false for a dangling one, so the link test keeps that name
        // from being handed out.
        if (!QFileInfo::exists(strName) && !QFileInfo(strName).isSymLink())
            return strName;
    }
}

TextKind settingsTextKind(const QByteArray& baContent)
{
    QByteArray baText = baContent;
    if (baText.startsWith("\xEF\xBB\xBF"))
        baText.remove(0, 3);
    // Bytes from 0x80 up pass here and are left to the UTF-8 decoding below.
    for (const char c : qAsConst(baText)) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7f)
            return TextKind::NotText;
    }
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(baText.constData(), baText.size(), &state);
    // remainingChars catches a multi-byte sequence cut off at the end, which invalidChars does not
    // count.
    if (state.invalidChars != 0 || state.remainingChars != 0)
        return TextKind::NotText;

    bool bContinued = false;
    const QList<QByteArray> listLines = baText.split('\n');
    for (const QByteArray& baRaw : listLines) {
        const QByteArray baLine = baRaw.trimmed();
        const bool bWasContinued = bContinued;
        // Set before any line is skipped, so a continuation that itself ends in a backslash
        // carries on to the next line.
        bContinued = baLine.endsWith('\\');
        if (baLine.isEmpty() || bWasContinued || baLine.startsWith(';') || baLine.startsWith('#'))
            continue;
        if (baLine.startsWith('[') && baLine.endsWith(']'))
            continue;
        // The key must not be empty: "a=1" has its sign at index 1 and passes, "=1" has it at 0
        // and is malformed.
        if (baLine.indexOf('=') > 0)
            continue;
        return TextKind::Malformed;
    }
    return TextKind::Settings;
}

} // namespace NySettingsFiles
