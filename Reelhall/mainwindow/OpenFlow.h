#pragma once

#include "mainwindow/BlurayLifecycle.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class MainWindow;
class QThread;
class QTimer;
class QVlcPlayer;
struct MediaSession;

namespace Ui {
class MainWindow;
}

// Every way media enters the player and the one open flow they end in:
// dialogs, recent entries, drops, the hand-over of a second instance, the
// playlist panel and disc auto-play; plain media, DVD and Blu-ray roots.
class OpenFlow : public QObject
{
    Q_OBJECT
public:
    explicit OpenFlow(MainWindow* pWindow);

    void openFile();
    void openFolder();
    void openNetStream();
    void openRecent(const QObject* pSender);
    void acceptDrop();
    // Files dropped on the window, opened once the drop has returned.
    void takeDrop(const QList<QUrl>& listUrls);
    void pollHandOver();
    // From now on a second instance's file is read once a second.
    void startHandOverPoll();

    void openByName(const QString& strFilePath);
    void openPlaylistByName(const QString& strName, bool bDelay);
    void openPendingPlaylist();
    void stopPlaylist();
    void playMediaTitle(const QString& strPath, int nTitleId, int nChapterId);
    void playNext(int nStep, bool bUser);
    bool openAutoPlayPath(const QString& strPath);
    // The drives auto-play has looked at (pruned by each pass).
    QStringList& seenDiscDrives() { return m_listAutoPlayedPaths; }
    // The central open of the pending path.
    void open();

    QString pendingPath() const { return m_strPendingPath; }
    void setNeedReinit(bool bNeedReinit) { m_bNeedReinit = bNeedReinit; }
    bool needReinit() const { return m_bNeedReinit; }

    static QString blurayResumeKey(const QString& strRoot);
    static void sendPlayEvent(const QString& strAction, const QString& strLabel);
    static void showInformation(const QString& strText);

    // Waits for a Blu-ray preparation still under way (before the engine goes).
    void waitForBluRayWorker();

private slots:
    void onScheduledOpen();

private:
    void saveLeftMediaResumePoint();
    void leaveMediaQuietly();
    void showReinitView();
    void recreateEngine();
    void resetMediaState();
    void openPlainMedia(const QString& strPath, const QString& strDeinterlace);
    void openDvdRoot(const QString& strRoot, const QString& strDeinterlace);
    void openBlurayRoot(const QString& strRoot, const QString& strDeinterlace);
    void openIsoFile(const QString& strPath, const QString& strDeinterlace);
    void prepareBluray(const QString& strRoot, bool bImage, const QString& strDeinterlace);
    void onBluRayPrepared(const BlurayLifecycle::Prepared& done, const QString& strDeinterlace);
    void showDiscMenuButton(bool bShow);
    void runDiscTail(const QString& strRoot, const QString& strDeinterlace);
    void endOpenWithoutMedia();

    MainWindow* m_pWindow;
    Ui::MainWindow* ui;
    QVlcPlayer* m_pPlayer;
    MediaSession& m_media;
    QTimer* m_pPlaylistOpenTimer;
    QTimer* m_pHandOverTimer = nullptr;

    QString m_strPendingPath;
    QStringList m_listDropFiles;
    QStringList m_listPlaylistPaths;
    QStringList m_listAutoPlayedPaths;
    bool m_bOpenScheduled = false;
    bool m_bNeedReinit = false;
};
