// Discs through the window with the real engine, on a fake machine: the
// open-disc command, auto-play passes, eject (recorded by the fake udisks2)
// and audio CDs; udisks2 failing or not answering.
#include "DriveTree.h"
#include "FakeUdisks.h"
#include "NYGA.h"
#include "NyResourceMgr.h"
#include "NyResourceSkin.h"
#include "NySettings.h"
#include "OpenFlowSupport.h"
#include "PlayListModelManage.h"
#include "PrivateBus.h"
#include "TestMedia.h"
#include "dialogs/DlgOpenDisc.h"
#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "platform/OpticalMedia.h"
#include "testenv.h"
#include "ui_MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTimer>

#include <functional>
#include <memory>

using namespace openflow;

namespace {

// Acts on the open-disc dialog once it shows. The dialog runs a loop of its
// own inside the test's wait, so the test reaches it only from an event.
class DialogHand : public QObject
{
public:
    explicit DialogHand(const std::function<void(DlgOpenDisc*)>& fnAct) : m_fnAct(fnAct)
    {
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            auto* pDlg = qobject_cast<DlgOpenDisc*>(QApplication::activeModalWidget());
            if (!pDlg || !pDlg->isVisible())
                return;
            m_timer.stop();
            m_fnAct(pDlg);
            m_bDone = true;
        });
        m_timer.start(20);
    }
    bool wait()
    {
        return QTest::qWaitFor([this]() { return m_bDone; }, 20000);
    }

private:
    QTimer m_timer;
    std::function<void(DlgOpenDisc*)> m_fnAct;
    bool m_bDone = false;
};

QListWidgetItem* itemLabelled(DlgOpenDisc* pDlg, const QString& strLabel)
{
    const QList<QListWidgetItem*> listItems = pDlg->findChild<QListWidget*>(QStringLiteral("discListWidget"))
                                                  ->findItems(strLabel, Qt::MatchExactly);
    return listItems.isEmpty() ? nullptr : listItems.first();
}

QStandardItem* discItem(const QString& strRoot)
{
    QStandardItemModel* pModel = PlayListModelManage::instance()->model();
    for (int nRow = 0; nRow < pModel->rowCount(); ++nRow) {
        if (pModel->item(nRow)->data(PlayListModelManage::PathRole).toString() == strRoot)
            return pModel->item(nRow);
    }
    return nullptr;
}

// The calls that act on a drive (not the listing ones).
QStringList driveCalls(const FakeUdisks& udisks)
{
    QStringList listCalls;
    for (const QString& strCall : udisks.calls()) {
        if (!strCall.endsWith(QLatin1String("GetManagedObjects")))
            listCalls << strCall;
    }
    return listCalls;
}

} // namespace

class TestDrivesWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dvdFromDialogThenEject();
    void autoPlayPasses();
    void autoPlayFromUdisksSignal();
    void ejectAfterHardDiskFolder();
    void stopDiscFromPlaylist();
    void compactDiscPlaysFromDevice_data();
    void compactDiscPlaysFromDevice();
    void udisksFaults_data();
    void udisksFaults();

private:
    Ui::MainWindow* ui() const { return m_pWindow->form(); }
    QString dvdMount(int nDrive) const
    {
        return m_pTree->path(QStringLiteral("/media/DVD %1 ä").arg(nDrive));
    }
    // Puts a DVD into drive n, mounted, as udisks2 reports it.
    void insertDvd(int nDrive);
    void removeDisc(int nDrive);
    // Runs one auto-play pass to its end.
    bool runPass();
    void createWindow();

    MainWindow* m_pWindow = nullptr;
    ProgramLog* m_pLog = nullptr;
    ModalCloser* m_pCloser = nullptr;
    std::unique_ptr<DriveTree> m_pTree;
    std::unique_ptr<FakeUdisks> m_pUdisks;
    std::unique_ptr<PrivateBus> m_pBus;
};

void TestDrivesWindow::initTestCase()
{
    useQuietEngine();
    const QString strTmp = QDir::homePath() + QStringLiteral("/tmp");
    QDir().mkpath(strTmp);
    qputenv("TMPDIR", QFile::encodeName(strTmp));
    QVERIFY(NyResourceSkin::setCurrentSkin(QStringLiteral("dark")));
    NYGA::instance()->startService(0);
    QVERIFY(!rhtest::TestMedia::dvdFolder().isEmpty());
    m_pLog = new ProgramLog;
    m_pCloser = new ModalCloser(this);
    Platform::OpticalMedia::setCallTimeout(500);
    m_pBus = std::make_unique<PrivateBus>();
}

void TestDrivesWindow::init()
{
    if (!m_pBus->isRunning())
        QSKIP("no D-Bus daemon for the fake udisks2");
    m_pTree = std::make_unique<DriveTree>();
    for (int n : {0, 1, 2})
        QVERIFY(m_pTree->addDrive(n));
    m_pUdisks = std::make_unique<FakeUdisks>(m_pBus->address());
    QVERIFY(m_pUdisks->isRegistered());
    for (int n : {0, 1, 2})
        m_pUdisks->setMedium(n, {m_pTree->device(n), false, false, QString(), 0, QString(), QString()});
    DriveTree* pTree = m_pTree.get();
    m_pUdisks->setMountHandler(
        [pTree](int nDrive, const QString& strTarget) { return pTree->mount(nDrive, strTarget); });
    Platform::OpticalMedia::setBus(m_pBus->connect(QStringLiteral("player")));
    NySettings::instance()->setApplicationParam(QStringLiteral("DiscDis"), QString());
    NySettings::instance()->setApplicationParam(QStringLiteral("AutoRun"), false);
    m_pLog->mark();
    m_pCloser->clear();
}

void TestDrivesWindow::createWindow()
{
    m_pWindow = new MainWindow;
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow));
}

void TestDrivesWindow::cleanup()
{
    delete m_pWindow;
    m_pWindow = nullptr;
    Platform::OpticalMedia::setBus(QDBusConnection(QStringLiteral("none")));
    m_pUdisks.reset();
    m_pTree.reset();
}

void TestDrivesWindow::insertDvd(int nDrive)
{
    const QString strMount = dvdMount(nDrive);
    QVERIFY(copyDvdTo(strMount));
    const QByteArray label = "DVD_" + QByteArray::number(nDrive);
    QVERIFY(m_pTree->insert(nDrive, label, strMount));
    m_pUdisks->setMedium(
        nDrive, {m_pTree->device(nDrive), true, true, QString::fromLatin1(label), 0, strMount, QString()});
}

void TestDrivesWindow::removeDisc(int nDrive)
{
    QVERIFY(m_pTree->remove(nDrive));
    m_pUdisks->setMedium(nDrive, {m_pTree->device(nDrive), false, false, QString(), 0, QString(), QString()});
}

bool TestDrivesWindow::runPass()
{
    const int nBefore = m_pLog->lines(QStringLiteral("autoPlay")).size();
    m_pWindow->onAutoPlayerTimeout();
    return QTest::qWaitFor([&]() { return m_pLog->lines(QStringLiteral("autoPlay")).size() > nBefore; },
                           20000);
}

// Chosen in the dialog, the DVD on drive 0 plays with its titles and
// chapters in the menus and the playlist; Eject then stops it and ejects
// that drive: unmount first, then the drive's eject.
void TestDrivesWindow::dvdFromDialogThenEject()
{
    insertDvd(0);
    createWindow();
    QVERIFY(!ui()->btnEject->isEnabled());
    bool bListed = false;
    DialogHand hand([&bListed](DlgOpenDisc* pDlg) {
        QListWidgetItem* pItem = itemLabelled(pDlg, QStringLiteral("DVD_0"));
        bListed = pItem;
        if (pItem)
            pDlg->onItemDoubleClicked(pItem);
        else
            pDlg->reject();
    });
    m_pWindow->OpenDis();
    QVERIFY(hand.wait());
    QVERIFY(bListed);
    QVERIFY(waitForState(m_pWindow, PlayerState::Started, 30000));
    QTRY_VERIFY_WITH_TIMEOUT(m_pWindow->titleCount() >= 3, 15000);

    const QString strRoot = QDir::fromNativeSeparators(dvdMount(0)) + QLatin1Char('/');
    QCOMPARE(m_pWindow->player()->currentMrl(), QVlcPlayer::dvdMrl(strRoot, false));
    QCOMPARE(m_pLog->lines(QStringLiteral("OpenDis Select")),
             QStringList{QStringLiteral("fileOpen:") + m_pTree->root(0)});
    QCOMPARE(setting(QStringLiteral("DiscDis")).toString(), m_pTree->root(0));
    QVERIFY(openflow::playEvents().contains(QStringLiteral("load_success dvd_disc")));
    QVERIFY(ui()->menuTitle->isEnabled());
    QCOMPARE(ui()->menuTitle->actions().size(), m_pWindow->titleCount());
    QStandardItem* pDisc = discItem(strRoot);
    QVERIFY(pDisc);
    QTRY_COMPARE(pDisc->rowCount(), 2);
    QCOMPARE(pDisc->child(0)->rowCount(), 3);
    ui()->menuCharter->popup(QPoint(0, 0));
    QTRY_COMPARE(ui()->menuCharter->actions().size(), 3);
    ui()->menuCharter->hide();

    QTRY_VERIFY(ui()->btnEject->isVisible());
    QVERIFY(ui()->btnEject->isEnabled());
    m_pUdisks->clearCalls();
    ui()->btnEject->click();
    QVERIFY(waitForState(m_pWindow, PlayerState::Idle));
    QTRY_COMPARE_WITH_TIMEOUT(driveCalls(*m_pUdisks),
                              (QStringList{"sr0 Unmount", "sr0 Get", "FakeDrive0 Eject"}), 10000);
    QTRY_VERIFY(ui()->btnEject->isEnabled());
    QVERIFY(m_pCloser->boxes().isEmpty());
}

// The auto-play rules, pass by pass: a new disc opens within one pass and
// not again while it stays; taken out and put back it opens again; of two
// new discs only the first opens; a disc that was in when the program was
// started with a file is not played until it is put in again.
void TestDrivesWindow::autoPlayPasses()
{
    createWindow();
    auto opened = [this]() { return m_pLog->lines(QStringLiteral("onOpenFile")); };
    QVERIFY(runPass());
    QVERIFY(opened().isEmpty());

    insertDvd(0);
    QVERIFY(runPass());
    QTRY_COMPARE(opened(), QStringList{m_pTree->root(0)});
    QVERIFY(waitForState(m_pWindow, PlayerState::Started, 30000));
    QVERIFY(runPass());
    QVERIFY(runPass());
    QCOMPARE(opened().size(), 1);

    // Taking the disc out ends its playback.
    m_pWindow->onBtnStopClicked();
    removeDisc(0);
    QVERIFY(runPass());
    insertDvd(0);
    QVERIFY(runPass());
    QTRY_COMPARE(opened().size(), 2);

    // Two discs between passes.
    m_pWindow->onBtnStopClicked();
    removeDisc(0);
    QVERIFY(runPass());
    insertDvd(0);
    insertDvd(1);
    m_pLog->mark();
    QVERIFY(runPass());
    QTRY_COMPARE(opened(), QStringList{m_pTree->root(0)});
    QVERIFY(waitForState(m_pWindow, PlayerState::Started, 30000));
    QVERIFY(runPass());
    QCOMPARE(opened(), QStringList{m_pTree->root(0)});

    // Started with a file: the discs in the drives are left alone.
    m_pWindow->onBtnStopClicked();
    removeDisc(0);
    removeDisc(1);
    QVERIFY(runPass());
    insertDvd(0);
    m_pWindow->setStartedWithFile(true);
    m_pLog->mark();
    QVERIFY(runPass());
    QVERIFY(!m_pWindow->isStartedWithFile());
    QVERIFY(runPass());
    QVERIFY(opened().isEmpty());
    removeDisc(0);
    QVERIFY(runPass());
    insertDvd(0);
    QVERIFY(runPass());
    QTRY_COMPARE(opened(), QStringList{m_pTree->root(0)});
    QVERIFY(m_pCloser->boxes().isEmpty());
}

// With auto-play on, udisks2's signal starts a pass at once.
void TestDrivesWindow::autoPlayFromUdisksSignal()
{
    NySettings::instance()->setApplicationParam(QStringLiteral("AutoRun"), true);
    createWindow();
    // The first pass learns the empty drives.
    QTRY_VERIFY_WITH_TIMEOUT(!m_pLog->lines(QStringLiteral("autoPlay")).isEmpty(), 15000);
    insertDvd(2);
    QSignalSpy spyMedia(Platform::OpticalMedia::instance(), &Platform::OpticalMedia::mediaChanged);
    m_pUdisks->announce(2);
    QVERIFY(spyMedia.wait(10000));
    QTRY_VERIFY_WITH_TIMEOUT(
        !m_pLog->lines(QStringLiteral("autoPlay")).filter(QStringLiteral("pass (udisks2)")).isEmpty(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(m_pLog->lines(QStringLiteral("onOpenFile")), QStringList{m_pTree->root(2)},
                              15000);
}

// A disc folder on a hard disk: nothing to eject, the button is off and
// an eject request reaches no drive.
void TestDrivesWindow::ejectAfterHardDiskFolder()
{
    insertDvd(0);
    createWindow();
    m_pWindow->openFileByName(rhtest::TestMedia::dvdFolder());
    QVERIFY(waitForState(m_pWindow, PlayerState::Started, 30000));
    m_pWindow->onBtnStopClicked();
    QVERIFY(ui()->btnEject->isVisible());
    QVERIFY(!ui()->btnEject->isEnabled());
    m_pUdisks->clearCalls();
    m_pWindow->onEjectDisc();
    m_pWindow->onStopAndEjectDisc();
    QTest::qWait(300);
    QVERIFY(driveCalls(*m_pUdisks).isEmpty());
}

// The playlist's Stop Disc entry stops the disc and ejects its drive.
void TestDrivesWindow::stopDiscFromPlaylist()
{
    insertDvd(0);
    createWindow();
    QVERIFY(runPass());
    QVERIFY(waitForState(m_pWindow, PlayerState::Started, 30000));
    auto* pStopDisc = ui()->frmPlayList->findChild<QAction*>(QStringLiteral("actionPlayListStopDisc"));
    QVERIFY(pStopDisc);
    QTRY_VERIFY(pStopDisc->isEnabled());
    m_pUdisks->clearCalls();
    pStopDisc->trigger();
    QVERIFY(waitForState(m_pWindow, PlayerState::Idle));
    QTRY_COMPARE_WITH_TIMEOUT(driveCalls(*m_pUdisks),
                              (QStringList{"sr0 Unmount", "sr0 Get", "FakeDrive0 Eject"}), 10000);
}

void TestDrivesWindow::compactDiscPlaysFromDevice_data()
{
    QTest::addColumn<bool>("audio");
    QTest::newRow("audio cd") << true;
    QTest::newRow("video cd") << false;
}

// An audio CD (udisks2 reports audio tracks and no file system) and a
// video CD (a mounted file system with VCD and MPEGAV) are opened by
// auto-play and play from the drive's device node: cdda:// and vcd://.
void TestDrivesWindow::compactDiscPlaysFromDevice()
{
    QFETCH(bool, audio);
    if (audio) {
        QVERIFY(m_pTree->insert(1, QByteArray()));
        m_pUdisks->setMedium(1, {m_pTree->device(1), true, false, QString(), 9, QString(), QString()});
    } else {
        const QString strVcd = m_pTree->path(QStringLiteral("/media/Video CD ä"));
        QVERIFY(m_pTree->insert(1, "VCD_1", strVcd));
        QVERIFY(QDir().mkpath(strVcd + QStringLiteral("/VCD")) &&
                QDir().mkpath(strVcd + QStringLiteral("/MPEGAV")));
        m_pUdisks->setMedium(1,
                             {m_pTree->device(1), true, true, QStringLiteral("VCD_1"), 0, strVcd, QString()});
    }
    createWindow();
    QVERIFY(runPass());
    QTRY_COMPARE(m_pLog->lines(QStringLiteral("onOpenFile")).value(0), m_pTree->root(1));
    const QString strMrl =
        audio ? QVlcPlayer::cdMrl(m_pTree->device(1)) : QVlcPlayer::vcdMrl(m_pTree->device(1));
    QTRY_COMPARE(m_pWindow->player()->currentMrl(), strMrl);
    QCOMPARE(setting(QStringLiteral("DiscDis")).toString(), m_pTree->root(1));
    QVERIFY(m_pWindow->isDiscOpened());
    QVERIFY(!ui()->btnNavPanel->isVisible());
    // No "Invalid Blu-ray file." for a compact disc.
    QVERIFY(!m_pCloser->boxes().contains(QStringLiteral("Invalid Blu-ray file.")));
}

void TestDrivesWindow::udisksFaults_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("answer");
    QTest::newRow("listing fails") << "GetManagedObjects" << int(FakeUdisks::Fail);
    QTest::newRow("listing never answered") << "GetManagedObjects" << int(FakeUdisks::Silent);
    QTest::newRow("mount fails") << "Mount" << int(FakeUdisks::Fail);
    QTest::newRow("mount never answered") << "Mount" << int(FakeUdisks::Silent);
}

// udisks2 failing or hanging: the dialog still comes, after the time-out
// at the latest, with the mounted disc and without the one that could not
// be mounted; the window works all the while.
void TestDrivesWindow::udisksFaults()
{
    QFETCH(QString, member);
    QFETCH(int, answer);
    insertDvd(0);
    QVERIFY(m_pTree->insert(1, "DATA_1"));
    m_pUdisks->setMedium(1, {m_pTree->device(1), true, true, QStringLiteral("DATA_1"), 0, QString(),
                             m_pTree->path(QStringLiteral("/media/DATA 1"))});
    m_pUdisks->setAnswer(member, static_cast<FakeUdisks::Answer>(answer));
    createWindow();
    int nTicks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&nTicks]() { ++nTicks; });
    ticker.start(20);
    int nTicksAtDialog = 0;
    bool bDvdListed = false;
    bool bDataListed = true;
    DialogHand hand([&](DlgOpenDisc* pDlg) {
        nTicksAtDialog = nTicks;
        bDvdListed = itemLabelled(pDlg, QStringLiteral("DVD_0"));
        bDataListed = itemLabelled(pDlg, QStringLiteral("DATA_1"));
        pDlg->reject();
    });
    m_pWindow->OpenDis();
    QVERIFY(hand.wait());
    QVERIFY(nTicksAtDialog > 0);
    QVERIFY(bDvdListed);
    QVERIFY(!bDataListed);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_pLog->lines(QStringLiteral("OpenDis Select")), QStringList{QStringLiteral("fileOpen:")});
    QVERIFY(m_pLog->lines(QStringLiteral("onOpenFile")).isEmpty());
}

RH_TEST_MAIN(TestDrivesWindow)
#include "tst_drives_window.moc"
