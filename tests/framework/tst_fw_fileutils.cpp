/*
 * Runs the optical drive and folder checks of NyFileUtils against a made-up machine in a temporary
 * folder, so the results do not depend on the real drives. initTestCase builds the block device
 * folder, the device files and a mount table, then passes their places to setSystemPaths, which
 * has to happen before any query. The tests then compare drive lists, volume names and path checks
 * with what those files describe. The writable folder test works on real folders, among them
 * /proc.
 */
#include "DiscImages.h"
#include "NyFileUtils.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using rhtest::isoImage;
using rhtest::udfImage;
using rhtest::writeFile;

// The mount table separates its fields with blanks, so a blank inside a path is written as the
// octal code \040, as Linux does: "/media/My Disc" becomes "/media/My\040Disc". Without this the
// path would be cut into two fields.
QByteArray escaped(const QString& strPath)
{
    return QFile::encodeName(strPath).replace(' ', "\\040");
}

} // namespace

// A fake machine: sr0 (ISO medium, mounted), sr1 (UDF medium, mounted at a
// path with a blank), sr2 (mounted, device unreadable), sr10 (empty drive),
// plus disks that are not optical.
class TestFileUtils : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_strRoot;

    // Puts the temporary root in front of a path that starts with a slash, so "/dev/sr0" names the
    // fake device and not the real one.
    QString path(const QString& strRelative) const { return m_strRoot + strRelative; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_strRoot = m_dir.path();
        // The names are created out of order, and "srx" and "loop0" are there to be rejected: the
        // first starts like an optical drive but has no number.
        for (const char* strName : {"sda", "sr10", "sr1", "sr0", "sr2", "loop0", "srx"})
            QVERIFY(QDir().mkpath(path(QStringLiteral("/sys/class/block/")) + QLatin1String(strName)));
        // The devices are plain files. sr10 gets no content, and sr2 gets no file at all, which is
        // what makes it unreadable although it appears in the mount table.
        QVERIFY(writeFile(path(QStringLiteral("/dev/sr0")), isoImage("MOVIE_DISC")));
        QVERIFY(
            writeFile(path(QStringLiteral("/dev/sr1")), udfImage(QStringLiteral("BD Ärger"), "PVD NAME")));
        QVERIFY(writeFile(path(QStringLiteral("/dev/sr10")), QByteArray()));
        // A disk partition with a perfectly good ISO volume, so a check that looked only at the
        // contents would wrongly take it for a disc.
        QVERIFY(writeFile(path(QStringLiteral("/dev/sda1")), isoImage("NOT_OPTICAL")));

        // sr1 is listed before sr0, so the table's order differs from the order the drives must be
        // returned in. sda1 is mounted once inside the disc's folder and once at a name that
        // merely begins like it.
        QByteArray mounts;
        mounts += "/dev/vda1 / ext4 rw,relatime 0 0\n";
        mounts += escaped(path(QStringLiteral("/dev/sr1"))) + ' ' +
                  escaped(path(QStringLiteral("/media/My Disc"))) + " udf ro 0 0\n";
        mounts += escaped(path(QStringLiteral("/dev/sr0"))) + ' ' +
                  escaped(path(QStringLiteral("/media/cdrom"))) + " iso9660 ro 0 0\n";
        mounts += escaped(path(QStringLiteral("/dev/sda1"))) + ' ' +
                  escaped(path(QStringLiteral("/media/cdrom/nested"))) + " ext4 rw 0 0\n";
        mounts += escaped(path(QStringLiteral("/dev/sda1"))) + ' ' +
                  escaped(path(QStringLiteral("/media/cdrom2"))) + " ext4 rw 0 0\n";
        mounts += escaped(path(QStringLiteral("/dev/sr2"))) + ' ' +
                  escaped(path(QStringLiteral("/media/DATA_CD"))) + " iso9660 ro 0 0\n";
        QVERIFY(writeFile(path(QStringLiteral("/mounts")), mounts));

        NyFileUtils::setSystemPaths(path(QStringLiteral("/sys/class/block")), path(QStringLiteral("/mounts")),
                                    path(QStringLiteral("/dev")));
    }

    void cleanupTestCase() { NyFileUtils::setSystemPaths(QString(), QString()); }

    void drivesInNameOrder()
    {
        // The list starts with an entry to prove that getCDDrivers replaces the contents and does
        // not append.
        QStringList listDrives{QStringLiteral("stale entry")};
        NyFileUtils::getCDDrivers(listDrives);
        // Drives are ordered by number, so sr10 comes after sr2 and not after sr1 as plain text
        // sorting would have it. A mounted drive appears as its mount folder with a slash at the
        // end, an unmounted one as its device path without.
        const QStringList listExpected{
            path(QStringLiteral("/media/cdrom/")), path(QStringLiteral("/media/My Disc/")),
            path(QStringLiteral("/media/DATA_CD/")), path(QStringLiteral("/dev/sr10"))};
        QCOMPARE(listDrives, listExpected);
    }

    void volumeNames_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("expected");

        QTest::newRow("iso medium at its root")
            << QStringLiteral("/media/cdrom/") << QStringLiteral("MOVIE_DISC");
        QTest::newRow("iso medium, inner folder")
            << QStringLiteral("/media/cdrom/VIDEO_TS") << QStringLiteral("MOVIE_DISC");
        QTest::newRow("iso medium by device") << QStringLiteral("/dev/sr0") << QStringLiteral("MOVIE_DISC");
        // The image is built with two names, and the UDF volume name must win over "PVD NAME". The
        // umlaut checks that the name is decoded properly.
        QTest::newRow("udf logical volume")
            << QStringLiteral("/media/My Disc/") << QStringLiteral("BD Ärger");
        QTest::newRow("device unreadable: mount folder")
            << QStringLiteral("/media/DATA_CD/") << QStringLiteral("DATA_CD");
        QTest::newRow("empty drive") << QStringLiteral("/dev/sr10") << QString();
        QTest::newRow("not optical") << QStringLiteral("/media/cdrom/nested/x") << QString();
        QTest::newRow("unmounted folder") << QStringLiteral("/elsewhere") << QString();
    }

    void volumeNames()
    {
        QFETCH(QString, where);
        QFETCH(QString, expected);
        // The rows hold paths inside the fake machine, so the root is added here. In opticalPaths
        // the rows add it themselves, because the root file system and empty rows must stay
        // without it.
        QCOMPARE(NyFileUtils::getCDVolumeName(path(where)), expected);
    }

    void opticalPaths_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("expected");

        QTest::newRow("drive root") << path(QStringLiteral("/media/cdrom/")) << true;
        QTest::newRow("file on the medium") << path(QStringLiteral("/media/cdrom/BDMV/index.bdmv")) << true;
        QTest::newRow("mount point with blank") << path(QStringLiteral("/media/My Disc")) << true;
        QTest::newRow("device node") << path(QStringLiteral("/dev/sr10")) << true;
        QTest::newRow("backslash form") << QString(path(QStringLiteral("/media/cdrom/BDMV/")))
                                               .replace(QLatin1Char('/'), QLatin1Char('\\'))
                                        << true;
        // Both of these paths begin with the text "/media/cdrom". The first belongs to the deeper
        // mount, so the longest matching mount point decides; the second shows that a match must
        // end at a folder boundary.
        QTest::newRow("disk mounted inside the medium")
            << path(QStringLiteral("/media/cdrom/nested/a.mkv")) << false;
        QTest::newRow("name sharing a prefix") << path(QStringLiteral("/media/cdrom2/a.mkv")) << false;
        QTest::newRow("root file system") << QStringLiteral("/home/u/a.mkv") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void opticalPaths()
    {
        QFETCH(QString, where);
        QFETCH(bool, expected);
        QCOMPARE(NyFileUtils::isCDDriver(where), expected);
    }

    void writableFolders_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("expected");

        QTest::newRow("temporary folder") << m_dir.path() << true;
        QTest::newRow("missing folder") << m_dir.path() + QStringLiteral("/missing") << false;
        QTest::newRow("a file") << path(QStringLiteral("/mounts")) << false;
        // /proc takes no new files even from root, so this row holds whichever user runs the test.
        QTest::newRow("kernel file system") << QStringLiteral("/proc") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void writableFolders()
    {
        QFETCH(QString, folder);
        QFETCH(bool, expected);
        // The leftover check after this needs QDir::Hidden because the name starts with a dot. For
        // the empty row QDir stands for the current folder, so a file dropped there would be
        // noticed too.
        QCOMPARE(NyFileUtils::isFolderPathWritable(folder), expected);
        // The probe leaves nothing behind.
        QCOMPARE(QDir(folder).entryList({QStringLiteral(".reelhall-write-test*")},
                                        QDir::AllEntries | QDir::Hidden),
                 QStringList());
    }
};

RH_TEST_MAIN(TestFileUtils)
#include "tst_fw_fileutils.moc"
