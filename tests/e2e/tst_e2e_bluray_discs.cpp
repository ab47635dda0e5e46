// Blu-ray discs of every kind given on the command line: a BDMV folder that
// resumes where it was left (its key is the SHA-1 of index.bdmv), a BDAV
// recorder folder whose recordings are its titles (key: SHA-1 of
// info.bdav), and a UDF image that opens as the disc it holds.
#include "BluRayMedia.h"
#include "BluRaySteps.h"
#include "E2eSupport.h"
#include "testenv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace e2e;

namespace {

// Gives the digest as 40 lower-case hex digits, the form the tests then look up in the resume
// points and in the log text. A file that cannot be opened gives an empty string.
QString sha1Of(const QString& strFile)
{
    QFile file(strFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
}

} // namespace

// Each test starts its own player with the disc path as its argument and then works through the
// menu view. The tests share only m_pPlayer, which startWith() fills and cleanup() empties.
class TestE2eBlurayDiscs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void closedInTheMiddleResumesThere();
    void bdavFolderListsItsRecordings();
    void imageFileOpensAsTheDisc();
    void folderWithBlanksAndNonAscii();

private:
    bool startWith(const QString& strPath);
    bool quitPlayer();

    // A fresh process object for every start.
    std::unique_ptr<rhtest::PlayerProcess> m_pPlayer;
};

void TestE2eBlurayDiscs::initTestCase()
{
    // A skip here, in initTestCase(), skips every test of the class, so no player is started
    // without a display.
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        QSKIP("needs an X display");
    preparePlayerEnvironment();
}

// Qt Test runs this after each test function, also when a QVERIFY has returned early, so no player
// outlives its test. The result of quitPlayer() is dropped here; a test that cares about a proper
// exit calls it itself.
void TestE2eBlurayDiscs::cleanup()
{
    if (m_pPlayer && m_pPlayer->process().state() != QProcess::NotRunning)
        quitPlayer();
    m_pPlayer.reset();
}

bool TestE2eBlurayDiscs::startWith(const QString& strPath)
{
    m_pPlayer = std::make_unique<rhtest::PlayerProcess>();
    return m_pPlayer->start({strPath}, kStartTimeoutMs);
}

// True only when the player quit in time, did not crash and returned 0. The order matters: the
// exit code means something only after a normal exit.
bool TestE2eBlurayDiscs::quitPlayer()
{
    return m_pPlayer->quit(kQuitTimeoutMs) && m_pPlayer->process().exitStatus() == QProcess::NormalExit &&
           m_pPlayer->exitCode() == 0;
}

void TestE2eBlurayDiscs::closedInTheMiddleResumesThere()
{
    const QString strDisc = rhtest::BluRayMedia::disc(QStringLiteral("bdmv"));
    QVERIFY(!strDisc.isEmpty());
    const QString strKey = sha1Of(strDisc + QStringLiteral("/BDMV/index.bdmv"));
    QVERIFY(startWith(QDir::cleanPath(strDisc)));
    QTRY_VERIFY_WITH_TIMEOUT(isMenuShown(*m_pPlayer), kStartTimeoutMs);
    // Row 0 is "Play Movie". The menu view holds the picture paused, so without this click the
    // position would not reach 4 s.
    QVERIFY(clickMenuRow(*m_pPlayer, "lstMenuCatalog", 0));
    QVERIFY(waitUntil([&] { return engineLog(*m_pPlayer).fTime >= 4.0; }));
    QVERIFY(quitPlayer());

    const QVariantMap mapPoints = resumePoints();
    QVERIFY2(mapPoints.contains(strKey), qPrintable(QStringList(mapPoints.keys()).join(QLatin1Char(' '))));
    const double fPoint = mapPoints.value(strKey).toDouble();
    // Playback had already reached 4.0 s, so the stored point cannot lie before it; the upper
    // bound keeps it short of the title's end at 10 s.
    QVERIFY2(fPoint >= 4.0 && fPoint < 9.0, qPrintable(QString::number(fPoint)));

    // Reopened, it plays on from there (no menu view in between).
    QVERIFY(startWith(QDir::cleanPath(strDisc)));
    QVERIFY(waitForState(*m_pPlayer, {PlayerState::Started}, 0, kStartTimeoutMs));
    // fTime is 0 until a position is reported; reading it earlier would compare 0 with the resume
    // point.
    QVERIFY(waitUntil([&] { return engineLog(*m_pPlayer).fTime > 0.0; }));
    const double fFirst = engineLog(*m_pPlayer).fTime;
    // With a point of 4.5 s, a first position from 3.5 to 6.5 s passes, while a start from 0
    // fails.
    QVERIFY2(fFirst >= fPoint - 1.0 && fFirst <= fPoint + 2.0, qPrintable(QString::number(fFirst)));
    QVERIFY(!isMenuShown(*m_pPlayer));
}

void TestE2eBlurayDiscs::bdavFolderListsItsRecordings()
{
    const QString strDisc = rhtest::BluRayMedia::disc(QStringLiteral("bdav"));
    QVERIFY(!strDisc.isEmpty());
    QVERIFY(startWith(QDir::cleanPath(strDisc)));
    QTRY_VERIFY_WITH_TIMEOUT(isMenuShown(*m_pPlayer), kStartTimeoutMs);
    QVERIFY(clickMenuRow(*m_pPlayer, "lstMenuCatalog", 4));
    QStringList listTitles;
    // The assignment inside the condition keeps the rows of the last poll.
    QVERIFY(waitUntil([&] { return (listTitles = menuRows(*m_pPlayer, "lstMenuSubItems")).size() == 2; }));
    // The first recording lasts 5 s and the second 3 s, so the seek bar's maximum tells which one
    // is loaded.
    QCOMPARE(sliderMaximum(*m_pPlayer, inWindow("playSeekingBar")), 5);
    const QString strKey = sha1Of(strDisc + QStringLiteral("/BDAV/info.bdav"));
    QVERIFY2(logText().contains(QStringLiteral("BDAV, resume key \"%1\"").arg(strKey)),
             qPrintable(logText()));
    QVERIFY(clickMenuRow(*m_pPlayer, "lstMenuSubItems", 1));
    QTRY_COMPARE_WITH_TIMEOUT(sliderMaximum(*m_pPlayer, inWindow("playSeekingBar")), 3, kStateTimeoutMs);
}

void TestE2eBlurayDiscs::imageFileOpensAsTheDisc()
{
    const QString strImage = rhtest::BluRayMedia::disc(QStringLiteral("iso"));
    QVERIFY(!strImage.isEmpty());
    QVERIFY(startWith(strImage));
    QTRY_VERIFY_WITH_TIMEOUT(isMenuShown(*m_pPlayer), kStartTimeoutMs);
    // The image must show what the BDMV folder shows: a first title of 10 s, three titles and
    // three chapters.
    QCOMPARE(sliderMaximum(*m_pPlayer, inWindow("playSeekingBar")), 10);
    QVERIFY(clickMenuRow(*m_pPlayer, "lstMenuCatalog", 4));
    QVERIFY(waitUntil([&] { return menuRows(*m_pPlayer, "lstMenuSubItems").size() == 3; }));
    QVERIFY(clickMenuRow(*m_pPlayer, "lstMenuCatalog", 1));
    QVERIFY(waitUntil([&] { return menuRows(*m_pPlayer, "lstMenuSubItems").size() == 3; }));
    // Still an image to the usage events.
    QVERIFY(logText().contains(QStringLiteral("BDMV, resume key")));
}

void TestE2eBlurayDiscs::folderWithBlanksAndNonAscii()
{
    // Every character of the name goes through the engine's address.
    QTemporaryDir work;
    QVERIFY(work.isValid());
    // A blank, a plus sign, parentheses and a u with diaeresis: characters that an address may
    // have to escape.
    const QString strRoot = work.filePath(QStringLiteral("My Disc+1 (\u00fc)"));
    QVERIFY(rhtest::BluRayMedia::makeBluRayFolder(strRoot, QStringLiteral("bdmv")));
    QVERIFY(startWith(strRoot));
    QTRY_VERIFY_WITH_TIMEOUT(isMenuShown(*m_pPlayer), kStartTimeoutMs);
    QVERIFY(clickMenuRow(*m_pPlayer, "lstMenuCatalog", 0));
    QVERIFY(waitUntil([&] { return engineLog(*m_pPlayer).fTime >= 1.0; }));
    QCOMPARE(engineLog(*m_pPlayer).nErrors, 0);
    // The player has to be gone before the temporary folder is: work is destroyed when this
    // function returns, ahead of cleanup().
    QVERIFY(quitPlayer());
}

RH_TEST_MAIN(TestE2eBlurayDiscs)
#include "tst_e2e_bluray_discs.moc"
