// The channel through which a second instance hands its file to the running one.
#include "handover/HandOver.h"
#include "testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const QString kGuid = QStringLiteral("{6f1c2a9e-3b7d-4c58-9e21-8d4b0f7a5c13}");

// Reads the channel file directly, past HandOver, so the tests can compare the stored bytes. A
// file that cannot be opened gives the same empty array as an empty file.
QByteArray fileBytes(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Creates or overwrites a file with the given bytes. The permissions are set last and explicitly,
// so the final mode does not depend on the umask.
bool plant(const QString& strPath, const QByteArray& baData, QFile::Permissions perms)
{
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(baData);
    file.close();
    return file.setPermissions(perms);
}

// A process that takes the channel's lock and is then killed with SIGKILL.
pid_t lockAndStop(const QString& strPath)
{
    // Encoded before the fork, so that the child needs nothing but plain system calls.
    const QByteArray baPath = QFile::encodeName(strPath);
    int aReady[2];
    if (::pipe(aReady) != 0)
        return -1;
    const pid_t nPid = ::fork();
    if (nPid == 0) {
        // The child opens the file itself: a flock lock belongs to the open file description, so
        // this one ends when the child dies.
        const int nFd = ::open(baPath.constData(), O_RDWR);
        // The byte goes out only after flock succeeded, so a parent that has read it knows that
        // the lock is held.
        if (nFd >= 0 && ::flock(nFd, LOCK_EX) == 0)
            (void)!::write(aReady[1], "k", 1);
        // The child must never return into the test code; it keeps the lock until a signal ends
        // it.
        for (;;)
            ::pause();
    }
    ::close(aReady[1]);
    char c = 0;
    const bool bLocked = ::read(aReady[0], &c, 1) == 1;
    ::close(aReady[0]);
    if (!bLocked && nPid > 0) {
        ::kill(nPid, SIGKILL);
        ::waitpid(nPid, nullptr, 0);
        return -1;
    }
    // The caller now owns the child and has to kill it and wait for it, as
    // killedHolderDoesNotBlock does.
    return nPid;
}

} // namespace

// Exercises the channel with real files, forked processes and threads. Since init makes a new
// folder and path before each test, no record passes from one test to the next.
class TestHandOver : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void streamForm_data();
    void streamForm();
    void channelLivesInTheSessionFolder();
    void secondInstanceHandsOver();
    void queueKeepsTheOrderAndItsBound();
    void instancesStartedTogetherAllArrive();
    void newSessionStartsEmpty();
    void killedHolderDoesNotBlock();
    void longPathIsCut();
    void takenExactlyOnce();
    void pathNamingNothingHoldsNothingBack();
    void foreignOrOpenChannelIsRefused_data();
    void foreignOrOpenChannelIsRefused();
    void noFolderNoChannel();

private:
    // QTemporaryDir deletes the folder with its contents when the next init replaces this object.
    std::unique_ptr<QTemporaryDir> m_pFolder;
    // Only the path: init creates no file there, so each test decides what the channel looks like
    // at first.
    QString m_strChannel;
};

void TestHandOver::init()
{
    m_pFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pFolder->isValid());
    QVERIFY(QFile::setPermissions(m_pFolder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    m_strChannel = HandOver::channelPath(m_pFolder->path(), kGuid);
}

void TestHandOver::streamForm_data()
{
    QTest::addColumn<QString>("strText");
    QTest::addColumn<QByteArray>("baExpected");

    // The form is a big-endian 32-bit byte count followed by UTF-16 units, high byte first. "/a b"
    // has 4 units, hence the count 8, then 002f 0061 0020 0062.
    QTest::newRow("path") << QStringLiteral("/a b")
                          << QByteArray::fromHex("00000008"
                                                 "002f0061"
                                                 "00200062");
    // The count is in bytes, not characters: two characters of one unit each give 4.
    QTest::newRow("non-latin") << QStringLiteral("\u00e9\u4e2d")
                               << QByteArray::fromHex("00000004"
                                                      "00e94e2d");
    QTest::newRow("empty") << QStringLiteral("") << QByteArray::fromHex("00000000");
    // A null string has the count ffffffff and no data, which keeps it apart from the empty string
    // with the count 0.
    QTest::newRow("null") << QString() << QByteArray::fromHex("ffffffff");
}

void TestHandOver::streamForm()
{
    QFETCH(QString, strText);
    QFETCH(QByteArray, baExpected);

    QCOMPARE(HandOver::serialise(strText), baExpected);
    // Whatever follows the string in the channel is not part of it.
    const QString strBack = HandOver::deserialise(baExpected + QByteArray(64, '\x7f'));
    QCOMPARE(strBack, strText);
    // A null and an empty QString compare equal, so the comparison above cannot tell them apart
    // and this one is needed.
    QCOMPARE(strBack.isNull(), strText.isNull());
}

void TestHandOver::channelLivesInTheSessionFolder()
{
    QCOMPARE(QFileInfo(m_strChannel).absolutePath(), m_pFolder->path());
    // The file name carries the id without its braces and hyphens.
    QCOMPARE(QFileInfo(m_strChannel).fileName(),
             QStringLiteral("reelhall-6f1c2a9e3b7d4c589e218d4b0f7a5c13.handover"));
    // Without a folder the path is empty; noFolderNoChannel builds its channel from this result.
    QVERIFY(HandOver::channelPath(QString(), kGuid).isEmpty());
}

void TestHandOver::secondInstanceHandsOver()
{
    HandOverChannel first(m_strChannel);
    QVERIFY(first.prepare());
    // An empty result means a usable channel with nothing waiting. A channel that is locked,
    // refused or without a path gives null instead, as later tests check.
    QCOMPARE(HandOver::read(m_strChannel), QString(""));
    // Made private: the user's own, nobody else may read or write it.
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(m_strChannel).constData(), &st), 0);
    // The mask drops the file type bits of st_mode and leaves the permission bits.
    QCOMPARE(st.st_mode & 0777, 0600u);
    QCOMPARE(st.st_uid, ::geteuid());

    const QString strFile = QStringLiteral("/media/Film \u00e9t\u00e9/movie.mkv");
    HandOverChannel second(m_strChannel);
    QVERIFY(second.write(strFile));
    // The file holds just the serialised record, with no header in front of it.
    QCOMPARE(fileBytes(m_strChannel), HandOver::serialise(strFile));

    // Reading leaves the record; taking it leaves an empty queue.
    QCOMPARE(HandOver::read(m_strChannel), strFile);
    QCOMPARE(HandOver::read(m_strChannel), strFile);
    QCOMPARE(HandOver::takeNext(m_strChannel), strFile);
    QCOMPARE(HandOver::read(m_strChannel), QString(""));
    // Checked apart from the line above, because a null string would pass that comparison too.
    QVERIFY(!HandOver::read(m_strChannel).isNull());
    // An empty queue is a file of zero bytes, not a record with the count 0.
    QCOMPARE(fileBytes(m_strChannel), QByteArray());
    QCOMPARE(HandOver::takeNext(m_strChannel), QString(""));
}

void TestHandOver::queueKeepsTheOrderAndItsBound()
{
    HandOverChannel first(m_strChannel);
    QVERIFY(first.prepare());
    QStringList listWritten;
    // Fills the queue to exactly kMaxRecords. The number in each name makes a changed order
    // visible.
    for (int i = 0; i < HandOver::kMaxRecords; ++i) {
        listWritten.append(QStringLiteral("/films/part %1.mkv").arg(i));
        QVERIFY(first.write(listWritten.last()));
    }
    QCOMPARE(HandOver::pending(m_strChannel), listWritten);
    // Full: a further writer is refused and what waits is kept whole.
    QVERIFY(!first.write(QStringLiteral("/films/one too many.mkv")));
    QCOMPARE(HandOver::pending(m_strChannel), listWritten);
    for (const QString& strExpected : qAsConst(listWritten))
        QCOMPARE(HandOver::takeNext(m_strChannel), strExpected);
    QCOMPARE(HandOver::takeNext(m_strChannel), QString(""));
    // The emptied queue accepts a record again, so the limit applies to the records waiting, not
    // to all that were ever written.
    QVERIFY(first.write(QStringLiteral("/films/again.mkv")));
    QCOMPARE(HandOver::pending(m_strChannel), QStringList{QStringLiteral("/films/again.mkv")});
}

void TestHandOver::instancesStartedTogetherAllArrive()
{
    HandOverChannel first(m_strChannel);
    QVERIFY(first.prepare());
    // Five second instances write at the same moment: released together
    // through one pipe, each in its own process.
    constexpr int kWriters = 5;
    int aGo[2];
    QCOMPARE(::pipe(aGo), 0);
    const QByteArray baChannel = QFile::encodeName(m_strChannel);
    std::vector<pid_t> listPids;
    for (int i = 0; i < kWriters; ++i) {
        const pid_t nPid = ::fork();
        if (nPid == 0) {
            ::close(aGo[1]);
            // No byte is ever sent: read returns at end of file, once every write end is closed.
            // The parent closes its end after the last fork, and each child closes its inherited
            // copy first. A copy left open in one child would keep all of them waiting.
            char c = 0;
            (void)!::read(aGo[0], &c, 1);
            // The result is above 0 when the record was stored, and the child turns that into its
            // exit code. It leaves with _exit, so the exit handlers and buffered output inherited
            // from the test process are not run a second time.
            const int nWritten = HandOver::write(QFile::decodeName(baChannel),
                                                 QStringLiteral("/films/instance %1.mkv").arg(i));
            ::_exit(nWritten > 0 ? 0 : 1);
        }
        QVERIFY(nPid > 0);
        listPids.push_back(nPid);
    }
    ::close(aGo[0]);
    ::close(aGo[1]);
    for (const pid_t nPid : listPids) {
        int nStatus = -1;
        QCOMPARE(::waitpid(nPid, &nStatus, 0), nPid);
        // WIFEXITED comes first, because the exit status has a meaning only for a child that was
        // not ended by a signal.
        QVERIFY(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
    }
    QStringList listArrived;
    // isEmpty is true for a null string as well, so the loop ends both on an empty queue and on a
    // refused channel.
    for (QString strNext; !(strNext = HandOver::takeNext(m_strChannel)).isEmpty();)
        listArrived.append(strNext);
    // The scheduler decides which process writes first, so only the set of names is compared. The
    // expected names, 0 to 4, are already in sorted order.
    listArrived.sort();
    QStringList listExpected;
    for (int i = 0; i < kWriters; ++i)
        listExpected.append(QStringLiteral("/films/instance %1.mkv").arg(i));
    QCOMPARE(listArrived, listExpected);
}

void TestHandOver::newSessionStartsEmpty()
{
    // A second instance wrote, and the running player was killed before it read.
    QVERIFY(HandOver::write(m_strChannel, QStringLiteral("/films/left over.mkv")) > 0);
    // The record above was written without a channel object. A new session has to discard it in
    // prepare, or the player would open a file nobody asked for in this session.
    HandOverChannel next(m_strChannel);
    QVERIFY(next.prepare());
    QCOMPARE(HandOver::read(m_strChannel), QString(""));
    // The next session's own hand-over works.
    QVERIFY(next.write(QStringLiteral("/films/new.mkv")));
    QCOMPARE(HandOver::takeNext(m_strChannel), QStringLiteral("/films/new.mkv"));
}

void TestHandOver::killedHolderDoesNotBlock()
{
    HandOverChannel first(m_strChannel);
    QVERIFY(first.prepare());
    const pid_t nHolder = lockAndStop(m_strChannel);
    QVERIFY(nHolder > 0);
    // While a process holds the lock the channel is skipped, not waited for.
    QCOMPARE(HandOver::write(m_strChannel, QStringLiteral("/a.mkv")), 0);
    // Null rather than empty: the reader can tell a channel it could not lock from one with
    // nothing waiting.
    QVERIFY(HandOver::read(m_strChannel).isNull());

    ::kill(nHolder, SIGKILL);
    // When waitpid returns, the child's descriptors are closed and its lock is gone, so the write
    // that follows cannot meet it.
    QCOMPARE(::waitpid(nHolder, nullptr, 0), nHolder);
    QVERIFY(HandOver::write(m_strChannel, QStringLiteral("/b.mkv")) > 0);
    QCOMPARE(HandOver::takeNext(m_strChannel), QStringLiteral("/b.mkv"));
}

void TestHandOver::longPathIsCut()
{
    HandOverChannel first(m_strChannel);
    QVERIFY(first.prepare());

    // The prefix has 11 units, so the text has 6011. Serialised, that is 4 + 12022 = 12026 bytes,
    // and the next line checks that this exceeds the segment size.
    const QString strLong = QStringLiteral("/very/long/") + QString(6000, QLatin1Char('p'));
    QVERIFY(HandOver::serialise(strLong).size() > HandOver::kSegmentSize);
    QVERIFY(first.write(strLong));
    // Cut to a whole record of the largest size: the queue stays readable
    // (the window drops the cut name, which names nothing).
    const QString strCut = strLong.left(HandOver::kSegmentSize / 2 - 2);
    // The cut text has half the segment size less 2 units. Two bytes per unit plus the 4 bytes of
    // the count give the segment size again: a size of 4096, for example, would leave 2046 units,
    // 4092 + 4 bytes.
    QCOMPARE(fileBytes(m_strChannel), HandOver::serialise(strCut));
    QCOMPARE(fileBytes(m_strChannel).size(), HandOver::kSegmentSize);
    // The count of the cut record has to match the data kept, or the record behind it could not be
    // found.
    QVERIFY(first.write(QStringLiteral("/after/the/long/one.mkv")));
    QCOMPARE(HandOver::takeNext(m_strChannel), strCut);
    QCOMPARE(HandOver::takeNext(m_strChannel), QStringLiteral("/after/the/long/one.mkv"));
}

void TestHandOver::takenExactlyOnce()
{
    HandOverChannel first(m_strChannel);
    QVERIFY(first.prepare());
    const QString strFile = QStringLiteral("/srv/video/clip.webm");
    const QString strChannel = m_strChannel;

    // Several readers race for one handed-over file: one gets it.
    for (int nRound = 0; nRound < 10; ++nRound) {
        QVERIFY(first.write(strFile));
        // Atomic, because several threads may add to it at the same time.
        std::atomic<int> nTaken{0};
        std::vector<std::unique_ptr<QThread>> listThreads;
        for (int i = 0; i < 4; ++i) {
            // The strings and the counter are captured by reference, so they must outlive the
            // threads; the wait below comes before they go out of scope.
            listThreads.emplace_back(QThread::create([&strChannel, &strFile, &nTaken] {
                if (HandOver::takeNext(strChannel) == strFile)
                    ++nTaken;
            }));
        }
        for (auto& pThread : listThreads)
            pThread->start();
        for (auto& pThread : listThreads)
            QVERIFY(pThread->wait(30000));
        // Losing readers get an empty or null string, which does not equal strFile. A count of 2
        // would mean that a record was handed out twice, 0 that every reader missed it.
        QCOMPARE(nTaken.load(), 1);
        QCOMPARE(HandOver::read(m_strChannel), QString(""));
    }
}

void TestHandOver::pathNamingNothingHoldsNothingBack()
{
    HandOverChannel first(m_strChannel);
    QVERIFY(first.prepare());
    const QString strMissing = QStringLiteral("/no/such/file.mkv");
    const QString strDangling = m_pFolder->filePath(QStringLiteral("dangling.mkv"));
    // gone.mkv is never created. QFileInfo::exists follows links, so it reports false for this one
    // although the link itself is there.
    QVERIFY(QFile::link(m_pFolder->filePath(QStringLiteral("gone.mkv")), strDangling));
    const QString strThere = m_pFolder->filePath(QStringLiteral("there.mkv"));
    QVERIFY(plant(strThere, "x", QFile::ReadOwner | QFile::WriteOwner));
    for (const QString& strRecord :
         {strMissing, QString(QLatin1String("  ")), strDangling, strThere, strMissing})
        QVERIFY(first.write(strRecord));

    QStringList listAsked;
    // Notes every name it is asked about, so the test sees which records were checked and in which
    // order.
    auto fnExists = [&listAsked](const QString& strText) {
        listAsked.append(strText);
        return QFileInfo::exists(strText);
    };
    // The records before the first that names something are dropped; the
    // rest waits for the next read.
    QCOMPARE(HandOver::takeNext(m_strChannel, fnExists), strThere);
    // Five records were written but three were asked about: the blank one is dropped without a
    // question, and the search stops at the first that exists.
    QCOMPARE(listAsked, (QStringList{strMissing, strDangling, strThere}));
    QCOMPARE(HandOver::pending(m_strChannel), QStringList{strMissing});
    // The remaining record names nothing, so it is dropped as well and the result is empty.
    QCOMPARE(HandOver::takeNext(m_strChannel, fnExists), QString(""));
    QVERIFY(HandOver::pending(m_strChannel).isEmpty());
}

void TestHandOver::foreignOrOpenChannelIsRefused_data()
{
    // The text selects what the test plants at the channel's path; the two octal values are file
    // modes.
    QTest::addColumn<QString>("strKind");
    QTest::newRow("readable by others") << QStringLiteral("0644");
    QTest::newRow("writable by the group") << QStringLiteral("0620");
    QTest::newRow("another user's") << QStringLiteral("foreign");
    QTest::newRow("link to a file elsewhere") << QStringLiteral("symlink");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("folder with files in it") << QStringLiteral("full folder");
}

void TestHandOver::foreignOrOpenChannelIsRefused()
{
    QFETCH(QString, strKind);
    const QByteArray baPlanted = HandOver::serialise(QStringLiteral("/planted/by/someone.mkv"));
    const QString strElsewhere = m_pFolder->filePath(QStringLiteral("elsewhere"));
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

    if (strKind == QLatin1String("0644")) {
        QVERIFY(plant(m_strChannel, baPlanted, ownerOnly | QFile::ReadGroup | QFile::ReadOther));
    } else if (strKind == QLatin1String("0620")) {
        QVERIFY(plant(m_strChannel, baPlanted, ownerOnly | QFile::WriteGroup));
    } else if (strKind == QLatin1String("foreign")) {
        if (::geteuid() != 0)
            QSKIP("needs root to give a file to another user");
        QVERIFY(plant(m_strChannel, baPlanted, ownerOnly));
        // The mode stays private to the owner, so the foreign owner is the only ground for
        // refusal.
        QCOMPARE(::chown(QFile::encodeName(m_strChannel).constData(), 65534, 65534), 0);
    } else if (strKind == QLatin1String("symlink")) {
        // The target has the right owner and mode, so only the link can be the ground for refusal.
        QVERIFY(plant(strElsewhere, baPlanted, ownerOnly));
        QVERIFY(QFile::link(strElsewhere, m_strChannel));
    } else {
        // Serves both folder rows; the second also gets a file, whose fate is checked at the end.
        QVERIFY(QDir().mkdir(m_strChannel));
        if (strKind == QLatin1String("full folder"))
            QVERIFY(plant(m_strChannel + QStringLiteral("/kept.txt"), "mine", ownerOnly));
    }

    // Never read from, never written to.
    QVERIFY(HandOver::read(m_strChannel).isNull());
    QVERIFY(HandOver::takeNext(m_strChannel).isNull());
    // 0 means that nothing was stored, the same answer as for a locked channel.
    QCOMPARE(HandOver::write(m_strChannel, QStringLiteral("/mine.mkv")), 0);
    if (strKind == QLatin1String("symlink"))
        QCOMPARE(fileBytes(strElsewhere), baPlanted);
    else if (!strKind.contains(QLatin1String("folder")))
        QCOMPARE(fileBytes(m_strChannel), baPlanted);

    // The running instance replaces it with a private, empty channel.
    HandOverChannel first(m_strChannel);
    QVERIFY(first.prepare());
    const QFileInfo info(m_strChannel);
    // isFile follows links, so a link to a regular file would pass it; isSymLink looks at the path
    // itself.
    QVERIFY(info.isFile() && !info.isSymLink());
    QCOMPARE(info.ownerId(), ::geteuid());
    QCOMPARE(HandOver::read(m_strChannel), QString(""));
    // The link is replaced, not followed: the file it pointed to keeps its bytes.
    if (strKind == QLatin1String("symlink"))
        QCOMPARE(fileBytes(strElsewhere), baPlanted);
    // A folder with contents is not deleted. It is moved aside under the channel's name with
    // ".refused.1" added, and its files stay in it.
    if (strKind == QLatin1String("full folder"))
        QCOMPARE(fileBytes(m_strChannel + QStringLiteral(".refused.1/kept.txt")), QByteArray("mine"));
    QVERIFY(first.write(QStringLiteral("/mine.mkv")));
    QCOMPARE(HandOver::takeNext(m_strChannel), QStringLiteral("/mine.mkv"));
}

void TestHandOver::noFolderNoChannel()
{
    // With an empty path the object's methods return false and the functions return null, so a
    // caller needs no check of its own for a missing folder.
    HandOverChannel none(HandOver::channelPath(QString(), kGuid));
    QVERIFY(!none.prepare());
    QVERIFY(!none.write(QStringLiteral("/tmp/lost.mkv")));
    QVERIFY(HandOver::read(QString()).isNull());
    QVERIFY(HandOver::takeNext(QString()).isNull());
}

RH_TEST_MAIN(TestHandOver)
#include "tst_handover.moc"
