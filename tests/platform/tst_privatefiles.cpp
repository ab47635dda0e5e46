// The one rule for private folders and files, and the lock files no live
// process holds.
#include "platform/LockFiles.h"
#include "platform/PrivatePaths.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Uses lstat, so a link reports its own mode and not that of its target. The result is octal text
// without a leading zero, so 0700 gives "700"; a failed lstat gives "missing", which matches no
// mode.
QString modeOf(const QString& strPath)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(strPath).constData(), &st) != 0)
        return QStringLiteral("missing");
    // The mask drops the file type but keeps the sticky bit along with the nine permission bits;
    // with 0777 the shared folder below would read "777" instead of "1777".
    return QString::number(st.st_mode & 07777, 8);
}

// Callers take constData() inside the same call expression, which keeps the temporary array alive
// long enough. A pointer stored for later would dangle.
QByteArray bytes(const QString& strPath)
{
    return QFile::encodeName(strPath);
}

// A child that holds a QLockFile on strPath until it is killed.
pid_t holdLock(const QString& strPath)
{
    // The child sends one byte through this pipe once it has the lock, so the parent does not look
    // at the lock file too early.
    int aReady[2];
    if (::pipe(aReady) != 0)
        return -1;
    // If fork fails, nPid is -1: the read below meets end of file and -1 is returned at the end.
    const pid_t nPid = ::fork();
    if (nPid == 0) {
        // The loop below never ends, so the destructor, which would unlock and remove the file,
        // does not run. Killing the child therefore leaves the file behind.
        QLockFile lock(strPath);
        if (lock.tryLock(0))
            (void)!::write(aReady[1], "k", 1);
        for (;;)
            ::pause();
    }
    ::close(aReady[1]);
    char c = 0;
    // The parent has closed its own write end, so a child that dies before writing gives end of
    // file here instead of a wait without end.
    const bool bHeld = ::read(aReady[0], &c, 1) == 1;
    ::close(aReady[0]);
    // The check for nPid > 0 matters: kill() with -1 would signal every process this user may
    // signal.
    if (!bHeld && nPid > 0) {
        ::kill(nPid, SIGKILL);
        ::waitpid(nPid, nullptr, 0);
        return -1;
    }
    // A positive id is a live child that the caller has to kill and reap.
    return nPid;
}

} // namespace

class TestPrivateFiles : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row; if it fails, the test body is not run.
    void init() { QVERIFY(m_dir.isValid()); }

    void foldersAreMadePrivate()
    {
        // Neither "a" nor "a/b" exists yet, so the call without CreateParents has to fail.
        const QString strDeep = m_dir.filePath(QStringLiteral("a/b/c"));
        QVERIFY(!Platform::makePrivateFolder(bytes(strDeep).constData(), 0));
        QVERIFY(Platform::makePrivateFolder(bytes(strDeep).constData(), Platform::CreateParents));
        for (const QString& strPart : {QStringLiteral("a"), QStringLiteral("a/b"), QStringLiteral("a/b/c")})
            QCOMPARE(modeOf(m_dir.filePath(strPart)), QStringLiteral("700"));

        // An own folder left open is closed; an existing one above is left alone.
        QCOMPARE(::chmod(bytes(strDeep).constData(), 0755), 0);
        // On the next call "a" is only an existing parent, while "a/b/c" is the folder asked for.
        // Both are 755 now, and only the latter goes back to 700.
        QCOMPARE(::chmod(bytes(m_dir.filePath(QStringLiteral("a"))).constData(), 0755), 0);
        QVERIFY(Platform::makePrivateFolder(bytes(strDeep).constData(), Platform::CreateParents));
        QCOMPARE(modeOf(strDeep), QStringLiteral("700"));
        QCOMPARE(modeOf(m_dir.filePath(QStringLiteral("a"))), QStringLiteral("755"));

        // A shared folder of the user's own (as /tmp is root's) keeps its
        // rights: a log or a settings file directly in it must not close it.
        const QString strShared = m_dir.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkdir(strShared));
        // The sticky bit with write access for all sets this folder apart from the 0755 one above:
        // the call fails and changes nothing.
        QCOMPARE(::chmod(bytes(strShared).constData(), 01777), 0);
        QVERIFY(!Platform::makePrivateFolder(bytes(strShared).constData(), Platform::CreateParents));
        QCOMPARE(modeOf(strShared), QStringLiteral("1777"));

        // A link to a private folder counts unless refused; a file never does.
        const QString strLink = m_dir.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(strDeep, strLink));
        // The target was brought back to 700 above, so the two calls differ only in how they treat
        // the link itself.
        QVERIFY(Platform::makePrivateFolder(bytes(strLink).constData(), 0));
        QVERIFY(!Platform::makePrivateFolder(bytes(strLink).constData(), Platform::RefuseLink));
        const QString strFile = m_dir.filePath(QStringLiteral("file"));
        QVERIFY(Platform::makePrivateFile(bytes(strFile).constData()));
        QVERIFY(!Platform::makePrivateFolder(bytes(strFile).constData(), 0));
        QVERIFY(Platform::isPrivateFolder(bytes(strDeep).constData(), false));
        QVERIFY(!Platform::isPrivateFolder(bytes(strLink).constData(), false));
    }

    void filesAreMadePrivate()
    {
        const QString strNew = m_dir.filePath(QStringLiteral("new.log"));
        // With no mask, the mode comes from the function alone. Under a mask of 077 even a file
        // asked for with 0666 would end up as 600 and prove nothing. The mask is put back before
        // the first check, because a failing check leaves the function.
        const mode_t nOldMask = ::umask(0);
        const int nFd = Platform::openPrivateFile(bytes(strNew).constData(), O_WRONLY | O_CREAT | O_APPEND);
        ::umask(nOldMask);
        QVERIFY(nFd >= 0);
        ::close(nFd);
        QCOMPARE(modeOf(strNew), QStringLiteral("600"));

        // One an older version left readable is closed when it is opened.
        const QString strOld = m_dir.filePath(QStringLiteral("old.log"));
        QFile old(strOld);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("kept");
        old.close();
        QCOMPARE(::chmod(bytes(strOld).constData(), 0644), 0);
        // Neither O_CREAT nor O_TRUNC is passed, so the existing file is opened, its mode narrowed
        // from 644 to 600 and its content left for the read below.
        const int nOld = Platform::openPrivateFile(bytes(strOld).constData(), O_WRONLY | O_APPEND);
        QVERIFY(nOld >= 0);
        ::close(nOld);
        QCOMPARE(modeOf(strOld), QStringLiteral("600"));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("kept"));

        QVERIFY(Platform::makePrivateFile(bytes(m_dir.filePath(QStringLiteral("empty"))).constData()));
        QCOMPARE(modeOf(m_dir.filePath(QStringLiteral("empty"))), QStringLiteral("600"));
        // A path that names a folder is refused.
        QVERIFY(!Platform::makePrivateFile(bytes(m_dir.path()).constData()));
    }

    void lockFileStates_data()
    {
        // The kind selects the setup in lockFileStates() and also names the lock file, so rows
        // sharing one temporary folder do not meet.
        QTest::addColumn<QString>("strKind");
        QTest::addColumn<int>("nState");
        QTest::newRow("nothing") << QStringLiteral("missing") << int(Platform::LockFileState::Missing);
        QTest::newRow("held by a live process")
            << QStringLiteral("held") << int(Platform::LockFileState::Held);
        QTest::newRow("left by a killed holder")
            << QStringLiteral("killed") << int(Platform::LockFileState::Dead);
        QTest::newRow("empty") << QStringLiteral("empty") << int(Platform::LockFileState::Dead);
        // The id in the file belongs to a running process, so looking at the id alone would answer
        // Held. This process has no lock on the file, hence Dead.
        QTest::newRow("naming this live process")
            << QStringLiteral("own id") << int(Platform::LockFileState::Dead);
        QTest::newRow("folder") << QStringLiteral("folder") << int(Platform::LockFileState::Refused);
        QTest::newRow("link") << QStringLiteral("link") << int(Platform::LockFileState::Refused);
    }

    void lockFileStates()
    {
        QFETCH(QString, strKind);
        QFETCH(int, nState);
        const QString strLock = m_dir.filePath(QStringLiteral("%1.lock").arg(strKind));
        // Stays positive only while a child is alive that must be killed at the end.
        pid_t nHolder = -1;
        if (strKind == QLatin1String("held") || strKind == QLatin1String("killed")) {
            nHolder = holdLock(strLock);
            QVERIFY(nHolder > 0);
            if (strKind == QLatin1String("killed")) {
                ::kill(nHolder, SIGKILL);
                // Reaping matters as well as killing: until then the dead child keeps its process
                // id, and a check by id could take it for alive.
                QCOMPARE(::waitpid(nHolder, nullptr, 0), nHolder);
                nHolder = -1;
            }
        } else if (strKind == QLatin1String("folder")) {
            // The folder inside makes this one non-empty.
            QVERIFY(QDir().mkpath(strLock + QStringLiteral("/inside")));
        } else if (strKind == QLatin1String("link")) {
            // The target is never created, so the link dangles.
            QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("elsewhere")), strLock));
        } else if (strKind != QLatin1String("missing")) {
            // Serves "empty" and "own id". Leaving the block closes the file, so its content is on
            // disk before the state is read.
            QFile file(strLock);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Follows the start of QLockFile's own layout: process id, application name, then a
            // host name, here blank.
            if (strKind == QLatin1String("own id"))
                file.write(QByteArray::number(qint64(::getpid())) + "\ntst_privatefiles\n\n");
        }

        QCOMPARE(int(Platform::lockFileState(strLock)), nState);
        const bool bRemoved = Platform::removeDeadLockFile(strLock);
        // Only what no one holds goes; a live holder's lock and anything
        // that is no lock file stay.
        const bool bGone =
            nState == int(Platform::LockFileState::Missing) || nState == int(Platform::LockFileState::Dead);
        // Missing counts as removed: the call returns true although there was nothing to delete.
        QCOMPARE(bRemoved, bGone);
        // exists() follows links and is false for the dangling one, so isSymLink() is needed to
        // see that the link is still there.
        QCOMPARE(QFileInfo::exists(strLock) || QFileInfo(strLock).isSymLink(), !bGone);
        if (nHolder > 0) {
            ::kill(nHolder, SIGKILL);
            QCOMPARE(::waitpid(nHolder, nullptr, 0), nHolder);
        }
    }

private:
    // Shared by all tests of the run, so each needs file names of its own.
    QTemporaryDir m_dir;
};

RH_TEST_MAIN(TestPrivateFiles)
#include "tst_privatefiles.moc"
