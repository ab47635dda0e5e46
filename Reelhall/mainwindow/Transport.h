#pragma once

#include <QObject>

class MainWindow;
class QVlcPlayer;

namespace Ui {
class MainWindow;
}

// What the user does to the media playing: play, pause, stop, seeking and
// the ±30 s steps, volume and mute.
class Transport : public QObject
{
    Q_OBJECT
public:
    explicit Transport(MainWindow* pWindow);

    void play();
    void pause();
    void stop();
    void togglePlayPause();

    // A user action on the seek bar: its next value change seeks.
    void seekRequested();
    void seekBarMoved(int nPlayPos);
    void fastView(const QObject* pSender);

    // A wheel step when it comes from the video widget, else a volume.
    void changeVolume(const QObject* pSender, int nVolume);
    void volumeShortcut(const QObject* pSender);
    void showMuted(bool bMuted);
    void updateVolumeTip();
    void restoreVolume();
    void saveVolume();
    // The slider's value once the volume is restored.
    void takeInitialVolume();

private:
    MainWindow* m_pWindow;
    Ui::MainWindow* ui;
    QVlcPlayer* m_pPlayer;
    bool m_bSeeking = false;
    int m_nInitialVolume = 0;
};
