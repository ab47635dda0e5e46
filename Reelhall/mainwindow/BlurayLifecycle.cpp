/*
 * Prepares a Blu-ray on a worker thread, shows the menu view over the video widget and watches the
 * drive for read errors. prepare() stops the engine, opens the loading dialog and starts a
 * ReportThread, whose finished signal leads to releaseReportThread(); that copies the results,
 * takes over the disc information and calls the callback. A set m_pWorker means a preparation is
 * under way: another prepare() is then queued, and giving up only drops the callback, because the
 * worker is left to run to its end. The drive watch works apart from this, by a timer that polls a
 * failure count in the settings.
 */
#include "BlurayLifecycle.h"

#include "Log.h"
#include "NyMessageBox.h"
#include "NyPlaySeekingBar.h"
#include "NyProductInfo.h"
#include "NySettings.h"
#include "disc/QBluRayMenu.h"
#include "disc/QFFBDInfoWrapper.h"
#include "disc/ReportThread.h"
#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MediaSession.h"
#include "mainwindow/Overlays.h"
#include "mainwindow/StatePresenter.h"
#include "ui_MainWindow.h"
#include "widgets/FfAddFileProcessingDlg.h"
#include "widgets/FormControlPanel.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimerEvent>

namespace {

const int kDriveWatchMs = 500;

QString failNumberKey()
{
    return QStringLiteral("g_nFailNumber");
}

} // namespace

BlurayLifecycle::BlurayLifecycle(MainWindow* pWindow)
    : QObject(pWindow), m_pWindow(pWindow), ui(pWindow->form()), m_pPlayer(pWindow->player()),
      m_media(pWindow->media()), m_pMenu(new QBluRayMenu(ui->videoWidget))
{
    // Its own native window, so that it stands above the engine's surface.
    m_pMenu->setAttribute(Qt::WA_NativeWindow);
    m_pMenu->lower();
    m_pMenu->hide();
    m_pMenu->setPlayer(m_pPlayer);
    m_pMenu->setGeometry(ui->videoWidget->rect());
    ui->videoWidget->installEventFilter(this);
    // Stop also gives up a disc that is still being prepared.
    connect(ui->btnStop, &QAbstractButton::clicked, this, &BlurayLifecycle::cancelPreparation);
    connect(ui->actionStop, &QAction::triggered, this, &BlurayLifecycle::cancelPreparation);
    // A stopped disc is let go: the disc library holds it open otherwise.
    connect(m_pPlayer, &QVlcPlayer::stateChanged, this, [this](int nState) {
        if (nState == toInt(PlayerState::Idle))
            releaseDiscInfo();
    });
}

BlurayLifecycle::~BlurayLifecycle()
{
    ui->videoWidget->removeEventFilter(this);
    // The worker holds pointers to the player and to its disc information, so it has to end before
    // anything else is taken down.
    waitForWorker();
    closeLoadingDialog();
    releaseDiscInfo();
    m_pMenu->setPlayer(nullptr);
}

void BlurayLifecycle::releaseDiscInfo()
{
    delete m_pBDInfo;
    m_pBDInfo = nullptr;
}

void BlurayLifecycle::prepare(const QString& strRoot, bool bIsImage, PreparedCallback fnDone)
{
    if (m_pWorker) {
        // One preparation at a time: the newest wish follows when it is done.
        m_fnPrepared = nullptr;
        // There is one queue place. With A running, B and then C requested, only C is prepared
        // afterwards, and the callbacks of A and B are not called.
        m_bQueued = true;
        m_strQueuedRoot = strRoot;
        m_bQueuedImage = bIsImage;
        m_fnQueued = std::move(fnDone);
        return;
    }
    Log("openBlurayRoot", 1, "prepare %s", strRoot.toUtf8().constData());
    m_pPlayer->stopQuiet();
    hideMenu();
    releaseDiscInfo();
    m_fnPrepared = std::move(fnDone);

    // When a queued preparation follows directly on another, the dialog is still open and is used
    // again.
    if (!m_pLoadingDlg) {
        m_pLoadingDlg = new FfAddFileProcessingDlg(m_pWindow);
        m_pLoadingDlg->setObjectName(QStringLiteral("FfAddFileProcessingDlg"));
        // The window stays live under it: it repaints, and Stop gives the disc up.
        m_pLoadingDlg->setModal(false);
        m_pLoadingDlg->adjustSize();
        m_pLoadingDlg->show();
        m_pLoadingDlg->setLoadingMovie(m_pLoadingDlg->progressGif());
    }
    m_pWindow->showOpeningState();
    // Stop has to work although the engine is stopped, since it leads to cancelPreparation().
    ui->btnStop->setEnabled(true);
    ui->actionStop->setEnabled(true);

    // Kept apart from m_pBDInfo until the worker is done: releaseDiscInfo() runs whenever the
    // engine turns idle and would otherwise delete the object while the worker uses it.
    m_pWorkerInfo = new QFFBDInfoWrapper();
    m_pWorker = new ReportThread();
    m_pWorker->m_strRoot = strRoot;
    m_pWorker->m_pPlayer = m_pPlayer;
    m_pWorker->m_pBDInfo = m_pWorkerInfo;
    m_pWorker->m_bIsImage = bIsImage;
    // The signal is emitted on the worker thread, so the slot is queued and runs on this object's
    // thread. Connecting before start() makes sure that even a very short run is noticed.
    connect(m_pWorker, &QThread::finished, this, &BlurayLifecycle::releaseReportThread);
    m_pWorker->start(QThread::InheritPriority);
}

void BlurayLifecycle::releaseReportThread()
{
    // Nothing is left to collect when waitForWorker() has already taken the worker down.
    if (!m_pWorker)
        return;
    // The finished signal comes shortly before the thread has really ended, and a QThread must not
    // be deleted while it still runs.
    m_pWorker->wait();
    Prepared prepared;
    prepared.strRoot = m_pWorker->m_strRoot;
    prepared.bIsImage = m_pWorker->m_bIsImage;
    // A root folder counts as a Blu-ray without a test; only for an image does the worker's
    // finding decide.
    prepared.bHoldsBluRay = !prepared.bIsImage || m_pWorker->m_bHoldsBluRay;
    prepared.bResult = m_pWorker->m_bResult;
    prepared.strDiscName = m_pWorker->m_strDiscName;
    prepared.bBDAV = m_pWorker->m_bBDAV;
    prepared.strResumeKey = m_pWorker->m_strResumeKey;
    prepared.imgThumbnail = m_pWorker->m_imgThumbnail;
    delete m_pWorker;
    m_pWorker = nullptr;
    QFFBDInfoWrapper* pInfo = m_pWorkerInfo;
    m_pWorkerInfo = nullptr;

    // The finished result is outdated here and is dropped. m_pWorker is already null at this
    // point, otherwise prepare() would queue the request again instead of starting it.
    if (m_bQueued) {
        delete pInfo;
        m_bQueued = false;
        prepare(m_strQueuedRoot, m_bQueuedImage, std::move(m_fnQueued));
        m_fnQueued = nullptr;
        return;
    }
    closeLoadingDialog();
    // Moved to a local first, so that the callback may itself call prepare(), which sets
    // m_fnPrepared anew.
    PreparedCallback fnDone = std::move(m_fnPrepared);
    m_fnPrepared = nullptr;
    if (!fnDone) {
        delete pInfo;
        return;
    }
    // Set before the callback runs, so that discInfo() already gives the new disc there.
    m_pBDInfo = pInfo;
    fnDone(prepared);
}

void BlurayLifecycle::cancelPreparation()
{
    if (!m_pWorker)
        return;
    dropPreparation();
    m_pPlayer->stop();
}

// The worker goes on until it is done and releaseReportThread() then discards its result. Until
// that happens isPreparing() stays true and a new prepare() is queued.
void BlurayLifecycle::dropPreparation()
{
    if (!m_pWorker)
        return;
    Log("openBlurayRoot", 1, "preparation given up");
    m_fnPrepared = nullptr;
    m_bQueued = false;
    m_fnQueued = nullptr;
    closeLoadingDialog();
}

// Blocks the calling thread until the worker ends. Its result and a queued request are thrown
// away, and neither callback is called.
void BlurayLifecycle::waitForWorker()
{
    if (!m_pWorker)
        return;
    m_pWorker->wait();
    delete m_pWorker;
    m_pWorker = nullptr;
    delete m_pWorkerInfo;
    m_pWorkerInfo = nullptr;
    m_fnPrepared = nullptr;
    m_bQueued = false;
    m_fnQueued = nullptr;
}

void BlurayLifecycle::closeLoadingDialog()
{
    if (!m_pLoadingDlg)
        return;
    m_pLoadingDlg->accept();
    m_pLoadingDlg->deleteLater();
    // deleteLater() leaves the object alive for a while, so the pointer is cleared by hand; the
    // next prepare() would otherwise reuse a dialog about to be deleted.
    m_pLoadingDlg = nullptr;
}

void BlurayLifecycle::startDriveWatch()
{
    // A second start replaces the running timer instead of adding one, and the count begins at 0
    // so that earlier failures do not weigh on the new watch.
    stopDriveWatch();
    NySettings::instance()->setApplicationParam(failNumberKey(), 0);
    m_nDriveWatchTimer = startTimer(kDriveWatchMs, Qt::CoarseTimer);
}

void BlurayLifecycle::stopDriveWatch()
{
    if (m_nDriveWatchTimer)
        killTimer(m_nDriveWatchTimer);
    m_nDriveWatchTimer = 0;
}

void BlurayLifecycle::timerEvent(QTimerEvent* pEvent)
{
    if (pEvent->timerId() == m_nDriveWatchTimer)
        checkDriveErrors();
    else
        QObject::timerEvent(pEvent);
}

void BlurayLifecycle::checkDriveErrors()
{
    const int nFailed = NySettings::instance()->applicationParam(failNumberKey(), 0).toInt();
    // Sent on each look, also below the limit: 499 failures are only reported by the signal, 500
    // stop playback as well.
    emit driveWatchChecked(nFailed);
    if (nFailed < kDriveErrorReads)
        return;
    Log("driveWatch", 2, "%d failed reads in a row", nFailed);
    m_pPlayer->stop();
    // The watch ends and the count is cleared before the box opens, so a timer event handled while
    // it is up cannot report the same failures again.
    stopDriveWatch();
    NySettings::instance()->setApplicationParam(failNumberKey(), 0);
    NyMessageBox::information(nullptr, NyProductInfo::instance()->productNativeName(QString()),
                              MainWindow::tr("Blu-ray Drive error, please eject your disc and reload it."),
                              QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::Cancel, false);
}

void BlurayLifecycle::showMenu()
{
    m_pMenu->setGeometry(ui->videoWidget->rect());
    m_pMenu->clearCatalogSelection();
    m_pMenu->show();
    m_pMenu->raise();
    m_pMenu->focusCatalog();
    m_media.m_bBDMenuShown = true;
}

void BlurayLifecycle::hideMenu()
{
    // The focus is moved before the menu goes; Qt would otherwise pass it to whichever widget
    // comes next in the focus chain.
    if (m_pMenu->isVisible() && m_pMenu->isAncestorOf(QApplication::focusWidget()))
        ui->videoWidget->setFocus(Qt::OtherFocusReason);
    m_pMenu->subItemsFrame()->hide();
    m_pMenu->lower();
    m_pMenu->hide();
    m_media.m_bBDMenuShown = false;
}

void BlurayLifecycle::onBlurayPrepareOK()
{
    Log("onBlurayPrepareOK", 1, "PreviewMovie stop");
    m_pWindow->presenter()->stopWaitingMovie();
    showMenu();
}

void BlurayLifecycle::onBlurayTitleEnded()
{
    showMenu();
    const QString strZero = QStringLiteral("00:00:00");
    // The position is shown both in the overlay panel and in the window itself, so both are set
    // back; the panel may be absent.
    if (FormControlPanel* pPanel = m_pWindow->overlays()->panel()) {
        pPanel->playSeekingBar()->setValue(0);
        if (auto* pLabel = pPanel->control<QLabel>("lblPlayPosition"))
            pLabel->setText(strZero);
    }
    ui->playSeekingBar->setValue(0);
    ui->lblPlayPosition->setText(strZero);
}

void BlurayLifecycle::showMenuFromButton()
{
    const PlayerState eState = m_pWindow->engineState();
    if (eState == PlayerState::Playing || eState == PlayerState::Started)
        m_pPlayer->pause();
    m_pWindow->overlays()->hidePauseIcon();
    m_pMenu->onTitleInfoChanged();
    showMenu();
}

bool BlurayLifecycle::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The menu does not follow its parent's size by itself. The event is only observed and still
    // reaches the video widget.
    if (pWatched == ui->videoWidget && pEvent->type() == QEvent::Resize)
        m_pMenu->setGeometry(ui->videoWidget->rect());
    return QObject::eventFilter(pWatched, pEvent);
}
