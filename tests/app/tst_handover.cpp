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

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray fileBytes(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool plant(const QString& strPath, const QByteArray& baData, QFile::Permissions perms)
{
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(baData);
    file.close();
    // Permissions are set explicitly after writing, because those of a newly created file depend
    // on the umask.
    return file.setPermissions(perms);
}

// A process that takes the channel's lock and is then killed with SIGKILL.
pid_t lockAndStop(const QString& strPath)
{
    const QByteArray baPath = QFile::encodeName(strPath);
    int aReady[2];
    if (::pipe(aReady) != 0)
        return -1;
    const pid_t nPid = ::fork();
    if (nPid == 0) {
        // The child opens the file itself, without O_CREAT, so the channel must already exist when
        // this helper is called.
        const int nFd = ::open(baPath.constData(), O_RDWR);
        // The byte is sent only once the lock is held, so the parent's read returns at a moment
        // when the channel is known to be locked.
        if (nFd >= 0 && ::flock(nFd, LOCK_EX) == 0)
            (void)!::write(aReady[1], "k", 1);
        // The child keeps the descriptor, and with it the lock, until a signal ends it; the kernel
        // then releases both.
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
    // When fork fails there is no writer left, the read sees the end of the pipe, and fork's own
    // -1 is returned. Otherwise the caller has to kill and reap the process.
    return nPid;
}

} // namespace

class TestHandOver : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void streamForm_data();
    void streamForm();
    void channelLivesInTheSessionFolder();
    void secondInstanceHandsOver();
    void newSessionStartsEmpty();
    void killedHolderDoesNotBlock();
    void longPathIsCut();
    void takenExactlyOnce();
    void rejectedStringStays();
    void foreignOrOpenChannelIsRefused_data();
    void foreignOrOpenChannelIsRefused();
    void noFolderNoChannel();

private:
    // Owns the folder of the current test; replacing it deletes the previous folder with its
    // contents.
    std::unique_ptr<QTemporaryDir> m_pFolder;
    QString m_strChannel;
};

// Runs before each test function and each data row, so no channel file is carried over from one to
// the next. Only the path is worked out here; the file is created by the tests.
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

    // A big-endian byte count comes first, then UTF-16 units: 4 characters make 8 bytes, and 002f
    // is the slash.
    QTest::newRow("path") << QStringLiteral("/a b")
                          << QByteArray::fromHex("00000008"
                                                 "002f0061"
                                                 "00200062");
    QTest::newRow("non-latin") << QStringLiteral("\u00e9\u4e2d")
                               << QByteArray::fromHex("00000004"
                                                      "00e94e2d");
    QTest::newRow("empty") << QStringLiteral("") << QByteArray::fromHex("00000000");
    // Null has a length of all ones and no data, which keeps it apart from the empty string with
    // length 0.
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
    // QString's comparison treats null and empty as equal, so the difference has to be checked
    // separately.
    QCOMPARE(strBack.isNull(), strText.isNull());
}

void TestHandOver::channelLivesInTheSessionFolder()
{
    QCOMPARE(QFileInfo(m_strChannel).absolutePath(), m_pFolder->path());
    // The file name carries the GUID without its braces and dashes.
    QCOMPARE(QFileInfo(m_strChannel).fileName(),
             QStringLiteral("reelhall-6f1c2a9e3b7d4c589e218d4b0f7a5c13.handover"));
    QVERIFY(HandOver::channelPath(QString(), kGuid).isEmpty());
}

void TestHandOver::secondInstanceHandsOver()
{
    // The first object plays the running instance and prepares the channel; the second one below
    // only writes to it, as a later instance would.
    HandOverChannel first(m_strChannel);
    QVERIFY(first.prepare());
    QCOMPARE(HandOver::read(m_strChannel), QString(""));
    // Made private: the user's own, nobody else may read or write it.
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(m_strChannel).constData(), &st), 0);
    // The mask leaves only the permission bits, without the file type that st_mode also holds.
    QCOMPARE(st.st_mode & 0777, 0600u);
    QCOMPARE(st.st_uid, ::geteuid());

    const QString strFile = QStringLiteral("/media/Film \u00e9t\u00e9/movie.mkv");
    HandOverChannel second(m_strChannel);
    QVERIFY(second.write(strFile));
    QCOMPARE(fileBytes(m_strChannel), HandOver::serialise(strFile));

    // Reading leaves the string; taking it leaves the empty marker.
    QCOMPARE(HandOver::read(m_strChannel), strFile);
    QCOMPARE(HandOver::read(m_strChannel), strFile);
    QCOMPARE(HandOver::readAndClear(m_strChannel), strFile);
    QCOMPARE(HandOver::read(m_strChannel), QString(""));
    // The marker is five bytes: a length of 1 and one zero byte. Strings serialise to an even
    // length or to the null mark, so none can look like it. The exact match also shows that the
    // longer path before it was cut off.
    QCOMPARE(fileBytes(m_strChannel), QByteArray::fromHex("0000000100"));
    QCOMPARE(HandOver::clearMarker(), QByteArray::fromHex("0000000100"));
    QCOMPARE(HandOver::readAndClear(m_strChannel), QString(""));
}

void TestHandOver::newSessionStartsEmpty()
{
    // A second instance wrote, and the running player was killed before it read.
    QVERIFY(HandOver::write(m_strChannel, QStringLiteral("/films/left over.mkv")) > 0);
    HandOverChannel next(m_strChannel);
    // prepare must overwrite what it finds, or the new session would open a file meant for the
    // previous one.
    QVERIFY(next.prepare());
    QCOMPARE(HandOver::read(m_strChannel), QString(""));
    // The next session's own hand-over works.
    QVERIFY(next.write(QStringLiteral("/films/new.mkv")));
    QCOMPARE(HandOver::readAndClear(m_strChannel), QStringLiteral("/films/new.mkv"));
}

void TestHandOver::killedHolderDoesNotBlock()
{
    HandOverChannel first(m_strChannel);
    QVERIFY(first.prepare());
    // Taken after prepare, since the helper needs an existing file to lock.
    const pid_t nHolder = lockAndStop(m_strChannel);
    QVERIFY(nHolder > 0);
    // While a process holds the lock the channel is skipped, not waited for.
    QCOMPARE(HandOver::write(m_strChannel, QStringLiteral("/a.mkv")), 0);
    // Null means that the channel could not be read, while an empty string means that no file is
    // waiting.
    QVERIFY(HandOver::read(m_strChannel).isNull());

    ::kill(nHolder, SIGKILL);
    // Waiting for the process to be gone makes sure that its lock is released before the next
    // write tries for it.
    QCOMPARE(::waitpid(nHolder, nullptr, 0), nHolder);
    QVERIFY(HandOver::write(m_strChannel, QStringLiteral("/b.mkv")) > 0);
    QCOMPARE(HandOver::readAndClear(m_strChannel), QStringLiteral("/b.mkv"));
}

void TestHandOver::longPathIsCut()
{
    HandOverChannel first(m_strChannel);
    QVERIFY(first.prepare());

    // 11 + 6000 characters take 12022 bytes, and the 4-byte length brings the whole to 12026.
    const QString strLong = QStringLiteral("/very/long/") + QString(6000, QLatin1Char('p'));
    const QByteArray baFull = HandOver::serialise(strLong);
    QVERIFY(baFull.size() > HandOver::kSegmentSize);
    QVERIFY(first.write(strLong));
    // The write still succeeds, but the stored length announces more bytes than follow, which is
    // how a reader can tell that the string was cut.
    QCOMPARE(fileBytes(m_strChannel), baFull.left(HandOver::kSegmentSize));
    // A cut string is no string: nothing is opened from it, nothing breaks.
    QVERIFY(HandOver::read(m_strChannel).isEmpty());
    QVERIFY(HandOver::readAndClear(m_strChannel).isEmpty());

    // The largest string that fits survives whole.
    const QString strFits(HandOver::kSegmentSize / 2 - 2, QLatin1Char('f'));
    // The length field takes the room of two characters, hence the minus 2 above. With a segment
    // of 100 bytes, 48 characters would take 96, and 4 more for the length make 100.
    QCOMPARE(HandOver::serialise(strFits).size(), HandOver::kSegmentSize);
    QVERIFY(first.write(strFits));
    QCOMPARE(HandOver::readAndClear(m_strChannel), strFits);
}

void TestHandOver::takenExactlyOnce()
{
    HandOverChannel first(m_strChannel);
    QVERIFY(first.prepare());
    const QString strFile = QStringLiteral("/srv/video/clip.webm");
    const QString strChannel = m_strChannel;

    // Several readers race for one handed-over file: one gets it.
    for (int nRound = 0; nRound < 10; ++nRound) {
        // Written anew in each round, because the round before left the channel empty.
        QVERIFY(first.write(strFile));
        std::atomic<int> nTaken{0};
        std::vector<std::unique_ptr<QThread>> listThreads;
        for (int i = 0; i < 4; ++i) {
            // The threads use these locals by reference, so they must have finished before the
            // round ends; the waits below see to that.
            listThreads.emplace_back(QThread::create([&strChannel, &strFile, &nTaken] {
                // Anything but the full path counts as losing, be it an empty or a null string.
                if (HandOver::readAndClear(strChannel) == strFile)
                    ++nTaken;
            }));
        }
        for (auto& pThread : listThreads)
            pThread->start();
        for (auto& pThread : listThreads)
            QVERIFY(pThread->wait(30000));
        // Zero would mean that the file was lost in the race, two or more that it would be opened
        // repeatedly.
        QCOMPARE(nTaken.load(), 1);
        QCOMPARE(HandOver::read(m_strChannel), QString(""));
    }
}

void TestHandOver::rejectedStringStays()
{
    HandOverChannel first(m_strChannel);
    QVERIFY(first.prepare());
    const QString strMissing = QStringLiteral("/no/such/file.mkv");
    QVERIFY(first.write(strMissing));

    int nAsked = 0;
    auto fnReject = [&nAsked](const QString&) {
        ++nAsked;
        return false;
    };
    // The check decides only whether the string is cleared: a rejected one is still returned. The
    // return value is therefore the same as for the accepted string below, and only the channel
    // shows the difference.
    QCOMPARE(HandOver::readAndClear(m_strChannel, fnReject), strMissing);
    // One call must consult the check once, as it may be costly or have effects of its own.
    QCOMPARE(nAsked, 1);
    QCOMPARE(HandOver::read(m_strChannel), strMissing);

    auto fnAccept = [](const QString& strText) { return strText.endsWith(QStringLiteral(".mkv")); };
    QCOMPARE(HandOver::readAndClear(m_strChannel, fnAccept), strMissing);
    QCOMPARE(HandOver::read(m_strChannel), QString(""));
}

void TestHandOver::foreignOrOpenChannelIsRefused_data()
{
    QTest::addColumn<QString>("strKind");
    QTest::newRow("readable by others") << QStringLiteral("0644");
    QTest::newRow("writable by the group") << QStringLiteral("0620");
    QTest::newRow("another user's") << QStringLiteral("foreign");
    QTest::newRow("link to a file elsewhere") << QStringLiteral("symlink");
    QTest::newRow("folder") << QStringLiteral("folder");
}

void TestHandOver::foreignOrOpenChannelIsRefused()
{
    QFETCH(QString, strKind);
    // The planted content is a well-formed string, so a refusal can only come from the state of
    // the file and not from what is in it.
    const QByteArray baPlanted = HandOver::serialise(QStringLiteral("/planted/by/someone.mkv"));
    const QString strElsewhere = m_pFolder->filePath(QStringLiteral("elsewhere"));
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

    if (strKind == QLatin1String("0644")) {
        QVERIFY(plant(m_strChannel, baPlanted, ownerOnly | QFile::ReadGroup | QFile::ReadOther));
    } else if (strKind == QLatin1String("0620")) {
        QVERIFY(plant(m_strChannel, baPlanted, ownerOnly | QFile::WriteGroup));
    } else if (strKind == QLatin1String("foreign")) {
        // The skip ends this data row alone; the other kinds still run.
        if (::geteuid() != 0)
            QSKIP("needs root to give a file to another user");
        QVERIFY(plant(m_strChannel, baPlanted, ownerOnly));
        // The test runs as root here, which could open the file whatever its mode, so the owner
        // must be what leads to the refusal.
        QCOMPARE(::chown(QFile::encodeName(m_strChannel).constData(), 65534, 65534), 0);
    } else if (strKind == QLatin1String("symlink")) {
        // The target is private and belongs to the same user, so the link itself is the only
        // ground for refusing it.
        QVERIFY(plant(strElsewhere, baPlanted, ownerOnly));
        QVERIFY(QFile::link(strElsewhere, m_strChannel));
    } else {
        QVERIFY(QDir().mkdir(m_strChannel));
    }

    // Never read from, never written to.
    QVERIFY(HandOver::read(m_strChannel).isNull());
    QVERIFY(HandOver::readAndClear(m_strChannel).isNull());
    // A result of 0 means that nothing was written.
    QCOMPARE(HandOver::write(m_strChannel, QStringLiteral("/mine.mkv")), 0);
    // For a link the target is compared, as a write through the link would land there. A folder
    // has no bytes to compare.
    if (strKind == QLatin1String("symlink"))
        QCOMPARE(fileBytes(strElsewhere), baPlanted);
    else if (strKind != QLatin1String("folder"))
        QCOMPARE(fileBytes(m_strChannel), baPlanted);

    // The running instance replaces it with a private, empty channel.
    HandOverChannel first(m_strChannel);
    QVERIFY(first.prepare());
    const QFileInfo info(m_strChannel);
    // isFile follows links and would accept one that leads to a file, so isSymLink is asked as
    // well.
    QVERIFY(info.isFile() && !info.isSymLink());
    QCOMPARE(info.ownerId(), ::geteuid());
    QCOMPARE(HandOver::read(m_strChannel), QString(""));
    // prepare has to replace the link itself; emptying the channel through it would have wiped the
    // target.
    if (strKind == QLatin1String("symlink"))
        QCOMPARE(fileBytes(strElsewhere), baPlanted);
    QVERIFY(first.write(QStringLiteral("/mine.mkv")));
    QCOMPARE(HandOver::readAndClear(m_strChannel), QStringLiteral("/mine.mkv"));
}

void TestHandOver::noFolderNoChannel()
{
    // Without a folder the path is empty, and each operation must fail plainly instead of falling
    // back to some other place.
    HandOverChannel none(HandOver::channelPath(QString(), kGuid));
    QVERIFY(!none.prepare());
    QVERIFY(!none.write(QStringLiteral("/tmp/lost.mkv")));
    QVERIFY(HandOver::read(QString()).isNull());
    QVERIFY(HandOver::readAndClear(QString()).isNull());
}

RH_TEST_MAIN(TestHandOver)
#include "tst_handover.moc"
