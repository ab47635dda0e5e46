#pragma once

#include "engine/PlayerState.h"

#include <QObject>
#include <QVector>

class FrmWaiting;
class MainWindow;
class QAction;
class QVlcPlayer;
class QWidget;
struct MediaSession;

namespace Ui {
class MainWindow;
}

// What the window shows and allows in each engine state: one table of the
// controls per state, the further steps of each state, the time texts and
// seek bar, the media name, the waiting animation and engine errors.
class StatePresenter : public QObject
{
    Q_OBJECT
public:
    explicit StatePresenter(MainWindow* pWindow);
    ~StatePresenter() override;

    // The dispatch of one reported state; a number the engine never sends
    // changes nothing.
    void present(PlayerState eState);
    void showOpeningState();
    void showPlayingState(bool bPlaying);
    void showPausedState();
    void showStoppedState();
    void showError();

    void lengthChanged(float fLength);
    void seekableChanged(bool bSeekable);
    void timeChanged(float fTime);
    // A stereo mode re-applied on every time report until the engine has it.
    void setPendingAudioChannel(int nChannel) { m_nPendingAudioChannel = nChannel; }

    void setWaitingMovie();
    void stopWaitingMovie();
    // The animation covers the video area at its current size.
    void fitWaitingMovie();
    void setMediaNameLabels();
    // Texts the form's retranslation puts back.
    void retranslate();

    // The columns of the table.
    enum class Column
    {
        Opening,
        Playing,
        Paused,
        Idle
    };
    // How one control is set in one column.
    enum class Rule : unsigned char
    {
        Keep, // not touched
        On,   // shown or enabled
        Off,  // hidden or disabled
        UnlessGif,
        IfOpticalDrive,
        IfDisc,
        IfChapters,   // a disc, or a plain file with chapters
        IfPlainMedia, // on for plain media; a disc's navigation decides otherwise
        IfVideo,
        IfAudio,
        IfAudioChannels, // rebuilds the stereo modes menu when there is audio
        IfRecent,
        UnlessMenuShown,
        IfSeekable,
        IfSeekableUnlessGif,
        IfSeekableUnlessMenuShown,
        IfClosing,
        UnlessClosing,
    };
    enum class Aspect
    {
        Visible,
        Enabled
    };

private:
    struct Row
    {
        QWidget* pWidget;
        QAction* pAction;
        Aspect eAspect;
        Rule aRules[4];
    };
    void buildTable();
    void addRows(std::initializer_list<QWidget*> listWidgets, Aspect eAspect, Rule eOpening, Rule ePlaying,
                 Rule ePaused, Rule eIdle);
    void addRows(std::initializer_list<QAction*> listActions, Aspect eAspect, Rule eOpening, Rule ePlaying,
                 Rule ePaused, Rule eIdle);
    void applyTable(Column eColumn);
    // Keep, On or Off for a rule; -1 keeps.
    int evaluate(Rule eRule);
    QString displayName() const;
    void resetSeekBar();

    MainWindow* m_pWindow;
    Ui::MainWindow* ui;
    QVlcPlayer* m_pPlayer;
    MediaSession& m_media;
    FrmWaiting* m_pWaiting;
    QVector<Row> m_listRows;
    int m_nPendingAudioChannel = 0;
    // What the engine last said of seeking in the media playing.
    bool m_bSeekable = true;
};
