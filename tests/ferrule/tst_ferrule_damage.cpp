// Damaged navigation files, one header field or one cut at a time: the disc
// library gives failure results or the right bytes, never a crash or a hang.
#include "BluRayMedia.h"
#include "FerruleTestUtil.h"
#include "disc/LibBDComm.h"
#include "disc/QFFBDInfoWrapper.h"
#include "testenv.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace ferruletest;
using rhtest::BluRayMedia;

namespace {

// Puts damaged bytes in place of one navigation file at a time and checks how LibBDComm and
// QFFBDInfoWrapper cope. damagesOf() builds the cases from the header fields in the disc's
// manifest, and the test runs them once on a BDMV and once on a BDAV folder. Each case writes its
// bytes, tries both readers and puts the original back, so that the cases don't add up. One
// session serves a whole run, so a refused open() must leave it fit for the next one.
struct Damage
{
    QString strFile;
    QByteArray baContent;
    QString strWhat;
};

// Each field gives four fills and one random value, each new offset a cut, and each file one
// garbage and one empty version. A file with two fields at different offsets so yields 10 + 2 + 2
// = 14 cases.
QList<Damage> damagesOf(const QString& strDisc)
{
    QList<Damage> listDamages;
    const QJsonArray listFields = BluRayMedia::manifest(strDisc)[QLatin1String("fields")].toArray();
    QSet<QString> setCut;
    // The fixed seed gives the same random bytes on each run, so a failing case can be repeated.
    QRandomGenerator random(20261218);
    for (const QJsonValue& value : listFields) {
        const QJsonObject field = value.toObject();
        const QString strFile = field[QLatin1String("file")].toString();
        const int nOffset = field[QLatin1String("offset")].toInt();
        const int nSize = field[QLatin1String("size")].toInt();
        const QByteArray baOriginal = fileBytes(strDisc + QLatin1Char('/') + strFile);
        const QString strName =
            QStringLiteral("%1 %2@%3").arg(strFile, field[QLatin1String("name")].toString()).arg(nOffset);
        for (const char cFill : {'\x00', '\xff', '\x7f', '\x80'}) {
            QByteArray baDamaged = baOriginal;
            baDamaged.replace(nOffset, nSize, QByteArray(nSize, cFill));
            // Without the uchar step a signed char would name the 0xff case -1 instead of 255.
            listDamages.append(
                {strFile, baDamaged, strName + QStringLiteral(" = %1").arg(int(uchar(cFill)))});
        }
        QByteArray baRandom = baOriginal;
        for (int n = 0; n < nSize; ++n)
            baRandom[nOffset + n] = char(random.bounded(256));
        listDamages.append({strFile, baRandom, strName + QStringLiteral(" random")});
        const QString strCut = strFile + QString::number(nOffset);
        // setCut holds two kinds of key: file plus offset for the cuts, and the bare file name for
        // the two whole-file cases below. Fields that share an offset would otherwise give the
        // same cut twice.
        if (!setCut.contains(strCut)) {
            setCut.insert(strCut);
            listDamages.append({strFile, baOriginal.left(nOffset), strName + QStringLiteral(" cut")});
        }
        if (!setCut.contains(strFile)) {
            setCut.insert(strFile);
            QByteArray baGarbage(baOriginal.size(), '\0');
            for (char& c : baGarbage)
                c = char(random.bounded(256));
            listDamages.append({strFile, baGarbage, strFile + QStringLiteral(" garbage")});
            listDamages.append({strFile, QByteArray(), strFile + QStringLiteral(" empty")});
        }
    }
    return listDamages;
}

} // namespace

class TestFerruleDamage : public QObject
{
    Q_OBJECT

private slots:
    void damagedNavigationFiles_data();
    void damagedNavigationFiles();
};

void TestFerruleDamage::damagedNavigationFiles_data()
{
    QTest::addColumn<QString>("strKind");
    QTest::addColumn<QString>("strStream");
    QTest::newRow("BDMV") << "bdmv"
                          << "BDMV/STREAM/00000.m2ts";
    QTest::newRow("BDAV") << "bdav"
                          << "BDAV/STREAM/00001.m2ts";
}

void TestFerruleDamage::damagedNavigationFiles()
{
    QFETCH(QString, strKind);
    QFETCH(QString, strStream);
    QTemporaryDir dir;
    const QString strDisc = dir.path() + QStringLiteral("/disc");
    QVERIFY(BluRayMedia::makeBluRayFolder(strDisc, strKind));
    const QList<Damage> listDamages = damagesOf(strDisc);
    // With an empty manifest the loop below would check nothing, so the number of cases is tested
    // first.
    QVERIFY(listDamages.size() > 100);
    const QByteArray baStreamStart = fileBytes(strDisc + QLatin1Char('/') + strStream).left(65536);
    const QString strStreamName = strStream.section(QLatin1Char('/'), -1);

    LibBDComm session;
    QVERIFY(session.load());
    int nOpened = 0;
    for (const Damage& damage : listDamages) {
        const QString strPath = strDisc + QLatin1Char('/') + damage.strFile;
        const QByteArray baOriginal = fileBytes(strPath);
        QVERIFY(writeBytes(strPath, damage.baContent));
        const QByteArray baWhat = damage.strWhat.toUtf8();

        {
            // The block ends the wrapper's life before the session opens the same folder.
            QFFBDInfoWrapper info;
            // The wrapper may refuse a damaged disc. If it accepts, it must hand out the file as
            // it lies there, damage included.
            if (info.openDisc(strDisc)) {
                QByteArray baRead;
                QVERIFY2(info.readFile(damage.strFile, baRead), baWhat.constData());
                QVERIFY2(baRead == damage.baContent, baWhat.constData());
                // The same file is asked for with a leading slash here and without one in
                // readFile() above, so both spellings have to work.
                QCOMPARE(info.fileSize(QLatin1Char('/') + damage.strFile), qint64(damage.baContent.size()));
                QStringList listDirs, listFiles;
                // Dropping the last part turns "BDMV/index.bdmv" into "BDMV", the folder to list.
                QVERIFY2(info.listDir(damage.strFile.section(QLatin1Char('/'), 0, -2), listDirs, listFiles),
                         baWhat.constData());
                QVERIFY2(listFiles.contains(damage.strFile.section(QLatin1Char('/'), -1)),
                         baWhat.constData());
            }
        }

        // A recorder folder's streams play whatever its index says (the
        // module then lists the playlist or stream files).
        const bool bOpen = session.open(strDisc);
        if (strKind == QLatin1String("bdav"))
            QVERIFY2(bOpen, baWhat.constData());
        if (bOpen) {
            ++nOpened;
            void* pFile = session.openFile(strStreamName);
            QVERIFY2(pFile, baWhat.constData());
            QByteArray baRead(baStreamStart.size(), '\0');
            int nDone = 0;
            // A read may return less than was asked for, so the loop goes on behind the bytes it
            // has. Stopping at 0 or below keeps a failing read from looping forever; the
            // comparison then reports the gap.
            while (nDone < baRead.size()) {
                const int nRead = session.readFile(pFile, baRead.data() + nDone, baRead.size() - nDone);
                if (nRead <= 0)
                    break;
                nDone += nRead;
            }
            QVERIFY2(baRead == baStreamStart, baWhat.constData());
            session.closeFile(pFile);
            session.close();
        }
        // The next case may damage another file and expects this one whole.
        QVERIFY(writeBytes(strPath, baOriginal));
    }
    // Most damage leaves the streams readable: only the index fields matter.
    QVERIFY(nOpened > listDamages.size() / 2);
}

RH_TEST_MAIN(TestFerruleDamage)
#include "tst_ferrule_damage.moc"
