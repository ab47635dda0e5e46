#pragma once

#include <QList>
#include <QObject>

class MainWindow;
class QAction;
class QActionGroup;
class QTimer;
class QVlcPlayer;
class QVlcTitleInfo;
struct MediaSession;

namespace PlaybackRules {
struct DiscPosition;
struct NavigationStep;
} // namespace PlaybackRules

namespace Ui {
class MainWindow;
}

// Titles, chapters and tracks of the media: the menus, disc navigation and
// its enabling, and what the window learns from the engine's track lists.
class TrackMenus : public QObject
{
    Q_OBJECT
public:
    explicit TrackMenus(MainWindow* pWindow);
    ~TrackMenus() override;

    const QList<QVlcTitleInfo*>& titles() const { return m_listTitles; }
    void clearTitles();
    // The title and chapter menus and the titles, as the stopped window has them.
    void clear();

    void updateTitleChapterActions();
    void next();
    void previous();
    void nextChapter();
    void previousChapter();
    void nextTitle();
    void previousTitle();
    void showNavigationPanel();

    void titleInfoChanged();
    void trackInfoChanged();
    void controlsAboutToShow();
    void titleAboutToShow();
    void chapterAboutToShow();
    void selectTitle(const QAction* pAction);
    void selectChapter(const QAction* pAction);
    // The engine's own video window takes input only on a DVD menu.
    void applyVideoWindowInput();

    // The stereo modes menu; false when it offers nothing.
    bool buildAudioChannelMenu();
    void retranslateAudioChannelMenu();

private:
    PlaybackRules::DiscPosition discPosition() const;
    void navigate(const PlaybackRules::NavigationStep& step);
    int chapterCountOf(int nTitle) const;

    MainWindow* m_pWindow;
    Ui::MainWindow* ui;
    QVlcPlayer* m_pPlayer;
    MediaSession& m_media;
    QActionGroup* m_pTitleGroup = nullptr;
    QActionGroup* m_pChapterGroup = nullptr;
    QTimer* m_pVideoInputTimer;
    QList<QVlcTitleInfo*> m_listTitles;
};
