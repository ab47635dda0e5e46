#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "Log.h"
#include "NyProductInfo.h"
#include "NyResourceMgr.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QKeySequence>
#include <QRegularExpression>
#include <QUrl>

namespace {

// A product parameter of the [Extend] section read as a base-10 integer;
// missing or malformed reads as 0.
int productSwitch(const char* pszKey)
{
    bool bOk = false;
    const int nValue =
        NyProductInfo::instance()->extendParam(QString::fromLatin1(pszKey), QString()).toInt(&bOk, 10);
    return bOk ? nValue : 0;
}

// The start images are drawn at twice their nominal size.
const QSize kStartImageFallbackSize(360, 130);
const double kStartImageScale = 0.5;
const double kZoomThreshold = 1.25;

} // namespace

MainWindow::MainWindow(QWidget* pParent)
    : QMainWindow(pParent)
    , ui(new Ui::MainWindow)
{
    ui->setupUi(this);

    applyProductInputs();
    applyInitialStates();

    // Fixed: not a translated text like the shortcuts of the actions.
    ui->btnSnapshot->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));

    // Works whenever the window has focus; the video widget handles Escape
    // itself while it is a full-screen window of its own.
    m_pEscapeAction = new QAction(this);
    m_pEscapeAction->setObjectName(QStringLiteral("actionEscape"));
    m_pEscapeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(m_pEscapeAction);

    updateStartPage();
}

MainWindow::~MainWindow()
{
    delete ui;
}

void MainWindow::setBaseWindow(QWidget* pBaseWindow)
{
    m_pBaseWindow = pBaseWindow;
}

void MainWindow::setStartedWithFile(bool bStartedWithFile)
{
    m_bStartedWithFile = bStartedWithFile;
}

void MainWindow::procWindowClose()
{
    Log("procWindowClose", 1, "enter");
    // Nothing of this window is persistent yet: volume, recent files and the
    // deinterlace mode are saved here only together with their restore at
    // start, so that a close never overwrites stored values with defaults.
    Log("procWindowClose", 1, "out");
}

bool MainWindow::isEngineOpening() const
{
    return false; // no engine: nothing is ever being opened
}

bool MainWindow::isEnginePaused() const
{
    return false; // no engine: nothing is ever paused
}

void MainWindow::setPauseIconVisible(bool /*bVisible*/)
{
    // No pause icon exists yet; nothing to show or hide.
}

void MainWindow::movePauseIcon()
{
    // No pause icon exists yet; nothing to move.
}

void MainWindow::applyProductInputs()
{
    const bool bVideoInput = productSwitch("enableVideoInput") == 1;
    const bool bDiscInput = productSwitch("enableBDInput") == 1 || productSwitch("enableDVDInput") == 1;

    ui->btnOpenDisc->setVisible(bDiscInput);
    ui->actionLode_Disc->setVisible(bDiscInput);

    setAcceptDrops(bVideoInput);
    // Enabled once a recent list with a first entry is loaded.
    ui->menuRecent_File->setEnabled(false);
    if (!bVideoInput) {
        ui->btnOpenFolder->hide();
        ui->actionOpen->setVisible(false);
        ui->menuRecent_File->menuAction()->setVisible(false);
    }
}

// Nothing plays: the start page shows and the playback controls wait.
void MainWindow::applyInitialStates()
{
    ui->playSeekingBar->setRange(0, 1);
    ui->playSeekingBar->setUsableRange(0, 0);
    ui->playSeekingBar->setValue(0);
    ui->playSeekingBar->setEnabled(false);

    const QList<QWidget*> listHidden = {
        ui->frmVideoPlayer, ui->btnNext,     ui->btnPrev,    ui->btnOpen,        ui->btnLoadDis,
        ui->btnPause,       ui->btnBackward, ui->btnForward, ui->btnRestore,     ui->btnNavPanel,
        ui->btnSpeakerOff,  ui->btnRandom,   ui->btnSingle,  ui->frmPlayList,
    };
    for (QWidget* pWidget : listHidden)
        pWidget->hide();

    const QList<QAction*> listInvisible = {
        ui->actionPause, ui->actionPrevious,      ui->actionNext,
        ui->actionMute,  ui->actionOpenNetStream, ui->actionPlayOrPauKey,
    };
    for (QAction* pAction : listInvisible)
        pAction->setVisible(false);

    const QList<QWidget*> listDisabledWidgets = {
        ui->btnNext,         ui->btnPrev,           ui->btnStop,          ui->btnSnapshot,
        ui->btnFullScreen,   ui->btnRestore,        ui->menuTitle,        ui->menuCharter,
        ui->menuAudio_Track, ui->menuAudio_Channel, ui->menuAudio_Device, ui->menuVideo_Track,
        ui->menuSubtitle_Track, ui->menuAspect_Ratio, ui->menuCrop,       ui->menuDeinterlace_Mode,
    };
    for (QWidget* pWidget : listDisabledWidgets)
        pWidget->setEnabled(false);

    const QList<QAction*> listDisabledActions = {
        ui->actionFull_Screen,      ui->actionStop,         ui->actionForward,
        ui->actionBackward,         ui->actionNavigationPanel, ui->actionPrevious_Title,
        ui->actionNext_Title,       ui->actionPrevious_Chapter, ui->actionNext_Chapter,
        ui->actionHalf_Size,        ui->actionNormal_Size,  ui->actionDouble_Size,
        ui->actionFit_to_Screen,
    };
    for (QAction* pAction : listDisabledActions)
        pAction->setEnabled(false);
}

QString MainWindow::startImageDir()
{
    const NyResourceMgr* pResources = NyResourceMgr::instance();
    QString strSkin = pResources->currentSkinPath();
    if (strSkin.isEmpty())
        strSkin = pResources->productResourceRoot() + QStringLiteral("/skins/")
                  + NyProductInfo::instance()->defaultSkin();
    return strSkin + QStringLiteral("/images");
}

QString MainWindow::startImageName(const QString& strImageDir, const QString& strLanguage)
{
    static const QString s_strDefault = QStringLiteral("blu.png");
    // A language code only: the name must never reach outside the folder.
    static const QRegularExpression s_reLanguage(QStringLiteral("^[a-z]{2,3}(_[A-Za-z]{2,4})?$"));
    if (strLanguage == QLatin1String("en") || !s_reLanguage.match(strLanguage).hasMatch())
        return s_strDefault;
    const QString strName = QStringLiteral("blu_") + strLanguage + QStringLiteral(".png");
    return QFileInfo(strImageDir + QLatin1Char('/') + strName).isFile() ? strName : s_strDefault;
}

int MainWindow::homePageControlState() const
{
    // The label hands the link to the desktop: web addresses only.
    const QUrl url(NyProductInfo::instance()->homePage());
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return 0;
    // A product can switch the link off with "homePageLink=0".
    const QString strSwitch = NyProductInfo::instance()->extendParam(QStringLiteral("homePageLink"), QString());
    if (strSwitch.trimmed().isEmpty())
        return 1;
    bool bOk = false;
    const int nState = strSwitch.trimmed().toInt(&bOk, 10);
    return bOk ? nState : 1;
}

void MainWindow::updateStartPage()
{
    const QString strDir = startImageDir();
    const QString strPath =
        strDir + QLatin1Char('/') + startImageName(strDir, NyResourceMgr::instance()->currentLanguage());

    QSize size = QImageReader(strPath).size();
    if (!size.isValid())
        size = kStartImageFallbackSize;
    double dZoom = NyResourceMgr::instance()->getZoomDPI();
    if (dZoom <= kZoomThreshold)
        dZoom = 1.0;
    const int nWidth = static_cast<int>(size.width() * dZoom * kStartImageScale);
    const int nHeight = static_cast<int>(size.height() * dZoom * kStartImageScale);

    // A file URL survives any character of the install path.
    QString strHtml = QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" />")
                          .arg(QUrl::fromLocalFile(strPath).toString(QUrl::FullyEncoded).toHtmlEscaped(),
                               QString::number(nWidth), QString::number(nHeight));
    // Without a link target the image is no link at all rather than a dead one.
    if (homePageControlState() != 0) {
        const QString strLink = NyProductInfo::instance()->homePage();
        strHtml = QStringLiteral("<a href=\"%1\">%2</a>").arg(strLink.toHtmlEscaped(), strHtml);
    }
    ui->lblBlu_Ray->setText(strHtml);
    ui->lblBlu_Ray->setAccessibleName(NyProductInfo::instance()->productNativeName(QString()));
}

void MainWindow::changeEvent(QEvent* pEvent)
{
    QMainWindow::changeEvent(pEvent);
    if (pEvent->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        updateStartPage();
    }
}
