/*
 * Builds and paints a frameless splash panel of fixed size from the decoded options. The
 * constructor lays out the labels and starts a timer when there is more than one message; each
 * tick then moves the message label on until the list runs out. Background, icon, accent line and
 * border are painted by hand beneath the labels, so the layout's margins and the painter's offsets
 * must be changed together. Both go through the same zoom, while the text follows the point size
 * option alone.
 */
#include "CurtainWindow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Sizes in pixels at zoom 1; scaled() converts them before use. At zoom 1.5 the panel becomes 780
// by 450.
constexpr int kPanelWidth = 520;
constexpr int kPanelHeight = 300;
constexpr int kIconSize = 112;
// Milliseconds each message stays before the next one replaces it.
constexpr int kMessageInterval = 650;

QLabel* makeRichLabel(const QString& strText, double fPointSize, QWidget* pParent)
{
    auto* pLabel = new QLabel(pParent);
    pLabel->setTextFormat(Qt::RichText);
    pLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    pLabel->setText(strText);
    QFont font = pLabel->font();
    font.setPointSizeF(fPointSize);
    pLabel->setFont(font);
    return pLabel;
}

} // namespace

CurtainWindow::CurtainWindow(const CurtainOptions& options, const QString& strProductName,
                             const QString& strIconPath, QWidget* pParent)
    : QWidget(pParent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_options(options)
{
    setObjectName(QStringLiteral("Curtain"));
    setWindowTitle(strProductName);
    // Keeps the splash from taking the keyboard focus when it appears.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(scaled(kPanelWidth), scaled(kPanelHeight));

    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor(0xe8, 0xea, 0xed));
    pal.setColor(QPalette::Text, QColor(0xe8, 0xea, 0xed));
    setPalette(pal);

    if (!strIconPath.isEmpty())
        m_pixIcon.load(strIconPath);

    const double fSize = m_options.fFontSize;
    auto* pLblName = makeRichLabel(strProductName, fSize * 2.6, this);
    QFont fontName = pLblName->font();
    fontName.setBold(true);
    pLblName->setFont(fontName);
    // Overrides the rich text format set by the helper, so a name containing "<" or "&" shows
    // literally.
    pLblName->setTextFormat(Qt::PlainText);

    auto* pLblVersion = makeRichLabel(m_options.strVersion, fSize, this);
    // value(0) gives an empty string for an empty list, where at(0) would assert.
    m_pLblMessage = makeRichLabel(m_options.listMessages.value(0), fSize, this);
    auto* pLblCopyright = makeRichLabel(m_options.strCopyright, fSize * 0.85, this);
    pLblCopyright->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);

    auto* pLayoutTitle = new QVBoxLayout;
    pLayoutTitle->setSpacing(scaled(4));
    pLayoutTitle->addStretch(1);
    pLayoutTitle->addWidget(pLblName);
    pLayoutTitle->addWidget(pLblVersion);
    pLayoutTitle->addStretch(1);

    auto* pLayoutTop = new QHBoxLayout;
    // Room for the icon, painted in paintEvent, and a gap after it.
    pLayoutTop->addSpacing(scaled(kIconSize + 28));
    pLayoutTop->addLayout(pLayoutTitle, 1);

    auto* pLayoutBottom = new QHBoxLayout;
    pLayoutBottom->addWidget(m_pLblMessage, 1);
    pLayoutBottom->addWidget(pLblCopyright);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(scaled(32), scaled(28), scaled(28), scaled(20));
    pLayout->addLayout(pLayoutTop, 1);
    pLayout->addLayout(pLayoutBottom);

    m_pMessageTimer = new QTimer(this);
    m_pMessageTimer->setInterval(kMessageInterval);
    connect(m_pMessageTimer, &QTimer::timeout, this, &CurtainWindow::onMessageTimerTimeout);
    if (m_options.listMessages.size() > 1)
        m_pMessageTimer->start();

    // Needs the fixed size set above, since the position is worked out from rect().
    centreOnScreen();
}

int CurtainWindow::scaled(int nPixels) const
{
    // Rounds to the nearest pixel, so small sizes can reach zero: 1 at zoom 0.25 gives 0.
    return static_cast<int>(std::lround(nPixels * m_options.fZoom));
}

void CurtainWindow::centreOnScreen()
{
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    if (!pScreen)
        return;
    QRect rc = rect();
    // Uses the available area, which leaves out panels and taskbars, and moves the rectangle
    // without resizing it.
    rc.moveCenter(pScreen->availableGeometry().center());
    move(rc.topLeft());
}

void CurtainWindow::onMessageTimerTimeout()
{
    // Messages come in turn; the last one stays until the splash is closed.
    if (m_nMessage + 1 >= m_options.listMessages.size()) {
        // With three messages, the tick at index 2 finds 2 + 1 >= 3 and ends the timer, leaving
        // the third text in place.
        m_pMessageTimer->stop();
        return;
    }
    ++m_nMessage;
    m_pLblMessage->setText(m_options.listMessages.at(m_nMessage));
}

void CurtainWindow::paintEvent(QPaintEvent* /*pEvent*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    const QRectF rcPanel = QRectF(rect());
    QLinearGradient gradient(rcPanel.topLeft(), rcPanel.bottomRight());
    gradient.setColorAt(0.0, QColor(0x34, 0x39, 0x42));
    gradient.setColorAt(0.55, QColor(0x1f, 0x22, 0x28));
    gradient.setColorAt(1.0, QColor(0x13, 0x15, 0x19));
    painter.fillRect(rcPanel, gradient);

    // A soft glow behind the icon and a thin accent line above the status row.
    const int nIcon = scaled(kIconSize);
    // At zoom 1 the icon's top is (300 - 40 - 112) / 2 = 74 and it spans x 32 to 144. The title
    // column starts at 32 + 112 + 28 = 172, which leaves the 28 pixel gap.
    const QRect rcIconLtr(scaled(32), (height() - scaled(40) - nIcon) / 2, nIcon, nIcon);
    // Mirrors the icon for right-to-left languages, as the layout does by itself with the spacing
    // reserved for it: x 32 becomes 520 - 32 - 112 = 376.
    const QRectF rcIcon = QStyle::visualRect(layoutDirection(), rect(), rcIconLtr);
    QRadialGradient glow(rcIcon.center(), nIcon * 0.9);
    glow.setColorAt(0.0, QColor(0x4f, 0x8c, 0xd6, 70));
    glow.setColorAt(1.0, QColor(0x4f, 0x8c, 0xd6, 0));
    // The filled area reaches a full icon size beyond each side, more than the glow's radius of
    // 0.9, so the glow fades out before the edge of the fill.
    painter.fillRect(rcIcon.adjusted(-nIcon, -nIcon, nIcon, nIcon), glow);

    if (!m_pixIcon.isNull()) {
        painter.drawPixmap(rcIcon.toRect(), m_pixIcon);
    } else {
        // Without the icon file: a rounded tile with a play mark.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x3b, 0x7b, 0xc8));
        painter.drawRoundedRect(rcIcon, nIcon * 0.18, nIcon * 0.18);
        QPolygonF triangle;
        triangle << QPointF(rcIcon.left() + nIcon * 0.38, rcIcon.top() + nIcon * 0.28)
                 << QPointF(rcIcon.left() + nIcon * 0.38, rcIcon.top() + nIcon * 0.72)
                 << QPointF(rcIcon.left() + nIcon * 0.74, rcIcon.top() + nIcon * 0.50);
        painter.setBrush(QColor(0xf2, 0xf4, 0xf7));
        painter.drawPolygon(triangle);
    }

    const qreal fLineY = height() - scaled(52);
    QLinearGradient accent(0, 0, width(), 0);
    accent.setColorAt(0.0, QColor(0x4f, 0x8c, 0xd6, 0));
    accent.setColorAt(0.3, QColor(0x4f, 0x8c, 0xd6, 200));
    accent.setColorAt(1.0, QColor(0x4f, 0x8c, 0xd6, 0));
    // At least one pixel high, because scaled(1) is 0 at zooms below 0.5 and the line would
    // vanish.
    painter.fillRect(QRectF(0, fLineY, width(), std::max(1, scaled(1))), accent);

    painter.setPen(QPen(QColor(0x45, 0x4b, 0x55), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the one-pixel pen inside the outermost pixels; on the bare
    // edge, half of the stroke would fall outside the widget.
    painter.drawRect(rcPanel.adjusted(0.5, 0.5, -0.5, -0.5));
}
