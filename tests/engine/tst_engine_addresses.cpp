// Media addresses, media options, start options and the naming rules of the
// engine, checked against a real libVLC instance where the engine is involved.
#include "EngineTestUtil.h"
#include "EngineVariables.h"
#include "NyResourceMgr.h"
#include "NySettings.h"
#include "TestHttpServer.h"
#include "engine/DiscThumbnail.h"
#include "engine/VideoOutputChoice.h"
#include "engine/VlcInternals.h"
#include "testenv.h"

#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QImage>

#include <vlc/vlc.h>

namespace {

// Kinds of open call a row of openAddressesAndOptions_data can ask for. Rows store them as int and
// the switch in openAddressesAndOptions turns them back into calls. The two DVD kinds differ only
// in the second argument of openDVD, the two Blu-ray kinds only in the last argument of openBD.
enum OpenKind
{
    OpenFile,
    OpenDVD,
    OpenDVDSimple,
    OpenBD,
    OpenBDAV,
    OpenCD,
    OpenVCD
};

// Writes to the application-wide settings object, so a value outlives the row that set it. Tests
// that change a setting the others depend on put it back before their first check.
void setSetting(const char* strKey, const QVariant& vValue)
{
    NySettings::instance()->setApplicationParam(QLatin1String(strKey), vValue);
}

// Puts back the values at which no decoder or caching option is added: with 0, 300 and 300 the
// plain file row expects an empty option list.
void resetMediaSettings()
{
    setSetting("HwDecode", 0);
    setSetting("FileCaching", 300);
    setSetting("Play/DiscCaching", 300);
}

// Disc information as the Blu-ray thumbnail search sees it.
struct FakeDiscInfo
{
    // Result of listDir; false plays a disc whose folder cannot be listed.
    bool m_bListable = true;
    QStringList m_listFiles;
    // Sizes by full path, not by bare file name as in m_listFiles.
    QHash<QString, qint64> m_hashSizes;
    // Contents by full path. Whether the key is present, not what it holds, decides if readFile
    // succeeds.
    QHash<QString, QByteArray> m_hashData;
    // The directory asked for last, kept so that the test can check where the search looked.
    QString m_strListed;

    // Fills listFiles even when it reports failure, so a search that ignored the result would
    // still find pictures and the "listing fails" row would catch it.
    bool listDir(const QString& strPath, QStringList& listDirs, QStringList& listFiles)
    {
        m_strListed = strPath;
        listDirs.clear();
        listFiles = m_listFiles;
        return m_bListable;
    }
    // A path that was never given a size yields -1.
    qint64 fileSize(const QString& strPath) const { return m_hashSizes.value(strPath, -1); }
    bool readFile(const QString& strPath, QByteArray& baData) const
    {
        // For an unknown path this empties baData, and the call then returns false.
        baData = m_hashData.value(strPath);
        return m_hashData.contains(strPath);
    }
};

// The width is the mark by which discThumbnail recognises a picture after decoding: JPEG may alter
// the colours but keeps the dimensions.
QByteArray jpegOfWidth(int nWidth)
{
    QImage image(nWidth, 4, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray baData;
    QBuffer buffer(&baData);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return baData;
}

} // namespace

// All tests share one engine and run in the order their slots are declared, so what one leaves
// behind meets the next. Tests that open something therefore stop it again, and
// startArgumentsAreAcceptedByTheEngine replaces the instance and the media player, which is why
// later tests fetch those pointers afresh instead of keeping them.
class TestEngineAddresses : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void networkUrl_data();
    void networkUrl();
    void mediaName_data();
    void mediaName();
    void openAddressesAndOptions_data();
    void openAddressesAndOptions();
    void emptyArgumentsOpenNothing();
    void invalidAddressFails_data();
    void invalidAddressFails();
    void startArguments_data();
    void startArguments();
    void startArgumentsAreAcceptedByTheEngine();
    // After the engine was re-created above: the new instance's requests.
    void engineWindowRequests();
    // Also runs on the re-created player, so its first checks show that input is off after
    // createEnginePlayer as well.
    void engineWindowInputSwitch();
    void timeNames_data();
    void timeNames();
    void chapterAtTime_data();
    void chapterAtTime();
    void positionFilter_data();
    void positionFilter();
    void snapshotFileName();
    void videoOutputChoice_data();
    void videoOutputChoice();
    void discThumbnail_data();
    void discThumbnail();

private:
    // Has the test object as its parent but is deleted in cleanupTestCase, so the engine is gone
    // before the test object itself is destroyed.
    QVlcPlayer* m_pPlayer = nullptr;
    quint16 m_nClosedPort = 0;
};

// Prepares the environment before the player is constructed. The variable stays set for the whole
// run, so it is still there when a later test creates the instance again.
void TestEngineAddresses::initTestCase()
{
    // Must come before the video output is appended below: it overwrites the whole variable, and
    // calling it afterwards would drop that option.
    enginetest::useQuietEngine();
    // No video widget here: the engine must not open a window of its own.
    qputenv("REELHALL_VLC_EXTRA_ARGS", qgetenv("REELHALL_VLC_EXTRA_ARGS") + " --vout=vdummy");
    m_pPlayer = new QVlcPlayer(this);
    QVERIFY(m_pPlayer->vlcInstance());
    QVERIFY(m_pPlayer->mediaPlayer());
    m_nClosedPort = rhtest::TestHttpServer::closedPort();
    // Port 0 cannot be connected to, so it would make the network rows meaningless.
    QVERIFY(m_nClosedPort != 0);
}

// Qt Test calls this even when initTestCase failed. Deleting is harmless then too, as the pointer
// is either null or a constructed player, and a deleted child removes itself from its parent.
void TestEngineAddresses::cleanupTestCase()
{
    delete m_pPlayer;
    m_pPlayer = nullptr;
}

// The scheme has to stand at the very start and in lower case, and only some schemes count: udp
// does not.
void TestEngineAddresses::networkUrl_data()
{
    QTest::addColumn<QString>("strText");
    QTest::addColumn<bool>("bNetwork");
    QTest::newRow("http") << "http://host/a.mp4" << true;
    QTest::newRow("https") << "https://host/a.mp4" << true;
    QTest::newRow("rtp") << "rtp://239.0.0.1:5004" << true;
    QTest::newRow("mms") << "mms://host/a" << true;
    QTest::newRow("rtsp") << "rtsp://host/a" << true;
    QTest::newRow("upper case") << "HTTP://host/a.mp4" << false;
    // Contains "http:" but not at the start, so a mere search for the scheme anywhere in the text
    // would fail this row.
    QTest::newRow("file") << "/home/a/http:x.mkv" << false;
    QTest::newRow("udp") << "udp://@239.0.0.1" << false;
}

void TestEngineAddresses::networkUrl()
{
    QFETCH(QString, strText);
    QFETCH(bool, bNetwork);
    QCOMPARE(QVlcPlayer::isNetworkUrl(strText), bNetwork);
}

// The name is the last part of the path, for files, folders and devices alike.
void TestEngineAddresses::mediaName_data()
{
    QTest::addColumn<QString>("strMrl");
    QTest::addColumn<QString>("strName");
    QTest::newRow("file") << "file:///home/a/My Film.mkv"
                          << "My Film.mkv";
    // The slash at the end must not count: taking simply what follows the last slash would leave
    // nothing here instead of "BD".
    QTest::newRow("blu-ray root") << "kvbd:///media/BD/"
                                  << "BD";
    QTest::newRow("blu-ray folder") << "kvav:///home/a/Films/Show/"
                                    << "Show";
    QTest::newRow("dvd root") << "dvd:///media/DVD/"
                              << "DVD";
    // The same disc name must come out with and without the final slash.
    QTest::newRow("dvd without slash") << "dvdsimple:///media/DVD"
                                       << "DVD";
    QTest::newRow("vcd") << "vcd:///dev/sr0"
                         << "sr0";
    QTest::newRow("network") << "http://host/a.mp4"
                             << "";
    QTest::newRow("audio cd") << "cdda:///dev/sr0"
                              << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestEngineAddresses::mediaName()
{
    QFETCH(QString, strMrl);
    QFETCH(QString, strName);
    QCOMPARE(QVlcPlayer::mediaNameOf(strMrl), strName);
}

// Each row gives the call, the settings in force and three results. strMrl is the address as the
// player reports it, with blanks and accents left readable; baEngineMrl is the escaped form handed
// to the engine; listOptions holds the media options in the order they are applied.
void TestEngineAddresses::openAddressesAndOptions_data()
{
    QTest::addColumn<int>("nKind");
    QTest::addColumn<QString>("strArgument");
    QTest::addColumn<int>("nHwDecode");
    QTest::addColumn<int>("nFileCaching");
    QTest::addColumn<int>("nDiscCaching");
    QTest::addColumn<bool>("bAvformat");
    QTest::addColumn<QString>("strMrl");
    QTest::addColumn<QByteArray>("baEngineMrl");
    QTest::addColumn<QStringList>("listOptions");

    // The network rows really start an open, so they point at the local machine rather than at a
    // host outside.
    const QString strHost = QStringLiteral("http://127.0.0.1:%1").arg(m_nClosedPort);
    const QByteArray baHost = strHost.toLatin1();

    QTest::newRow("plain file") << int(OpenFile) << "/home/a/x.mkv" << 0 << 300 << 300 << false
                                << "file:///home/a/x.mkv" << QByteArray("file:///home/a/x.mkv")
                                << QStringList();
    // The blank becomes %20 and the hash %23. Left as it is, the hash would begin a URL fragment
    // and cut the file name short.
    QTest::newRow("space and hash encoded")
        << int(OpenFile) << "/films/a b#1.mkv" << 0 << 300 << 300 << false << "file:///films/a b#1.mkv"
        << QByteArray("file:///films/a%20b%231.mkv") << QStringList();
    // Each accented letter is two UTF-8 bytes, C3 A9, and so gives %C3%A9. The percent sign is
    // itself escaped to %25, or the engine would read it as the start of an escape.
    QTest::newRow("non-ascii and reserved encoded")
        << int(OpenFile) << QString::fromUtf8("/m/\xc3\xa9t\xc3\xa9 50%?&=.mp4") << 0 << 300 << 300 << false
        << QString::fromUtf8("file:///m/\xc3\xa9t\xc3\xa9 50%?&=.mp4")
        << QByteArray("file:///m/%C3%A9t%C3%A9%2050%25%3F%26%3D.mp4") << QStringList();
    // A network address gets a fixed network cache of 500 even though all settings are at their
    // defaults.
    QTest::newRow("network url unchanged")
        << int(OpenFile) << strHost + "/live/stream.ts" << 0 << 300 << 300 << false
        << strHost + "/live/stream.ts" << baHost + "/live/stream.ts" << QStringList{":network-caching=500"};
    QTest::newRow("network query as given")
        << int(OpenFile) << strHost + "/play?id=7&q=a" << 0 << 300 << 300 << false
        << strHost + "/play?id=7&q=a" << baHost + "/play?id=7&q=a" << QStringList{":network-caching=500"};
    // Escapes already in a network address stay as they are. Encoding once more would turn %20
    // into %2520 and ask the server for another name.
    QTest::newRow("network escapes not encoded again")
        << int(OpenFile) << strHost + "/a%20b%23c.mp4?x=%C3%A9" << 0 << 300 << 300 << false
        << strHost + "/a%20b%23c.mp4?x=%C3%A9" << baHost + "/a%20b%23c.mp4?x=%C3%A9"
        << QStringList{":network-caching=500"};
    // isNetworkUrl is case-sensitive, so this text takes the file path. It has no leading slash,
    // yet the result has three slashes just as for an absolute path.
    QTest::newRow("upper-case scheme is a file")
        << int(OpenFile) << "HTTP:/host/a.mp4" << 0 << 300 << 300 << false << "file:///HTTP:/host/a.mp4"
        << QByteArray("file:///HTTP:/host/a.mp4") << QStringList();
    // The suffix alone brings the network cache, while the address is still built and escaped as
    // that of a local file.
    QTest::newRow("local m3u8 counts as network")
        << int(OpenFile) << "/media/list.m3u8" << 0 << 300 << 300 << false << "file:///media/list.m3u8"
        << QByteArray("file:///media/list.m3u8") << QStringList{":network-caching=500"};
    // A file cache other than 300 is passed on; the rows with 300 show that this value adds no
    // option.
    QTest::newRow("file caching 1000")
        << int(OpenFile) << "/a.mp4" << 0 << 1000 << 300 << false << "file:///a.mp4"
        << QByteArray("file:///a.mp4") << QStringList{":file-caching=1000"};
    // The setting maps 1 to vaapi, 2 to vdpau and 3 to none. With 0 no option is given, which
    // leaves the choice to the engine.
    QTest::newRow("vaapi") << int(OpenFile) << "/a.mp4" << 1 << 300 << 300 << false << "file:///a.mp4"
                           << QByteArray("file:///a.mp4") << QStringList{":avcodec-hw=vaapi"};
    QTest::newRow("vdpau") << int(OpenFile) << "/a.mp4" << 2 << 300 << 300 << false << "file:///a.mp4"
                           << QByteArray("file:///a.mp4") << QStringList{":avcodec-hw=vdpau"};
    QTest::newRow("no hw") << int(OpenFile) << "/a.mp4" << 3 << 300 << 300 << false << "file:///a.mp4"
                           << QByteArray("file:///a.mp4") << QStringList{":avcodec-hw=none"};
    // A value outside the known range behaves like 0 rather than switching decoding off.
    QTest::newRow("unknown hw value") << int(OpenFile) << "/a.mp4" << 7 << 300 << 300 << false
                                      << "file:///a.mp4" << QByteArray("file:///a.mp4") << QStringList();
    // The lists are compared in order: decoder, file cache, demuxer, network cache. The 50 also
    // shows that a file cache below 300 is passed on, not just a larger one.
    QTest::newRow("all options in order") << int(OpenFile) << "/a.m3u8" << 2 << 50 << 300 << true
                                          << "file:///a.m3u8" << QByteArray("file:///a.m3u8")
                                          << QStringList{":avcodec-hw=vdpau", ":file-caching=50",
                                                         ":demux=avformat,all", ":network-caching=500"};
    QTest::newRow("gif with avformat")
        << int(OpenFile) << "/pics/a.gif" << 0 << 300 << 300 << true << "file:///pics/a.gif"
        << QByteArray("file:///pics/a.gif") << QStringList{":demux=avformat,all"};
    // Disc caching is 1000 here, but a DVD gets no option for it; the Blu-ray row with the same
    // value does.
    QTest::newRow("dvd") << int(OpenDVD) << "/media/DVD/" << 0 << 300 << 1000 << false << "dvd:///media/DVD/"
                         << QByteArray("dvd:///media/DVD/") << QStringList();
    QTest::newRow("dvd simple") << int(OpenDVDSimple) << "/media/DVD/" << 0 << 300 << 300 << false
                                << "dvdsimple:///media/DVD/" << QByteArray("dvdsimple:///media/DVD/")
                                << QStringList();
    // Blu-ray options are expected without the leading colon that the file options carry.
    QTest::newRow("blu-ray") << int(OpenBD) << "/media/BD/" << 0 << 300 << 300 << false << "kvbd:///media/BD/"
                             << QByteArray("kvbd:///media/BD/") << QStringList{"play-and-pause"};
    // Disc folders are escaped like file paths: the blank in "My BD" becomes %20 for the engine
    // while the reported address keeps it.
    QTest::newRow("blu-ray bdav with disc caching")
        << int(OpenBDAV) << "/media/My BD/" << 0 << 300 << 1000 << false << "kvav:///media/My BD/"
        << QByteArray("kvav:///media/My%20BD/") << QStringList{"disc-caching=1000", "play-and-pause"};
    // No disc is needed for the two CD rows, as address and options are read straight after the
    // call and the open is then stopped.
    QTest::newRow("audio cd") << int(OpenCD) << "/dev/sr9" << 0 << 300 << 300 << false << "cdda:///dev/sr9"
                              << QByteArray("cdda:///dev/sr9") << QStringList();
    QTest::newRow("video cd") << int(OpenVCD) << "/dev/sr9" << 0 << 300 << 300 << false << "vcd:///dev/sr9"
                              << QByteArray("vcd:///dev/sr9") << QStringList();
}

// Applies the row's settings, makes one open call, copies what the player reports and cleans up
// before comparing anything. A failing QCOMPARE returns from the function at once, so cleaning up
// afterwards would leave the row's settings and a running open to the next row.
void TestEngineAddresses::openAddressesAndOptions()
{
    QFETCH(int, nKind);
    QFETCH(QString, strArgument);
    QFETCH(int, nHwDecode);
    QFETCH(int, nFileCaching);
    QFETCH(int, nDiscCaching);
    QFETCH(bool, bAvformat);
    QFETCH(QString, strMrl);
    QFETCH(QByteArray, baEngineMrl);
    QFETCH(QStringList, listOptions);

    // The settings and the demuxer switch must be in place before the open call, since the options
    // checked below are those of that open.
    setSetting("HwDecode", nHwDecode);
    setSetting("FileCaching", nFileCaching);
    setSetting("Play/DiscCaching", nDiscCaching);
    m_pPlayer->setAvformatDemux(bAvformat);
    switch (nKind) {
    case OpenFile:
        m_pPlayer->openFile(strArgument);
        break;
    case OpenDVD:
        m_pPlayer->openDVD(strArgument);
        break;
    case OpenDVDSimple:
        m_pPlayer->openDVD(strArgument, true);
        break;
    case OpenBD:
        m_pPlayer->openBD(strArgument, QImage(), false);
        break;
    case OpenBDAV:
        m_pPlayer->openBD(strArgument, QImage(), true);
        break;
    case OpenCD:
        m_pPlayer->openCD(strArgument);
        break;
    case OpenVCD:
        m_pPlayer->openVCD(strArgument);
        break;
    }
    // Copied before stop, so that the checks see the open itself and not the state after it ended.
    const QString strOpened = m_pPlayer->currentMrl();
    const QByteArray baEngine = m_pPlayer->engineMrl();
    const QStringList listApplied = m_pPlayer->mediaOptions();
    const bool bBDMode = m_pPlayer->isBDMode();
    const bool bStartPending = m_pPlayer->isStartPending();
    m_pPlayer->stop();
    m_pPlayer->setAvformatDemux(false);
    resetMediaSettings();

    QCOMPARE(strOpened, strMrl);
    QCOMPARE(baEngine, baEngineMrl);
    QCOMPARE(listApplied, listOptions);
    // Both kinds of Blu-ray open put the player in this mode; every other kind must have left it,
    // including a row that follows a Blu-ray one.
    QCOMPARE(bBDMode, nKind == OpenBD || nKind == OpenBDAV);
    // Holds for every row: when the open call returns, the start has been asked for but is not
    // finished.
    QVERIFY(bStartPending);
}

// Opens one file, then makes every open call with an empty argument. The first address must
// survive them all, which shows that they return without replacing the current media.
void TestEngineAddresses::emptyArgumentsOpenNothing()
{
    m_pPlayer->openFile(QStringLiteral("/home/a/first.mkv"));
    // Created after the first open, so announcements made during that call are not counted.
    QSignalSpy spyState(m_pPlayer, &QVlcPlayer::stateChanged);
    m_pPlayer->openFile(QString());
    m_pPlayer->openDVD(QString());
    m_pPlayer->openBD(QString(), QImage(), false);
    m_pPlayer->openCD(QString());
    m_pPlayer->openVCD(QString());
    m_pPlayer->openMedia(QString());
    QCOMPARE(m_pPlayer->currentMrl(), QStringLiteral("file:///home/a/first.mkv"));
    QCOMPARE(m_pPlayer->engineMrl(), QByteArray("file:///home/a/first.mkv"));
    // Still within the spied stretch, so the zero below also means that this way of stopping
    // announces no state.
    m_pPlayer->stopQuiet();
    QCOMPARE(spyState.count(), 0);
}

// Each text has a network scheme but is no valid URL. The first differs from local paths, where
// blanks are allowed and get escaped; in the third, %zz is no escape because two hexadecimal
// digits must follow the percent sign.
void TestEngineAddresses::invalidAddressFails_data()
{
    QTest::addColumn<QString>("strAddress");
    QTest::newRow("blank in the path") << "http://example.org/a b.mp4";
    QTest::newRow("blank in the host") << "http://exa mple.org/a.mp4";
    QTest::newRow("bad escape") << "https://example.org/a%zz.mp4";
    QTest::newRow("port not a number") << "rtsp://example.org:12ab/live";
}

// Follows one bad address from the open call to its late failure, then makes sure that this
// failure does not spill over to a good address opened next.
void TestEngineAddresses::invalidAddressFails()
{
    QFETCH(QString, strAddress);
    QVERIFY(!QVlcPlayer::isValidAddress(strAddress));
    // Both recorders must exist before the open, or an announcement made inside the call would go
    // unseen.
    enginetest::StateLog states(m_pPlayer);
    QSignalSpy spyError(m_pPlayer, &QVlcPlayer::errorOccurred);
    m_pPlayer->openFile(strAddress);
    // Announced after the caller has returned, like any failed open.
    QCOMPARE(spyError.count(), 0);
    // The failed address remains the current one, so it can still be shown, while the engine has
    // been given none.
    QCOMPARE(m_pPlayer->currentMrl(), strAddress);
    QVERIFY(m_pPlayer->engineMrl().isEmpty());
    // Runs the event loop, which lets the failure arrive. The player may be idle already, so it is
    // the recorded announcement that waitFor really waits for here.
    QVERIFY2(states.waitFor(PlayerState::Idle, 5000), qPrintable(states.text()));
    QCOMPARE(spyError.count(), 1);
    // A single Idle and nothing else: the open must not announce Opening before it fails.
    QCOMPARE(states.states(), QList<PlayerState>{PlayerState::Idle});
    // Whatever played before is stopped.
    const libvlc_state_t nEngineState = libvlc_media_player_get_state(m_pPlayer->mediaPlayer());
    // Asks libVLC directly, because the player's own state would not reveal media that kept
    // running underneath.
    QVERIFY(nEngineState != libvlc_Opening && nEngineState != libvlc_Playing);
    // A valid address opened next is not failed by the one before.
    m_pPlayer->openFile(QStringLiteral("http://127.0.0.1:%1/a%20b.mp4").arg(m_nClosedPort));
    QCOMPARE(m_pPlayer->engineMrl(),
             QStringLiteral("http://127.0.0.1:%1/a%20b.mp4").arg(m_nClosedPort).toLatin1());
    // Stopped at once, so that the good address does not add an error of its own when its
    // connection is refused.
    m_pPlayer->stopQuiet();
    // Gives a second, late error the time to arrive; without the pause the count below would prove
    // nothing.
    enginetest::settle(100);
    QCOMPARE(spyError.count(), 1);
}

// Plays the engine's video window by setting variables on the instance, and checks that the player
// turns each change into the matching signal.
void TestEngineAddresses::engineWindowRequests()
{
    QSignalSpy spyMenu(m_pPlayer, &QVlcPlayer::popupContextMenu);
    QSignalSpy spyFullscreen(m_pPlayer, &QVlcPlayer::toggleFullscreen);
    libvlc_instance_t* pInstance = m_pPlayer->vlcInstance();

    setInstanceBool(pInstance, "intf-popupmenu", true);
    // Retried while events are processed, since the signal need not have arrived when the variable
    // has been set.
    QTRY_COMPARE(spyMenu.count(), 1);
    QCOMPARE(spyMenu.last().at(0).toBool(), true);
    setInstanceBool(pInstance, "intf-popupmenu", false);
    QTRY_COMPARE(spyMenu.count(), 2);
    QCOMPARE(spyMenu.last().at(0).toBool(), false);

    // Only the engine's full-screen actions (10, 94) ask for full screen.
    for (qint64 nAction : {qint64(10), qint64(5), qint64(94), qint64(11)})
        setInstanceInteger(pInstance, "key-action", nAction);
    // Of the four values, 10 and 94 count and 5 and 11 do not, which makes two signals.
    QTRY_COMPARE(spyFullscreen.count(), 2);
    // The check above ends as soon as the count is 2. The value 11 was set last, so a wrong signal
    // for it could still be on its way.
    enginetest::settle(100);
    QCOMPARE(spyFullscreen.count(), 2);

    // A right click on the video widget opens the menu too.
    m_pPlayer->onVideoWidgetRightClicked(QPoint(10, 10));
    // Compared without waiting: the signal has to be emitted within the call itself.
    QCOMPARE(spyMenu.count(), 3);
    QCOMPARE(spyMenu.last().at(0).toBool(), true);
}

// Reads the two input variables from the media player itself, before and after switching, instead
// of relying on what the player object remembers.
void TestEngineAddresses::engineWindowInputSwitch()
{
    libvlc_media_player_t* pPlayer = m_pPlayer->mediaPlayer();
    // Both start as true, so the checks for false can only pass if the values were really read.
    bool bMouse = true;
    bool bKeys = true;
    // Off from the start, so that the video widget gets clicks and keys.
    QVERIFY(vlcinternal::playerBool(pPlayer, "mouse-events", &bMouse));
    QVERIFY(vlcinternal::playerBool(pPlayer, "keyboard-events", &bKeys));
    QVERIFY(!bMouse);
    QVERIFY(!bKeys);
    m_pPlayer->setVideoWindowInput(true);
    QVERIFY(vlcinternal::playerBool(pPlayer, "mouse-events", &bMouse));
    QVERIFY(vlcinternal::playerBool(pPlayer, "keyboard-events", &bKeys));
    QVERIFY(bMouse);
    QVERIFY(bKeys);
    // Switches input off again, which is also how the test found the player.
    m_pPlayer->setVideoWindowInput(false);
    QVERIFY(vlcinternal::playerBool(pPlayer, "mouse-events", &bMouse));
    QVERIFY(!bMouse);
}

// Rows list only what follows the fixed arguments. In the log columns, an empty file name stands
// for the default path, which startArguments fills in.
void TestEngineAddresses::startArguments_data()
{
    QTest::addColumn<int>("nOutputLog");
    QTest::addColumn<QString>("strLogFile");
    QTest::addColumn<int>("nNoHurryUp");
    QTest::addColumn<int>("nPassthrough");
    QTest::addColumn<QStringList>("listTail");

    // Built at run time, as the data directory depends on where the test runs.
    const QString strDefaultLog = NyResourceMgr::instance()->productDataDir() + "/Brindel_Test/mp_log.txt";
    QTest::newRow("defaults") << 0 << QString() << 0 << 0 << QStringList{"--verbose=-1"};
    // Together with the last row, where the value is 1, this shows that both positive values
    // switch pass-through on; the next row shows that a negative one does not.
    QTest::newRow("pass-through 2") << 0 << QString() << 0 << 2 << QStringList{"--verbose=-1", "--spdif"};
    QTest::newRow("pass-through negative") << 0 << QString() << 0 << -1 << QStringList{"--verbose=-1"};
    QTest::newRow("no hurry-up") << 0 << QString() << 1 << 0
                                 << QStringList{"--verbose=-1", "--no-avcodec-hurry-up"};
    // With the log on, the first argument changes from --verbose=-1 to --verbose=2. The option
    // --verbose-objects and its value +all are two separate list entries.
    QTest::newRow("engine file log") << 1 << QString() << 0 << 0 << QStringList{"--verbose=2",
                                                                                "--verbose-objects",
                                                                                "+all",
                                                                                "--file-logging",
                                                                                "--logfile=" + strDefaultLog,
                                                                                "--log-verbose=-1"};
    QTest::newRow("engine file log elsewhere, everything on")
        << 1 << "/tmp/elsewhere/log.txt" << 1 << 1 << QStringList{"--verbose=2",
                                                                  "--verbose-objects",
                                                                  "+all",
                                                                  "--file-logging",
                                                                  "--logfile=/tmp/elsewhere/log.txt",
                                                                  "--log-verbose=-1",
                                                                  "--no-avcodec-hurry-up",
                                                                  "--spdif"};
}

// Needs no engine: startArguments is static and builds its list from the settings alone.
void TestEngineAddresses::startArguments()
{
    QFETCH(int, nOutputLog);
    QFETCH(QString, strLogFile);
    QFETCH(int, nNoHurryUp);
    QFETCH(int, nPassthrough);
    QFETCH(QStringList, listTail);

    setSetting("Debug/OutputLog", nOutputLog);
    // Written for every row, also with the log off, so the first rows show that a log path by
    // itself adds no argument.
    setSetting("Debug/LogFile", strLogFile.isEmpty() ? QString(NyResourceMgr::instance()->productDataDir() +
                                                               "/Brindel_Test/mp_log.txt")
                                                     : strLogFile);
    setSetting("Play/NoFfmpegHurryUp", nNoHurryUp);
    setSetting("AudioPassthrough", nPassthrough);
    const QStringList listArgs = QVlcPlayer::startArguments();
    // Put back before the comparison, which leaves the function when it fails.
    setSetting("Debug/OutputLog", 0);
    setSetting("Play/NoFfmpegHurryUp", 0);
    setSetting("AudioPassthrough", 0);

    // The fixed arguments come first and the whole list is compared, so an extra, missing or moved
    // argument fails the row.
    const QStringList listFixed{"--ignore-config", "--no-media-library", "--no-stats",
                                "--video-title-timeout=1", "--no-snapshot-preview"};
    QCOMPARE(listArgs, listFixed + listTail);
}

void TestEngineAddresses::startArgumentsAreAcceptedByTheEngine()
{
    // Every option the settings can switch on must be known to this libVLC:
    // an unknown one makes instance creation fail and the player exit.
    setSetting("Debug/OutputLog", 1);
    // The engine writes a real log here, so it goes to a temporary folder that is removed at the
    // end.
    setSetting("Debug/LogFile", QString(QDir::tempPath() + "/rh-engine-addresses/mp_log.txt"));
    setSetting("Play/NoFfmpegHurryUp", 1);
    setSetting("AudioPassthrough", 2);
    // Playback is stopped first, then the media player is released and the library last, the
    // reverse of the order in which they are created below.
    m_pPlayer->stopQuiet();
    m_pPlayer->releaseEnginePlayer();
    m_pPlayer->releaseVLCLibrary();
    QVERIFY(!m_pPlayer->vlcInstance());
    const bool bInstance = m_pPlayer->initVLCLibrary();
    // Not attempted without an instance, so a failure shows up as bInstance and not as a crash.
    const bool bPlayer = bInstance && m_pPlayer->createEnginePlayer();
    // Put back before the checks, which may leave the function, and before the second instance is
    // created, so that it starts without these options.
    setSetting("Debug/OutputLog", 0);
    setSetting("Play/NoFfmpegHurryUp", 0);
    setSetting("AudioPassthrough", 0);
    QVERIFY(bInstance);
    QVERIFY(bPlayer);
    QVERIFY(m_pPlayer->mediaPlayer());
    // Back to a quiet instance.
    m_pPlayer->releaseEnginePlayer();
    // An instance keeps the options it was created with, so going back to quiet takes a new one.
    // It is the instance the remaining tests use.
    m_pPlayer->releaseVLCLibrary();
    QVERIFY(m_pPlayer->initVLCLibrary());
    QVERIFY(m_pPlayer->createEnginePlayer());
    QDir(QDir::tempPath() + "/rh-engine-addresses").removeRecursively();
}

// A name is the number, a dot, a blank and the time as two-digit hours, minutes and seconds.
void TestEngineAddresses::timeNames_data()
{
    QTest::addColumn<int>("nNumber");
    QTest::addColumn<qint64>("nMs");
    QTest::addColumn<QString>("strName");
    QTest::newRow("one and a half hours") << 1 << qint64(5400000) << "1. 01:30:00";
    // 59999 ms are 59.999 s. Rounding would give 00:01:00, so the row shows that the milliseconds
    // are dropped.
    QTest::newRow("seconds are cut") << 2 << qint64(59999) << "2. 00:00:59";
    // 3725000 ms are 3725 s: 3600 for one hour, 120 for two minutes and 5 left over.
    QTest::newRow("chapter four") << 4 << qint64(3725000) << "4. 01:02:05";
    QTest::newRow("long title") << 12 << qint64(1 * 3600000 + 52 * 60000 + 7 * 1000 + 999) << "12. 01:52:07";
    QTest::newRow("zero") << 1 << qint64(0) << "1. 00:00:00";
}

void TestEngineAddresses::timeNames()
{
    QFETCH(int, nNumber);
    QFETCH(qint64, nMs);
    QFETCH(QString, strName);
    QCOMPARE(QVlcPlayer::numberedTimeName(nNumber, nMs), strName);
}

// The result is the zero-based index of the last chapter that starts at or before the time. At
// 90000 ms, the starts 0 and 60000 have passed and 120000 has not, so the index is 1.
void TestEngineAddresses::chapterAtTime_data()
{
    QTest::addColumn<QList<qint64>>("listStarts");
    QTest::addColumn<qint64>("nMs");
    QTest::addColumn<int>("nChapter");
    const QList<qint64> listMinutes{0, 60000, 120000};
    QTest::newRow("one and a half minutes") << listMinutes << qint64(90000) << 1;
    QTest::newRow("two and a half minutes") << listMinutes << qint64(150000) << 2;
    QTest::newRow("inside the first") << listMinutes << qint64(1) << 0;
    // A start belongs to the chapter it begins, not to the one before.
    QTest::newRow("exactly at a start") << listMinutes << qint64(60000) << 1;
    // A time before the first start still gives chapter 0; only an empty list gives -1.
    QTest::newRow("first chapter starts late") << QList<qint64>{5000, 9000} << qint64(1000) << 0;
    QTest::newRow("no chapters") << QList<qint64>() << qint64(5000) << -1;
}

void TestEngineAddresses::chapterAtTime()
{
    QFETCH(QList<qint64>, listStarts);
    QFETCH(qint64, nMs);
    QFETCH(int, nChapter);
    QCOMPARE(QVlcPlayer::chapterIndexAt(listStarts, nMs), nChapter);
}

// nCurrent is the position held before the call and nReported the one held after it. bReported
// tells whether the new engine time leads to a report at all.
void TestEngineAddresses::positionFilter_data()
{
    QTest::addColumn<qint64>("nEngineTime");
    QTest::addColumn<qint64>("nLength");
    QTest::addColumn<qint64>("nCurrent");
    QTest::addColumn<bool>("bReported");
    QTest::addColumn<qint64>("nReported");
    QTest::newRow("forward") << qint64(10250) << qint64(60000) << qint64(10000) << true << qint64(10250);
    // A small step back, here 300 ms, is reported but with the old position, so the shown time
    // does not jitter backwards.
    QTest::newRow("300 ms back repeats the old")
        << qint64(9700) << qint64(60000) << qint64(10000) << true << qint64(10000);
    // 500 ms still counts as a small step; the next row, at 600 ms, is taken as a real move back.
    QTest::newRow("500 ms back repeats the old")
        << qint64(9500) << qint64(60000) << qint64(10000) << true << qint64(10000);
    QTest::newRow("600 ms back is taken")
        << qint64(9400) << qint64(60000) << qint64(10000) << true << qint64(9400);
    QTest::newRow("unchanged is not reported")
        << qint64(10000) << qint64(60000) << qint64(10000) << false << qint64(10000);
    // The limit is length plus 5000 ms, here 65000, and must not be reached: 64999 passes and
    // 65000 in the next row is dropped.
    QTest::newRow("within the slack after the end")
        << qint64(64999) << qint64(60000) << qint64(60000) << true << qint64(64999);
    QTest::newRow("beyond length + 5 s")
        << qint64(65000) << qint64(60000) << qint64(60000) << false << qint64(60000);
    // With length 0 the same rule leaves a limit of 5000 ms, so 4999 is taken and 5000 is not.
    QTest::newRow("no length: under 5 s")
        << qint64(4999) << qint64(0) << qint64(4000) << true << qint64(4999);
    QTest::newRow("no length: from 5 s on")
        << qint64(5000) << qint64(0) << qint64(4000) << false << qint64(4000);
    // libVLC gives -1 as the time when there is no media. Taken as a step back of 10001 ms, it
    // would throw the position away.
    QTest::newRow("no input") << qint64(-1) << qint64(60000) << qint64(10000) << false << qint64(10000);
}

void TestEngineAddresses::positionFilter()
{
    QFETCH(qint64, nEngineTime);
    QFETCH(qint64, nLength);
    QFETCH(qint64, nCurrent);
    QFETCH(bool, bReported);
    QFETCH(qint64, nReported);
    // nCurrent is both input and output, so it is checked as well: a dropped time must leave it
    // unchanged.
    QCOMPARE(QVlcPlayer::takePosition(nEngineTime, nLength, &nCurrent), bReported);
    QCOMPARE(nCurrent, nReported);
}

// The name is the date and time down to the millisecond, each part padded with zeros, so 7 March
// 2026, 09:05:04.032 becomes 20260307090504032. The suffix keeps its case.
void TestEngineAddresses::snapshotFileName()
{
    const QDateTime dtWhen(QDate(2026, 3, 7), QTime(9, 5, 4, 32));
    QCOMPARE(QVlcPlayer::snapshotFilePath("/home/a/Pictures", "JPEG", dtWhen),
             QStringLiteral("/home/a/Pictures/20260307090504032.JPEG"));
    QCOMPARE(
        QVlcPlayer::snapshotFilePath("/p", "png", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999))),
        QStringLiteral("/p/20261231235959999.png"));
}

// An explicit setting stands whatever the renderer is. With "auto", the renderer name decides, and
// the three software renderers lead to xcb_x11.
void TestEngineAddresses::videoOutputChoice_data()
{
    QTest::addColumn<QString>("strSetting");
    QTest::addColumn<QString>("strRenderer");
    QTest::addColumn<QString>("strOutput");
    QTest::newRow("auto on llvmpipe") << "auto"
                                      << "llvmpipe (LLVM 15.0.6, 256 bits)"
                                      << "xcb_x11";
    QTest::newRow("auto on softpipe") << "auto"
                                      << "softpipe"
                                      << "xcb_x11";
    QTest::newRow("auto on swrast") << "auto"
                                    << "Software Rasterizer (swrast)"
                                    << "xcb_x11";
    QTest::newRow("auto on hardware") << "auto"
                                      << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"
                                      << "";
    QTest::newRow("auto without GL") << "auto"
                                     << ""
                                     << "";
    QTest::newRow("empty setting is auto") << ""
                                           << "llvmpipe"
                                           << "xcb_x11";
    // The same renderer under "auto" would give xcb_x11; the user's choice goes first.
    QTest::newRow("explicit gl on llvmpipe") << "gl"
                                             << "llvmpipe"
                                             << "gl";
    QTest::newRow("explicit x11 on hardware") << "xcb_x11"
                                              << "AMD Radeon"
                                              << "xcb_x11";
}

void TestEngineAddresses::videoOutputChoice()
{
    QFETCH(QString, strSetting);
    QFETCH(QString, strRenderer);
    QFETCH(QString, strOutput);
    QCOMPARE(videoOutputFor(strSetting, strRenderer), strOutput);
}

// The picture of the first listed file is 10 wide and that of the second 20, so nWidth tells which
// one was chosen. listSizes runs parallel to listFiles and needs an entry for each.
void TestEngineAddresses::discThumbnail_data()
{
    QTest::addColumn<bool>("bListable");
    QTest::addColumn<QStringList>("listFiles");
    QTest::addColumn<QList<qint64>>("listSizes");
    QTest::addColumn<QStringList>("listReadable");
    QTest::addColumn<int>("nWidth"); // width of the chosen picture, 0 for none

    const QStringList listTwo{"a.JPG", "b.jpg"};
    // 900 is more than 500, so the second file is chosen and the width is 20.
    QTest::newRow("largest jpg wins") << true << listTwo << QList<qint64>{500, 900} << listTwo << 20;
    QTest::newRow("upper-case suffix counts") << true << listTwo << QList<qint64>{900, 500} << listTwo << 10;
    QTest::newRow("equal sizes: first listed") << true << listTwo << QList<qint64>{700, 700} << listTwo << 10;
    QTest::newRow("png only") << true << QStringList{"a.png", "b.PNG"} << QList<qint64>{500, 900}
                              << QStringList{"a.png", "b.PNG"} << 0;
    QTest::newRow("listing fails") << false << listTwo << QList<qint64>{500, 900} << listTwo << 0;
    // The largest file, b.jpg, cannot be read. The search gives no picture then and does not fall
    // back to a.JPG, although that one is readable.
    QTest::newRow("read fails") << true << listTwo << QList<qint64>{500, 900} << QStringList{"a.JPG"} << 0;
}

// Builds the fake disc from the row, runs the search on it and identifies the result by its width.
void TestEngineAddresses::discThumbnail()
{
    QFETCH(bool, bListable);
    QFETCH(QStringList, listFiles);
    QFETCH(QList<qint64>, listSizes);
    QFETCH(QStringList, listReadable);
    QFETCH(int, nWidth);

    FakeDiscInfo info;
    info.m_bListable = bListable;
    info.m_listFiles = listFiles;
    for (int i = 0; i < listFiles.size(); ++i) {
        const QString strPath = "/BDMV/META/DL/" + listFiles.at(i);
        info.m_hashSizes.insert(strPath, listSizes.at(i));
        // An unreadable file still has its size, so it can win the comparison and then fail on
        // reading.
        if (listReadable.contains(listFiles.at(i)))
            info.m_hashData.insert(strPath, jpegOfWidth(10 * (i + 1)));
    }
    const QImage image = discThumbnailOf(&info);
    // Checked in every row, also when listing fails, because listDir notes the path before it
    // returns.
    QCOMPARE(info.m_strListed, QStringLiteral("/BDMV/META/DL"));
    QCOMPARE(image.isNull() ? 0 : image.width(), nWidth);
    // Without disc information there is no picture. The cast gives the null pointer the type from
    // which the search knows what kind of information it would read.
    QVERIFY(discThumbnailOf(static_cast<FakeDiscInfo*>(nullptr)).isNull());
}

RH_TEST_MAIN(TestEngineAddresses)
#include "tst_engine_addresses.moc"
