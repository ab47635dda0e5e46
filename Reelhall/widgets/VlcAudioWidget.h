#pragma once

#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;

// Covers the video area while media without video plays: the skin's audio
// picture on black, or the file's cover art, with the title and artist of
// its tags under either.
// Double click and right click ask the bound player for full screen and the
// context menu, as on the video.
class VlcAudioWidget : public QFrame
{
    Q_OBJECT
    // The audio picture, set by the skin's style sheet.
    Q_PROPERTY(QString audioPicture READ audioPicture WRITE setAudioPicture)
public:
    explicit VlcAudioWidget(QWidget* pParent = nullptr);
    ~VlcAudioWidget() override;

    // Binds the player whose toggleFullscreen() and popupContextMenu(bool)
    // signals this widget's own signals drive; null unbinds.
    void setPlayer(QObject* pPlayer);
    QObject* player() const { return m_pPlayer; }

    QString audioPicture() const { return m_strAudioPicture; }
    void setAudioPicture(const QString& strPath);

    // Shows the cover art in place of the audio picture; a null image goes
    // back to the audio picture.
    void setCoverArt(const QImage& imgCover, const QString& strTitle, const QString& strArtist);
    // The same for libVLC's artwork address (a local path or a file:// URL),
    // read off the GUI thread. The audio picture shows until it has loaded,
    // and stays when the address gives no image.
    void setCoverArtUrl(const QString& strUrl, const QString& strTitle, const QString& strArtist);
    void clearCoverArt();
    bool hasCoverArt() const { return !m_imgCover.isNull(); }

    // The local file an artwork address names; empty for other schemes.
    static QString localArtPath(const QString& strUrl);
    // The audio picture scaled to fill the widget as far as its aspect ratio
    // allows, centred; an empty rectangle for an empty picture.
    static QRect pictureRect(const QSize& sizePicture, const QSize& sizeWidget);
    // Where the cover goes when nTextHeight pixels of text follow it.
    static QRect coverRect(const QSize& sizeCover, const QSize& sizeWidget, int nTextHeight);

signals:
    void fullscreen();
    void popupContextMenu(bool bShow);
    // A cover art address has been read (bLoaded: it gave an image).
    void coverArtLoaded(bool bLoaded);

protected:
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    void onCoverArtRead(quint64 nRequest, const QImage& imgCover);
    void layoutCoverText();
    // Where the audio picture goes: the whole widget, or above the tags.
    QRect audioPictureRect();
    int coverTextHeight() const;

    QPointer<QObject> m_pPlayer;
    QString m_strAudioPicture;
    QImage m_imgAudioPicture;
    bool m_bPictureRead = false;
    QImage m_imgCover;
    QLabel* m_pLblTitle = nullptr;
    QLabel* m_pLblArtist = nullptr;
    QString m_strTitle;
    QString m_strArtist;
    // Only the latest address request may set the cover.
    quint64 m_nCoverRequest = 0;
};
