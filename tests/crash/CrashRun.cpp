#include "CrashRun.h"

#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Root writes into read-only folders anyway: the read-only cases run the
// child as this unprivileged user, as a user would run the player.
constexpr uid_t kOtherUser = 65534;

bool copyFile(const QString& strFrom, const QString& strTo)
{
    return QFile::copy(strFrom, strTo) &&
           QFile::setPermissions(strTo, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::ExeOther);
}

// Whether the unprivileged user can enter every folder down to strPath
// (the test runs as root, which enters them all anyway).
bool otherUserReaches(const QString& strPath)
{
    QString strDir = QFileInfo(strPath).absoluteFilePath();
    for (;;) {
        struct stat st
        {
        };
        if (::stat(QFile::encodeName(strDir).constData(), &st) != 0)
            return false;
        const mode_t nBit = st.st_uid == kOtherUser ? S_IXUSR : st.st_gid == kOtherUser ? S_IXGRP : S_IXOTH;
        if (S_ISDIR(st.st_mode) && !(st.st_mode & nBit))
            return false;
        if (strDir == QLatin1String("/"))
            return true;
        strDir = QFileInfo(strDir).absolutePath();
    }
}

// The build's own libraries a program loads (as the loader resolves them).
QStringList buildLibrariesOf(const QString& strProgram)
{
    QProcess ldd;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), rhtest::binDir());
    ldd.setProcessEnvironment(env);
    ldd.start(QStringLiteral("ldd"), {strProgram});
    if (!ldd.waitForFinished(30000)) {
        ldd.kill();
        ldd.waitForFinished(5000);
        return QStringList();
    }
    QStringList listLibraries;
    const QRegularExpression reLine(QStringLiteral("=> (\\S+) \\("));
    const QString strBin = QDir(rhtest::binDir()).canonicalPath();
    for (auto it = reLine.globalMatch(QString::fromLocal8Bit(ldd.readAllStandardOutput())); it.hasNext();) {
        const QString strLibrary = QFileInfo(it.next().captured(1)).canonicalFilePath();
        if (QFileInfo(strLibrary).canonicalPath() == strBin)
            listLibraries.append(strLibrary);
    }
    return listLibraries;
}

// Giving a file away needs root, so the constructor calls this only when it runs as root. The same
// number serves as user and as group.
bool handTo(const QString& strPath)
{
    return chown(QFile::encodeName(strPath).constData(), kOtherUser, kOtherUser) == 0;
}

constexpr QFile::Permissions kOpenFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther;
} // namespace

bool CrashRun::copyProgram(const QString& strFrom, const QString& strTo)
{
    if (!copyFile(strFrom, strTo))
        return false;
    if (!m_bOtherUser || otherUserReaches(rhtest::binDir()))
        return true;
    // Found beside the program through its $ORIGIN run path.
    for (const QString& strLibrary : buildLibrariesOf(strFrom)) {
        const QString strCopy = programFolder() + QLatin1Char('/') + QFileInfo(strLibrary).fileName();
        if (!QFileInfo::exists(strCopy) && !copyFile(strLibrary, strCopy))
            return false;
    }
    return true;
}

CrashRun::CrashRun(int nOptions)
{
    m_bOtherUser = (nOptions & ReadOnlyProgramFolder) && geteuid() == 0;
    // The unprivileged child must reach its folder: the test's temporary
    // folder may lie in one only root can enter.
    QStringList listBases{QDir::tempPath()};
    if (m_bOtherUser)
        listBases << QStringLiteral("/tmp") << QStringLiteral("/var/tmp");
    for (const QString& strBase : qAsConst(listBases)) {
        if (m_bOtherUser && !otherUserReaches(strBase))
            continue;
        m_pDir = std::make_unique<QTemporaryDir>(strBase + QStringLiteral("/crashrun-XXXXXX"));
        break;
    }
    if (!m_pDir) {
        m_strSkipReason = QStringLiteral("no temporary folder the unprivileged user %1 can enter (%2)")
                              .arg(kOtherUser)
                              .arg(listBases.join(QStringLiteral(", ")));
        return;
    }
    if (!m_pDir->isValid())
        return;
    const QString strRoot = root();
    for (const char* strSub : {"bin", "home/.config", "out"})
        QDir().mkpath(strRoot + QLatin1Char('/') + QLatin1String(strSub));
    if (nOptions & LogFilesFolder)
        QDir().mkpath(strRoot + QStringLiteral("/home/Documents/Log Files"));
    m_bReady = copyProgram(rhtest::binDir() + QStringLiteral("/crash_helper"), programPath());
    if (!(nOptions & NoBox)) {
        const QString strBox =
            (nOptions & RealBox) ? QStringLiteral("/Faultbox") : QStringLiteral("/box_recorder");
        m_bReady =
            m_bReady && copyProgram(rhtest::binDir() + strBox, programFolder() + QStringLiteral("/Faultbox"));
    }
    if (nOptions & ReadOnlyProgramFolder) {
        QFile::setPermissions(strRoot, kOpenFolder);
        QFile::setPermissions(programFolder(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                   QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        if (m_bOtherUser) {
            for (const char* strSub :
                 {"home", "home/.config", "home/Documents", "home/Documents/Log Files", "out"}) {
                const QString strPath = strRoot + QLatin1Char('/') + QLatin1String(strSub);
                if (QFileInfo::exists(strPath))
                    m_bReady = m_bReady && handTo(strPath);
            }
        }
    }
}

CrashRun::~CrashRun()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Writable again, so that the folder can be removed.
    if (m_pDir)
        QFile::setPermissions(programFolder(), kOpenFolder);
}

QString CrashRun::root() const
{
    return m_pDir ? m_pDir->path() : QString();
}

QString CrashRun::programFolder() const
{
    return root() + QStringLiteral("/bin");
}

QString CrashRun::programPath() const
{
    return programFolder() + QStringLiteral("/crash_helper");
}

QString CrashRun::documentsDumpPath() const
{
    return root() + QStringLiteral("/home/Documents/Log Files/player.mdmp");
}

void CrashRun::run(const QStringList& listArguments, int nWaitMs)
{
    start(listArguments);
    finish(nWaitMs);
}

void CrashRun::start(const QStringList& listArguments)
{
    const QString strRoot = root();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), strRoot + QStringLiteral("/home"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), strRoot + QStringLiteral("/home/.config"));
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), m_bOtherUser && !otherUserReaches(rhtest::binDir())
                                                              ? programFolder()
                                                              : rhtest::binDir());
    environment.insert(QStringLiteral("RH_BOX_RECORD"), strRoot + QStringLiteral("/out/box.txt"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    m_process.setProcessEnvironment(environment);
    m_process.setWorkingDirectory(strRoot);
    if (m_bOtherUser) {
        m_process.start(QStringLiteral("setpriv"),
                        QStringList{QStringLiteral("--reuid=%1").arg(kOtherUser),
                                    QStringLiteral("--regid=%1").arg(kOtherUser),
                                    QStringLiteral("--clear-groups"), QStringLiteral("--"), programPath()} +
                            listArguments);
    } else {
        m_process.start(programPath(), listArguments);
    }
}

void CrashRun::finish(int nWaitMs)
{
    bFinished = m_process.waitForFinished(nWaitMs);
    if (!bFinished) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    nExitCode = m_process.exitCode();
    exitStatus = m_process.exitStatus();
    strStandardOutput = QString::fromLocal8Bit(m_process.readAllStandardOutput());
    strStandardError = QString::fromLocal8Bit(m_process.readAllStandardError());
    const QRegularExpression idLine(QStringLiteral("^(main-thread|fault-thread) (\\d+)$"),
                                    QRegularExpression::MultilineOption);
    for (auto it = idLine.globalMatch(strStandardOutput); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(1) == QLatin1String("main-thread"))
            nMainThreadId = match.captured(2).toInt();
        else
            listFaultThreadIds.append(match.captured(2).toInt());
    }
    QFile record(root() + QStringLiteral("/out/box.txt"));
    if (record.open(QIODevice::ReadOnly))
        report = record.readAll();
    QFile files(record.fileName() + QStringLiteral(".fds"));
    if (files.open(QIODevice::ReadOnly))
        boxFiles = files.readAll();
}

ReportHeader parseReport(const QByteArray& report)
{
    ReportHeader header;
    const QStringList listLines = QString::fromUtf8(report).split(QStringLiteral("\r\n"));
    // The fixed lines, in their order, with the values between them.
    const QStringList listExpected = {QStringLiteral("Application fault!"),
                                      QStringLiteral("Please send this file to us:"),
                                      QString(),
                                      QStringLiteral("Reference:"),
                                      QString(),
                                      QStringLiteral("Module:"),
                                      QString(),
                                      QString(),
                                      QStringLiteral("Exception:"),
                                      QString(),
                                      QString(),
                                      QStringLiteral("Call stack:")};
    // Twelve lines are needed, which also keeps the indexes used below inside the list.
    if (listLines.size() < listExpected.size())
        return header;
    for (int i = 0; i < listExpected.size(); ++i) {
        if (!listExpected[i].isEmpty() && listLines[i] != listExpected[i])
            return header;
    }
    // Set before the other checks are done, so a header that is not valid may still hold a path.
    // Look at bValid first.
    header.strDumpPath = listLines[2];
    const QRegularExpressionMatch address =
        QRegularExpression(QStringLiteral("^Exception Address:0x([0-9A-F]{16})$")).match(listLines[4]);
    // The code is in small letters without a fixed width and is kept as text, unlike the address
    // with its 16 capital digits.
    const QRegularExpressionMatch code =
        QRegularExpression(QStringLiteral("^Exception code:0x([0-9a-f]+)$")).match(listLines[7]);
    const QRegularExpressionMatch threads =
        QRegularExpression(QStringLiteral("^Exception thead:(\\d+)\\(Main thread=(\\d+)\\)$"))
            .match(listLines[10]);
    if (!address.hasMatch() || !code.hasMatch() || !threads.hasMatch())
        return header;
    header.nAddress = address.captured(1).toULongLong(nullptr, 16);
    header.strModule = listLines[6];
    header.strCode = code.captured(1);
    header.strText = listLines[9];
    header.nThreadId = threads.captured(1).toInt();
    header.nMainThreadId = threads.captured(2).toInt();
    // Everything after the twelve header lines. A report that ends in a line break leaves one
    // empty string at the end of this list.
    header.listStackLines = listLines.mid(listExpected.size());
    header.bValid = true;
    return header;
}
