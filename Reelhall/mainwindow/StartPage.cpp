#include "StartPage.h"

#include "NyProductInfo.h"
#include "NyResourceMgr.h"
#include "ui_MainWindow.h"

#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QUrl>

namespace {

// The start images are drawn at twice their nominal size.
const QSize kStartImageFallbackSize(360, 130);
const double kStartImageScale = 0.5;
const double kZoomThreshold = 1.25;
const int kStartPageMinHeight = 30;

} // namespace

StartPage::StartPage(Ui::MainWindow* pForm, QObject* pParent) : QObject(pParent), ui(pForm) {}

QString StartPage::imageDir()
{
    const NyResourceMgr* pResources = NyResourceMgr::instance();
    QString strSkin = pResources->currentSkinPath();
    if (strSkin.isEmpty())
        strSkin = pResources->productResourceRoot() + QStringLiteral("/skins/") +
                  NyProductInfo::instance()->defaultSkin();
    return strSkin + QStringLiteral("/images");
}

QString StartPage::imageName(const QString& strImageDir, const QString& strLanguage)
{
    static const QString s_strDefault = QStringLiteral("blu.png");
    // A language code only: the name must never reach outside the folder.
    static const QRegularExpression s_reLanguage(QStringLiteral("^[a-z]{2,3}(_[A-Za-z]{2,4})?$"));
    if (strLanguage == QLatin1String("en") || !s_reLanguage.match(strLanguage).hasMatch())
        return s_strDefault;
    const QString strName = QStringLiteral("blu_") + strLanguage + QStringLiteral(".png");
    return QFileInfo(strImageDir + QLatin1Char('/') + strName).isFile() ? strName : s_strDefault;
}

int StartPage::homePageControlState()
{
    // The label hands the link to the desktop: web addresses only.
    const QUrl url(NyProductInfo::instance()->homePage());
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return 0;
    // A product can switch the link off with "homePageLink=0".
    const QString strSwitch =
        NyProductInfo::instance()->extendParam(QStringLiteral("homePageLink"), QString());
    if (strSwitch.trimmed().isEmpty())
        return 1;
    bool bOk = false;
    const int nState = strSwitch.trimmed().toInt(&bOk, 10);
    return bOk ? nState : 1;
}

void StartPage::update()
{
    const QString strDir = imageDir();
    const QString strPath =
        strDir + QLatin1Char('/') + imageName(strDir, NyResourceMgr::instance()->currentLanguage());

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
    fitHeight();
}

void StartPage::fitHeight()
{
    // The content at its own size: squeezed, the image is cut and the
    // buttons lose their padding.
    const QMargins margins = ui->frm_Start->layout()->contentsMargins();
    const int nContent = ui->frmMid->sizeHint().height() + margins.top() + margins.bottom();
    ui->frm_Start->setMinimumHeight(qMax(kStartPageMinHeight, nContent));
}
