#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class FfAddFileProcessingDlg;
class MainWindow;
class QBluRayMenu;
class QFFBDInfoWrapper;
class QVlcPlayer;
class ReportThread;
struct MediaSession;

namespace Ui {
class MainWindow;
}

// A Blu-ray through the main window: its preparation on a worker while the
// loading dialog shows, the player's own menu view over the paused video
// (ready, title end, disc-menu button), and the drive-error watch.
class BlurayLifecycle : public QObject
{
    Q_OBJECT
public:
    explicit BlurayLifecycle(MainWindow* pWindow);
    ~BlurayLifecycle() override;

    QBluRayMenu* menu() const { return m_pMenu; }
    // The disc information of the Blu-ray prepared or playing; null otherwise.
    QFFBDInfoWrapper* discInfo() const { return m_pBDInfo; }
    void releaseDiscInfo();

    // What the preparation found: the session opened (and for an image
    // whether it holds a Blu-ray at all).
    struct Prepared
    {
        QString strRoot;
        bool bIsImage = false;
        bool bHoldsBluRay = false;
        bool bResult = false;
        QString strDiscName;
        bool bBDAV = false;
        QString strResumeKey;
        QImage imgThumbnail;
    };
    using PreparedCallback = std::function<void(const Prepared&)>;
    // Prepares the disc at strRoot (a root folder, or an image file when
    // bIsImage) on a worker; fnDone runs on the GUI thread when it is done,
    // unless cancelPreparation() or another prepare() came first. The engine
    // is stopped first: its readers use the session being replaced.
    void prepare(const QString& strRoot, bool bIsImage, PreparedCallback fnDone);
    bool isPreparing() const { return m_pWorker != nullptr; }
    // The result of the running preparation is not wanted any more: Stop
    // stops the engine too, another open only drops it.
    void cancelPreparation();
    void dropPreparation();
    // Waits for a worker still under way (before the engine goes).
    void waitForWorker();

    void startDriveWatch();
    void stopDriveWatch();
    bool isDriveWatchRunning() const { return m_nDriveWatchTimer != 0; }
    // Failed reads in a row after which the drive is reported.
    static constexpr int kDriveErrorReads = 500;

    void onBlurayPrepareOK();
    void onBlurayTitleEnded();
    // The disc-menu button on a Blu-ray: pauses and shows the menu view.
    void showMenuFromButton();
    void showMenu();
    void hideMenu();

signals:
    // One look of the drive-error watch at the failed reads in a row.
    void driveWatchChecked(int nFailedReads);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;

private slots:
    void releaseReportThread();

private:
    void closeLoadingDialog();
    void checkDriveErrors();

    MainWindow* m_pWindow;
    Ui::MainWindow* ui;
    QVlcPlayer* m_pPlayer;
    MediaSession& m_media;
    QBluRayMenu* m_pMenu;
    QFFBDInfoWrapper* m_pBDInfo = nullptr;
    // The worker and the disc information it works on, until it is done.
    ReportThread* m_pWorker = nullptr;
    QFFBDInfoWrapper* m_pWorkerInfo = nullptr;
    QPointer<FfAddFileProcessingDlg> m_pLoadingDlg;
    PreparedCallback m_fnPrepared;
    // A prepare() that arrived while a worker ran; started when it is done.
    bool m_bQueued = false;
    QString m_strQueuedRoot;
    bool m_bQueuedImage = false;
    PreparedCallback m_fnQueued;
    int m_nDriveWatchTimer = 0;
};
