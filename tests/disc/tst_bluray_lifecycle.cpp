// A Blu-ray through the real main window and engine: the preparation on its
// worker while the window stays live (a disc that is slow to open), the
// menu view over the paused first frame, and the drive-error watch.
#include "BluRayMedia.h"
#include "NYGA.h"
#include "NyResourceSkin.h"
#include "NySettings.h"
#include "OpenFlowSupport.h"
#include "disc/QBluRayMenu.h"
#include "disc/ReportThread.h"
#include "engine/BDStreamBridge.h"
#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/BlurayLifecycle.h"
#include "mainwindow/MainWindow.h"
#include "testenv.h"
#include "ui_MainWindow.h"
#include "widgets/FfAddFileProcessingDlg.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace openflow;

namespace {

const char* const g_strDriveError = "Blu-ray Drive error, please eject your disc and reload it.";

FfAddFileProcessingDlg* visibleLoadingDialog()
{
    const QWidgetList listTop = QApplication::topLevelWidgets();
    for (QWidget* pTop : listTop) {
        if (auto* pDialog = qobject_cast<FfAddFileProcessingDlg*>(pTop)) {
            if (pDialog->isVisible())
                return pDialog;
        }
    }
    return nullptr;
}

class PaintCounter : public QObject
{
public:
    int m_nPaints = 0;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            ++m_nPaints;
        return QObject::eventFilter(pWatched, pEvent);
    }
};

} // namespace

class TestBlurayLifecycle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void discNameFromMeta_data();
    void discNameFromMeta();
    void readyDiscShowsTheMenuView();
    void driveErrorWatch();
    void slowDiscKeepsTheWindowLive();
    void thumbnailComesWithThePreparation();

private:
    Ui::MainWindow* ui() const { return m_pWindow->form(); }
    bool openAndWaitForMenu(const QString& strDisc = QString());
    // Waits until the watch has looked nTicks more times, each time at nValue.
    bool watchSees(int nValue, int nTicks);

    MainWindow* m_pWindow = nullptr;
    ModalCloser* m_pCloser = nullptr;
    QString m_strDisc;
};

void TestBlurayLifecycle::initTestCase()
{
    useQuietEngine();
    const QString strTmp = QDir::homePath() + QStringLiteral("/tmp");
    QDir().mkpath(strTmp);
    qputenv("TMPDIR", QFile::encodeName(strTmp));
    QVERIFY(NyResourceSkin::setCurrentSkin(QStringLiteral("dark")));
    NYGA::instance()->startService(0);
    m_strDisc = rhtest::BluRayMedia::disc(QStringLiteral("bdmv"));
    QVERIFY(!m_strDisc.isEmpty());
    m_pCloser = new ModalCloser(this);
}

void TestBlurayLifecycle::init()
{
    m_pWindow = new MainWindow;
    m_pWindow->resize(960, 600);
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow));
    m_pCloser->clear();
}

void TestBlurayLifecycle::cleanup()
{
    delete m_pWindow;
    m_pWindow = nullptr;
    ReportThread::setSessionOpener(nullptr);
}

bool TestBlurayLifecycle::openAndWaitForMenu(const QString& strDisc)
{
    m_pWindow->openFileByName(strDisc.isEmpty() ? m_strDisc : strDisc);
    QElapsedTimer timer;
    timer.start();
    while (!m_pWindow->bluray()->menu()->isVisible() && timer.elapsed() < 30000)
        QTest::qWait(20);
    return m_pWindow->bluray()->menu()->isVisible();
}

bool TestBlurayLifecycle::watchSees(int nValue, int nTicks)
{
    QSignalSpy spy(m_pWindow->bluray(), &BlurayLifecycle::driveWatchChecked);
    while (spy.count() < nTicks) {
        if (!spy.wait(5000))
            return false;
    }
    for (const QList<QVariant>& listArgs : qAsConst(spy)) {
        if (listArgs.at(0).toInt() != nValue)
            return false;
    }
    return true;
}

void TestBlurayLifecycle::discNameFromMeta_data()
{
    QTest::addColumn<QByteArray>("baXml");
    QTest::addColumn<QString>("strName");
    const QByteArray baHead =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<disclib xmlns=\"urn:BDA:bdmv;disclib\" "
        "xmlns:di=\"urn:BDA:bdmv;discinfo\">";
    QTest::newRow("named") << baHead + "<di:discinfo><di:title><di:name> Die  Reise </di:name></di:title>"
                                       "</di:discinfo></disclib>"
                           << "Die Reise";
    QTest::newRow("a name outside the title is not the disc's")
        << baHead + "<di:discinfo><di:name>Other</di:name></di:discinfo></disclib>" << QString();
    QTest::newRow("no discinfo") << baHead + "<di:title><di:name>X</di:name></di:title></disclib>"
                                 << QString();
    QTest::newRow("not XML") << QByteArray("\xff\xfe<<") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestBlurayLifecycle::discNameFromMeta()
{
    QFETCH(QByteArray, baXml);
    QFETCH(QString, strName);
    QCOMPARE(::discNameFromMeta(baXml), strName);
    QCOMPARE(discMetaFile({"thumb.jpg", "bdmt_deu.xml", "BDMT_ENG.XML"}), QStringLiteral("BDMT_ENG.XML"));
    QCOMPARE(discMetaFile({"thumb.jpg", "bdmt_deu.xml", "bdmt_fra.xml"}), QStringLiteral("bdmt_deu.xml"));
    QVERIFY(discMetaFile({"thumb.jpg"}).isEmpty());
}

void TestBlurayLifecycle::readyDiscShowsTheMenuView()
{
    QVERIFY(openAndWaitForMenu());
    QBluRayMenu* pMenu = m_pWindow->bluray()->menu();
    QVERIFY(waitForState(m_pWindow, PlayerState::Paused));
    QVERIFY(m_pWindow->media().m_bBDMenuShown);
    QVERIFY(!visibleLoadingDialog());
    // It covers the video area and keeps doing so.
    QCOMPARE(pMenu->geometry(), ui()->videoWidget->rect());
    m_pWindow->resize(1100, 700);
    QTRY_COMPARE(pMenu->geometry(), ui()->videoWidget->rect());
    // The disc is called by its own name, and the largest picture of META/DL
    // is the thumbnail.
    QTRY_VERIFY(ui()->lblMeidaName->text().contains(QLatin1String("Reelhall Test Disc")));
    QCOMPARE(m_pWindow->player()->discThumbnail().size(), QSize(640, 360));
    QVERIFY(m_pWindow->bluray()->isDriveWatchRunning());
    QFile index(m_strDisc + QStringLiteral("/BDMV/index.bdmv"));
    QVERIFY(index.open(QIODevice::ReadOnly));
    QCOMPARE(
        m_pWindow->resumeKey(),
        QString::fromLatin1(QCryptographicHash::hash(index.readAll(), QCryptographicHash::Sha1).toHex()));

    // An open track list follows the engine's streams: a seek may make them
    // anew, and a list filled meanwhile would stay short.
    QListWidgetItem* pAudio = pMenu->catalogList()->item(2);
    pMenu->onCatalogItemClicked(pAudio);
    QTRY_VERIFY(pMenu->subItemsList()->count() >= 3);
    const int nAudioRows = pMenu->subItemsList()->count();
    pMenu->subItemsList()->clear();
    emit m_pWindow->player()->trackInfoChanged();
    QCOMPARE(pMenu->subItemsList()->count(), nAudioRows);
    pMenu->subItemsFrame()->hide();

    // A title's end shows the view again with the positions at zero.
    pMenu->catalogList()->item(0)->setSelected(true);
    pMenu->onCatalogItemClicked(pMenu->catalogList()->item(0));
    QVERIFY(waitForState(m_pWindow, PlayerState::Playing));
    QTRY_VERIFY(!pMenu->isVisible());
    emit m_pWindow->player()->blurayTitleEnded();
    QVERIFY(pMenu->isVisible());
    QVERIFY(pMenu->catalogList()->selectedItems().isEmpty());
    QCOMPARE(ui()->lblPlayPosition->text(), QStringLiteral("00:00:00"));
    QCOMPARE(ui()->playSeekingBar->value(), 0);
    QVERIFY(m_pCloser->boxes().isEmpty());
}

void TestBlurayLifecycle::driveErrorWatch()
{
    QVERIFY(openAndWaitForMenu());
    NySettings* pSettings = NySettings::instance();
    const QString strKey = QStringLiteral("g_nFailNumber");
    // 499 failures, one success, 499 failures: nothing.
    pSettings->setApplicationParam(strKey, 499);
    QVERIFY(watchSees(499, 2));
    pSettings->setApplicationParam(strKey, 0);
    QVERIFY(watchSees(0, 1));
    pSettings->setApplicationParam(strKey, 499);
    QVERIFY(watchSees(499, 2));
    QVERIFY(m_pCloser->boxes().isEmpty());
    QVERIFY(m_pWindow->bluray()->isDriveWatchRunning());
    QVERIFY(m_pWindow->engineState() != PlayerState::Idle);

    // 500 in a row: playback stops, the message shows once, the count is
    // reset and the watch ends.
    pSettings->setApplicationParam(strKey, 500);
    QTRY_COMPARE_WITH_TIMEOUT(m_pCloser->boxes(), QStringList{QLatin1String(g_strDriveError)}, 10000);
    QVERIFY(waitForState(m_pWindow, PlayerState::Idle));
    QCOMPARE(pSettings->applicationParam(strKey, -1).toInt(), 0);
    QVERIFY(!m_pWindow->bluray()->isDriveWatchRunning());
    QVERIFY(!m_pWindow->bluray()->menu()->isVisible());
}

void TestBlurayLifecycle::slowDiscKeepsTheWindowLive()
{
    // The disc library takes its time over this disc until the test lets it go.
    QSemaphore gate;
    ReportThread::setSessionOpener([&gate](const QString& strRoot) {
        gate.tryAcquire(1, 60000);
        return openBDSession(strRoot);
    });
    m_pWindow->openFileByName(m_strDisc);
    QTRY_VERIFY_WITH_TIMEOUT(visibleLoadingDialog(), 10000);
    QVERIFY(m_pWindow->bluray()->isPreparing());

    // The GUI thread runs: timers fire and the window repaints.
    int nTicks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&nTicks] { ++nTicks; });
    tick.start(20);
    PaintCounter counter;
    ui()->frmVideoPlayer->installEventFilter(&counter);
    ui()->frmVideoPlayer->update();
    QTRY_VERIFY(counter.m_nPaints > 0 && nTicks >= 5);
    ui()->frmVideoPlayer->removeEventFilter(&counter);
    QVERIFY(m_pWindow->bluray()->isPreparing());

    // Stop gives the disc up: the dialog goes, nothing opens when the
    // library is done.
    QVERIFY(ui()->btnStop->isEnabled());
    ui()->btnStop->click();
    QTRY_VERIFY(!visibleLoadingDialog());
    gate.release();
    QTRY_VERIFY_WITH_TIMEOUT(!m_pWindow->bluray()->isPreparing(), 20000);
    QCoreApplication::processEvents();
    QCOMPARE(m_pWindow->engineState(), PlayerState::Idle);
    QVERIFY(!m_pWindow->player()->currentMrl().startsWith(QLatin1String("kvbd")));
    QVERIFY(!m_pWindow->bluray()->menu()->isVisible());
    QVERIFY(m_pCloser->boxes().isEmpty());

    // The next open of the disc plays it.
    gate.release();
    QVERIFY(openAndWaitForMenu());
}

void TestBlurayLifecycle::thumbnailComesWithThePreparation()
{
    // The disc's pictures are gone by the time the worker opens the session:
    // a thumbnail read any later (on the GUI thread as the engine opens)
    // would find none.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString strRoot = dir.filePath(QStringLiteral("Disc \u00e4 1"));
    QVERIFY(rhtest::BluRayMedia::makeBluRayFolder(strRoot, QStringLiteral("bdmv")));
    const QString strPictures = strRoot + QStringLiteral("/BDMV/META/DL");
    QVERIFY(!QDir(strPictures).entryList({QStringLiteral("*.jpg")}, QDir::Files).isEmpty());
    ReportThread::setSessionOpener([strPictures](const QString& strOpen) {
        QDir folder(strPictures);
        for (const QString& strName : folder.entryList({QStringLiteral("*.jpg")}, QDir::Files))
            folder.remove(strName);
        return openBDSession(strOpen);
    });
    QVERIFY(openAndWaitForMenu(strRoot));
    QVERIFY(QDir(strPictures).entryList({QStringLiteral("*.jpg")}, QDir::Files).isEmpty());
    QCOMPARE(m_pWindow->player()->discThumbnail().size(), QSize(640, 360));
}

RH_TEST_MAIN(TestBlurayLifecycle)
#include "tst_bluray_lifecycle.moc"
