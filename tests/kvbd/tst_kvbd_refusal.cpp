// The Blu-ray module calls a reader only at the address of the player's own
// reader open function, handed over as a media option by the player: any
// other value, and the same option from a playlist, is refused with an
// error in the engine log. The player's own reader plays the disc to its
// end at the engine's level.
#include "BluRayMedia.h"
#include "Log.h"
#include "engine/BDStreamBridge.h"
#include "testenv.h"

#include <QDir>
#include <QMutex>
#include <QTemporaryDir>

#include <vlc/vlc.h>

#include <cstdio>
#include <functional>

namespace {

// The engine logs from its own threads while the test thread searches and clears the list, so each
// access takes this lock.
QMutex g_mutexLog;
QStringList g_listEngineLog;

// Formats the message inside the callback, because the argument list is only valid during the
// call. Messages longer than 1023 bytes are cut to fit the buffer. The lock is taken after
// formatting, so it is held just for the append.
void collectEngineLog(void*, int, const libvlc_log_t*, const char* strFormat, va_list args)
{
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, strFormat, args);
    QMutexLocker lock(&g_mutexLog);
    g_listEngineLog << QString::fromUtf8(buffer);
}

bool engineLogHas(const QString& strText)
{
    QMutexLocker lock(&g_mutexLog);
    for (const QString& strLine : g_listEngineLog) {
        if (strLine.contains(strText))
            return true;
    }
    return false;
}

// The condition is tested before the clock, so one that already holds returns without a delay.
// Between two looks the event loop runs for about 20 ms, and a timeout can overrun by that much.
bool waitUntil(const std::function<bool()>& fnDone, int nTimeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!fnDone()) {
        if (timer.elapsed() > nTimeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// Writes the address as a decimal number: 0x1000 becomes "m2ts-reader=4096".
QString readerOption(quintptr nAddress)
{
    return QStringLiteral("m2ts-reader=%1").arg(nAddress);
}

} // namespace

// Drives libvlc directly, with one engine instance for all tests and a new media player for each
// disc. The disc session is opened once and stays open, so a refusal can't come from a lack of
// one. Two logs are compared: the engine's, for the module's verdict, and the player's, for
// whether its reader was opened.
class TestKvbdRefusal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void foreignAddressesAreRefused_data();
    void foreignAddressesAreRefused();
    void playlistCannotNameTheReader();
    // Has to stay the last test. It leaves "open m2ts" in the player's log, which is not emptied
    // between tests, and the tests above require that text to be absent.
    void playersReaderPlaysToTheEngineEnd();

private:
    // Plays pMedia on a player of its own until it fails, ends or plays.
    libvlc_state_t playUntilSettled(libvlc_media_t* pMedia, libvlc_media_player_t** ppPlayer);
    QString playerLog() const;

    libvlc_instance_t* m_pInstance = nullptr;
    QTemporaryDir m_dirWork;
    QString m_strDisc;
};

void TestKvbdRefusal::initTestCase()
{
    QVERIFY(m_dirWork.isValid());
    SetLogfile(QFile::encodeName(m_dirWork.filePath(QStringLiteral("player.log"))).constData());
    SetLogLevel(1);
    // Must be set before libvlc_new, which looks for the plugins.
    qputenv("VLC_PLUGIN_PATH", QFile::encodeName(rhtest::binDir() + QStringLiteral("/plugins")));
    const char* listArgs[] = {"--ignore-config", "--no-video-title-show", "--no-lua",         "--no-interact",
                              "--aout=adummy",   "--vout=dummy",          "--avcodec-hw=none"};
    // The count follows from the array itself: seven pointers, whatever their size.
    m_pInstance = libvlc_new(int(sizeof listArgs / sizeof listArgs[0]), listArgs);
    QVERIFY(m_pInstance);
    libvlc_log_set(m_pInstance, collectEngineLog, nullptr);
    m_strDisc = rhtest::BluRayMedia::disc(QStringLiteral("bdmv"));
    QVERIFY2(!m_strDisc.isEmpty(), "the disc could not be generated");
    QVERIFY(openBDSession(m_strDisc + QLatin1Char('/')));
}

void TestKvbdRefusal::cleanupTestCase()
{
    if (m_pInstance) {
        // The handler is removed while the instance still exists, so no message arrives during or
        // after its release.
        libvlc_log_unset(m_pInstance);
        libvlc_release(m_pInstance);
    }
    closeBDSession();
    SetLogfile("");
}

// Runs before each test and each data row. Without it, a refusal logged for one row would satisfy
// the check of the next. The player's log is not touched.
void TestKvbdRefusal::init()
{
    QMutexLocker lock(&g_mutexLog);
    g_listEngineLog.clear();
}

QString TestKvbdRefusal::playerLog() const
{
    QFile file(m_dirWork.filePath(QStringLiteral("player.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Hands the new player to the caller, who has to stop and release it. On a timeout the last state
// seen is returned, so a disc that hangs while opening counts as neither failed nor playing.
libvlc_state_t TestKvbdRefusal::playUntilSettled(libvlc_media_t* pMedia, libvlc_media_player_t** ppPlayer)
{
    *ppPlayer = libvlc_media_player_new_from_media(pMedia);
    if (!*ppPlayer)
        return libvlc_Error;
    libvlc_media_player_play(*ppPlayer);
    libvlc_state_t nState = libvlc_NothingSpecial;
    waitUntil(
        [&] {
            nState = libvlc_media_player_get_state(*ppPlayer);
            // Playing alone is not enough, since the state can change before anything has been
            // shown. A time above 0 proves that the disc delivered data.
            return nState == libvlc_Error || nState == libvlc_Ended ||
                   (nState == libvlc_Playing && libvlc_media_player_get_time(*ppPlayer) > 0);
        },
        20000);
    return nState;
}

void TestKvbdRefusal::foreignAddressesAreRefused_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("any number") << QStringLiteral("m2ts-reader=12345");
    QTest::newRow("not a decimal number") << QStringLiteral("m2ts-reader=0x7f0000001000");
    // Greater than the largest 64-bit number, 18446744073709551615, so it can't stand for an
    // address.
    QTest::newRow("too large") << QStringLiteral("m2ts-reader=99999999999999999999999");
    // This and the next row name real functions in the running process. Being a valid code address
    // must not be sufficient.
    QTest::newRow("another library's export") << readerOption(reinterpret_cast<quintptr>(&libvlc_new));
    QTest::newRow("another function of the player")
        << readerOption(reinterpret_cast<quintptr>(&bdFailedReadCount));
    // One byte beyond the right address, which shows that the comparison is exact.
    QTest::newRow("just past the reader")
        << readerOption(reinterpret_cast<quintptr>(&reelhall_m2ts_open) + 1);
}

void TestKvbdRefusal::foreignAddressesAreRefused()
{
    QFETCH(QString, option);
    const QByteArray baMrl = "kvbd://" + QFile::encodeName(m_strDisc) + '/';
    libvlc_media_t* pMedia = libvlc_media_new_location(m_pInstance, baMrl.constData());
    QVERIFY(pMedia);
    // Set through the API, the option itself gets past the engine, so the refusal has to rest on
    // its value.
    libvlc_media_add_option(pMedia, option.toUtf8().constData());
    libvlc_media_player_t* pPlayer = nullptr;
    const libvlc_state_t nState = playUntilSettled(pMedia, &pPlayer);
    // Everything is released before the checks, because a failed check leaves the function at
    // once.
    libvlc_media_player_stop(pPlayer);
    libvlc_media_player_release(pPlayer);
    libvlc_media_release(pMedia);
    QVERIFY2(nState == libvlc_Error || nState == libvlc_Ended, "the disc played");
    QVERIFY(engineLogHas(QStringLiteral("refusing the disc")));
    // The refusal must come before any call: the player's reader leaves this text in the log when
    // it opens a stream.
    QVERIFY(!playerLog().contains(QStringLiteral("open m2ts")));
}

void TestKvbdRefusal::playlistCannotNameTheReader()
{
    // The right address, from a playlist file.
    const QString strList = m_dirWork.filePath(QStringLiteral("disc.m3u"));
    QFile file(strList);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The EXTVLCOPT line applies to the entry that follows it, so the option reaches the disc's
    // own media item.
    file.write("#EXTM3U\n#EXTVLCOPT:" + readerOption(m2tsReaderOpenAddress()).toUtf8() + "\nkvbd://" +
               QFile::encodeName(m_strDisc) + "/\n");
    // Closing writes out the buffered text before the engine reads the file.
    file.close();
    libvlc_media_t* pList = libvlc_media_new_path(m_pInstance, QFile::encodeName(strList).constData());
    QVERIFY(pList);
    QVERIFY(libvlc_media_parse_with_options(pList, libvlc_media_parse_local, 10000) == 0);
    // The call above only starts the parsing, and 0 means the request was accepted. The status
    // stays 0 until an outcome is known. Waiting 15 seconds leaves room for the engine's own limit
    // of 10.
    QVERIFY(waitUntil([&] { return libvlc_media_get_parsed_status(pList) != 0; }, 15000));
    libvlc_media_list_t* pItems = libvlc_media_subitems(pList);
    QVERIFY(pItems);
    QCOMPARE(libvlc_media_list_count(pItems), 1);
    // The item comes with a reference of its own, released below apart from the list and the
    // playlist.
    libvlc_media_t* pItem = libvlc_media_list_item_at_index(pItems, 0);
    libvlc_media_player_t* pPlayer = nullptr;
    const libvlc_state_t nState = playUntilSettled(pItem, &pPlayer);
    libvlc_media_player_stop(pPlayer);
    libvlc_media_player_release(pPlayer);
    libvlc_media_release(pItem);
    libvlc_media_list_release(pItems);
    libvlc_media_release(pList);
    QVERIFY2(nState == libvlc_Error || nState == libvlc_Ended, "the disc played");
    // Two steps are expected: the engine drops the option because it came from a playlist, and the
    // module, left without an address, refuses the disc.
    QVERIFY(engineLogHas(QStringLiteral("ignored for security reasons")));
    QVERIFY(engineLogHas(QStringLiteral("refusing the disc")));
    QVERIFY(!playerLog().contains(QStringLiteral("open m2ts")));
}

void TestKvbdRefusal::playersReaderPlaysToTheEngineEnd()
{
    const QByteArray baMrl = "kvbd://" + QFile::encodeName(m_strDisc) + '/';
    libvlc_media_t* pMedia = libvlc_media_new_location(m_pInstance, baMrl.constData());
    QVERIFY(pMedia);
    // The same address that the playlist could not pass on, now set by the application.
    libvlc_media_add_option(pMedia, readerOption(m2tsReaderOpenAddress()).toUtf8().constData());
    libvlc_media_player_t* pPlayer = nullptr;
    QCOMPARE(playUntilSettled(pMedia, &pPlayer), libvlc_Playing);
    QVERIFY(!engineLogHas(QStringLiteral("refusing the disc")));
    QVERIFY(playerLog().contains(QStringLiteral("open m2ts")));
    // A short title, then its end as the engine itself reports it.
    QVERIFY(waitUntil([&] { return libvlc_media_player_get_title_count(pPlayer) == 3; }, 5000));
    // Titles count from 0, so this is the second of the three.
    libvlc_media_player_set_title(pPlayer, 1);
    // The switch must have taken effect first, so that the end awaited below is the end of this
    // title.
    QVERIFY(waitUntil([&] { return libvlc_media_player_get_title(pPlayer) == 1; }, 5000));
    QVERIFY(waitUntil([&] { return libvlc_media_player_get_state(pPlayer) == libvlc_Ended; }, 20000));
    // The title is 4 seconds long, well within the 20 seconds allowed for reaching its end.
    QCOMPARE(libvlc_media_player_get_length(pPlayer), libvlc_time_t(4000));
    libvlc_media_player_stop(pPlayer);
    libvlc_media_player_release(pPlayer);
    libvlc_media_release(pMedia);
}

RH_TEST_MAIN(TestKvbdRefusal)
#include "tst_kvbd_refusal.moc"
