#pragma once

#include "NyDialogBase.h"

#include <QSize>
#include <QString>

#include <memory>

class QMovie;

namespace Ui {
class FfAddFileProcessingDlg;
}

// "Loading disc. Please wait...": a modal dialog with an animation, shown
// while a disc is prepared. The user cannot close it; its owner ends it with
// accept().
class FfAddFileProcessingDlg : public NyDialogBase
{
    Q_OBJECT
    // The skin's animation file, set by its style sheet.
    Q_PROPERTY(QString progressGif READ progressGif WRITE setProgressGif NOTIFY progressGifChanged)
public:
    explicit FfAddFileProcessingDlg(QWidget* pParent = nullptr);
    ~FfAddFileProcessingDlg() override;

    QString progressGif() const { return m_strProgressGif; }
    // A running animation switches to the new file at once.
    void setProgressGif(const QString& strPath);

    // Plays the animation file strPath in the progress label.
    void setLoadingMovie(const QString& strPath);
    // Plays the skin's animation (progressGif).
    void startLoadingMovie();

public slots:
    // Escape does nothing.
    void reject() override;

signals:
    void progressGifChanged(const QString& strPath);

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void releaseMovie();

    std::unique_ptr<Ui::FfAddFileProcessingDlg> m_pUi;
    QMovie* m_pMovie = nullptr;
    QString m_strProgressGif;
    QSize m_sizeProgressBase;
};
