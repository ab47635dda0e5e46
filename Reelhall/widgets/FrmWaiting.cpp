/*
 * Plays the skin's waiting animation in a label, in the current language where such a file exists.
 * startWaitingGif() polishes the frame so that the style sheet has set the path, resolves the
 * language variant and hands it to setWaitingGif(), which builds a new movie each time. The stored
 * path stays free of the language, which is looked up on each use.
 */
#include "FrmWaiting.h"

#include "NyResourceMgr.h"
#include "ui_FrmWaiting.h"

#include <QEvent>
#include <QFile>
#include <QMovie>
#include <QPixmap>

FrmWaiting::FrmWaiting(QWidget* pParent) : QFrame(pParent), m_pUi(new Ui::FrmWaiting)
{
    m_pUi->setupUi(this);
}

FrmWaiting::~FrmWaiting()
{
    // Done while the label still exists; the frame's children are deleted after this body.
    if (m_pMovie) {
        m_pMovie->stop();
        m_pUi->lblWaitingGif->setMovie(nullptr);
        delete m_pMovie;
    }
}

QString FrmWaiting::waitingGif() const
{
    return languageVariant(m_strWaitingGif, NyResourceMgr::instance()->currentLanguage());
}

void FrmWaiting::setWaitingGifPath(const QString& strPath)
{
    if (strPath == m_strWaitingGif)
        return;
    m_strWaitingGif = strPath;
    // The signal carries the path as set, while waitingGif() may return its language variant.
    emit waitingGifChanged(strPath);
    // Style sheets set the value when the frame is polished, and again when
    // the skin changes while the animation plays.
    if (m_pMovie && m_pMovie->state() == QMovie::Running)
        setWaitingGif(waitingGif());
}

void FrmWaiting::startWaitingGif()
{
    ensurePolished();
    setWaitingGif(waitingGif());
}

void FrmWaiting::setWaitingGif(const QString& strPath)
{
    if (m_pMovie) {
        // The label must drop the old movie before it is deleted.
        m_pUi->lblWaitingGif->setMovie(nullptr);
        delete m_pMovie;
    }
    m_pMovie = new QMovie(this);
    m_pMovie->setFileName(strPath);

    // The picture is loaded only for its size. If it cannot be read the size is empty, and no
    // scaling is set.
    const QSize sizeScaled = scaledGifSize(QPixmap(strPath).size(), NyResourceMgr::instance()->getZoomDPI());
    if (!sizeScaled.isEmpty())
        m_pMovie->setScaledSize(sizeScaled);
    m_pUi->lblWaitingGif->setMovie(m_pMovie);
    m_pUi->lblWaitingGif->setScaledContents(true);
    m_pMovie->start();
}

bool FrmWaiting::stopWaitingGif()
{
    if (!m_pMovie)
        return false;
    // The movie is kept, so a second call returns true as well, but a new path no longer starts
    // it.
    m_pMovie->stop();
    return true;
}

QString FrmWaiting::languageVariant(const QString& strPath, const QString& strLanguage)
{
    if (strPath.isEmpty() || strLanguage.isEmpty())
        return strPath;
    QString strVariant = strPath;
    strVariant.replace(QLatin1String(".gif"), QLatin1String("_") + strLanguage + QLatin1String(".gif"),
                       Qt::CaseSensitive);
    // A path without a lower-case ".gif" comes out unchanged and is returned as it is.
    return strVariant != strPath && QFile::exists(strVariant) ? strVariant : strPath;
}

QSize FrmWaiting::scaledGifSize(const QSize& sizeImage, double dZoom)
{
    // A width of 200 becomes 100 up to a zoom of 1.25, and 150 at 1.5. Fractions of a pixel are
    // cut off.
    const double dFactor = (dZoom <= 1.25 ? 1.0 : dZoom) * 0.5;
    return QSize(int(sizeImage.width() * dFactor), int(sizeImage.height() * dFactor));
}

void FrmWaiting::changeEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::LanguageChange)
        m_pUi->retranslateUi(this);
    QFrame::changeEvent(pEvent);
}
