/*
 * Checks how Platform lists optical drives, finds the drive behind a path, reads volume labels and
 * parses mounts, using files the test writes itself, so no drive or disc is needed. initTestCase
 * builds the tree and redirects Platform to it before the other slots run. The drives and lookups
 * tests depend on that setup, and their expected values mirror its device names, labels and mount
 * lines, so both sides must change together. The volumeIds test adds its own images to the same
 * folder, and missingTable works on a missing file and handmade lists.
 */
#include "DiscImages.h"
#include "platform/MountTable.h"
#include "platform/OpticalDrives.h"
#include "platform/VolumeId.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using rhtest::isoImage;
using rhtest::udfImage;
using rhtest::writeFile;
constexpr int kSector = rhtest::kDiscSector;

} // namespace

// The drive layer on a fake machine: sysfs, /dev and the mount table all
// live in a temporary tree.
class TestOpticalDrives : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Plain joining, so the argument must begin with a slash: "/dev/sr1" becomes the temporary
    // folder followed by /dev/sr1.
    QString path(const QString& strRelative) const { return m_dir.path() + strRelative; }
    // The same path as file name bytes for the mount table. Escapes in the argument pass through
    // untouched.
    QByteArray raw(const QString& strRelative) const { return QFile::encodeName(path(strRelative)); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // These have no type file, so the name has to decide: sr1, sr2 and sr10 count as drives,
        // while sda, the bare sr and the partition sr1p1 do not.
        for (const char* strName : {"sr2", "sr10", "sr1", "sda", "sr", "sr1p1"})
            QVERIFY(QDir().mkpath(path(QStringLiteral("/sys/class/block/")) + QLatin1String(strName)));
        // Where sysfs gives the SCSI type, it decides: 5 (a removable
        // CD/DVD/BD drive) whatever the name, nothing else.
        QVERIFY(writeFile(path(QStringLiteral("/sys/class/block/sr5/device/type")), "0\n"));
        // sr6 has the right type but isn't removable, so it must stay out. xvd7 has both and must
        // be listed despite its name.
        QVERIFY(writeFile(path(QStringLiteral("/sys/class/block/sr6/device/type")), "5\n"));
        QVERIFY(writeFile(path(QStringLiteral("/sys/class/block/sr6/removable")), "0\n"));
        QVERIFY(writeFile(path(QStringLiteral("/sys/class/block/xvd7/device/type")), "5\n"));
        QVERIFY(writeFile(path(QStringLiteral("/sys/class/block/xvd7/removable")), "1\n"));
        QVERIFY(writeFile(path(QStringLiteral("/dev/sr1")), isoImage("FIRST")));
        QVERIFY(writeFile(path(QStringLiteral("/dev/sr2")), udfImage(QString(), "ONLY PRIMARY")));
        // Filler with no volume descriptor in it, so the label for this drive has to come from its
        // mount folder, "stack".
        QVERIFY(writeFile(path(QStringLiteral("/dev/sr10")), QByteArray(300 * kSector, '\x55')));
        // Mounted through a link, as /dev/cdrom often is.
        QVERIFY(QFile::link(path(QStringLiteral("/dev/sr2")), path(QStringLiteral("/dev/cdrom"))));

        QByteArray mounts;
        // The table writes a tab as \011 and a backslash as \134 in octal. The doubled backslashes
        // here put those four characters into the file, and the tests expect the decoded folder
        // name.
        mounts += raw(QStringLiteral("/dev/cdrom")) + ' ' +
                  raw(QStringLiteral("/media/tab\\011and\\134slash")) + " udf ro 0 0\n";
        // The same point mounted twice: the later mount is the visible one.
        mounts +=
            raw(QStringLiteral("/dev/sda1")) + ' ' + raw(QStringLiteral("/media/stack")) + " ext4 rw 0 0\n";
        mounts += raw(QStringLiteral("/dev/sr10")) + ' ' + raw(QStringLiteral("/media/stack")) +
                  " iso9660 ro 0 0\n";
        // A line without the usual fields must be passed over without disturbing the entries
        // before it.
        mounts += "garbage\n";
        QVERIFY(writeFile(path(QStringLiteral("/mounts")), mounts));
        Platform::setDriveSystemPaths(path(QStringLiteral("/sys/class/block")),
                                      path(QStringLiteral("/mounts")), path(QStringLiteral("/dev")));
    }

    void cleanupTestCase() { Platform::setDriveSystemPaths(QString(), QString()); }

    void drives()
    {
        const QVector<Platform::OpticalDrive> listDrives = Platform::opticalDrives();
        QStringList listSeen;
        // Paths are made relative so that the expected text doesn't contain the random temporary
        // folder. A dash stands for a drive that isn't mounted.
        for (const Platform::OpticalDrive& drive : listDrives)
            listSeen << QDir(m_dir.path()).relativeFilePath(drive.strDevice) + QLatin1String(" at ") +
                            (drive.strMountPoint.isEmpty()
                                 ? QStringLiteral("-")
                                 : QDir(m_dir.path()).relativeFilePath(drive.strMountPoint));
        // The order is part of the check: sr2 comes before sr10, so numbers are compared as
        // numbers and not as text.
        const QStringList listExpected{
            QStringLiteral("dev/sr1 at -"), QStringLiteral("dev/sr2 at media/tab\tand\\slash"),
            QStringLiteral("dev/sr10 at media/stack"), QStringLiteral("dev/xvd7 at -")};
        QCOMPARE(listSeen, listExpected);
        // A mounted drive is given as its mount point with a closing slash, an unmounted one as
        // its device node.
        QCOMPARE(
            Platform::opticalDriveRoots(),
            QStringList({path(QStringLiteral("/dev/sr1")), path(QStringLiteral("/media/tab\tand\\slash/")),
                         path(QStringLiteral("/media/stack/")), path(QStringLiteral("/dev/xvd7"))}));
    }

    // An empty device in a row means that the lookup must find no drive.
    void lookups_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("label");

        // A data medium nobody mounted has no folder to open: no label.
        QTest::newRow("unmounted drive by node") << "/dev/sr1"
                                                 << "/dev/sr1" << QString();
        QTest::newRow("drive by its link") << "/dev/cdrom"
                                           << "/dev/sr2"
                                           << "ONLY PRIMARY";
        QTest::newRow("file on a medium mounted through a link") << "/media/tab\tand\\slash/BDMV/index.bdmv"
                                                                 << "/dev/sr2"
                                                                 << "ONLY PRIMARY";
        QTest::newRow("point mounted twice, disc on top") << "/media/stack/VIDEO_TS"
                                                          << "/dev/sr10"
                                                          << "stack";
        QTest::newRow("not a drive") << "/media/other" << QString() << QString();
        QTest::newRow("partition of a disk") << "/dev/sda1" << QString() << QString();
    }

    void lookups()
    {
        QFETCH(QString, where);
        QFETCH(QString, device);
        QFETCH(QString, label);
        Platform::OpticalDrive drive;
        QCOMPARE(Platform::findOpticalDrive(path(where), &drive), !device.isEmpty());
        // After a failed lookup there is no drive to examine, so the label check is left out.
        if (device.isEmpty())
            return;
        QCOMPARE(drive.strDevice, path(device));
        QCOMPARE(Platform::opticalVolumeLabel(drive), label);
    }

    void volumeIds_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QString>("expected");

        QTest::newRow("iso 9660") << isoImage("MOVIE") << "MOVIE";
        QTest::newRow("udf label before primary")
            << udfImage(QStringLiteral("Ünïcode"), "PRIMARY") << "Ünïcode";
        QTest::newRow("udf primary only") << udfImage(QString(), "PRIMARY") << "PRIMARY";
        // Long enough to reach the places where both formats keep their descriptors, yet nothing
        // there is valid. The next row ends before any descriptor could begin.
        QTest::newRow("neither") << QByteArray(300 * kSector, '\0') << QString();
        QTest::newRow("shorter than a descriptor") << QByteArray(100, 'x') << QString();
    }

    void volumeIds()
    {
        QFETCH(QByteArray, image);
        QFETCH(QString, expected);
        // The row's tag becomes the file name, so a new tag must not contain a slash.
        const QString strImage = path(QStringLiteral("/images/") + QLatin1String(QTest::currentDataTag()));
        QVERIFY(writeFile(strImage, image));
        QCOMPARE(Platform::readVolumeId(strImage), expected);
        // A regular file answers no drive status.
        QVERIFY(!Platform::holdsAudioDisc(strImage));
    }

    void missingTable()
    {
        QVERIFY(Platform::readMountTable(path(QStringLiteral("/no-such-table"))).isEmpty());
        const QVector<Platform::MountEntry> listMounts{{QStringLiteral("a"), QStringLiteral("/")},
                                                       {QStringLiteral("b"), QStringLiteral("/media/x")}};
        // Both "/" and "/media/x" hold this path, and the deeper mount has to win.
        QCOMPARE(Platform::mountHolding(listMounts, QStringLiteral("/media/x/y"))->strSource,
                 QStringLiteral("b"));
        // "/media/xy" merely starts with the same letters as "/media/x". A mount holds a path only
        // up to a whole folder name, so the root entry is the answer.
        QCOMPARE(Platform::mountHolding(listMounts, QStringLiteral("/media/xy"))->strSource,
                 QStringLiteral("a"));
        // With no entries the result tests as false. The two dereferences above rely on the root
        // entry, which holds every absolute path.
        QVERIFY(!Platform::mountHolding({}, QStringLiteral("/media/x")));
    }
};

RH_TEST_MAIN(TestOpticalDrives)
#include "tst_opticaldrives.moc"
