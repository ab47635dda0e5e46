#pragma once

#include <QList>
#include <QObject>

class MainWindow;
class QAction;
class QActionGroup;
class QMenu;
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
    // The media has chapters to step through: a disc title's, or a plain
    // file's (Matroska, MP4).
    bool hasChapters() const;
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
    void selectAudioChannel(const QAction* pAction);
    // The output devices the engine has now; the menu stays as it was when
    // it reports none.
    void audioDeviceAboutToShow();
    void selectAudioDevice(const QAction* pAction);

    // Check slots of the three track menus and their set slots (nType as
    // the engine counts: 1 video, 2 audio, 3 subtitle).
    void trackAboutToShow(int nType);
    void selectTrack(int nType, const QAction* pAction);
    // An external subtitle or audio file chosen in a file dialog.
    void chooseSubtitle();
    void chooseAudio();

    // Whether the engine's own video window takes the mouse and keys: only on
    // a DVD's menu (title 0 of a disc with two titles or more).
    static bool videoWindowTakesInput(bool bDiscOpened, bool bDvd, int nTitle, int nTitleCount);
    // The text of a track entry at position nIndex of the engine's list.
    static QString trackEntryText(const QString& strName, int nIndex, bool bDisc);
    // Filters of the two file dialogs.
    static QString subtitleFilter(const QString& strSubtitleFiles, const QString& strAllFiles);
    static QString audioFilter(const QString& strAudioFiles, const QString& strAllFiles);

private:
    PlaybackRules::DiscPosition discPosition() const;
    // discPosition, with the chapters of a plain file that has them.
    PlaybackRules::DiscPosition chapterPosition() const;
    void navigate(const PlaybackRules::NavigationStep& step);
    int chapterCountOf(int nTitle) const;
    QMenu* trackMenu(int nType) const;
    using WindowSlot = void (MainWindow::*)();
    bool buildTrackMenu(int nType, QActionGroup** ppGroup, WindowSlot pfnSet, WindowSlot pfnCheck);
    void restoreMediaListChoices();
    void storeMediaListChoice(int nType, int nValue);

    MainWindow* m_pWindow;
    Ui::MainWindow* ui;
    QVlcPlayer* m_pPlayer;
    MediaSession& m_media;
    QActionGroup* m_pTitleGroup = nullptr;
    QActionGroup* m_pChapterGroup = nullptr;
    QActionGroup* m_pVideoGroup = nullptr;
    QActionGroup* m_pAudioGroup = nullptr;
    QActionGroup* m_pSubtitleGroup = nullptr;
    QActionGroup* m_pChannelGroup = nullptr;
    QActionGroup* m_pDeviceGroup = nullptr;
    // Id of the output device chosen last; empty: the engine's first.
    QString m_strAudioDevice;
    QTimer* m_pVideoInputTimer;
    QList<QVlcTitleInfo*> m_listTitles;
};
