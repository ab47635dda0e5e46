/*
 * Runs a modal-style wait dialog whose animation comes from the style sheet and which the user
 * cannot dismiss. startLoadingMovie() polishes the dialog to get the path, then setLoadingMovie()
 * replaces the movie and fits it to the zoomed label. releaseMovie() is the one place where a
 * movie is taken down.
 */
#include "FfAddFileProcessingDlg.h"

#include "NyResourceMgr.h"
#include "ui_FfAddFileProcessingDlg.h"

#include <QCloseEvent>
#include <QMovie>

FfAddFileProcessingDlg::FfAddFileProcessingDlg(QWidget* pParent)
    : NyDialogBase(pParent), m_pUi(new Ui::FfAddFileProcessingDlg)
{
    m_pUi->setupUi(this);
    // Kept unscaled, so that each setLoadingMovie() scales from the same base and the zoom does
    // not add up.
    m_sizeProgressBase = m_pUi->labprogressBar->minimumSize();

    const double dZoom = NyResourceMgr::instance()->getZoomDPI();
    setMinimumSize(qRound(width() * dZoom), qRound(height() * dZoom));

    // No buttons in the title bar. Without CustomizeWindowHint Qt would put
    // the system menu and the close button back.
    Qt::WindowFlags flags = windowFlags();
    flags &= ~(Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
               Qt::WindowCloseButtonHint);
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    setWindowFlags(flags);

    postCreateDerivedDialog(true, false, nullptr);
}

FfAddFileProcessingDlg::~FfAddFileProcessingDlg()
{
    // The label still exists here, as child widgets go only after this body has run.
    releaseMovie();
}

void FfAddFileProcessingDlg::setProgressGif(const QString& strPath)
{
    if (strPath == m_strProgressGif)
        return;
    m_strProgressGif = strPath;
    emit progressGifChanged(strPath);
    // Without a running movie the path is just stored for the next startLoadingMovie().
    if (m_pMovie && m_pMovie->state() == QMovie::Running)
        setLoadingMovie(strPath);
}

void FfAddFileProcessingDlg::setLoadingMovie(const QString& strPath)
{
    releaseMovie();
    m_pMovie = new QMovie(strPath, QByteArray());

    // The animation fills the progress label, which grows with the zoom factor.
    const double dZoom = NyResourceMgr::instance()->getZoomDPI();
    // A base of 200 x 20 at a zoom of 1.5 gives 300 x 30.
    const QSize sizeScaled(qRound(m_sizeProgressBase.width() * dZoom),
                           qRound(m_sizeProgressBase.height() * dZoom));
    m_pUi->labprogressBar->setFixedSize(sizeScaled);
    m_pMovie->setScaledSize(sizeScaled);
    m_pUi->labprogressBar->setMovie(m_pMovie);
    m_pMovie->start();
}

void FfAddFileProcessingDlg::startLoadingMovie()
{
    // Polishing applies the style sheet, which sets progressGif; before it the path may still be
    // empty.
    ensurePolished();
    setLoadingMovie(m_strProgressGif);
}

void FfAddFileProcessingDlg::reject() {}

void FfAddFileProcessingDlg::closeEvent(QCloseEvent* pEvent)
{
    pEvent->ignore();
}

void FfAddFileProcessingDlg::changeEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::LanguageChange)
        m_pUi->retranslateUi(this);
    NyDialogBase::changeEvent(pEvent);
}

void FfAddFileProcessingDlg::releaseMovie()
{
    if (!m_pMovie)
        return;
    m_pMovie->stop();
    // The movie has no parent and is deleted by hand, so the label must let go of it first.
    m_pUi->labprogressBar->setMovie(nullptr);
    delete m_pMovie;
    m_pMovie = nullptr;
}
