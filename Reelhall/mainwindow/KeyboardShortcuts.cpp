/*
 * Adds keyboard control to the main window: hidden key actions, an Open Folder entry, a page
 * listing the shortcuts, and the window title. The constructor makes the actions and wires them to
 * the window, to PlaybackSpeed or to the seek methods here, which all end in seekTo. Texts are set
 * by retranslate, once at the end of construction and again on each language change the event
 * filter sees. The same filter watches the menu bar for a second Help menu to merge with. The
 * window must have its form, engine and Escape action before this object is made, and they must
 * outlive it.
 */
#include "KeyboardShortcuts.h"

#include "NyProductInfo.h"
#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/Overlays.h"
#include "mainwindow/PlaybackSpeed.h"
#include "ui_MainWindow.h"
#include "widgets/IconShowDlg.h"

#include <QAction>
#include <QActionEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vlc/vlc.h>

namespace {

// Help text for the shortcuts page, set as a dynamic property. actionText prefers it to the
// action's own text, and shortcutRows reads it from QShortcut objects, which have no text.
const char* const kHelpProperty = "rhShortcutHelp";
const int kShortStep = 5;
const int kLongStep = 60;
// End goes this far before the end, so that the end is still reached by
// playing and the playlist moves on as usual.
const double kEndMargin = 1.0;

QString actionText(const QAction* pAction)
{
    const QVariant help = pAction->property(kHelpProperty);
    if (help.isValid() && !help.toString().isEmpty())
        return help.toString();
    QString strText = pAction->text();
    strText.remove(QLatin1Char('&'));
    return strText;
}

} // namespace

// The speed object is made in the initializer list because key actions below connect to it.
KeyboardShortcuts::KeyboardShortcuts(MainWindow* pWindow)
    : QObject(pWindow), m_pWindow(pWindow), m_pSpeed(new PlaybackSpeed(pWindow))
{
    setObjectName(QStringLiteral("keyboardShortcuts"));
    Ui::MainWindow* ui = pWindow->form();

    // The order of the addKeyAction calls matters: retranslate gives each action its text by
    // position in m_listKeyActions.
    QAction* pAction =
        addKeyAction("actionFullScreenKey", {QKeySequence(Qt::Key_F11), QKeySequence(Qt::Key_F)});
    connect(pAction, &QAction::triggered, pWindow, &MainWindow::setFullScreen);
    pAction = addKeyAction("actionMuteKey", {QKeySequence(Qt::Key_M)});
    connect(pAction, &QAction::triggered, this, &KeyboardShortcuts::toggleMute);
    pAction = addKeyAction("actionBackShort", {QKeySequence(Qt::SHIFT | Qt::Key_Left)});
    connect(pAction, &QAction::triggered, this, [this]() { seekBy(-kShortStep); });
    pAction = addKeyAction("actionForwardShort", {QKeySequence(Qt::SHIFT | Qt::Key_Right)});
    connect(pAction, &QAction::triggered, this, [this]() { seekBy(kShortStep); });
    pAction = addKeyAction("actionBackLong", {QKeySequence(Qt::CTRL | Qt::Key_Left)});
    connect(pAction, &QAction::triggered, this, [this]() { seekBy(-kLongStep); });
    pAction = addKeyAction("actionForwardLong", {QKeySequence(Qt::CTRL | Qt::Key_Right)});
    connect(pAction, &QAction::triggered, this, [this]() { seekBy(kLongStep); });
    pAction = addKeyAction("actionSeekStart", {QKeySequence(Qt::Key_Home)});
    connect(pAction, &QAction::triggered, this, &KeyboardShortcuts::seekToStart);
    pAction = addKeyAction("actionSeekEnd", {QKeySequence(Qt::Key_End)});
    connect(pAction, &QAction::triggered, this, &KeyboardShortcuts::seekToEnd);
    pAction = addKeyAction("actionFrameStep", {QKeySequence(Qt::Key_Period)});
    connect(pAction, &QAction::triggered, this, &KeyboardShortcuts::frameStep);
    pAction = addKeyAction("actionSpeedDown", {QKeySequence(Qt::Key_BracketLeft)});
    connect(pAction, &QAction::triggered, m_pSpeed, &PlaybackSpeed::slower);
    pAction = addKeyAction("actionSpeedUp", {QKeySequence(Qt::Key_BracketRight)});
    connect(pAction, &QAction::triggered, m_pSpeed, &PlaybackSpeed::faster);
    pAction = addKeyAction("actionSpeedNormal", {QKeySequence(Qt::Key_Backspace)});
    connect(pAction, &QAction::triggered, m_pSpeed, &PlaybackSpeed::normal);

    // The chapter entries carry their keys, so the menu shows them; they
    // stay off where there are no chapters.
    ui->actionPrevious_Chapter->setShortcut(QKeySequence(Qt::Key_PageUp));
    ui->actionNext_Chapter->setShortcut(QKeySequence(Qt::Key_PageDown));
    for (QAction* pChapter : {ui->actionPrevious_Chapter, ui->actionNext_Chapter}) {
        // As with the other keys, the application context lets them work while another window of
        // the program has the focus.
        pChapter->setShortcutContext(Qt::ApplicationShortcut);
        pWindow->addAction(pChapter);
    }

    m_pActionOpenFolder = new QAction(pWindow);
    m_pActionOpenFolder->setObjectName(QStringLiteral("actionOpenFolder"));
    ui->menuFile->insertAction(ui->actionLode_Disc, m_pActionOpenFolder);
    // The visibility is copied once, here; a later change to actionOpen does not reach this entry.
    m_pActionOpenFolder->setVisible(ui->actionOpen->isVisible());
    connect(m_pActionOpenFolder, &QAction::triggered, this, [this]() {
        const QString strStart = QFileInfo(m_pWindow->lastSelectedVideoFilePath()).path();
        const QString strDir = QFileDialog::getExistingDirectory(m_pWindow, MainWindow::tr("Open Folder"),
                                                                 strStart, QFileDialog::ShowDirsOnly);
        // A cancelled dialog returns an empty string, and what is open then stays as it is.
        if (!strDir.isEmpty())
            m_pWindow->openFileByName(strDir);
    });

    m_pMenuHelp = new QMenu(ui->menuBar);
    m_pMenuHelp->setObjectName(QStringLiteral("menuHelp"));
    // The window's own: it may move to another Help menu.
    m_pActionShortcuts = new QAction(pWindow);
    m_pMenuHelp->addAction(m_pActionShortcuts);
    m_pActionShortcuts->setObjectName(QStringLiteral("actionKeyboardShortcuts"));
    ui->menuBar->addMenu(m_pMenuHelp);
    connect(m_pActionShortcuts, &QAction::triggered, this, &KeyboardShortcuts::showShortcutsPage);

    connect(pWindow->player(), &QVlcPlayer::stateChanged, this, &KeyboardShortcuts::updateWindowTitle);
    // Language changes arrive at the window, added menus at the menu bar; eventFilter tells the
    // two apart by the watched object.
    pWindow->installEventFilter(this);
    // The top-level window adds its own Help menu (About) later.
    ui->menuBar->installEventFilter(this);
    // Comes last, as it sets texts on the actions and menus made above.
    retranslate();
}

// Reaches into the window's form and menu bar, so this object has to go while both still exist.
// The key actions are children of the window and are left to it.
KeyboardShortcuts::~KeyboardShortcuts()
{
    m_pWindow->removeEventFilter(this);
    m_pWindow->form()->menuBar->removeEventFilter(this);
    delete m_pSpeed;
}

// Makes an action that is in no menu: adding it to the window is what makes its keys work. It also
// joins m_listKeyActions, where its position selects its text.
QAction* KeyboardShortcuts::addKeyAction(const char* pszName, std::initializer_list<QKeySequence> listKeys)
{
    auto* pAction = new QAction(m_pWindow);
    pAction->setObjectName(QLatin1String(pszName));
    pAction->setShortcuts(QList<QKeySequence>(listKeys));
    // The full-screen picture is a window of its own.
    pAction->setShortcutContext(Qt::ApplicationShortcut);
    m_pWindow->addAction(pAction);
    m_listKeyActions.append(pAction);
    return pAction;
}

void KeyboardShortcuts::retranslate()
{
    // One text for each addKeyAction call, in the same order, 12 of each. The macro only marks the
    // strings for translation; the lookup happens in tr() below, so each call gets the current
    // language.
    static const char* const s_listTexts[] = {
        QT_TRANSLATE_NOOP("MainWindow", "Full Screen"),
        QT_TRANSLATE_NOOP("MainWindow", "Mute"),
        QT_TRANSLATE_NOOP("MainWindow", "Back 5 Seconds"),
        QT_TRANSLATE_NOOP("MainWindow", "Forward 5 Seconds"),
        QT_TRANSLATE_NOOP("MainWindow", "Back 1 Minute"),
        QT_TRANSLATE_NOOP("MainWindow", "Forward 1 Minute"),
        QT_TRANSLATE_NOOP("MainWindow", "Go to Start"),
        QT_TRANSLATE_NOOP("MainWindow", "Go to End"),
        QT_TRANSLATE_NOOP("MainWindow", "Next Frame (While Paused)"),
        QT_TRANSLATE_NOOP("MainWindow", "Slower"),
        QT_TRANSLATE_NOOP("MainWindow", "Faster"),
        QT_TRANSLATE_NOOP("MainWindow", "Normal Speed"),
    };
    // The index runs over the actions, not the texts: a new key action needs its text at the same
    // place in the table, or this reads past the end.
    for (int i = 0; i < m_listKeyActions.size(); ++i)
        m_listKeyActions.at(i)->setText(MainWindow::tr(s_listTexts[i]));
    Ui::MainWindow* ui = m_pWindow->form();
    // All three get the same help text, so the page names their keys alike whatever the actions'
    // own texts say.
    for (QAction* pAction : {ui->actionPlay, ui->actionPause, ui->actionPlayOrPauKey})
        pAction->setProperty(kHelpProperty, MainWindow::tr("Play/Pause"));
    m_pWindow->escapeAction()->setProperty(kHelpProperty, MainWindow::tr("Leave Full Screen"));
    m_pActionOpenFolder->setText(MainWindow::tr("Open Folder..."));
    // After joinHelpMenu the pointer refers to a menu that someone else made and titles.
    if (m_bOwnHelpMenu)
        m_pMenuHelp->setTitle(MainWindow::tr("Help"));
    m_pActionShortcuts->setText(MainWindow::tr("Keyboard Shortcuts"));
    m_pSpeed->menu()->setTitle(MainWindow::tr("Speed"));
}

// Only looks on: both cases fall through to the base class, which returns false, so the window and
// the menu bar still handle the event themselves.
bool KeyboardShortcuts::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pWindow && pEvent->type() == QEvent::LanguageChange)
        retranslate();
    if (pWatched == m_pWindow->form()->menuBar && pEvent->type() == QEvent::ActionAdded) {
        // Looked at once its maker has named it.
        QPointer<QMenu> pMenu = static_cast<QActionEvent*>(pEvent)->action()->menu();
        // An added action without a submenu has a null menu and is passed over. The QPointer turns
        // null if the menu is deleted before the timer fires, hence the second check inside the
        // lambda.
        if (pMenu && pMenu != m_pMenuHelp)
            QTimer::singleShot(0, this, [this, pMenu]() {
                if (pMenu)
                    joinHelpMenu(pMenu);
            });
    }
    return QObject::eventFilter(pWatched, pEvent);
}

// One Help menu: the entry moves into the one the top-level window brings,
// first, and the window's own goes.
void KeyboardShortcuts::joinHelpMenu(QMenu* pMenu)
{
    // Merges at most once, since m_bOwnHelpMenu is cleared below. Menus are told apart by object
    // name, so a menu called anything but "menuHelp" stays separate.
    if (!pMenu || !m_bOwnHelpMenu || pMenu == m_pMenuHelp || pMenu->objectName() != QLatin1String("menuHelp"))
        return;
    const QList<QAction*> listActions = pMenu->actions();
    // Inserting before a null action appends, which covers an empty menu. Otherwise both inserts
    // go before the same old first entry, giving the shortcuts entry, the separator, then the old
    // entries.
    pMenu->insertAction(listActions.isEmpty() ? nullptr : listActions.first(), m_pActionShortcuts);
    if (!listActions.isEmpty())
        pMenu->insertSeparator(listActions.first());
    // By now the shortcuts action sits in the other menu, and its parent is the window, so
    // deleting the old menu does not take it along.
    m_pWindow->form()->menuBar->removeAction(m_pMenuHelp->menuAction());
    m_pMenuHelp->deleteLater();
    m_pMenuHelp = pMenu;
    m_bOwnHelpMenu = false;
}

// Collects one row per key, not per action: F11 and F give two rows with the same text. A key
// found twice keeps its first row, and as actions are gone through before QShortcut objects, an
// action's text wins.
QList<QPair<QString, QKeySequence>> KeyboardShortcuts::shortcutRows() const
{
    QList<QPair<QString, QKeySequence>> listRows;
    QSet<QString> setKeys;
    QWidget* pTop = m_pWindow->window();
    // The search starts at the top-level window and is recursive, so it also finds actions of the
    // window that embeds this one, besides those of this window itself.
    for (const QAction* pAction : pTop->findChildren<QAction*>()) {
        for (const QKeySequence& key : pAction->shortcuts()) {
            // The portable form does not depend on platform or language, which makes it fit for
            // comparing keys.
            const QString strKey = key.toString(QKeySequence::PortableText);
            if (key.isEmpty() || setKeys.contains(strKey))
                continue;
            setKeys.insert(strKey);
            listRows.append(qMakePair(actionText(pAction), key));
        }
    }
    for (const QShortcut* pShortcut : pTop->findChildren<QShortcut*>()) {
        const QKeySequence key = pShortcut->key();
        const QString strKey = key.toString(QKeySequence::PortableText);
        if (key.isEmpty() || setKeys.contains(strKey))
            continue;
        setKeys.insert(strKey);
        // The platform's list of quit keys can lack Ctrl+Q, so that key is tested by itself as
        // well.
        const bool bQuit = QKeySequence::keyBindings(QKeySequence::Quit).contains(key) ||
                           key == QKeySequence(Qt::CTRL | Qt::Key_Q);
        const QString strHelp = pShortcut->property(kHelpProperty).toString();
        listRows.append(qMakePair(bQuit ? MainWindow::tr("Quit") : strHelp, key));
    }
    return listRows;
}

void KeyboardShortcuts::showShortcutsPage()
{
    // The dialog is made on first use and kept; later calls only fill it again.
    if (!m_pPage) {
        m_pPage = new QDialog(m_pWindow->window());
        m_pPage->setObjectName(QStringLiteral("dlgKeyboardShortcuts"));
        auto* pLayout = new QVBoxLayout(m_pPage);
        auto* pTree = new QTreeWidget(m_pPage);
        pTree->setObjectName(QStringLiteral("treeShortcuts"));
        pTree->setRootIsDecorated(false);
        pTree->setColumnCount(2);
        pTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        pLayout->addWidget(pTree);
        auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close, m_pPage);
        // The Close button has the reject role, so the box reports it through rejected.
        connect(pButtons, &QDialogButtonBox::rejected, m_pPage, &QDialog::reject);
        pLayout->addWidget(pButtons);
        m_pPage->resize(460, 560);
    }
    // Built each time: the language may have changed.
    m_pPage->setWindowTitle(MainWindow::tr("Keyboard Shortcuts"));
    auto* pTree = m_pPage->findChild<QTreeWidget*>(QStringLiteral("treeShortcuts"));
    pTree->clear();
    pTree->setHeaderLabels({MainWindow::tr("Action"), MainWindow::tr("Keys")});
    for (const auto& row : shortcutRows()) {
        auto* pItem = new QTreeWidgetItem(pTree);
        pItem->setText(0, row.first);
        pItem->setText(1, row.second.toString(QKeySequence::NativeText));
        // Keeps the platform-independent form of the key beside the native text on display.
        pItem->setData(1, Qt::UserRole, row.second.toString(QKeySequence::PortableText));
    }
    // Shown without blocking, so playback can go on beside it; raise and activate bring forward a
    // page that is already open.
    m_pPage->show();
    m_pPage->raise();
    m_pPage->activateWindow();
}

// The common end of all seeks here. Outside playing, started and paused, or without a known
// length, it does nothing and shows no icon either, so the icon appears only with a real seek
// request. bForward merely picks the icon. The target is held within the media: 130 s in a film of
// 100 s becomes 100, and -3 becomes 0.
void KeyboardShortcuts::seekTo(double dSeconds, bool bForward)
{
    QVlcPlayer* pPlayer = m_pWindow->player();
    const PlayerState eState = m_pWindow->engineState();
    if (eState != PlayerState::Playing && eState != PlayerState::Started && eState != PlayerState::Paused)
        return;
    const double dLength = m_pWindow->mediaLength();
    if (dLength <= 0.0)
        return;
    m_pWindow->overlays()->showActionIcon(bForward ? IconShowDlg::KindForward : IconShowDlg::KindBackward);
    pPlayer->seek(float(qBound(0.0, dSeconds, dLength)));
}

void KeyboardShortcuts::seekBy(int nSeconds)
{
    libvlc_media_player_t* pPlayer = m_pWindow->player()->mediaPlayer();
    if (!pPlayer)
        return;
    // libVLC reports milliseconds, and -1 when there is no media; qMax turns that into 0. From
    // 2000 ms, a step of -5 gives 2.0 - 5 = -3, which seekTo raises to 0.
    const double dNow = double(libvlc_media_player_get_time(pPlayer)) / 1000.0;
    seekTo(qMax(0.0, dNow) + nSeconds, nSeconds > 0);
}

void KeyboardShortcuts::seekToStart()
{
    seekTo(0.0, false);
}

void KeyboardShortcuts::seekToEnd()
{
    // A length of 90 s gives 89. Media shorter than the margin would give a negative target, so it
    // goes to 0.
    seekTo(qMax(0.0, double(m_pWindow->mediaLength()) - kEndMargin), true);
}

// Does nothing unless paused, since the single step is meant for a standing picture.
void KeyboardShortcuts::frameStep()
{
    if (m_pWindow->engineState() != PlayerState::Paused)
        return;
    if (libvlc_media_player_t* pPlayer = m_pWindow->player()->mediaPlayer())
        libvlc_media_player_next_frame(pPlayer);
}

// Keeps no mute flag of its own; the form's action is the state, and the window's button handlers
// do the change, so key and button act alike.
void KeyboardShortcuts::toggleMute()
{
    // The visible one of the pair names what a click would do.
    if (m_pWindow->form()->actionMute_off->isVisible())
        m_pWindow->onBtnSpeakerOnClicked();
    else
        m_pWindow->onBtnSpeakerOffClicked();
}

QString KeyboardShortcuts::windowTitleFor(const QString& strMediaName, const QString& strProduct)
{
    if (strMediaName.isEmpty())
        return strProduct;
    return strMediaName + QStringLiteral(" \u2013 ") + strProduct;
}

void KeyboardShortcuts::updateWindowTitle()
{
    // The now-playing label holds the full name in its tool tip.
    QString strName = m_pWindow->form()->lblMeidaName->toolTip();
    // When idle, or when the tool tip is just "-" or "_", there is no name, and windowTitleFor
    // returns the product's name alone.
    if (m_pWindow->engineState() == PlayerState::Idle || strName == QLatin1String("-") ||
        strName == QLatin1String("_"))
        strName.clear();
    const QString strTitle = windowTitleFor(strName, NyProductInfo::instance()->productNativeName(QString()));
    QWidget* pTop = m_pWindow->window();
    // The window may sit inside another top-level window; both get the title, each only if it
    // differs.
    if (pTop->windowTitle() != strTitle)
        pTop->setWindowTitle(strTitle);
    if (pTop != m_pWindow && m_pWindow->windowTitle() != strTitle)
        m_pWindow->setWindowTitle(strTitle);
}
