/*
 * Runs the crash helper once in a temporary folder tree and gathers what it leaves behind. The
 * constructor lays out the folders and copies the programs, start launches the child with its
 * environment pointed into that tree, and finish waits for the end, then reads the exit state, the
 * printed thread ids and the recorded report. A caller checks isReady first, then uses run, or
 * start and finish in that order. parseReport works apart from the class and turns the recorded
 * bytes into a ReportHeader.
 */
#include "CrashRun.h"

#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QtTest>

#include <unistd.h>

namespace {
// Root writes into read-only folders anyway: the read-only cases run the
// child as this unprivileged user, as a user would run the player.
constexpr uid_t kOtherUser = 65534;

// The copy fails when strTo already exists, and then the permissions are left alone. The mode is
// 0755, so the unprivileged user can also read and run the copy.
bool copyProgram(const QString& strFrom, const QString& strTo)
{
    return QFile::copy(strFrom, strTo) &&
           QFile::setPermissions(strTo, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::ExeOther);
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

CrashRun::CrashRun(int nOptions)
{
    // Without a temporary folder m_bReady stays false, which is how a caller learns of it through
    // isReady.
    if (!m_dir.isValid())
        return;
    const QString strRoot = m_dir.path();
    for (const char* strSub : {"bin", "home/.config", "out"})
        QDir().mkpath(strRoot + QLatin1Char('/') + QLatin1String(strSub));
    if (nOptions & LogFilesFolder)
        QDir().mkpath(strRoot + QStringLiteral("/home/Documents/Log Files"));
    m_bReady = copyProgram(rhtest::binDir() + QStringLiteral("/crash_helper"), programPath());
    if (!(nOptions & NoBox)) {
        // Either program ends up under the same name beside the helper, so a test swaps the box by
        // the option alone. NoBox wins over RealBox.
        const QString strBox =
            (nOptions & RealBox) ? QStringLiteral("/Faultbox") : QStringLiteral("/box_recorder");
        m_bReady =
            m_bReady && copyProgram(rhtest::binDir() + strBox, programFolder() + QStringLiteral("/Faultbox"));
    }
    // This comes after the copying, because an ordinary user could no longer write into the folder
    // once its write bits are gone.
    if (nOptions & ReadOnlyProgramFolder) {
        // Permission bits do not hold root back, so only then must the child change its user. Any
        // other user is bound by them already.
        m_bOtherUser = geteuid() == 0;
        // QTemporaryDir makes its folder for the owner alone. The other user has to pass through
        // it to reach the program and its home.
        QFile::setPermissions(strRoot, kOpenFolder);
        QFile::setPermissions(programFolder(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                   QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        if (m_bOtherUser) {
            // chown does not descend into folders, so each one the child may write to is listed.
            // "bin" is left out on purpose: it stays with root and unwritable.
            for (const char* strSub :
                 {"home", "home/.config", "home/Documents", "home/Documents/Log Files", "out"}) {
                const QString strPath = strRoot + QLatin1Char('/') + QLatin1String(strSub);
                // The documents folders are there only with LogFilesFolder, and a missing one is
                // no failure.
                if (QFileInfo::exists(strPath))
                    m_bReady = m_bReady && handTo(strPath);
            }
        }
    }
}

CrashRun::~CrashRun()
{
    // The child is stopped here, before the destructor of m_dir removes the files it may still be
    // using.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Writable again, so that the folder can be removed.
    QFile::setPermissions(programFolder(), kOpenFolder);
}

QString CrashRun::programFolder() const
{
    return m_dir.path() + QStringLiteral("/bin");
}

QString CrashRun::programPath() const
{
    return programFolder() + QStringLiteral("/crash_helper");
}

// Only names the path, below the HOME that start sets. Neither the file nor its folder need exist.
QString CrashRun::documentsDumpPath() const
{
    return m_dir.path() + QStringLiteral("/home/Documents/Log Files/player.mdmp");
}

void CrashRun::run(const QStringList& listArguments, int nWaitMs)
{
    start(listArguments);
    finish(nWaitMs);
}

// Returns without waiting for the child to come up. A caller that needs the process id waits with
// process().waitForStarted() first.
void CrashRun::start(const QStringList& listArguments)
{
    const QString strRoot = m_dir.path();
    // The test's own environment is the base, so that PATH and the like are kept; the entries
    // below replace what would lead out of the temporary tree.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), strRoot + QStringLiteral("/home"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), strRoot + QStringLiteral("/home/.config"));
    // An inherited value could point the documents folder away from the temporary home.
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    // The copied helper no longer lies beside the built libraries, so they are looked up here. An
    // inherited value is replaced, not extended.
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), rhtest::binDir());
    // The box recorder inherits this variable through the helper and writes there; finish reads
    // the same path.
    environment.insert(QStringLiteral("RH_BOX_RECORD"), strRoot + QStringLiteral("/out/box.txt"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    m_process.setProcessEnvironment(environment);
    m_process.setWorkingDirectory(strRoot);
    if (m_bOtherUser) {
        // setpriv replaces itself with the helper, so the process id and exit status seen here are
        // the helper's. Root's extra groups are dropped too, and "--" keeps the helper's arguments
        // from being read as options.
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
    // Also false when the child could not be started, not just when nWaitMs runs out.
    bFinished = m_process.waitForFinished(nWaitMs);
    if (!bFinished) {
        // A killed child reports CrashExit, so a hang cannot pass for a normal end. The second
        // wait collects the ended process before its status is read.
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    nExitCode = m_process.exitCode();
    exitStatus = m_process.exitStatus();
    strStandardOutput = QString::fromLocal8Bit(m_process.readAllStandardOutput());
    strStandardError = QString::fromLocal8Bit(m_process.readAllStandardError());
    // With the multiline option ^ and $ match at each line, so other output between the ids is
    // skipped. "fault-thread 4711" yields the name and 4711.
    const QRegularExpression idLine(QStringLiteral("^(main-thread|fault-thread) (\\d+)$"),
                                    QRegularExpression::MultilineOption);
    // Fault ids are appended, because two threads may announce themselves. One object therefore
    // serves one run.
    for (auto it = idLine.globalMatch(strStandardOutput); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(1) == QLatin1String("main-thread"))
            nMainThreadId = match.captured(2).toInt();
        else
            listFaultThreadIds.append(match.captured(2).toInt());
    }
    // A file that is not there leaves report empty, and the tests take that as a box that never
    // ran.
    QFile record(m_dir.path() + QStringLiteral("/out/box.txt"));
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
