#pragma once

#include <QObject>
#include <QPoint>

class FormControlPanel;
class IconShowDlg;
class MainWindow;
class QVlcPlayer;
class VlcAudioWidget;

namespace Ui {
class MainWindow;
}

// What the window shows over the video: the full-screen control panel (a
// window of its own, its controls driving the window's), the pause symbol,
// the transient action symbols and the audio-only view.
class Overlays : public QObject
{
    Q_OBJECT
public:
    explicit Overlays(MainWindow* pWindow);
    ~Overlays() override;

    FormControlPanel* panel() const { return m_pPanel; }
    IconShowDlg* pauseIcon() const { return m_pPauseIcon; }
    IconShowDlg* actionIcon() const { return m_pActionIcon; }
    VlcAudioWidget* audioWidget() const { return m_pAudioWidget; }

    // The panel's values and states follow the window's controls.
    void syncPanel();

    void showPauseIcon();
    void hidePauseIcon();
    void movePauseIcon();
    void raisePauseIcon();
    bool isPauseIconShown() const;
    // A transient symbol near the video's top-right corner, while the engine
    // plays and no other one shows.
    void showActionIcon(int nKind);

    // The audio-only view over the video area, with the media's cover art
    // when it has one.
    void showAudioView();
    void hideAudioView();

private slots:
    void onPanelSeekAction(int nAction);
    void onPanelSeekMoved(int nValue);
    void onPanelVolumeChanged(int nValue);

private:
    void connectPanel();

    MainWindow* m_pWindow;
    Ui::MainWindow* ui;
    QVlcPlayer* m_pPlayer;
    FormControlPanel* m_pPanel;
    IconShowDlg* m_pPauseIcon;
    IconShowDlg* m_pActionIcon;
    VlcAudioWidget* m_pAudioWidget;
    bool m_bPanelSeeking = false;
};
