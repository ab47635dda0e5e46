#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class MainWindow;
class QVlcPlayer;
struct MediaSession;

namespace Ui {
class MainWindow;
}

// What the window keeps of its media across runs: the recent files and
// their menu, the resume points, the last folders of the open dialogs and
// the deinterlace mode.
class MediaHistory : public QObject
{
    Q_OBJECT
public:
    explicit MediaHistory(MainWindow* pWindow);

    QString lastSelectedVideoFilePath() const;
    void setLastSelectedVideoFilePath(const QString& strFilePath);
    QString lastSelectedDiscFilePath() const;
    void setLastSelectedDiscFilePath(const QString& strFilePath);

    void loadRecentFiles();
    QStringList recentFiles() const { return m_listRecentFiles; }
    bool hasRecentHead() const;
    // The recent menu's entries and its "Clear"; their actions reach the window.
    void fillRecentMenu();
    void clearRecentFiles();
    // strPath is the media playing and the head of the recent list.
    void rememberOpenedMedia(const QString& strPath);
    void saveRecentFiles();

    float resumePoint(const QString& strKey);
    void saveResumePoint(const QString& strKey, float fSeconds);
    // Seeks to the resume point of the media playing, once its length is known.
    void applyStartPoint();
    // When the media ended or failed within a second of play after that
    // seek (libVLC fails some seeks, in Ogg Vorbis for one, by ending the
    // media), it is opened again to play from its start; true then, and
    // while that open is on its way.
    bool restartFailedResume();
    // The user stopped: an end after the seek is no failure.
    void forgetResume();

    void restoreDeinterlaceMode();
    void saveDeinterlaceMode();

private:
    void loadResumePoints();

    Ui::MainWindow* ui;
    QVlcPlayer* m_pPlayer;
    MediaSession& m_media;
    MainWindow* m_pWindow;
    QStringList m_listRecentFiles;
    int m_nRecentCount = 10;
    QVariantMap m_mapResumePoints;
    // The file last moved to its resume point, and that point (seconds).
    QString m_strResumedPath;
    float m_fResumedAt = 0.0f;
    // The file opened again from its start, until its open is under way.
    QString m_strRestartPath;
};
