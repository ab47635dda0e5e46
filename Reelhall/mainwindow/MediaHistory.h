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
};
