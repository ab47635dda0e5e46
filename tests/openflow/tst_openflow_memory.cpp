// Many opens in one window: what the window keeps per open must stay
// bounded, as the engine's own memory does.
#include "NYGA.h"
#include "NyResourceMgr.h"
#include "NyResourceSkin.h"
#include "OpenFlowSupport.h"
#include "TestMedia.h"
#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>

using namespace openflow;

namespace {

// The resident set of this process in KiB, from /proc.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& baLine : status.readAll().split('\n')) {
        if (baLine.startsWith("VmRSS:"))
            return baLine.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

class TestOpenFlowMemory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void manyOpensKeepMemoryBounded();

private:
    QTemporaryDir m_dir;
};

void TestOpenFlowMemory::initTestCase()
{
    useQuietEngine();
    // The player's own choice of heaps is measured, not one of the caller's.
    qunsetenv("MALLOC_MMAP_THRESHOLD_");
    QVERIFY(NyResourceSkin::setCurrentSkin(QStringLiteral("dark")));
    NYGA::instance()->startService(0);
    QVERIFY(m_dir.isValid());
}

void TestOpenFlowMemory::manyOpensKeepMemoryBounded()
{
    // Ten different files, opened one after another as hand-overs arrive.
    const QStringList listSources{rhtest::TestMedia::h264Mp4(), rhtest::TestMedia::multiTrackMkv(),
                                  rhtest::TestMedia::mpegTs(), rhtest::TestMedia::flacAudio(),
                                  rhtest::TestMedia::webmVideo()};
    QStringList listFiles;
    for (int i = 0; i < 10; ++i) {
        const QString& strSource = listSources.at(i % listSources.size());
        QVERIFY2(!strSource.isEmpty(), "test media could not be generated");
        listFiles << copyAs(strSource, m_dir.path(),
                            QStringLiteral("clip %1.%2").arg(i).arg(QFileInfo(strSource).suffix()));
    }
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int nStarts = 0;
    connect(window.player(), &QVlcPlayer::stateChanged, this, [&nStarts](int nState) {
        if (nState == toInt(PlayerState::Started))
            ++nStarts;
    });
    auto openAndStart = [&](int nIndex) {
        const int nBefore = nStarts;
        window.openFileByName(listFiles.at(nIndex % listFiles.size()));
        QElapsedTimer timer;
        timer.start();
        while (nStarts == nBefore && timer.elapsed() < 20000)
            QTest::qWait(10);
        return nStarts > nBefore;
    };
    // The first round sets up what every later open reuses (codecs, menus,
    // the list file's records).
    for (int i = 0; i < 20; ++i)
        QVERIFY(openAndStart(i));
    malloc_trim(0);
    const qint64 nStart = residentKiB();
    QVERIFY(nStart > 0);
    const int nOpens = 200;
    for (int i = 0; i < nOpens; ++i) {
        QVERIFY(openAndStart(i));
        if (i % 50 == 49) {
            malloc_trim(0);
            qInfo("after %d opens: %lld KiB (%+lld), %d objects in the window", i + 1, residentKiB(),
                  residentKiB() - nStart, int(window.findChildren<QObject*>().size()));
        }
    }
    window.player()->stop();
    QTest::qWait(200);
    malloc_trim(0);
    const qint64 nGrowth = residentKiB() - nStart;
    qInfo("growth over %d opens: %lld KiB, %.1f KiB per open", nOpens, nGrowth, double(nGrowth) / nOpens);
    // A memory bound, not a timing: the engine alone grows by under 1 KiB
    // per open; the window keeps nothing per open, and what the heaps hold
    // back must not add up (unbounded, it was 25 to 180 KiB per open here).
    // Alone the growth stays within a few hundred KiB either way; a loaded
    // machine runs more of libVLC's threads at once, and each new heap they
    // make keeps a little, so the bound leaves room for that.
    QVERIFY2(nGrowth < 6 * 1024, qPrintable(QStringLiteral("%1 KiB").arg(nGrowth)));
}

RH_TEST_MAIN(TestOpenFlowMemory)
#include "tst_openflow_memory.moc"
