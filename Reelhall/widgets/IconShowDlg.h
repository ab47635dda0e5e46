#pragma once

#include "NyDialogBase.h"

#include <QHash>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>

class QTimer;

namespace Ui {
class IconShowDlg;
}

// A small translucent window over the video that confirms an action: the
// pause symbol in the middle while paused, or for half a second near the
// top-right corner a seek, volume or snapshot symbol. Pictures and sizes come
// from the skin's style sheet.
class IconShowDlg : public NyDialogBase
{
    Q_OBJECT
    Q_PROPERTY(QString pausegroundImge READ pausegroundImge WRITE setPausegroundImge)
    Q_PROPERTY(QString backwardImge READ backwardImge WRITE setBackwardImge)
    Q_PROPERTY(QString forwardImge READ forwardImge WRITE setForwardImge)
    Q_PROPERTY(QString volumUpImge READ volumUpImge WRITE setVolumUpImge)
    Q_PROPERTY(QString volumDownImge READ volumDownImge WRITE setVolumDownImge)
    Q_PROPERTY(QString snapshotImge READ snapshotImge WRITE setSnapshotImge)
    Q_PROPERTY(
        QSize pausegroundSize READ pausegroundSize WRITE setPausegroundSize NOTIFY pausegroundSizeChanged)
    Q_PROPERTY(QSize backgroundSize READ backgroundSize WRITE setBackgroundSize NOTIFY backgroundSizeChanged)
public:
    enum Kind
    {
        KindPause = 1,
        KindBackward = 2,
        KindForward = 3,
        KindVolumeUp = 4,
        KindVolumeDown = 5,
        KindSnapshot = 6,
    };

    explicit IconShowDlg(QWidget* pParent = nullptr);
    ~IconShowDlg() override;

    // Prepares the window for nKind centred at ptCentre (global); the caller
    // shows it. Every kind but the pause symbol hides itself after 500 ms.
    void showIcon(int nKind, const QPoint& ptCentre);
    int kind() const { return m_nKind; }
    QString currentImage() const { return m_strImage; }
    QPixmap currentPixmap() const { return m_pixCurrent; }

    // Global centre of w, for the pause symbol.
    static QPoint centrePoint(QWidget* pWidget);
    // Global centre of an icon of sizeIcon 30 pixels inside w's top-right corner.
    static QPoint cornerPoint(QWidget* pWidget, const QSize& sizeIcon);

    QString pausegroundImge() const { return m_strPauseImage; }
    void setPausegroundImge(const QString& strPath) { m_strPauseImage = strPath; }
    QString backwardImge() const { return m_strBackwardImage; }
    void setBackwardImge(const QString& strPath) { m_strBackwardImage = strPath; }
    QString forwardImge() const { return m_strForwardImage; }
    void setForwardImge(const QString& strPath) { m_strForwardImage = strPath; }
    QString volumUpImge() const { return m_strVolumeUpImage; }
    void setVolumUpImge(const QString& strPath) { m_strVolumeUpImage = strPath; }
    QString volumDownImge() const { return m_strVolumeDownImage; }
    void setVolumDownImge(const QString& strPath) { m_strVolumeDownImage = strPath; }
    QString snapshotImge() const { return m_strSnapshotImage; }
    void setSnapshotImge(const QString& strPath) { m_strSnapshotImage = strPath; }
    QSize pausegroundSize() const { return m_sizePause; }
    void setPausegroundSize(const QSize& size);
    QSize backgroundSize() const { return m_sizeBackground; }
    void setBackgroundSize(const QSize& size);

public slots:
    void onStopTimeShow();

signals:
    void IconDlgPlayOrPause();
    void IconOutFullScreen();
    void pausegroundSizeChanged(const QSize& size);
    void backgroundSizeChanged(const QSize& size);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    QPixmap scaledPicture(const QString& strPath, const QSize& size);

    std::unique_ptr<Ui::IconShowDlg> m_pUi;
    QString m_strImage;
    QSize m_sizeCurrent;
    QString m_strPauseImage;
    QString m_strBackwardImage;
    QString m_strForwardImage;
    QString m_strVolumeUpImage;
    QString m_strVolumeDownImage;
    QString m_strSnapshotImage;
    QSize m_sizePause{33, 33};
    QSize m_sizeBackground{33, 33};
    int m_nKind = 0;
    QPixmap m_pixCurrent;
    QTimer* m_pHideTimer = nullptr;
    // Pictures are read once per path and size: symbols follow each other fast.
    QHash<QString, QPixmap> m_hashPictures;
};
