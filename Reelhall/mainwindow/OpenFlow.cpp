#include "OpenFlow.h"

#include "Log.h"
#include "NYGA.h"
#include "NyFileUtils.h"
#include "NyMessageBox.h"
#include "NyProductInfo.h"
#include "NySettings.h"
#include "NySingleInstance.h"
#include "PlayListFrame.h"
#include "PlayListModelManage.h"
#include "dialogs/DlgOpenNetStream.h"
#include "disc/CompactDisc.h"
#include "disc/DiscRoot.h"
#include "engine/BDStreamBridge.h"
#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "handover/HandOver.h"
#include "mainwindow/DiscLifecycle.h"
#include "mainwindow/FolderPlaylist.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MediaSession.h"
#include "mainwindow/Overlays.h"
#include "mainwindow/PlaybackRules.h"
#include "mainwindow/StatePresenter.h"
#include "platform/CrashHandler.h"
#include "ui_MainWindow.h"
#include "widgets/FormControlPanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <cstdlib>

namespace {

const int kEngineInstanceFailed = -101;
const int kEnginePlayerFailed = -102;
const int kPlaylistDelayMs = 2000;
const int kHandOverPollMs = 1000;

QString nativeRoot(const QString& strRoot)
{
    return QDir::toNativeSeparators(strRoot);
}

} // namespace

OpenFlow::OpenFlow(MainWindow* pWindow)
    : QObject(pWindow), m_pWindow(pWindow), ui(pWindow->form()), m_pPlayer(pWindow->player()),
      m_media(pWindow->media()), m_pPlaylistOpenTimer(new QTimer(this))
{
    // One shot per delayed playlist request; the requests that arrive while it
    // runs only replace the path it opens.
    m_pPlaylistOpenTimer->setInterval(kPlaylistDelayMs);
    m_pPlaylistOpenTimer->setSingleShot(true);
    connect(m_pPlaylistOpenTimer, &QTimer::timeout, pWindow, &MainWindow::onOpenPlaylistFile);
}

// The fallback for a second instance's file: start-up reads the channel once
// the loop runs, and a later instance wakes the window.
void OpenFlow::startHandOverPoll()
{
    if (m_pHandOverTimer)
        return;
    m_pHandOverTimer = new QTimer(this);
    m_pHandOverTimer->setObjectName(QStringLiteral("handOverPoll"));
    connect(m_pHandOverTimer, &QTimer::timeout, m_pWindow, &MainWindow::onPlayFromFile);
    m_pHandOverTimer->start(kHandOverPollMs);
}

void OpenFlow::takeDrop(const QList<QUrl>& listUrls)
{
    m_listDropFiles.clear();
    // A dropped web address is opened as an address.
    for (const QUrl& url : listUrls)
        m_listDropFiles.append(url.isLocalFile() ? url.toLocalFile() : url.toString());
    QTimer::singleShot(1, m_pWindow, &MainWindow::acceptDropFile);
}

void OpenFlow::openFile()
{
    const QString strDir = QFileInfo(m_pWindow->lastSelectedVideoFilePath()).path();
    const QString strFile =
        QFileDialog::getOpenFileName(m_pWindow, MainWindow::tr("Open File"), strDir, m_pWindow->openFilter());
    if (!strFile.trimmed().isEmpty())
        openByName(strFile);
}

void OpenFlow::openFolder()
{
    const QString strDir = QFileDialog::getExistingDirectory(
        m_pWindow, MainWindow::tr("Open Disc"), m_pWindow->lastSelectedDiscFilePath(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (!strDir.isEmpty())
        openByName(strDir);
}

void OpenFlow::openNetStream()
{
    DlgOpenNetStream dlg(m_pWindow->window());
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QString strUrl = dlg.url();
    if (!strUrl.isEmpty())
        openByName(strUrl);
}

void OpenFlow::openRecent(const QObject* pSender)
{
    const auto* pAction = qobject_cast<const QAction*>(pSender);
    if (pAction && !pAction->toolTip().isEmpty())
        openByName(pAction->toolTip());
}

void OpenFlow::acceptDrop()
{
    if (!m_listDropFiles.isEmpty())
        openByName(m_listDropFiles.first());
}

void OpenFlow::pollHandOver()
{
    const QString strChannel =
        HandOver::channelPath(NySingleInstance::sessionFolder(), NyProductInfo::instance()->GUID(QString()));
    QString strPath;
    // One record per call, in the order the instances wrote them; one that
    // names nothing is dropped so that it holds back none after it.
    HandOver::takeNext(strChannel, [&strPath](const QString& strText) {
        const QString strCandidate = PlaybackRules::handOverPath(strText);
        if (strCandidate.isEmpty())
            return false;
        if (!QFileInfo::exists(strCandidate) && !QVlcPlayer::isNetworkUrl(strCandidate)) {
            Log("onPlayFromFile", 2, "handed-over %s names nothing; dropped",
                QFile::encodeName(strCandidate).constData());
            return false;
        }
        strPath = strCandidate;
        return true;
    });
    if (!strPath.isEmpty()) {
        Log("onPlayFromFile", 1, "handed over %s", QFile::encodeName(strPath).constData());
        openByName(strPath);
    }
}

void OpenFlow::openByName(const QString& strFilePath)
{
    m_media.m_bFromPlaylist = false;
    m_pPlayer->setAvformatDemux(false);
    // A delayed playlist open still waiting is an older request.
    m_pPlaylistOpenTimer->stop();
    m_listPlaylistPaths.clear();
    m_strPendingPath = strFilePath;
    saveLeftMediaResumePoint();
    if (m_bNeedReinit)
        showReinitView();
    // One run opens whatever is pending then: a second request before it only
    // replaces the path.
    if (!m_bOpenScheduled) {
        m_bOpenScheduled = true;
        QTimer::singleShot(1, this, &OpenFlow::onScheduledOpen);
    }
}

void OpenFlow::onScheduledOpen()
{
    if (m_bOpenScheduled)
        open();
}

// The position of media that is left for another one.
void OpenFlow::saveLeftMediaResumePoint()
{
    const PlayerState eState = m_pWindow->engineState();
    if (eState != PlayerState::Playing && eState != PlayerState::Paused && eState != PlayerState::Started)
        return;
    m_pWindow->saveResumePoint(m_media.m_strResumeKey, float(PlaybackRules::resumeValueAt(
                                                           ui->playSeekingBar->value(), m_media.m_fLength)));
}

// The media playing stops without a stopped report: its point is kept now,
// and nothing saves it again under its key afterwards.
void OpenFlow::leaveMediaQuietly()
{
    saveLeftMediaResumePoint();
    m_media.m_strResumeKey.clear();
    m_pPlayer->stopQuiet();
}

// The re-creation of the engine takes a moment: the animation shows first.
void OpenFlow::showReinitView()
{
    ui->frm_Start->hide();
    ui->frmVideoPlayer->show();
    m_pWindow->presenter()->setWaitingMovie();
    QCoreApplication::processEvents();
}

void OpenFlow::openPlaylistByName(const QString& strName, bool bDelay)
{
    m_media.m_bFromPlaylist = true;
    m_listPlaylistPaths.append(strName);
    Log("openPlaylistFileByName", 1, "%s", strName.toUtf8().constData());
    ui->frm_Start->hide();
    ui->frmVideoPlayer->show();
    m_pWindow->presenter()->setWaitingMovie();
    if (bDelay) {
        // A request while the delay runs is opened by that same delay.
        if (!m_pPlaylistOpenTimer->isActive()) {
            m_pPlaylistOpenTimer->start();
            QTimer::singleShot(1, m_pWindow, &MainWindow::onStopPlayList);
        }
        return;
    }
    leaveMediaQuietly();
    openPendingPlaylist();
}

void OpenFlow::openPendingPlaylist()
{
    m_pPlaylistOpenTimer->stop();
    if (m_listPlaylistPaths.isEmpty())
        return;
    m_pPlayer->setAvformatDemux(false);
    m_strPendingPath = m_listPlaylistPaths.last();
    m_listPlaylistPaths.clear();
    leaveMediaQuietly();
    if (m_bNeedReinit)
        showReinitView();
    open();
}

void OpenFlow::stopPlaylist()
{
    leaveMediaQuietly();
}

void OpenFlow::playMediaTitle(const QString& strPath, int nTitleId, int nChapterId)
{
    if (nTitleId == -1)
        return;
    if (strPath != m_media.m_strCurMediaPath) {
        // The panel answers with playmedia, which opens the media.
        emit ui->frmPlayList->playmedia(strPath);
        return;
    }
    const int nTitle = m_pPlayer->currentTitle();
    const int nChapter = m_pPlayer->currentChapter();
    if (nTitleId != nTitle) {
        m_pPlayer->setTitle(nTitleId);
        if (m_media.m_bBDMenuShown)
            m_pPlayer->pause();
    } else if (nChapterId == nChapter) {
        return;
    }
    if (nChapterId != -1) {
        m_pPlayer->setChapter(nChapterId);
        if (m_media.m_bBDMenuShown)
            m_pPlayer->pause();
    }
}

void OpenFlow::playNext(int nStep, bool bUser)
{
    if (m_media.m_bDiscOpened)
        return;
    // The user steps through the playlist whatever opened the media; the
    // end of a media moves on only in a playlist that is playing.
    if (m_media.m_bFromPlaylist || bUser) {
        const QString strNext = ui->frmPlayList->getNextPlayPath(nStep, bUser);
        if (!strNext.isEmpty()) {
            openPlaylistByName(strNext, true);
            return;
        }
    }
    // Nothing follows. At the end the engine is done already; a click while
    // the media plays must stop it, not only show it stopped.
    if (bUser)
        m_pPlayer->stop();
    else
        m_pPlayer->setState(toInt(PlayerState::Idle));
}

bool OpenFlow::openAutoPlayPath(const QString& strPath)
{
    if (m_listAutoPlayedPaths.contains(strPath))
        return false;
    m_listAutoPlayedPaths.append(strPath);
    const QString strRoot = autoPlayRootOf(strPath);
    if (strRoot.isEmpty())
        return false;
    const QString strPlaying =
        NySettings::instance()->applicationParam(QStringLiteral("DiscDis"), QString()).toString();
    if (m_media.m_bDiscOpened && nativeRoot(strRoot) == strPlaying)
        return false;
    if (QWidget* pBase = m_pWindow->baseWindow())
        QMetaObject::invokeMethod(pBase, "onShowMainwindow", Q_ARG(QWidget*, pBase));
    QCoreApplication::processEvents();
    Log("startApp", 1, "%s", strPath.toUtf8().constData());
    openByName(strPath);
    return true;
}

void OpenFlow::open()
{
    m_bOpenScheduled = false;
    const QString strPath = m_strPendingPath;
    Log("onOpenFile", 1, "%s", QFile::encodeName(strPath).constData());

    // The user's deinterlace choice survives opening another media, and a new
    // engine too: it is read before the engine is re-created.
    bool bDeinterlace = false;
    QString strDeinterlace;
    m_pPlayer->deinterlace(&bDeinterlace, &strDeinterlace);
    if (!bDeinterlace)
        strDeinterlace.clear();

    if (m_bNeedReinit)
        recreateEngine();
    if (m_pWindow->discLifecycle()->openCompactDisc(strPath, strDeinterlace))
        return;

    const PlaybackRules::PathKind eKind =
        PlaybackRules::classifyPath(strPath, QVlcPlayer::isNetworkUrl(strPath));
    if (eKind == PlaybackRules::PathKind::FileOrAddress) {
        if (PlaybackRules::isIsoFile(strPath) && QFileInfo(strPath).isFile()) {
            openIsoFile(strPath, strDeinterlace);
            return;
        }
        // A Blu-ray still being prepared is given up for what comes now, and
        // the one that played is let go.
        m_pWindow->bluray()->dropPreparation();
        m_pWindow->bluray()->releaseDiscInfo();
        resetMediaState();
        openPlainMedia(strPath, strDeinterlace);
        return;
    }
    if (eKind == PlaybackRules::PathKind::Nothing) {
        endOpenWithoutMedia();
        openFile();
        return;
    }

    const QString strDvdRoot = getDVDRootPath(strPath);
    if (!strDvdRoot.isEmpty()) {
        m_pWindow->bluray()->dropPreparation();
        m_pWindow->bluray()->releaseDiscInfo();
        resetMediaState();
        openDvdRoot(strDvdRoot, strDeinterlace);
        return;
    }
    const QString strBDRoot = getBDRootPath(strPath);
    if (!strBDRoot.isEmpty()) {
        openBlurayRoot(strBDRoot, strDeinterlace);
        return;
    }
    // Any other folder of media files plays as a playlist, in name order.
    const bool bCDRoot = !getCDRootPath(strPath).isEmpty();
    const QStringList listMedia = bCDRoot ? QStringList() : FolderPlaylist::mediaFiles(strPath);
    if (!listMedia.isEmpty()) {
        Log("openFolder", 1, "%d media files", int(listMedia.size()));
        PlayListModelManage::instance()->placeFiles(listMedia);
        openPlaylistByName(listMedia.first(), false);
        return;
    }
    // Not a disc: the media playing, if any, plays on.
    if (bCDRoot)
        ui->btnNavPanel->hide();
    endOpenWithoutMedia();
    showInformation(MainWindow::tr("Invalid Blu-ray file."));
}

void OpenFlow::recreateEngine()
{
    Log("recreateEngine", 1, "re-creating the engine");
    leaveMediaQuietly();
    m_pPlayer->releaseEnginePlayer();
    m_pPlayer->releaseVLCLibrary();
    if (!m_pPlayer->initVLCLibrary())
        std::exit(kEngineInstanceFailed);
    if (!m_pPlayer->createEnginePlayer())
        std::exit(kEnginePlayerFailed);
}

void OpenFlow::resetMediaState()
{
    m_media.m_bLoadReported = false;
    m_media.m_bIsoFile = false;
    m_media.m_bDiscOpened = false;
    m_media.m_bOnOpticalDrive = false;
    m_media.m_bDvd = false;
    m_media.m_strResumeKey.clear();
    m_media.m_strDiscName.clear();
    m_media.m_fLength = 0.0f;
}

void OpenFlow::openPlainMedia(const QString& strPath, const QString& strDeinterlace)
{
    ui->btnNavPanel->hide();
    m_media.m_strResumeKey = strPath;
    m_pPlayer->setResumePending(m_pWindow->resumePoint(strPath) > 0.0f);
    if (PlaybackRules::isGifFile(strPath)) {
        m_pPlayer->setAvformatDemux(true);
    } else if (PlaybackRules::isIsoFile(strPath) && !m_media.m_bIsoFile) {
        m_media.m_bIsoFile = true;
        sendPlayEvent(QStringLiteral("start_loading"), QStringLiteral("iso"));
    }
    m_pPlayer->openFile(strPath);
    m_pPlayer->setDeinterlace(true, strDeinterlace);
    m_pWindow->setLastSelectedVideoFilePath(strPath);
    m_pWindow->rememberOpenedMedia(strPath);
    ui->btnEject->hide();
    if (m_media.m_bIsoFile)
        sendPlayEvent(QStringLiteral("load_completed"), QStringLiteral("iso"));
}

void OpenFlow::openDvdRoot(const QString& strRoot, const QString& strDeinterlace)
{
    m_media.m_bDiscOpened = true;
    m_media.m_bDvd = true;
    const QString strNative = nativeRoot(strRoot);
    m_media.m_bOnOpticalDrive = NyFileUtils::isCDDriver(strNative);
    const QString strLabel = m_media.discLabel();
    sendPlayEvent(QStringLiteral("start_loading"), strLabel);
    ui->btnNavPanel->show();
    // DVDs have no resume point.
    m_pPlayer->setResumePending(false);
    m_pPlayer->openDVD(strRoot, false);
    NySettings::instance()->setApplicationParam(QStringLiteral("DiscDis"), strNative);
    sendPlayEvent(QStringLiteral("load_completed"), strLabel);
    runDiscTail(strRoot, strDeinterlace);
}

// The disc is prepared on a worker under the loading dialog; it plays when
// that is done (onBluRayPrepared).
void OpenFlow::openBlurayRoot(const QString& strRoot, const QString& strDeinterlace)
{
    resetMediaState();
    m_media.m_bDiscOpened = true;
    m_media.m_bOnOpticalDrive = NyFileUtils::isCDDriver(nativeRoot(strRoot));
    sendPlayEvent(QStringLiteral("start_loading"), m_media.discLabel());
    prepareBluray(strRoot, false, strDeinterlace);
}

// An image file holding a Blu-ray plays as that disc; any other image (a
// DVD's, or no disc at all) as a plain file.
void OpenFlow::openIsoFile(const QString& strPath, const QString& strDeinterlace)
{
    resetMediaState();
    m_media.m_bIsoFile = true;
    sendPlayEvent(QStringLiteral("start_loading"), QStringLiteral("iso"));
    prepareBluray(strPath, true, strDeinterlace);
}

void OpenFlow::prepareBluray(const QString& strRoot, bool bImage, const QString& strDeinterlace)
{
    // What the user left is kept before the engine stops for the disc.
    saveLeftMediaResumePoint();
    m_media.m_strResumeKey.clear();
    m_pWindow->bluray()->prepare(strRoot, bImage,
                                 [this, strDeinterlace](const BlurayLifecycle::Prepared& done) {
                                     onBluRayPrepared(done, strDeinterlace);
                                 });
}

void OpenFlow::onBluRayPrepared(const BlurayLifecycle::Prepared& done, const QString& strDeinterlace)
{
    BlurayLifecycle* pBluray = m_pWindow->bluray();
    const QString strRoot = done.strRoot;
    if (done.bIsImage && !done.bHoldsBluRay) {
        pBluray->releaseDiscInfo();
        openPlainMedia(strRoot, strDeinterlace);
        return;
    }
    const QString strLabel = done.bIsImage ? QStringLiteral("iso") : m_media.discLabel();
    if (!done.bResult) {
        sendPlayEvent(QStringLiteral("load_completed"), strLabel);
        sendPlayEvent(QStringLiteral("load_failed"), strLabel);
        pBluray->releaseDiscInfo();
        resetMediaState();
        endOpenWithoutMedia();
        showInformation(MainWindow::tr("File loading failed."));
        return;
    }
    m_media.m_bDiscOpened = true;
    m_media.m_strDiscName = done.strDiscName;
    showDiscMenuButton(true);
    // The disc library decided the layout, and the resume key is the hash of
    // that layout's index file (both read on the worker).
    const bool bBDAV = done.bBDAV;
    m_media.m_strResumeKey = done.strResumeKey;
    Log("openBlurayRoot", 1, "%s %s, resume key \"%s\"", strRoot.toUtf8().constData(),
        bBDAV ? "BDAV" : "BDMV", m_media.m_strResumeKey.toUtf8().constData());
    m_pPlayer->setResumePending(!m_media.m_strResumeKey.isEmpty() &&
                                m_pWindow->resumePoint(m_media.m_strResumeKey) > 0.0f);
    pBluray->startDriveWatch();
    m_pPlayer->openBD(strRoot, done.imgThumbnail, bBDAV);
    if (!done.bIsImage)
        NySettings::instance()->setApplicationParam(QStringLiteral("DiscDis"), nativeRoot(strRoot));
    sendPlayEvent(QStringLiteral("load_completed"), strLabel);
    if (done.bIsImage) {
        m_pWindow->setLastSelectedVideoFilePath(strRoot);
        m_pPlayer->setDeinterlace(true, strDeinterlace);
        m_media.m_strCurMediaPath = strRoot;
        PlayListModelManage::instance()->onAddDiscPlaylistData(strRoot);
        ui->btnEject->hide();
        return;
    }
    runDiscTail(strRoot, strDeinterlace);
}

void OpenFlow::showDiscMenuButton(bool bShow)
{
    ui->btnNavPanel->setVisible(bShow);
    if (FormControlPanel* pPanel = m_pWindow->overlays()->panel()) {
        if (QAbstractButton* pButton = pPanel->button("btnNavPanel"))
            pButton->setVisible(bShow);
    }
}

void OpenFlow::waitForBluRayWorker()
{
    m_pWindow->bluray()->waitForWorker();
}

QString OpenFlow::blurayResumeKey(const QString& strRoot)
{
    if (strRoot.isEmpty())
        return QString();
    const QString strBase = strRoot.endsWith(QLatin1Char('/')) ? strRoot.left(strRoot.size() - 1) : strRoot;
    const bool bBDAV = QFileInfo(strBase + QLatin1Char('/') + bdavLayoutProbePath()).size() > 0;
    QFile file(strBase + bdIndexFilePath(bBDAV));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

void OpenFlow::runDiscTail(const QString& strRoot, const QString& strDeinterlace)
{
    m_pPlayer->setDeinterlace(true, strDeinterlace);
    const QString strDisc = PlaybackRules::discTailPath(strRoot);
    m_pWindow->setLastSelectedDiscFilePath(strDisc);
    m_media.m_strCurMediaPath = strDisc;
    PlayListModelManage::instance()->onAddDiscPlaylistData(strDisc);
    ui->btnEject->hide();
}

// A request that ends without opening anything leaves no waiting animation
// behind, and no playback view when nothing plays (the engine may have been
// re-created meanwhile).
void OpenFlow::endOpenWithoutMedia()
{
    m_pWindow->presenter()->stopWaitingMovie();
    if (m_pWindow->engineState() == PlayerState::Idle && ui->frmVideoPlayer->isVisible())
        m_pWindow->showStoppedState();
}

void OpenFlow::sendPlayEvent(const QString& strAction, const QString& strLabel)
{
    NYGA::instance()->CEIP(QStringLiteral("playbehavior"), strAction, 0, strLabel, 0);
}

void OpenFlow::showInformation(const QString& strText)
{
    NyMessageBox::information(nullptr, NyProductInfo::instance()->productNativeName(QString()), strText,
                              QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::Cancel, false);
}
