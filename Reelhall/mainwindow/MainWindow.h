#pragma once

#include <QList>
#include <QMainWindow>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QThread;
class FrmWaiting;

namespace PlaybackRules {
struct DiscPosition;
struct NavigationStep;
}
class QAction;
class QActionGroup;
class QMenu;
class QTimer;
class QVlcPlayer;
class QVlcTitleInfo;

namespace Platform {
class KeepAwake;
}

namespace Ui {
class MainWindow;
}

// The player's working window, embedded in the top-level MainWindowBase: it
// owns the engine, opens media every way the user can ask for it and shows
// what the engine reports.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* pParent = nullptr);
    ~MainWindow() override;

    void setBaseWindow(QWidget* pBaseWindow);
    void setStartedWithFile(bool bStartedWithFile);

    // Close procedure of the top-level window: stops the engine and saves
    // what must survive.
    void procWindowClose();

    // Engine state as the top-level window needs it.
    bool isEngineOpening() const;
    bool isEnginePaused() const;

    // Pause icon upkeep for window-level events.
    void setPauseIconVisible(bool bVisible);
    void movePauseIcon();

    // The generated form: every widget, action and menu by its object name.
    Ui::MainWindow* form() const { return ui; }
    // The window action on Escape that leaves full screen.
    QAction* escapeAction() const { return m_pEscapeAction; }
    QVlcPlayer* player() const { return m_pPlayer; }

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
    void setNeedReinit(bool bNeedReinit) { m_bNeedReinit = bNeedReinit; }
    bool needReinit() const { return m_bNeedReinit; }

    // Per-media state.
    QString pendingPath() const { return m_strPendingPath; }
    QString currentMediaPath() const { return m_strCurMediaPath; }
    QString resumeKey() const { return m_strResumeKey; }
    QStringList recentFiles() const { return m_listRecentFiles; }
    bool isFromPlaylist() const { return m_bFromPlaylist; }
    bool isDiscOpened() const { return m_bDiscOpened; }
    bool isDvdOpened() const { return m_bDiscOpened && m_bDvd; }
    float mediaLength() const { return m_fLength; }
    int titleCount() const { return m_listTitles.size(); }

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
    void snapshot();
    void onOpenSnapFolder();

    // Window upkeep.
    void slPreventSleep();
    void onTimeProc();
    void onShowLogOutputDlg();

    // Disc commands.
    void OpenDis();
    void onBtnEjectClicked();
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
    void onScheduledOpen();
    void onVideoSizeChanged(const QSize& szVideo);
    void onVOutEstablished();
    void onBluRaySessionOpened();

private:
    void showMuted(bool bMuted);
    static int productSwitch(const char* pszKey);

    // Construction steps.
    void applyInitialStates();
    void applyProductInputs();
    void connectForm();
    void connectEngine();
    void loadRecentFiles();
    void restoreDeinterlaceMode();
    void startTimers();

    // Opening.
    void saveLeftMediaResumePoint();
    void leaveMediaQuietly();
    void showReinitView();
    void recreateEngine();
    void resetMediaState();
    void openPlainMedia(const QString& strPath, const QString& strDeinterlace);
    void openDvdRoot(const QString& strRoot, const QString& strDeinterlace);
    bool openBlurayRoot(const QString& strRoot, const QString& strDeinterlace);
    void runDiscTail(const QString& strRoot, const QString& strDeinterlace);
    void endOpenWithoutMedia();
    void sendPlayEvent(const QString& strAction, const QString& strLabel);
    QString currentDiscLabel() const;
    void showInformation(const QString& strText);

    // Presentation.
    void setWaitingMovie();
    void stopWaitingMovie();
    void setMediaNameLabels();
    QString displayName() const;
    void applyVideoControls(bool bEnabled);
    void resetSeekBar();
    void clearTitles();
    PlaybackRules::DiscPosition discPosition() const;
    void navigate(const PlaybackRules::NavigationStep& step);
    int chapterCountOf(int nTitle) const;
    bool buildAudioChannelMenu();
    void retranslateAudioChannelMenu();
    bool execPreferencesDialog();

    Ui::MainWindow* ui;
    QWidget* m_pBaseWindow = nullptr;
    QAction* m_pEscapeAction = nullptr;
    QVlcPlayer* m_pPlayer = nullptr;
    FrmWaiting* m_pWaiting = nullptr;
    QMenu* m_pContextMenu = nullptr;
    QActionGroup* m_pTitleGroup = nullptr;
    QActionGroup* m_pChapterGroup = nullptr;
    Platform::KeepAwake* m_pKeepAwake = nullptr;

    QString m_strOpenFilter;
    QStringList m_listRecentFiles;
    int m_nRecentCount = 10;
    QVariantMap m_mapResumePoints;

    int m_nStartupTimer = 0;
    QTimer* m_pVolumeTipTimer = nullptr;
    int m_nInitialVolume = 0;
    QTimer* m_pAutoPlayTimer = nullptr;
    QTimer* m_pPlaylistOpenTimer = nullptr;
    QTimer* m_pPlayFromFileTimer = nullptr;
    QTimer* m_pPreventSleepTimer = nullptr;
    QTimer* m_pVideoInputTimer = nullptr;

    bool m_bClosing = false;
    bool m_bStartedWithFile = false;
    bool m_bLogOutput = false;
    QString m_strLogFolder;

    // Opening.
    QString m_strPendingPath;
    QString m_strCurMediaPath;
    QString m_strResumeKey;
    QStringList m_listDropFiles;
    QStringList m_listPlaylistPaths;
    QStringList m_listAutoPlayedPaths;
    bool m_bOpenScheduled = false;
    bool m_bFromPlaylist = false;
    bool m_bNeedReinit = false;
    bool m_bLoadReported = false;
    bool m_bIsoFile = false;
    bool m_bDiscOpened = false;
    bool m_bOnOpticalDrive = false;
    bool m_bDvd = false;
    // The disc library opens a Blu-ray on this worker (for m_strWorkerBDRoot);
    // the disc to play when it is done waits here (empty: none any more).
    QThread* m_pBDWorker = nullptr;
    bool m_bBDSessionOpened = false;
    QString m_strWorkerBDRoot;
    QString m_strPendingBDRoot;
    QString m_strPendingBDDeinterlace;

    // Presentation.
    float m_fLength = 0.0f;
    bool m_bSeeking = false;
    int m_nPendingAudioChannel = 0;
    bool m_bHasVideo = false;
    bool m_bHasAudio = false;
    bool m_bHasSubtitle = false;
    bool m_bBDMenuShown = false;
    bool m_bFullScreen = false;
    QList<QVlcTitleInfo*> m_listTitles;
};
