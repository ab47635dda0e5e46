/*
 * Builds bare widget trees for a main window, a control panel and several dialogs, with fixed
 * object names, nesting and sample texts but no connected signals. What matters is the structure:
 * style sheet selectors and findChild() go by these names and parents. Constructors work from the
 * outside in, as boxOf() or frame() must give a parent its layout before add() or toolButton() can
 * place children in it. Where buttons are alternatives to each other, one is left visible and the
 * others are hidden.
 */
#include "skinmock.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>

namespace {

QBoxLayout* boxOf(QWidget* pWidget, bool bHorizontal)
{
    // The casts give both branches of the ?: one type. Passing pWidget installs the layout at
    // once, so a widget may go through here just once; Qt refuses a second layout.
    auto* pLayout = bHorizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(pWidget))
                                : static_cast<QBoxLayout*>(new QVBoxLayout(pWidget));
    // Without this the Qt style would add its own gaps, and sizes would change with the platform.
    pLayout->setSpacing(0);
    pLayout->setContentsMargins(0, 0, 0, 0);
    return pLayout;
}

// Creates a T as child of pParent, which then owns it, and appends it to the parent's layout, so
// the order of calls is the order on screen. If the parent has no layout the child stays unplaced,
// as in QBluRayMenu.
template <typename T>
T* add(QWidget* pParent, const char* pszName)
{
    auto* pChild = new T(pParent);
    pChild->setObjectName(QString::fromLatin1(pszName));
    if (pParent->layout())
        pParent->layout()->addWidget(pChild);
    return pChild;
}

QFrame* frame(QWidget* pParent, const char* pszName, bool bHorizontal)
{
    QFrame* pFrame = add<QFrame>(pParent, pszName);
    boxOf(pFrame, bHorizontal);
    return pFrame;
}

QToolButton* toolButton(QWidget* pParent, const char* pszName, const QString& strText = {})
{
    QToolButton* pButton = add<QToolButton>(pParent, pszName);
    pButton->setFocusPolicy(Qt::NoFocus);
    pButton->setText(strText);
    pButton->setToolTip(strText);
    return pButton;
}

// Adds both btnPlay and btnPause; the caller hides the one that does not fit the state it shows.
void addTransport(QWidget* pParent)
{
    QFrame* pCtrPlay = frame(pParent, "frmCtrPlay", true);
    for (const char* pszName : {"btnPrev", "btnBackward", "btnStop", "btnPlay", "btnPause",
                                "btnForward", "btnNext"})
        toolButton(pCtrPlay, pszName);
}

void addSeekRow(QWidget* pParent)
{
    QFrame* pRow = frame(pParent, "frame_2", true);
    add<QLabel>(pRow, "lblPlayPosition")->setText(QStringLiteral("00:12:41"));
    NyPlaySeekingBar* pSeek = add<NyPlaySeekingBar>(pRow, "playSeekingBar");
    pSeek->setRange(0, 99);
    pSeek->setValue(35);
    add<QLabel>(pRow, "lblDuration")->setText(QStringLiteral("01:48:03"));
}

void addVolume(QWidget* pParent)
{
    QFrame* pVolume = frame(pParent, "frame_6", true);
    toolButton(pVolume, "btnSpeakerOn");
    // Explicitly hidden widgets take no room in a layout and stay hidden when the window is shown.
    toolButton(pVolume, "btnSpeakerOff")->hide();
    NyPlaySeekingBar* pVol = add<NyPlaySeekingBar>(pVolume, "previewVolume");
    // The range comes first: a Qt slider starts with 0 to 99 and clamps its value, so 100 set
    // before this would become 99.
    pVol->setRange(0, 125);
    pVol->setValue(100);
    toolButton(pVolume, "btnFullScreen");
    toolButton(pVolume, "btnRestore")->hide();
}

// Gives the dialog its one layout with a single frame in it. Callers put their content in the
// returned frame and must not call boxOf() on the dialog again.
QFrame* dialogClient(QDialog* pDialog)
{
    boxOf(pDialog, false);
    QFrame* pClient = frame(pDialog, "nyDialogExClient", false);
    return pClient;
}

} // namespace

PlayListFrame::PlayListFrame(QWidget* pParent)
    : QFrame(pParent)
{
    boxOf(this, false);
    QFrame* pHead = frame(this, "frmPlayListHeader", true);
    add<QLabel>(pHead, "lblPlayListTitle")->setText(QStringLiteral("Playlist"));
    add<QTreeView>(this, "treePlayList");
    // Index 1 is the tree, after the header at 0, so the tree takes the spare height.
    static_cast<QBoxLayout*>(layout())->setStretch(1, 1);
    QFrame* pTools = frame(this, "frmPlayListTools", true);
    for (const char* pszName : {"btnPlayListAdd", "btnPlayListRemove", "btnPlayListClear"})
        toolButton(pTools, pszName);
    static_cast<QBoxLayout*>(pTools->layout())->addStretch();
    for (const char* pszName : {"btnPlayListOpenDisc", "btnPlayListStopDisc"})
        toolButton(pTools, pszName);
    setMinimumWidth(220);
}

MainWindow::MainWindow(QWidget* pParent)
    : QMainWindow(pParent)
{
    auto* pCentral = new QWidget(this);
    pCentral->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(pCentral);
    boxOf(pCentral, false);

    QSplitter* pSplitter = add<QSplitter>(pCentral, "splitter");
    static_cast<QBoxLayout*>(pCentral->layout())->setStretchFactor(pSplitter, 1);
    pSplitter->setHandleWidth(0);
    // A widget created with the splitter as parent is inserted by it without addWidget(), in order
    // of creation: this one is on the left and the playlist, created later, on the right.
    auto* pLayoutWidget = new QWidget(pSplitter);
    pLayoutWidget->setObjectName(QStringLiteral("layoutWidget"));
    boxOf(pLayoutWidget, false);
    QFrame* pVideo = frame(pLayoutWidget, "frmVideoPlayer", false);
    add<QFrame>(pVideo, "videoWidget");
    // Video and start page share one layout, and hiding this one leaves the whole area to the
    // start page.
    pVideo->hide();

    QFrame* pStart = frame(pLayoutWidget, "frm_Start", true);
    // One stretch on each side centres frmMid across; the pair inside frmMid centres its content
    // from top to bottom.
    static_cast<QBoxLayout*>(pStart->layout())->addStretch();
    QFrame* pMid = frame(pStart, "frmMid", false);
    static_cast<QBoxLayout*>(pStart->layout())->addStretch();
    static_cast<QBoxLayout*>(pMid->layout())->addStretch();
    QFrame* pButtons = frame(pMid, "frmButton", false);
    add<QLabel>(pButtons, "lblBlu_Ray");
    QToolButton* pOpenFile = toolButton(pButtons, "btnOpenFolder", QStringLiteral("Open File"));
    pOpenFile->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QToolButton* pOpenDisc = toolButton(pButtons, "btnOpenDisc", QStringLiteral("Open Disc"));
    pOpenDisc->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QFrame* pInfo = frame(pMid, "frmInfo", false);
    add<QLabel>(pInfo, "lblInfo");
    static_cast<QBoxLayout*>(pMid->layout())->addStretch();

    auto* pPlayList = new PlayListFrame(pSplitter);
    pPlayList->setObjectName(QStringLiteral("frmPlayList"));

    QFrame* pBottom = frame(pCentral, "frame", false);
    addSeekRow(pBottom);
    QFrame* pControls = frame(pBottom, "frmControlPanel", true);
    QFrame* pNowPlaying = frame(pControls, "FrmNowPlayPanal", false);
    add<QLabel>(pNowPlaying, "lblplayName")->setText(QStringLiteral("Playing:"));
    add<QLabel>(pNowPlaying, "lblMeidaName")->setText(QStringLiteral("Big Buck Bunny.mkv"));
    static_cast<QBoxLayout*>(pControls->layout())->addStretch();
    QFrame* pTransport = frame(pControls, "frame_5", true);
    toolButton(pTransport, "btnOpen");
    toolButton(pTransport, "btnLoadDis");
    toolButton(pTransport, "btnNavPanel", QStringLiteral("Menu"))
        ->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolButton(pTransport, "btnPlayListSwitch", QStringLiteral("Playlist"));
    toolButton(pTransport, "BtnOrder");
    // One of the three mode buttons is left visible, here BtnOrder.
    toolButton(pTransport, "btnRandom")->hide();
    toolButton(pTransport, "btnSingle")->hide();
    addTransport(pTransport);
    // findChild() searches all levels, but it returns null until addTransport() has made the
    // button, so the order matters.
    findChild<QToolButton*>(QStringLiteral("btnPause"))->hide();
    toolButton(pTransport, "btnSnapshot");
    toolButton(pTransport, "btnSnapFolOpen");
    toolButton(pTransport, "btnEject");
    static_cast<QBoxLayout*>(pControls->layout())->addStretch();
    addVolume(pControls);
    resize(805, 463);
}

// Qt::Window keeps the panel a top-level window even when it is given a parent, which still owns
// it.
FormControlPanel::FormControlPanel(QWidget* pParent)
    : QWidget(pParent, Qt::Window | Qt::FramelessWindowHint)
{
    boxOf(this, false);
    addSeekRow(this);
    QFrame* pControls = frame(this, "frmControlPanel", true);
    QFrame* pNowPlaying = frame(pControls, "FrmNowPlayPanal", true);
    add<QLabel>(pNowPlaying, "lblplayName")->setText(QStringLiteral("Playing:"));
    add<QLabel>(pNowPlaying, "lblMeidaName")->setText(QStringLiteral("-"));
    QFrame* pTransport = frame(pControls, "frame_5", true);
    toolButton(pTransport, "btnNavPanel", QStringLiteral("Menu"));
    addTransport(pTransport);
    findChild<QToolButton*>(QStringLiteral("btnPlay"))->hide();
    toolButton(pTransport, "btnSnapshot");
    toolButton(pTransport, "btnSnapFolOpen");
    toolButton(pTransport, "btnEject");
    addVolume(pControls);
    resize(564, 72);
}

DlgOpenNetStream::DlgOpenNetStream(QWidget* pParent)
    : QDialog(pParent)
{
    QFrame* pClient = dialogClient(this);
    QFrame* pContent = frame(pClient, "frmContent", false);
    add<QLabel>(pContent, "label")->setText(QStringLiteral("Please enter a web URL:"));
    add<QLineEdit>(pContent, "editUrl");
    QFrame* pButtons = frame(pClient, "frmButtonBoxBackGround", true);
    static_cast<QBoxLayout*>(pButtons->layout())->addStretch();
    toolButton(pButtons, "btnPlay", QStringLiteral("Play"));
    toolButton(pButtons, "btnCancel", QStringLiteral("Cancel"));
}

AdjustDialog::AdjustDialog(QWidget* pParent)
    : QDialog(pParent)
{
    QFrame* pClient = dialogClient(this);
    for (const char* pszName : {"hueSlider", "brightnessSlider", "contrastSlider",
                                "saturationSlider", "gammaSlider"})
        add<NyPlaySeekingBar>(pClient, pszName);
    // btnRestore is also a tool button in addVolume(), so a selector by name alone matches both;
    // the class tells them apart.
    add<QPushButton>(pClient, "btnRestore")->setText(QStringLiteral("Reset"));
    add<QPushButton>(pClient, "btnClose")->setText(QStringLiteral("Close"));
}

FrmWaiting::FrmWaiting(QWidget* pParent)
    : QFrame(pParent)
{
    setObjectName(QStringLiteral("FrmWaiting"));
    boxOf(this, false);
    QFrame* pGif = frame(this, "frmGif", true);
    add<QLabel>(pGif, "lblWaitingGif");
    add<QLabel>(this, "labText")->setText(QStringLiteral("Loading, please wait..."));
}

FfAddFileProcessingDlg::FfAddFileProcessingDlg(QWidget* pParent)
    : QDialog(pParent)
{
    setObjectName(QStringLiteral("FfAddFileProcessingDlg"));
    QFrame* pClient = dialogClient(this);
    QFrame* pContent = frame(pClient, "frmContent", false);
    add<QLabel>(pContent, "lblInfo")->setText(QStringLiteral("Loading disc. Please wait..."));
    add<QLabel>(pContent, "labprogressBar");
    frame(pClient, "frmButtonBoxBackGround", true);
}

QBluRayMenu::QBluRayMenu(QWidget* pParent)
    : QFrame(pParent)
{
    setObjectName(QStringLiteral("QBluRayMenu"));
    for (const char* pszFrame : {"frmMenuCatalog", "frmMenuSubItems"}) {
        // This class has no layout of its own, so both frames keep their default position at the
        // top left until they are moved.
        QFrame* pFrame = frame(this, pszFrame, false);
        // QLatin1String makes this compare characters; two plain const char pointers would compare
        // addresses.
        add<QListWidget>(pFrame, pszFrame == QLatin1String("frmMenuCatalog") ? "lstMenuCatalog"
                                                                              : "lstMenuSubItems");
    }
}

IconShowDlg::IconShowDlg(QWidget* pParent)
    : QDialog(pParent)
{
    // Has to be set before the window is first shown.
    setAttribute(Qt::WA_TranslucentBackground);
    boxOf(this, false);
    add<QLabel>(this, "label");
}
