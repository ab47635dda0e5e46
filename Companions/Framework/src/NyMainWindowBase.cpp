/*
 * A top-level window base that takes its title and icon from the product information, keeps its
 * geometry in the settings and offers a Help menu with an About box. A window opts into keeping
 * its position by calling loadDefaultWindowPos(), after which closing it stores the geometry under
 * the same key. The About action goes to the NyCommonMainWindowInt if one is set and otherwise
 * straight to the static box, and both ways end in showAboutBox() unless showAbout() is
 * overridden. A language change refills the texts of the menu without rebuilding it.
 */
#include "NyMainWindowBase.h"

#include "Framework.h"
#include "Log.h"
#include "NyProductInfo.h"
#include "NyResourceMgr.h"
#include "NySettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>

namespace {

// Part of a window that must lie on some screen for a restored geometry to count.
constexpr int kMinVisible = 64;

// One screen alone must show 64 by 64 pixels of the frame, or its full width or height where that
// is smaller; parts on several screens are not added up. A frame 800 wide starting at x = 1900 on
// a screen 1920 wide shares only 20 pixels with it and fails.
bool isReachable(const QRect& rcFrame)
{
    const QList<QScreen*> listScreens = QGuiApplication::screens();
    for (const QScreen* pScreen : listScreens) {
        const QRect rcShared = pScreen->availableGeometry().intersected(rcFrame);
        if (rcShared.width() >= qMin(kMinVisible, rcFrame.width()) &&
            rcShared.height() >= qMin(kMinVisible, rcFrame.height()))
            return true;
    }
    return false;
}

QRect availableScreenRect()
{
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    // Without a primary screen a nominal area stands in, so that callers get a usable rectangle to
    // size and centre in.
    return pScreen ? pScreen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

NyCommonMainWindowInt::NyCommonMainWindowInt(NyMainWindowBase* pWindow, QObject* pDelegate)
    : m_pWindow(pWindow), m_pDelegate(pDelegate)
{
}

NyCommonMainWindowInt::~NyCommonMainWindowInt() = default;

void NyCommonMainWindowInt::showAbout(QWidget* pParent)
{
    // The window given at construction is the parent when the caller names none.
    NyMainWindowBase::showAboutBox(pParent ? pParent : m_pWindow);
}

// Qt::Window is added to whatever flags come in, so that the widget stays a window of its own even
// when it has a parent.
NyMainWindowBase::NyMainWindowBase(QWidget* pParent, Qt::WindowFlags flags)
    : QWidget(pParent, flags | Qt::Window)
{
    setWindowTitle(NyProductInfo::instance()->productNativeName(QString()));
    const QString strIcon = NyResourceMgr::instance()->applicationIconPath();
    if (QFile::exists(strIcon))
        setWindowIcon(QIcon(strIcon));
}

NyMainWindowBase::~NyMainWindowBase() = default;

void NyMainWindowBase::setLargeIcon(const QString& strPath)
{
    if (strPath.isEmpty() || !QFile::exists(strPath))
        return;
    // Adding to the present icon keeps the sizes it already holds; a fresh QIcon would lose the
    // small one set by the constructor.
    QIcon icon = windowIcon();
    icon.addFile(strPath);
    setWindowIcon(icon);
}

QString NyMainWindowBase::geometryKey() const
{
    // The object name lets two windows of one class keep separate positions. It has to be the same
    // at loading and at saving: "player" gives "WindowPos/player" both times, while a name set in
    // between would store under a key that was not read.
    const QString strName =
        objectName().isEmpty() ? QString::fromLatin1(metaObject()->className()) : objectName();
    return QStringLiteral("WindowPos/") + strName;
}

void NyMainWindowBase::loadDefaultWindowPos(int nWidth, int nHeight, bool bCenter)
{
    // Set before anything is restored, so that closeEvent() saves the position even when this run
    // starts from the default.
    m_bPosLoaded = true;
    const QByteArray geometry =
        NySettings::instance()->applicationParam(geometryKey(), QByteArray()).toByteArray();
    if (!geometry.isEmpty() && restoreGeometry(geometry)) {
        // A player never comes back in full screen, nor off every screen.
        if (windowState() & Qt::WindowFullScreen)
            setWindowState(windowState() & ~Qt::WindowFullScreen);
        // A maximised window is accepted without the check on its frame.
        if (isReachable(frameGeometry()) || (windowState() & Qt::WindowMaximized))
            return;
        Log("NyMainWindowBase", 1, "saved window position lies off every screen; using the default");
        setWindowState(windowState() & ~Qt::WindowMaximized);
    }

    const QRect rcAvailable = availableScreenRect();
    QSize sz(nWidth, nHeight);
    // A width or height of zero or less asks for the widget's own preferred size instead.
    if (sz.width() <= 0 || sz.height() <= 0)
        sz = sizeHint().expandedTo(minimumSizeHint());
    // A widget without a layout may have no size hint at all, which leaves both sides at -1.
    if (!sz.isValid())
        sz = QSize(960, 600);
    // A request of 1920 by 1080 on an available area of 1366 by 728 becomes 1366 by 728.
    sz = sz.boundedTo(rcAvailable.size());
    if (bCenter) {
        QRect rc(QPoint(), sz);
        rc.moveCenter(rcAvailable.center());
        setGeometry(rc);
    } else {
        // Only the size is set here; the place is left to the window system.
        resize(sz);
    }
}

void NyMainWindowBase::saveWindowPos()
{
    NySettings::instance()->setApplicationParam(geometryKey(), saveGeometry());
}

void NyMainWindowBase::setAppEventLoopStarted()
{
    m_bLoopStarted = true;
}

bool NyMainWindowBase::isAppEventLoopStarted() const
{
    return m_bLoopStarted;
}

void NyMainWindowBase::appendStandardMenus(QMenuBar* pMenuBar)
{
    // A second call adds nothing, as the menu of the first is still remembered.
    if (!pMenuBar || m_pMenuHelp)
        return;
    // Menu and action start without text; retranslateStandardMenus() fills them in, here and again
    // after each language change.
    m_pMenuHelp = pMenuBar->addMenu(QString());
    m_pMenuHelp->setObjectName(QStringLiteral("menuHelp"));
    m_pActionAbout = m_pMenuHelp->addAction(QString());
    m_pActionAbout->setObjectName(QStringLiteral("actionAbout"));
    m_pActionAbout->setMenuRole(QAction::AboutRole);
    connect(m_pActionAbout, &QAction::triggered, this, &NyMainWindowBase::onAboutTriggered);
    retranslateStandardMenus();
}

void NyMainWindowBase::retranslateStandardMenus()
{
    // Both pointers are tested because a language change can arrive in a window that has no
    // standard menus.
    if (m_pMenuHelp)
        m_pMenuHelp->setTitle(tr("Help"));
    if (m_pActionAbout)
        m_pActionAbout->setText(tr("About %1").arg(NyProductInfo::instance()->productNativeName(QString())));
}

void NyMainWindowBase::postCreateDerivedMainWindow(bool bHasTitle, bool bResizable, QMenuBar* pMenuBar)
{
    if (bHasTitle)
        setWindowTitle(NyProductInfo::instance()->productNativeName(QString()));
    // The size is frozen as it is now, but not below the minimum hint: 400 by 300 with a hint of
    // 480 by 200 is fixed at 480 by 300. Contents should therefore be in place before this call.
    if (!bResizable)
        setFixedSize(size().expandedTo(minimumSizeHint()));
    // The layout takes over a menu bar that has no parent yet; one already placed in a widget
    // stays where it is.
    if (pMenuBar && !pMenuBar->parentWidget() && layout())
        layout()->setMenuBar(pMenuBar);
}

void NyMainWindowBase::setNyCommonMainWindowInt(NyCommonMainWindowInt* pInt)
{
    m_pInt = pInt;
}

NyCommonMainWindowInt* NyMainWindowBase::nyCommonMainWindowInt() const
{
    return m_pInt;
}

namespace {

// Links are drawn in the palette's link blue, which the skin does not set:
// on a dark window that is dark blue on dark grey. There the link takes the
// skin's selection colour, lightened until it stands out.
QColor readableLinkColour(const QWidget& widget)
{
    const QPalette& pal = widget.palette();
    const QColor colWindow = pal.color(QPalette::Window);
    QColor colLink = pal.color(QPalette::Link);
    // A light window keeps the palette's own link colour.
    if (colWindow.lightness() >= 128)
        return colLink;
    colLink = pal.color(QPalette::Highlight);
    // Each step brightens by a fifth until the link is 110 levels lighter than the window, so a
    // window at 40 asks for 150. The limit of eight steps ends the loop for colours that never get
    // that far.
    for (int i = 0; i < 8 && colLink.lightness() - colWindow.lightness() < 110; ++i)
        colLink = colLink.lighter(120);
    return colLink;
}

} // namespace

void NyMainWindowBase::showAboutBox(QWidget* pParent)
{
    QMessageBox box(pParent);
    box.setObjectName(QStringLiteral("nyAboutBox"));
    // Polishing applies the application's style sheet now instead of at first show, so that
    // readableLinkColour() below reads the palette the box will really have.
    box.ensurePolished();
    const NyProductInfo* pInfo = NyProductInfo::instance();
    const QString strName = pInfo->productNativeName(QString());
    // The text is rich text, hence the escaping of the product values. They go in through one
    // arg() call, which fills all places in a single pass, so that a "%1" inside a value is not
    // taken for a place marker.
    const QString strText =
        QStringLiteral(
            "<h3>%1</h3><p>%2</p><p>&copy; %3 %4</p><p><a href=\"%5\" style=\"color: %6\">%5</a></p>")
            .arg(strName.toHtmlEscaped(),
                 tr("Version %1 (%2)")
                     .arg(pInfo->productVersion(QString()), pInfo->programVersion())
                     .toHtmlEscaped(),
                 pInfo->foundToYear().toHtmlEscaped(), pInfo->companyFullName().toHtmlEscaped(),
                 pInfo->homePage().toHtmlEscaped(), readableLinkColour(box).name());
    box.setWindowTitle(tr("About %1").arg(strName));
    box.setTextFormat(Qt::RichText);
    // Makes the link clickable and the text selectable.
    box.setTextInteractionFlags(Qt::TextBrowserInteraction);
    box.setText(strText);
    box.setStandardButtons(QMessageBox::Ok);
    if (Framework::isAboutIcnShow()) {
        const QPixmap pixmap(NyResourceMgr::instance()->applicationLargeIconPath());
        // A missing or unreadable image leaves the box without a picture.
        if (!pixmap.isNull())
            box.setIconPixmap(pixmap.scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    Log("NyMessageBox", 1, "about [%s] %s %s", strName.toUtf8().constData(),
        pInfo->productVersion(QString()).toUtf8().constData(), pInfo->programVersion().toUtf8().constData());
    // Blocks in an event loop of its own until the box is closed, which is why the box can live on
    // the stack.
    box.exec();
}

void NyMainWindowBase::onAboutTriggered()
{
    if (m_pInt)
        m_pInt->showAbout(this);
    else
        showAboutBox(this);
}

bool NyMainWindowBase::event(QEvent* pEvent)
{
    return QWidget::event(pEvent);
}

void NyMainWindowBase::moveEvent(QMoveEvent* pEvent)
{
    QWidget::moveEvent(pEvent);
}

void NyMainWindowBase::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
}

void NyMainWindowBase::closeEvent(QCloseEvent* pEvent)
{
    // A window that never called loadDefaultWindowPos() writes no position.
    if (m_bPosLoaded)
        saveWindowPos();
    QWidget::closeEvent(pEvent);
}

void NyMainWindowBase::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
}

void NyMainWindowBase::changeEvent(QEvent* pEvent)
{
    // Qt sends this event to windows when a translator is installed or removed, as
    // NyResourceMgr::setCurrentLanguage() does.
    if (pEvent->type() == QEvent::LanguageChange)
        retranslateStandardMenus();
    QWidget::changeEvent(pEvent);
}
