// The engine message log: level prefixes, switching at run time, a
// re-created engine, and the video output it shows the engine picking.
#include "EngineFixture.h"
#include "EngineTestUtil.h"
#include "TestMedia.h"
#include "engine/VideoOutputChoice.h"
#include "platform/GlRenderer.h"
#include "testenv.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Reads the log of a folder as lines. A missing file gives an empty list, just like an empty one,
// so callers cannot tell them apart. The text "a\nb\n" splits into "a", "b" and an empty rest,
// which is dropped; a last line without a line break is kept.
QByteArrayList logLines(const QString& strFolder)
{
    QFile file(strFolder + QStringLiteral("/mp_log.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArrayList listLines = file.readAll().split('\n');
    if (!listLines.isEmpty() && listLines.last().isEmpty())
        listLines.removeLast();
    return listLines;
}

// Counts only lines that begin with the prefix; the same word further inside a message does not
// count.
int countPrefixed(const QByteArrayList& listLines, const char* strPrefix)
{
    int nCount = 0;
    for (const QByteArray& baLine : listLines)
        nCount += baLine.startsWith(strPrefix) ? 1 : 0;
    return nCount;
}

} // namespace

class TestEngineLog : public enginetest::EngineFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void levelPrefixes();
    void switchingFolders();
    void survivesEngineRecreation();
    void unwritableFolder();

private:
    void playBriefly(const QString& strMrl);
};

void TestEngineLog::initTestCase()
{
    QVERIFY(setUpEngine(QStringLiteral("adummy")));
}

// Also switches the log off after a test that failed halfway, so that the next one does not write
// into a temporary folder that is gone.
void TestEngineLog::cleanup()
{
    m_pPlayer->stop();
    m_pPlayer->stopEngineLog();
}

// Idle is accepted beside Started, since one caller plays a missing file on purpose and would
// otherwise wait for the full 20 seconds.
void TestEngineLog::playBriefly(const QString& strMrl)
{
    enginetest::StateLog states(m_pPlayer);
    m_pPlayer->openMedia(strMrl);
    QVERIFY2(states.waitForAny({PlayerState::Started, PlayerState::Idle}, 20000), qPrintable(states.text()));
    m_pPlayer->stop();
}

// Three media are played into one log, because no single one is sure to bring messages of every
// level.
void TestEngineLog::levelPrefixes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    m_pPlayer->startEngineLog(dir.path());
    QVERIFY(m_pPlayer->isEngineLogOn());
    playBriefly(QVlcPlayer::fileMrl(rhtest::TestMedia::h264Mp4()));
    playBriefly(QVlcPlayer::dvdMrl(rhtest::TestMedia::dvdFolder() + QLatin1Char('/'), false));
    playBriefly(QVlcPlayer::fileMrl(dir.path() + QStringLiteral("/missing.mp4")));
    // The log is off before the file is read, so that no line is added between the counts.
    m_pPlayer->stopEngineLog();
    QVERIFY(!m_pPlayer->isEngineLogOn());

    const QByteArrayList listLines = logLines(dir.path());
    QVERIFY(!listLines.isEmpty());
    QVERIFY(countPrefixed(listLines, "Debug:") > 0);
    QVERIFY(countPrefixed(listLines, "Error:") > 0);     // the missing file
    QVERIFY(countPrefixed(listLines, "Important:") > 0); // the disc's region notice
    QVERIFY(countPrefixed(listLines, "Warning:") > 0);
    // A message starts its line with its level's prefix; only the few
    // messages that hold line breaks (a disc library's banner) leave lines
    // without one.
    const int nPrefixed = countPrefixed(listLines, "Debug:") + countPrefixed(listLines, "Important:") +
                          countPrefixed(listLines, "Warning:") + countPrefixed(listLines, "Error:");
    // At least nine lines in ten need a prefix, worked out in whole numbers: of 200 lines, 180
    // pass (1800 >= 1800) and 179 do not.
    QVERIFY2(nPrefixed * 10 >= listLines.size() * 9, qPrintable(QString::number(nPrefixed)));
    // The output chosen for this display shows in the engine's own words.
    const QString strOutput = videoOutputFor(QStringLiteral("auto"), Platform::openGLRenderer());
    // An empty name means that no output was chosen, so there is no particular line to look for.
    if (!strOutput.isEmpty()) {
        // The closing quote belongs to the search text, so that a longer module name with the same
        // beginning does not match.
        const QByteArray baChosen = "using vout display module \"" + strOutput.toLatin1() + '"';
        bool bFound = false;
        for (const QByteArray& baLine : listLines)
            bFound = bFound || baLine.contains(baChosen);
        QVERIFY2(bFound, baChosen.constData());
    }
}

// The line counts of both files are taken after each step; a count that stays the same shows that
// the file was left alone.
void TestEngineLog::switchingFolders()
{
    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(first.isValid() && second.isValid());
    m_pPlayer->startEngineLog(first.path());
    playBriefly(QVlcPlayer::fileMrl(rhtest::TestMedia::h264Mp4()));
    const int nFirst = logLines(first.path()).size();
    QVERIFY(nFirst > 0);

    // On again without off: the messages go to the new file only.
    m_pPlayer->startEngineLog(second.path());
    playBriefly(QVlcPlayer::fileMrl(rhtest::TestMedia::h264Mp4()));
    // Compares with the count from before the switch: one further line in the first file would
    // mean that messages still go there.
    QCOMPARE(logLines(first.path()).size(), nFirst);
    const int nSecond = logLines(second.path()).size();
    QVERIFY(nSecond > 0);

    m_pPlayer->stopEngineLog();
    playBriefly(QVlcPlayer::fileMrl(rhtest::TestMedia::h264Mp4()));
    QCOMPARE(logLines(second.path()).size(), nSecond);

    // A new start truncates the file.
    m_pPlayer->startEngineLog(second.path());
    // Asks for fewer lines and not for none, as messages may already have been written since the
    // new start.
    QVERIFY(logLines(second.path()).size() < nSecond);
}

// The log is started once and must go on with the new engine without being asked again.
void TestEngineLog::survivesEngineRecreation()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    m_pPlayer->startEngineLog(dir.path());
    m_pPlayer->stopQuiet();
    // The media player is released before the library it was made from, and the two are made again
    // in the opposite order.
    m_pPlayer->releaseEnginePlayer();
    m_pPlayer->releaseVLCLibrary();
    // Taken after the release, so that lines written while shutting down do not pass for lines of
    // the new engine.
    const int nBefore = logLines(dir.path()).size();
    QVERIFY(m_pPlayer->initVLCLibrary());
    QVERIFY(m_pPlayer->createEnginePlayer());
    playBriefly(QVlcPlayer::fileMrl(rhtest::TestMedia::h264Mp4()));
    QVERIFY(logLines(dir.path()).size() > nBefore);
    QVERIFY(m_pPlayer->isEngineLogOn());
}

void TestEngineLog::unwritableFolder()
{
    // Nobody can create a folder in /proc, not even root, so the failure does not depend on the
    // user who runs the test.
    m_pPlayer->startEngineLog(QStringLiteral("/proc/no-such-folder"));
    QVERIFY(!m_pPlayer->isEngineLogOn());
    // The player has to remain usable when its log could not be opened.
    playBriefly(QVlcPlayer::fileMrl(rhtest::TestMedia::h264Mp4()));
    QVERIFY(!QFile::exists(QStringLiteral("/proc/no-such-folder/mp_log.txt")));
}

RH_TEST_MAIN(TestEngineLog)
#include "tst_engine_log.moc"
