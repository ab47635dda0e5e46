// The player as the desktop sees it on the session bus: playerctl (the
// real client) finds it, reads and drives it; property changes and seeks
// are announced; Raise brings the window up; a second player leaves the
// first its name; addresses the player must not open are refused.
#include "DesktopSupport.h"
#include "NyResourceMgr.h"
#include "NyResourceSkin.h"
#include "OpenFlowSupport.h"
#include "PlayListModelManage.h"
#include "app/MainWindowBase.h"
#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PlaybackSpeed.h"
#include "mainwindow/ViewModes.h"
#include "mpris/MprisService.h"
#include "testenv.h"
#include "ui_MainWindow.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QUrl>

#include <vlc/vlc.h>

namespace {

// Drives one real main window and its MprisService from outside, over a private session bus, and
// checks both directions: what a client asks for reaches the window and the engine, and what
// changes there is announced. The service sits on the process's session bus connection, while the
// listener and the direct calls use a second connection, so their messages really cross the bus.
// The tests share the window, the clip and the listener and run in the order of their slots, so
// later ones depend on the state earlier ones leave; the last one closes the window.
const char* const kPlayerInterface = "org.mpris.MediaPlayer2.Player";

// What a client of its own connection hears from the player.
class BusListener : public QObject
{
    Q_OBJECT
public:
    // The empty service name matches any sender, so signals are picked by object path, interface
    // and member alone. The string-based SLOT signatures have to fit the signals' argument types,
    // or QtDBus does not make the connection.
    explicit BusListener(const QDBusConnection& connection) : m_connection(connection)
    {
        m_connection.connect(QString(), QLatin1String(MprisService::kObjectPath),
                             QStringLiteral("org.freedesktop.DBus.Properties"),
                             QStringLiteral("PropertiesChanged"), this,
                             SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
        m_connection.connect(QString(), QLatin1String(MprisService::kObjectPath),
                             QLatin1String(kPlayerInterface), QStringLiteral("Seeked"), this,
                             SLOT(onSeeked(qlonglong)));
    }
    // Values of a property in the order they were announced.
    QVariantList changes(const QString& strName) const { return m_mapChanges.value(strName); }
    QList<qlonglong> seeks() const { return m_listSeeks; }
    // An empty string means nothing has been announced yet, so a test can poll this until the
    // wanted value turns up.
    QString lastChange(const QString& strName) const
    {
        const QVariantList listValues = changes(strName);
        return listValues.isEmpty() ? QString() : listValues.last().toString();
    }
    // Forgets what was heard so far, so that a check made afterwards sees only new announcements.
    void clear()
    {
        m_mapChanges.clear();
        m_listSeeks.clear();
    }

public slots:
    // Files each value under interface and property name, such as
    // "org.mpris.MediaPlayer2.Player.Volume", because one listener hears both MPRIS interfaces.
    // Properties named only in the third argument, the invalidated ones, come without a value and
    // are not recorded.
    void onPropertiesChanged(const QString& strInterface, const QVariantMap& mapChanged, const QStringList&)
    {
        for (auto it = mapChanged.cbegin(); it != mapChanged.cend(); ++it)
            m_mapChanges[strInterface + QLatin1Char('.') + it.key()].append(it.value());
    }
    // Positions are in microseconds: a jump to 100 s arrives as 100000000.
    void onSeeked(qlonglong nPosition) { m_listSeeks.append(nPosition); }

private:
    QDBusConnection m_connection;
    QMap<QString, QVariantList> m_mapChanges;
    QList<qlonglong> m_listSeeks;
};

// Runs playerctl against the plain player name. Commands such as pause print nothing, so an empty
// result means success, and a failure needs a text of its own to be told apart from it.
QString ctl(const QStringList& listArgs)
{
    QString strOut;
    if (!desktop::playerctl(QStringList{QStringLiteral("-p"), QStringLiteral("reelhall")} + listArgs,
                            &strOut))
        return QStringLiteral("<failed>");
    return strOut;
}

} // namespace

// Holds the one window, service and listener that all the tests share. initTestCase builds them
// once and cleanupTestCase takes them down.
class TestMpris : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void playerctlSeesTheStoppedPlayer();
    void playerctlDrivesPlayback();
    void propertiesChangedFollowTheEngine();
    void raiseBringsTheWindowUp();
    void secondInstanceLeavesTheName();
    void refusedAddresses_data();
    void refusedAddresses();
    void withoutSessionBus();
    void modesRateAndFullScreen();
    void nextAndPreviousThroughTheFolder();
    void metadataFromTags();
    void quitClosesTheWindow();

private:
    // Asks libvlc directly, in milliseconds, so that a position the service reports can be checked
    // against a source that does not depend on it.
    qint64 engineTimeMs() const { return libvlc_media_player_get_time(m_pWindow->player()->mediaPlayer()); }
    QDBusMessage callPlayer(const QString& strMethod, const QVariantList& listArgs);
    QDBusMessage setProperty(const QString& strInterface, const QString& strName, const QVariant& value);

    MainWindowBase* m_pBase = nullptr;
    MainWindow* m_pWindow = nullptr;
    MprisService* m_pService = nullptr;
    // QDBusConnection has no default constructor; this names a connection that does not exist, and
    // initTestCase replaces it with the real one.
    QDBusConnection m_client{QStringLiteral("unset")};
    BusListener* m_pListener = nullptr;
    openflow::ModalCloser* m_pCloser = nullptr;
    QTemporaryDir m_dir;
    QString m_strClip;
};

void TestMpris::initTestCase()
{
    openflow::useQuietEngine();
    // Qt's own dialogs are widgets of this process and can be reached from the test; native ones
    // may not be.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(NyResourceSkin::setCurrentSkin(QStringLiteral("dark")));
    QVERIFY(m_dir.isValid());
    // Blanks and non-ASCII in the path, as users' folders have them.
    const QString strSource = desktop::longClip();
    QVERIFY(!strSource.isEmpty());
    // The title test later expects this file name, as the clip carries no title tag.
    m_strClip = openflow::copyAs(strSource, m_dir.path(), QStringLiteral("Fête im Park 1.mp4"));
    QVERIFY(!m_strClip.isEmpty());
    m_pCloser = new openflow::ModalCloser(this);

    m_pBase = new MainWindowBase(nullptr);
    m_pBase->show();
    // The window must really be mapped before the tests that minimise and raise it mean anything.
    QVERIFY(QTest::qWaitForWindowExposed(m_pBase));
    m_pWindow = m_pBase->mainWindow();
    // One Help menu: the top window's About and the shortcuts page.
    QStringList listTitles;
    for (const QAction* pAction : m_pWindow->menuBar()->actions())
        listTitles << pAction->text();
    QCOMPARE(listTitles.count(QStringLiteral("Help")), 1);
    auto* pHelp = m_pWindow->menuBar()->findChild<QMenu*>(QStringLiteral("menuHelp"));
    QVERIFY(pHelp);
    QStringList listEntries;
    for (const QAction* pAction : pHelp->actions())
        listEntries << pAction->objectName();
    // The empty string stands for the entry between the two that has no object name. The lists are
    // compared element by element, so the order counts too.
    QVERIFY2(listEntries == (QStringList{"actionKeyboardShortcuts", QString(), "actionAbout"}),
             qPrintable(listEntries.join(QLatin1Char('|'))));
    // Nobody else is on this private bus, so the service must get the plain name, not one with a
    // suffix.
    m_pService = new MprisService(m_pWindow, m_pBase, QDBusConnection::sessionBus());
    QCOMPARE(m_pService->serviceName(), QLatin1String(MprisService::kServiceName));

    // A second, separately named connection to the same bus. It has a bus identity of its own, so
    // the service sees a foreign client although both live in this process.
    m_client = QDBusConnection::connectToBus(QString::fromUtf8(qgetenv("DBUS_SESSION_BUS_ADDRESS")),
                                             QStringLiteral("listener"));
    QVERIFY(m_client.isConnected());
    m_pListener = new BusListener(m_client);
}

void TestMpris::cleanupTestCase()
{
    // The reverse of the order of construction: the listener goes before its connection, and the
    // service before the windows it was given.
    delete m_pListener;
    QDBusConnection::disconnectFromBus(QStringLiteral("listener"));
    delete m_pService;
    delete m_pBase;
}

// Calls a method of the Player interface from the client connection and returns the reply, whether
// it is a result or an error; judging it is left to the caller.
QDBusMessage TestMpris::callPlayer(const QString& strMethod, const QVariantList& listArgs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(MprisService::kServiceName),
                                                       QLatin1String(MprisService::kObjectPath),
                                                       QLatin1String(kPlayerInterface), strMethod);
    call.setArguments(listArgs);
    // Answered by this very thread: wait without blocking it.
    QDBusPendingCall pending = m_client.asyncCall(call, 10000);
    QElapsedTimer clock;
    clock.start();
    // The limit of 15 s lies above the call's own timeout of 10 s, so a player that never answers
    // shows up as a timeout error from the bus and not as an unfinished call.
    while (!pending.isFinished() && clock.elapsed() < 15000)
        QTest::qWait(20);
    return pending.reply();
}

// Writes a property through the standard Properties interface, waiting in the same way as
// callPlayer, since the service answers in this thread here too.
QDBusMessage TestMpris::setProperty(const QString& strInterface, const QString& strName,
                                    const QVariant& value)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(MprisService::kServiceName), QLatin1String(MprisService::kObjectPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    // Set takes its value as a D-Bus variant. Without the QDBusVariant wrapper a double would go
    // out as a plain double and the call's signature would not match.
    call.setArguments({strInterface, strName, QVariant::fromValue(QDBusVariant(value))});
    QDBusPendingCall pending = m_client.asyncCall(call, 10000);
    QElapsedTimer clock;
    clock.start();
    while (!pending.isFinished() && clock.elapsed() < 15000)
        QTest::qWait(20);
    return pending.reply();
}

void TestMpris::playerctlSeesTheStoppedPlayer()
{
    QString strList;
    QVERIFY(desktop::playerctl({QStringLiteral("-l")}, &strList));
    // Whole lines are compared, so a name with an instance suffix would not pass for the plain
    // one.
    QVERIFY2(strList.split(QLatin1Char('\n')).contains(QStringLiteral("reelhall")), qPrintable(strList));
    QCOMPARE(ctl({QStringLiteral("status")}), QStringLiteral("Stopped"));
    // Nothing plays: no track to describe.
    QCOMPARE(ctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}), QStringLiteral("<failed>"));
}

void TestMpris::playerctlDrivesPlayback()
{
    // Fully encoded, the blanks and the "ê" become percent escapes. The same string is compared
    // with xesam:url below, so the service has to report the address in this form.
    const QString strUrl = QUrl::fromLocalFile(m_strClip).toString(QUrl::FullyEncoded);
    QCOMPARE(ctl({QStringLiteral("open"), strUrl}), QString());
    QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Started));
    QCOMPARE(m_pWindow->currentMediaPath(), m_strClip);
    QTRY_COMPARE_WITH_TIMEOUT(ctl({QStringLiteral("status")}), QStringLiteral("Playing"), 10000);

    QCOMPARE(ctl({QStringLiteral("metadata"), QStringLiteral("xesam:url")}), strUrl);
    // The file has no title tag: its name stands in.
    QVERIFY(ctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")})
                .startsWith(QStringLiteral("Fête im Park 1")));
    // The length is in microseconds: the clip runs 150 s, give or take one. It is polled because
    // it may be known only some time after the start; until then a failed call converts to 0 and
    // the loop goes on.
    QTRY_VERIFY_WITH_TIMEOUT(
        qAbs(ctl({QStringLiteral("metadata"), QStringLiteral("mpris:length")}).toLongLong() - 150000000LL) <
            1000000LL,
        10000);
    const QString strTrack = ctl({QStringLiteral("metadata"), QStringLiteral("mpris:trackid")});
    // An object path (playerctl prints it quoted).
    QVERIFY2(strTrack.contains(QStringLiteral("/org/reelhall/Reelhall/track/")), qPrintable(strTrack));

    QCOMPARE(ctl({QStringLiteral("pause")}), QString());
    QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Paused));
    QCOMPARE(ctl({QStringLiteral("status")}), QStringLiteral("Paused"));
    QCOMPARE(ctl({QStringLiteral("play")}), QString());
    // Either state counts as running again after a pause; the status read next has to be "Playing"
    // for both.
    QTRY_VERIFY_WITH_TIMEOUT(m_pWindow->engineState() == PlayerState::Playing ||
                                 m_pWindow->engineState() == PlayerState::Started,
                             15000);
    QCOMPARE(ctl({QStringLiteral("status")}), QStringLiteral("Playing"));

    // Absolute, then relative seeks, in seconds for playerctl.
    QCOMPARE(ctl({QStringLiteral("position"), QStringLiteral("80")}), QString());
    // The clip plays on while the test polls, so the position is met within 3 s and not exactly.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(engineTimeMs() - 80000) < 3000, 15000);
    // The trailing minus makes it a step back: from about 80 s by 30 s to about 50 s, hence the
    // 50000 ms below.
    QCOMPARE(ctl({QStringLiteral("position"), QStringLiteral("30-")}), QString());
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(engineTimeMs() - 50000) < 3000, 15000);
    const double dReported = ctl({QStringLiteral("position")}).toDouble();
    // playerctl prints seconds and the engine gives milliseconds, hence the division. The 2 s of
    // room cover the playing time between the two readings.
    QVERIFY2(qAbs(dReported - engineTimeMs() / 1000.0) < 2.0, qPrintable(QString::number(dReported)));

    QCOMPARE(ctl({QStringLiteral("volume"), QStringLiteral("0.5")}), QString());
    // The slider counts in percent, so a bus volume of 0.5 must put it at 50.
    QTRY_COMPARE_WITH_TIMEOUT(m_pWindow->form()->previewVolume->value(), 50, 10000);
    QCOMPARE(ctl({QStringLiteral("volume")}).toDouble(), 0.5);
    // Beyond the slider's end is its end.
    QCOMPARE(ctl({QStringLiteral("volume"), QStringLiteral("3")}), QString());
    // 3 would be 300 on the slider, which ends at 125.
    QTRY_COMPARE_WITH_TIMEOUT(m_pWindow->form()->previewVolume->value(), 125, 10000);
    // Puts the volume back so that the following tests start from the usual value.
    m_pWindow->form()->previewVolume->setValue(100);
}

void TestMpris::propertiesChangedFollowTheEngine()
{
    // Normally the previous test has left the clip playing. Run on its own, this test has to open
    // it first.
    if (m_pWindow->engineState() == PlayerState::Idle) {
        m_pWindow->openFileByName(m_strClip);
        QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Started));
    }
    // Lets announcements still on their way arrive before the record is cleared; otherwise they
    // would be taken for the result of the clicks below.
    QTest::qWait(300);
    m_pListener->clear();
    const QString strStatus = QStringLiteral("org.mpris.MediaPlayer2.Player.PlaybackStatus");

    // The window's own controls, not the bus, change the state.
    m_pWindow->onBtnPauseClicked();
    QTRY_VERIFY_WITH_TIMEOUT(m_pListener->changes(strStatus).contains(QStringLiteral("Paused")), 10000);
    m_pWindow->onBtnPlayClicked();
    QTRY_COMPARE_WITH_TIMEOUT(m_pListener->lastChange(strStatus), QStringLiteral("Playing"), 10000);

    m_pWindow->form()->previewVolume->setValue(40);
    // Slider 40 must be announced as 0.4, the inverse of the scale used for setting it.
    QTRY_VERIFY_WITH_TIMEOUT(
        m_pListener->changes(QStringLiteral("org.mpris.MediaPlayer2.Player.Volume")).contains(QVariant(0.4)),
        10000);

    // A jump made in the window is a seek to the desktop; playing on is not.
    m_pListener->clear();
    // Keeps the event loop running for 1.5 s of plain playback, long enough for a progress update
    // wrongly taken for a jump to be heard.
    QTest::qWait(1500);
    QVERIFY(m_pListener->seeks().isEmpty());
    // Nothing else changed either: no announcement.
    QVERIFY(m_pListener->changes(QStringLiteral("org.mpris.MediaPlayer2.Player.Metadata")).isEmpty());
    QVERIFY(m_pListener->changes(strStatus).isEmpty());
    // The engine takes seconds, the signal carries microseconds: 100 s is expected as 100000000,
    // within 3 s.
    m_pWindow->player()->seek(100.0f);
    QTRY_VERIFY_WITH_TIMEOUT(!m_pListener->seeks().isEmpty(), 10000);
    QVERIFY2(qAbs(m_pListener->seeks().last() - 100000000LL) < 3000000LL,
             qPrintable(QString::number(m_pListener->seeks().last())));

    // A new media is new metadata, with a new track id.
    const QString strMeta = QStringLiteral("org.mpris.MediaPlayer2.Player.Metadata");
    // The record was cleared before the seek, so this is the count to beat once the clip has been
    // stopped.
    const QVariantList listBefore = m_pListener->changes(strMeta);
    m_pWindow->onBtnStopClicked();
    QTRY_COMPARE_WITH_TIMEOUT(m_pListener->lastChange(strStatus), QStringLiteral("Stopped"), 10000);
    // Checked without polling: the metadata has to be out no later than the "Stopped" status that
    // was waited for above.
    QVERIFY(m_pListener->changes(strMeta).size() > listBefore.size());
    m_pWindow->form()->previewVolume->setValue(100);
}

// Minimises the window, calls Raise over the bus and follows the window back in steps: restored,
// mapped, and finally active.
void TestMpris::raiseBringsTheWindowUp()
{
    m_pBase->showMinimized();
    // Qt marks the state at once; the window manager's iconify comes later and
    // would undo a Raise that overtook it, so wait until the window is unmapped.
    QTRY_VERIFY_WITH_TIMEOUT(m_pBase->isMinimized() && !m_pBase->windowHandle()->isExposed(), 10000);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(MprisService::kServiceName), QLatin1String(MprisService::kObjectPath),
        QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Raise"));
    QDBusPendingCall pending = m_client.asyncCall(call, 10000);
    // The service replies from this thread, so a blocking call would wait for itself until it
    // timed out. Polling keeps the event loop running.
    QTRY_VERIFY_WITH_TIMEOUT(pending.isFinished(), 15000);
    QCOMPARE(pending.reply().type(), QDBusMessage::ReplyMessage);
    QTRY_VERIFY_WITH_TIMEOUT(!m_pBase->isMinimized() && m_pBase->isVisible(), 10000);
    // The window state changes as soon as Qt is asked; exposure shows that the window is really on
    // the screen again.
    QTRY_VERIFY_WITH_TIMEOUT(m_pBase->windowHandle()->isExposed(), 10000);
    // Activation is granted by the window manager, which is one reason why main runs the tests
    // under one.
    QTRY_VERIFY_WITH_TIMEOUT(m_pBase->isActiveWindow(), 10000);
}

// Starts a second service on a bus connection of its own, as a second player would have, and
// checks that the first keeps the plain name both while the other lives and after it has gone.
void TestMpris::secondInstanceLeavesTheName()
{
    QDBusConnection second = QDBusConnection::connectToBus(
        QString::fromUtf8(qgetenv("DBUS_SESSION_BUS_ADDRESS")), QStringLiteral("second"));
    QVERIFY(second.isConnected());
    // The owner is the unique bus name of the first service's connection; comparing it later shows
    // whether the plain name changed hands.
    const QString strOwner =
        QDBusConnection::sessionBus().interface()->serviceOwner(QLatin1String(MprisService::kServiceName));
    {
        // The block ends the second service before its connection is dropped below, and lets the
        // checks after it see the bus without that service.
        MprisService other(m_pWindow, m_pBase, second);
        QVERIFY(!other.serviceName().isEmpty());
        QVERIFY(other.serviceName() != QLatin1String(MprisService::kServiceName));
        // The fallback is the plain name followed by a dot and a suffix, so clients that look for
        // the player by prefix still find it.
        QVERIFY(other.serviceName().startsWith(QLatin1String(MprisService::kServiceName) + QLatin1Char('.')));
        QCOMPARE(second.interface()->serviceOwner(QLatin1String(MprisService::kServiceName)).value(),
                 strOwner);
        QVERIFY(second.interface()->isServiceRegistered(other.serviceName()));
    }
    // The first still answers under its name.
    QCOMPARE(QDBusConnection::sessionBus()
                 .interface()
                 ->serviceOwner(QLatin1String(MprisService::kServiceName))
                 .value(),
             strOwner);
    QDBusConnection::disconnectFromBus(QStringLiteral("second"));
    QVERIFY(ctl({QStringLiteral("status")}) != QLatin1String("<failed>"));
}

// One row for each kind of refusal: schemes that open a device or the screen, a well-formed
// address of a file that does not exist, and a text that is no address at all.
void TestMpris::refusedAddresses_data()
{
    QTest::addColumn<QString>("strUri");
    QTest::newRow("capture device") << QStringLiteral("v4l2:///dev/video0");
    QTest::newRow("screen grab") << QStringLiteral("screen://");
    QTest::newRow("missing file") << QStringLiteral("file:///no/such/file.mp4");
    QTest::newRow("not an address") << QStringLiteral("no address");
}

void TestMpris::refusedAddresses()
{
    QFETCH(QString, strUri);
    // The path waiting to be opened is noted first; if it is unchanged afterwards, the refused
    // address was not queued.
    const QString strBefore = m_pWindow->pendingPath();
    const QDBusMessage reply = callPlayer(QStringLiteral("OpenUri"), {strUri});
    // The caller has to be told: an address dropped silently would bring an ordinary reply and
    // fail here.
    QVERIFY2(reply.type() == QDBusMessage::ErrorMessage,
             qPrintable(reply.errorName() + QLatin1Char(' ') + QString::number(reply.type()) +
                        reply.errorMessage()));
    QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    // Gives an open that was merely put off to the event loop the time to show itself.
    QTest::qWait(50);
    QCOMPARE(m_pWindow->pendingPath(), strBefore);
}

// Runs a helper in a process of its own, because this one is already connected to its session bus
// and cannot go back to having none.
void TestMpris::withoutSessionBus()
{
    const QString strLog = m_dir.filePath(QStringLiteral("nobus.log"));
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points at a socket path in the temporary folder where nothing listens, so the helper's
    // attempt to connect fails.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("no-bus-here")));
    helper.setProcessEnvironment(env);
    helper.setProcessChannelMode(QProcess::ForwardedChannels);
    helper.start(rhtest::binDir() + QStringLiteral("/mpris_nobus_helper"), {strLog, m_strClip});
    QVERIFY(helper.waitForStarted(10000));
    const bool bEnded = helper.waitForFinished(60000);
    // A hanging helper is killed before the check below, since a failing QVERIFY leaves the
    // function at once and would skip this step.
    if (!bEnded) {
        helper.kill();
        helper.waitForFinished(5000);
    }
    QVERIFY(bEnded);
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(helper.exitCode(), 0);
    QFile log(strLog);
    QVERIFY(log.open(QIODevice::ReadOnly));
    int nLines = 0;
    for (const QByteArray& line : log.readAll().split('\n')) {
        if (line.contains("MPRIS"))
            ++nLines;
    }
    // Exactly one line: a missing bus is reported, but not over and over.
    QCOMPARE(nLines, 1);
}

void TestMpris::modesRateAndFullScreen()
{
    PlayListModelManage* pModel = PlayListModelManage::instance();
    QCOMPARE(ctl({QStringLiteral("shuffle"), QStringLiteral("On")}), QString());
    QTRY_COMPARE_WITH_TIMEOUT(pModel->playMode(), int(PlayListModelManage::ModeRandom), 10000);
    // Asks whether the button is shown relative to the window, so the answer does not depend on
    // the window itself being on the screen.
    QVERIFY(m_pWindow->form()->btnRandom->isVisibleTo(m_pWindow));
    QCOMPARE(ctl({QStringLiteral("shuffle")}), QStringLiteral("On"));
    QCOMPARE(ctl({QStringLiteral("shuffle"), QStringLiteral("Off")}), QString());
    QTRY_COMPARE_WITH_TIMEOUT(pModel->playMode(), int(PlayListModelManage::ModeOrder), 10000);
    // The playlist has no repeat: asking for one changes nothing.
    ctl({QStringLiteral("loop"), QStringLiteral("Track")});
    // The outcome of the loop command itself is ignored; what counts is that both the reported
    // loop status and the play mode are as before.
    QCOMPARE(ctl({QStringLiteral("loop")}), QStringLiteral("None"));
    QCOMPARE(pModel->playMode(), int(PlayListModelManage::ModeOrder));

    // The engine's own rate is read below, so a clip has to be playing.
    m_pWindow->openFileByName(m_strClip);
    QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Started));
    auto* pSpeed = m_pWindow->findChild<PlaybackSpeed*>(QStringLiteral("playbackSpeed"));
    QVERIFY(pSpeed);
    const QString strPlayer = QLatin1String(kPlayerInterface);
    QCOMPARE(setProperty(strPlayer, QStringLiteral("Rate"), 1.5).type(), QDBusMessage::ReplyMessage);
    QTRY_COMPARE_WITH_TIMEOUT(pSpeed->rate(), 1.5, 10000);
    // libvlc gives a float. 1.5 has an exact binary form, so converting it to double loses
    // nothing.
    QTRY_COMPARE_WITH_TIMEOUT(double(libvlc_media_player_get_rate(m_pWindow->player()->mediaPlayer())), 1.5,
                              10000);
    QTRY_VERIFY_WITH_TIMEOUT(
        m_pListener->changes(strPlayer + QStringLiteral(".Rate")).contains(QVariant(1.5)), 10000);
    setProperty(strPlayer, QStringLiteral("Rate"), 10.0);
    // A rate of 10 is beyond the range and must end at the maximum.
    QTRY_COMPARE_WITH_TIMEOUT(pSpeed->rate(), PlaybackSpeed::maximum(), 10000);
    // Back to normal speed, so that the next tests do not play their clips fast.
    pSpeed->normal();

    const QString strRoot = QStringLiteral("org.mpris.MediaPlayer2");
    // Fullscreen belongs to the root interface, not to the Player one that Rate is on.
    QCOMPARE(setProperty(strRoot, QStringLiteral("Fullscreen"), true).type(), QDBusMessage::ReplyMessage);
    QTRY_VERIFY_WITH_TIMEOUT(m_pWindow->viewModes()->isFullScreen(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(
        m_pListener->changes(strRoot + QStringLiteral(".Fullscreen")).contains(QVariant(true)), 10000);
    setProperty(strRoot, QStringLiteral("Fullscreen"), false);
    QTRY_VERIFY_WITH_TIMEOUT(!m_pWindow->viewModes()->isFullScreen(), 10000);
    m_pWindow->onBtnStopClicked();
    // The next test begins with nothing open, so the stop has to be complete before this one
    // returns.
    QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Idle));
}

void TestMpris::nextAndPreviousThroughTheFolder()
{
    const QString strFolder = m_dir.filePath(QStringLiteral("Liste"));
    QVERIFY(QDir().mkpath(strFolder));
    // Two copies whose leading numbers fix the order, so the first and the last entry of the
    // folder are known.
    const QString strFirst = openflow::copyAs(desktop::longClip(), strFolder, QStringLiteral("1 eins.mp4"));
    const QString strSecond = openflow::copyAs(desktop::longClip(), strFolder, QStringLiteral("2 zwei.mp4"));
    QVERIFY(!strFirst.isEmpty() && !strSecond.isEmpty());
    const QString strPlayer = QLatin1String(kPlayerInterface);
    // Nothing open: nothing to step to.
    QVERIFY(!m_pService->canGoNext());
    // The folder alone in the playlist.
    PlayListModelManage::instance()->clear();

    // Opening a folder must start its first file.
    m_pWindow->openFileByName(strFolder);
    QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Started));
    QCOMPARE(m_pWindow->currentMediaPath(), strFirst);
    QTRY_VERIFY_WITH_TIMEOUT(m_pService->canGoNext(), 5000);
    // The first of two files: there is a next one but no previous one.
    QVERIFY(!m_pService->canGoPrevious());
    // What a media key does.
    QCOMPARE(ctl({QStringLiteral("next")}), QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_pWindow->currentMediaPath(), strSecond, 20000);
    QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Started));
    QTRY_VERIFY_WITH_TIMEOUT(
        m_pListener->changes(strPlayer + QStringLiteral(".CanGoNext")).contains(QVariant(false)), 10000);
    // On the second and last file the two answers are the other way round.
    QVERIFY(m_pService->canGoPrevious());
    QTRY_VERIFY_WITH_TIMEOUT(
        ctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}).startsWith(QStringLiteral("2 zwei")),
        10000);
    QCOMPARE(ctl({QStringLiteral("previous")}), QString());
    // Stepping back must load the first file again. Its path tells the two apart, as they are
    // copies of the same clip.
    QTRY_COMPARE_WITH_TIMEOUT(m_pWindow->currentMediaPath(), strFirst, 20000);
    m_pWindow->onBtnStopClicked();
    QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Idle));
}

void TestMpris::metadataFromTags()
{
    // Title and artist are passed in; the album checked below is one the helper function writes by
    // itself.
    const QString strFile = desktop::taggedAudio(QStringLiteral("flac"), QStringLiteral("Morgenröte"),
                                                 QStringLiteral("Die Prüfer"));
    QVERIFY(!strFile.isEmpty());
    QCOMPARE(ctl({QStringLiteral("open"), QUrl::fromLocalFile(strFile).toString(QUrl::FullyEncoded)}),
             QString());
    QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Started));
    // Polled because the tags may be read only after the start, and the file name can stand in for
    // the title until then. Artist and album are then read without polling, so they must be there
    // together with the title.
    QTRY_COMPARE_WITH_TIMEOUT(ctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}),
                              QStringLiteral("Morgenröte"), 10000);
    QCOMPARE(ctl({QStringLiteral("metadata"), QStringLiteral("xesam:artist")}), QStringLiteral("Die Prüfer"));
    QCOMPARE(ctl({QStringLiteral("metadata"), QStringLiteral("xesam:album")}),
             QStringLiteral("Live im Saal"));
    m_pWindow->onBtnStopClicked();
    QVERIFY(openflow::waitForState(m_pWindow, PlayerState::Idle));
}

// Has to stay the last test, as it closes the window that the others use.
void TestMpris::quitClosesTheWindow()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(MprisService::kServiceName), QLatin1String(MprisService::kObjectPath),
        QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Quit"));
    QDBusPendingCall pending = m_client.asyncCall(call, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_pBase->isVisible(), 15000);
    // By the time the window is gone the caller must have its answer; closing may not cut the
    // reply off.
    QVERIFY(pending.isFinished());
    QCOMPARE(pending.reply().type(), QDBusMessage::ReplyMessage);
}

int main(int argc, char** argv)
{
    // The order matters: home and bus must be in place before Qt first asks for the session bus,
    // as the connection is made then and kept. On the way out the bus is stopped before the home
    // is taken down.
    rhtest::IsolatedHome home;
    desktop::PrivateBus bus;
    if (!bus.start()) {
        fprintf(stderr, "no private session bus\n");
        // Without a private bus the tests end here, so that they do not run against the user's own
        // session.
        return 1;
    }
    // Minimising, raising and activating need a window manager to carry them out.
    return rhtest::runUnderWindowManager<TestMpris>(argc, argv);
}

#include "tst_mpris.moc"
