#pragma once

#include "engine/PlayerState.h"
#include "mainwindow/MediaSession.h"

#include <QList>
#include <QMainWindow>
#include <QSize>
#include <QString>
#include <QStringList>

class DiagnosticLogs;
class DiscLifecycle;
class BlurayLifecycle;
class MediaHistory;
class OpenFlow;
class Overlays;
class PictureMenus;
class QAction;
class QMenu;
class QTimer;
class QVlcPlayer;
class SaveFailureNotice;
class StartPage;
class StatePresenter;
class TrackMenus;
class Transport;
class ViewModes;

namespace Platform {
class KeepAwake;
}

namespace Ui {
class MainWindow;
}

// The player's working window, embedded in the top-level MainWindowBase: it
// owns the engine and the form, and hands each concern to a collaborator:
// the open flow, the per-state presentation, the transport, the media
// history, the title and track menus, the start page and the video area's
// modes. Its slots are the names the form, the engine and the playlist
// panel are wired to.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* pParent = nullptr);
    ~MainWindow() override;

    void setBaseWindow(QWidget* pBaseWindow);
    QWidget* baseWindow() const { return m_pBaseWindow; }
    void setStartedWithFile(bool bStartedWithFile);
    bool isStartedWithFile() const { return m_bStartedWithFile; }

    // What the top-level window asks of the window it embeds (virtual, so
    // that a stand-in can record it).
    // The close procedure: stops the engine and saves what must survive.
    virtual void procWindowClose();
    // After a close the user asked for: saves the media list and says,
    // before the window goes, what could not be saved.
    void reportUnsavedAtClose();
    virtual bool isEngineOpening() const;
    virtual bool isEnginePaused() const;
    // Pause icon upkeep for window-level events.
    virtual void setPauseIconVisible(bool bVisible);
    virtual void movePauseIcon();

    // The generated form: every widget, action and menu by its object name.
    Ui::MainWindow* form() const { return ui; }
    // The window action on Escape that leaves full screen.
    QAction* escapeAction() const { return m_pEscapeAction; }
    QVlcPlayer* player() const { return m_pPlayer; }
    // The engine state by name; Idle without an engine.
    PlayerState engineState() const;

    // The collaborators and what they share.
    MediaSession& media() { return m_media; }
    const MediaSession& media() const { return m_media; }
    OpenFlow* openFlow() const { return m_pOpenFlow; }
    StatePresenter* presenter() const { return m_pPresenter; }
    Transport* transport() const { return m_pTransport; }
    MediaHistory* history() const { return m_pHistory; }
    TrackMenus* trackMenus() const { return m_pTrackMenus; }
    ViewModes* viewModes() const { return m_pViewModes; }
    Overlays* overlays() const { return m_pOverlays; }
    PictureMenus* pictureMenus() const { return m_pPictureMenus; }
    DiagnosticLogs* diagnosticLogs() const { return m_pDiagnosticLogs; }
    DiscLifecycle* discLifecycle() const { return m_pDiscLifecycle; }
    BlurayLifecycle* bluray() const { return m_pBluray; }
    // Hides the Blu-ray menu view (and clears m_bBDMenuShown).
    void hideBluRayMenu();
    // Filter of the Open File dialog in the current language.
    QString openFilter() const { return m_strOpenFilter; }
    // A product parameter of the [Extend] section read as a base-10 integer;
    // missing or malformed reads as 0.
    static int productSwitch(const char* pszKey);

    // Start page image and its link, for the current language and skin, and
    // the now-playing labels.
    void updateStartPage();
    // Non-zero when the start image links to the product's home page.
    int homePageControlState() const;

    // Folder of the start page images of the current skin.
    static QString startImageDir();
    // "blu_<lang>.png" when that file exists in strImageDir, else "blu.png".
    static QString startImageName(const QString& strImageDir, const QString& strLanguage);
    // Resume key of a Blu-ray folder: the lowercase hexadecimal SHA-1 of its
    // index file ("BDAV/info.bdav" when that holds data, else
    // "BDMV/index.bdmv"); empty when the file cannot be read.
    static QString blurayResumeKey(const QString& strRoot);

    // The context menu, built on first use.
    QMenu* createContextMenu();

    // Opens a disc root found by disc auto-play unless that disc already
    // plays; true when an open was scheduled.
    bool openAutoPlayPath(const QString& strPath);

    // Every open re-creates the engine while this is set (a changed audio
    // output needs a new instance).
    void setNeedReinit(bool bNeedReinit);
    bool needReinit() const;

    // Per-media state.
    QString pendingPath() const;
    QString currentMediaPath() const { return m_media.m_strCurMediaPath; }
    QString resumeKey() const { return m_media.m_strResumeKey; }
    QStringList recentFiles() const;
    bool isFromPlaylist() const { return m_media.m_bFromPlaylist; }
    bool isDiscOpened() const { return m_media.m_bDiscOpened; }
    bool isDvdOpened() const { return m_media.m_bDiscOpened && m_media.m_bDvd; }
    float mediaLength() const { return m_media.m_fLength; }
    int titleCount() const;

public slots:
    // Opening.
    void openFile();
    void openFolder();
    void openNetStream();
    void actionOpenRecFile();
    void acceptDropFile();
    void onPlayFromFile();
    void openFileByName(const QString& strFilePath);
    void openPlaylistFileByName(const QString& strName);
    void openPlaylistFileByName(const QString& strName, bool bDealy);
    void onOpenPlaylistFile();
    void onStopPlayList();
    void onStopDiscPlayList();
    void onPlayMediaTitle(const QString& strPath, int nTitleId, int nChapterId);
    void playNextInList(int nStep, bool bUser);
    void onOpenFile();

    // Presentation of the engine state.
    void onstateChanged(int nState);
    void updateUiControl(int nState);
    void showOpeningState();
    void showPlayingState(bool bPlaying);
    void showPausedState();
    void showStoppedState();
    void updateTitleChapterActions();
    void onlengthChanged(float fLength);
    void ontimeChanged(float fTime);
    void onPlaySeekingBarPlayPosPreChanged(int nAction);
    void onPlaySeekingBarPlayPosChanged(int nPlayPos);
    void onFastView();
    void onBtnPlayClicked();
    void onBtnPauseClicked();
    void onBtnStopClicked();
    void onChoosePlayOrPause();
    void onBtnNextClicked();
    void onBtnPrevClicked();
    void onNextChapterClicked();
    void onPrevChapterClicked();
    void setNextTitle();
    void setPrevTitle();
    void onBtnNavigationPanel();
    void onPauseIconShowDlgRaise();
    void onErrorOccurred();
    void changeVolume(int nVolume);
    void onBtnSpeakerOnClicked();
    void onBtnSpeakerOffClicked();
    void onChangeVolumByShotcut();
    void onInitPreviewVolume();
    void restoreVolume();
    void saveVolume();
    void onBtnPlayListSwitch();
    void onShowPlayList();
    void onHidePlayList();
    void onPlayListPlayModeSwitch();

    // Titles, chapters and tracks as far as the presentation needs them.
    void onTitleInfoChanged();
    void onTrackInfoChanged();
    void onMenuControlsAboutToShow();
    void onMenuTitleAboutToShow();
    void onMenuChapterAboutToShow();
    void setCurTitle();
    void setCurChapter();
    void onPopupContextMenu(bool bShow);
    void onContextMenu();
    void onVideoTrackMenuAboutToShow();
    void onAudioTrackMenuAboutToShow();
    void onSubtitleTrackMenuAboutToShow();
    void setVideoTrack();
    void setAudioTrack();
    void setSubtitleTrack();
    void onChooseSubtitle();
    void onChooseAudio();
    void onSetAudioChannel();
    void onmenuAudio_ChannelAboutToShow();
    void onmenuAudio_DeviceAboutToShow();
    void onSetAudioDevice();
    void onSetDeinterlace();
    void onSetAspectRatio();
    void onSetCrop();
    void onmenuDeinterlace_ModeAboutToShow();
    void onmenuAspect_RatioAboutToShow();
    void onmenuCropAboutToShow();

    // Settings, recent files and resume points.
    QString lastSelectedVideoFilePath() const;
    void setLastSelectedVideoFilePath(const QString& strFilePath);
    QString lastSelectedDiscFilePath() const;
    void setLastSelectedDiscFilePath(const QString& strFilePath);
    void onMenuRecent_FileAboutToShow();
    void actionClear();
    void rememberOpenedMedia(const QString& strPath);
    void saveRecentFiles();
    float resumePoint(const QString& strKey);
    void saveResumePoint(const QString& strKey, float fSeconds);
    void onInitStartPoint();
    void saveDeinterlaceMode();
    void onActionPreferencesClicked();

    // Full screen and snapshots.
    void setFullScreen();
    void OutFullScreen();
    void showControlBar();
    void hideControlBar();
    void onActionHalfSize();
    void onActionNormalSize();
    void onActionDoubleSize();
    void onActionFittoScreen();
    void snapshot();
    void onOpenSnapFolder();

    // Window upkeep.
    void slPreventSleep();
    void onTimeProc();
    void onShowLogOutputDlg();

    // Disc commands.
    void OpenDis();
    void onBtnEjectClicked();
    void onEjectDiscClicked();
    void onEjectDisc();
    void onStopAndEjectDisc();
    void onAutoPlayerTimeout();
    void onBlurayPrepareOK();
    void onBlurayTitleEnded();

    // Picture adjustment.
    void onInitAdjustDlg();

protected:
    void changeEvent(QEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dragMoveEvent(QDragMoveEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;

private slots:
    void onSnapshotTaken(const QString& strPath);
    void onSnapshotFailed(const QString& strMessage);
    void onVideoSizeChanged(const QSize& szVideo);
    void onVOutEstablished();

private:
    // Construction steps.
    void applyInitialStates();
    void applyProductInputs();
    void connectForm();
    void connectEngine();
    void connectPlaylist();
    void startTimers();
    void showPlayMode(int nMode);
    bool execPreferencesDialog();
    bool keepAwakeWanted() const;
    void updateKeepAwake();

    Ui::MainWindow* ui;
    QWidget* m_pBaseWindow = nullptr;
    QAction* m_pEscapeAction = nullptr;
    QVlcPlayer* m_pPlayer = nullptr;
    Platform::KeepAwake* m_pKeepAwake = nullptr;

    MediaSession m_media;
    MediaHistory* m_pHistory = nullptr;
    SaveFailureNotice* m_pSaveNotice = nullptr;
    TrackMenus* m_pTrackMenus = nullptr;
    StatePresenter* m_pPresenter = nullptr;
    Transport* m_pTransport = nullptr;
    OpenFlow* m_pOpenFlow = nullptr;
    StartPage* m_pStartPage = nullptr;
    ViewModes* m_pViewModes = nullptr;
    Overlays* m_pOverlays = nullptr;
    PictureMenus* m_pPictureMenus = nullptr;
    DiagnosticLogs* m_pDiagnosticLogs = nullptr;
    DiscLifecycle* m_pDiscLifecycle = nullptr;
    BlurayLifecycle* m_pBluray = nullptr;

    QString m_strOpenFilter;
    int m_nStartupTimer = 0;
    QTimer* m_pVolumeTipTimer = nullptr;
    QTimer* m_pAutoPlayTimer = nullptr;
    QTimer* m_pPreventSleepTimer = nullptr;
    bool m_bStartedWithFile = false;
};
