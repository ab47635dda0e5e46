#pragma once

#include <QObject>
#include <QString>

class MainWindow;
class QTimer;
class QVlcPlayer;
struct MediaSession;

namespace Ui {
class MainWindow;
}

// A disc through the window: the open-disc command with its dialog, disc
// auto-play, the eject commands and the compact discs (audio and video CDs)
// that play from the drive itself. Drives are read through NyFileUtils and
// the platform layer; udisks2's reports arrive from Platform::OpticalMedia.
class DiscLifecycle : public QObject
{
    Q_OBJECT
public:
    explicit DiscLifecycle(MainWindow* pWindow);
    ~DiscLifecycle() override;

    // The open-disc command: the dialog, once every medium that can be
    // mounted is, then the open of what was chosen.
    void openDisc();
    // One auto-play pass; pTimer is stopped while it runs and started again
    // after it while auto-play is on.
    void autoPlayPass(QTimer* pTimer);

    void ejectClicked();
    void ejectDiscClicked();
    void ejectDisc();
    void stopAndEject();
    void stopDiscPlaylist();

    // The open of a compact disc (audio CD as cdda://, video CD as vcd:// on
    // the drive's device node); false when strPath holds none.
    bool openCompactDisc(const QString& strPath, const QString& strDeinterlace);

    // Before a Blu-ray on a drive is prepared: whether its root lies on an
    // optical drive (the answer), and a test open of the drive's device.
    bool testOpneBDDevice(const QString& strRoot);

    // The drive root that an eject now ejects: the root of the disc opened
    // last ("DiscDis") when it is a drive's root; empty otherwise.
    static QString ejectTarget();

private:
    void runPass();
    void onMediaChanged();
    void updateEjectEnabled();

    MainWindow* m_pWindow;
    Ui::MainWindow* ui;
    QVlcPlayer* m_pPlayer;
    MediaSession& m_media;
    QTimer* m_pAutoPlayTimer = nullptr;
    bool m_bDialogPending = false;
    bool m_bBusyCursor = false;
    bool m_bPassRunning = false;
    bool m_bPassAgain = false;
    QString m_strPassReason;
};
