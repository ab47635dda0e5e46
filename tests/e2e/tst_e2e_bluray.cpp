// A Blu-ray folder given on the command line: the player opens it through
// the disc library and plays its main title with the seek bar over that
// title's length and the disc's titles and chapters in the menus; a folder
// whose name holds blanks, "+", brackets and non-ASCII letters plays too.
#include "BluRayMedia.h"
#include "E2eSupport.h"
#include "testenv.h"

#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString inWindow(const char* strName)
{
    return QStringLiteral("MainWindow/") + QLatin1String(strName);
}

} // namespace

class TestE2eBluray : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void folderFromTheCommandLinePlaysItsMainTitle();
    void folderWithBlanksAndNonAscii();
    void cleanupTestCase();

private:
    rhtest::PlayerProcess m_player;
    QTemporaryDir m_dirWork;
};

void TestE2eBluray::initTestCase()
{
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        QSKIP("needs an X display");
    e2e::preparePlayerEnvironment();
    const QString strDisc = rhtest::BluRayMedia::disc(QStringLiteral("bdmv"));
    QVERIFY2(!strDisc.isEmpty(), "the disc could not be generated");
    QVERIFY(m_player.start({QDir::cleanPath(strDisc)}, e2e::kStartTimeoutMs));
}

void TestE2eBluray::folderFromTheCommandLinePlaysItsMainTitle()
{
    QVERIFY2(e2e::waitForState(m_player, {PlayerState::Started}),
             qPrintable(e2e::engineLog(m_player).text()));
    QTRY_VERIFY_WITH_TIMEOUT(e2e::isVisible(m_player, inWindow("frmVideoPlayer")), e2e::kStateTimeoutMs);
    QVERIFY(!e2e::isVisible(m_player, inWindow("frm_Start")));
    // The main title is 10 s long and plays on.
    QTRY_COMPARE_WITH_TIMEOUT(e2e::sliderMaximum(m_player, inWindow("playSeekingBar")), 10,
                              e2e::kStateTimeoutMs);
    QVERIFY(e2e::waitUntil([&] { return e2e::engineLog(m_player).fTime >= 1.0; }));
    QCOMPARE(e2e::engineLog(m_player).nErrors, 0);

    // The menus offer the disc's three titles and the main title's three
    // chapters.
    QJsonArray arrTitles;
    QVERIFY(e2e::waitUntil([&] {
        arrTitles = m_player.showMenu(inWindow("menuTitle")).value("entries").toArray();
        return arrTitles.size() == 3;
    }));
    QJsonArray arrChapters;
    QVERIFY(e2e::waitUntil([&] {
        arrChapters = m_player.showMenu(inWindow("menuCharter")).value("entries").toArray();
        return arrChapters.size() == 3;
    }));
}

void TestE2eBluray::folderWithBlanksAndNonAscii()
{
    // One player at a time: a second one would hand its folder over.
    if (m_player.process().state() != QProcess::NotRunning)
        QVERIFY(m_player.quit(e2e::kQuitTimeoutMs));
    QVERIFY(m_dirWork.isValid());
    const QString strRoot = m_dirWork.filePath(QStringLiteral("My Disc+1 (\u00fc)"));
    QVERIFY(rhtest::BluRayMedia::makeBluRayFolder(strRoot, QStringLiteral("bdmv")));
    // A player of its own; ended by its destructor, pass or fail.
    rhtest::PlayerProcess player;
    QVERIFY(player.start({strRoot}, e2e::kStartTimeoutMs));
    QVERIFY2(e2e::waitForState(player, {PlayerState::Started}), qPrintable(e2e::engineLog(player).text()));
    QVERIFY(e2e::waitUntil([&] { return e2e::engineLog(player).fTime >= 1.0; }));
    QCOMPARE(e2e::engineLog(player).nErrors, 0);
    QVERIFY(player.quit(e2e::kQuitTimeoutMs));
    QCOMPARE(player.exitCode(), 0);
}

void TestE2eBluray::cleanupTestCase()
{
    if (m_player.process().state() == QProcess::NotRunning)
        return;
    QVERIFY(m_player.quit(e2e::kQuitTimeoutMs));
    QCOMPARE(m_player.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_player.exitCode(), 0);
}

RH_TEST_MAIN(TestE2eBluray)
#include "tst_e2e_bluray.moc"
