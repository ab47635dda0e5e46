#pragma once

#include <QFrame>
#include <QSize>
#include <QString>

#include <memory>

class QMovie;

namespace Ui {
class FrmWaiting;
}

// The waiting animation laid over the video area while media opens: an
// animated picture above "Loading, please wait...".
class FrmWaiting : public QFrame
{
    Q_OBJECT
    // The skin's animation file, set by its style sheet.
    Q_PROPERTY(QString waitingGif READ waitingGif WRITE setWaitingGifPath NOTIFY waitingGifChanged)
public:
    explicit FrmWaiting(QWidget* pParent = nullptr);
    ~FrmWaiting() override;

    // The skin's animation in the current language ("x_de.gif" beside
    // "x.gif") when that file exists, else the file as set.
    QString waitingGif() const;
    // A running animation switches to the new file at once.
    void setWaitingGifPath(const QString& strPath);

    // Plays the skin's animation (waitingGif).
    void startWaitingGif();
    // Plays the animation file strPath, replacing the previous one.
    void setWaitingGif(const QString& strPath);
    // Stops the animation; false when there is none.
    bool stopWaitingGif();

    // strPath with every ".gif" turned into "_<strLanguage>.gif" when that
    // file exists, else strPath.
    static QString languageVariant(const QString& strPath, const QString& strLanguage);
    // Animations are drawn at twice their display size; above a zoom of 125 %
    // they grow with it.
    static QSize scaledGifSize(const QSize& sizeImage, double dZoom);

signals:
    void waitingGifChanged(const QString& strPath);

protected:
    void changeEvent(QEvent* pEvent) override;

private:
    std::unique_ptr<Ui::FrmWaiting> m_pUi;
    QMovie* m_pMovie = nullptr;
    QString m_strWaitingGif;
};
