/*
 * Checks the player's main window as built: its object tree, texts, shortcuts, start-up states,
 * start page, translation, file dialog, play mode and reaction to reported player states. A slot
 * whose name ends in _data fills a table, and the slot of the same name without the suffix runs
 * once per row, reading the columns with QFETCH. init() and cleanup() run around each row, so a
 * row starts with a new MainWindow in m_pWindow. The resource manager, settings and play list
 * manager are process-wide and outlive that window, so a test that changes language or play mode
 * sets it back at its end.
 */
#include "NyProductInfo.h"
#include "NyResourceMgr.h"
#include "NySettings.h"
#include "PlayListModelManage.h"
#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "testenv.h"
#include "ui_MainWindow.h"
#include "widgets/VlcVideoWidget.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSlider>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

// Looks a text up in the translation context "MainWindow" under the language set at the time of
// the call.
QString trMain(const char* pszText)
{
    // translate() hands back the source text when no installed translation has it.
    // germanTranslation() relies on this to tell a missing text from a translated one.
    return QCoreApplication::translate("MainWindow", pszText);
}

// The one object of that name whose parent is named strParent.
QObject* findUnder(const QObject* pRoot, const QString& strName, const QString& strParent)
{
    // The search goes through all descendants of pRoot but not pRoot itself, while pRoot may well
    // be the parent asked for: actions are looked up under "MainWindow" that way.
    QObject* pFound = nullptr;
    const QList<QObject*> list = pRoot->findChildren<QObject*>(strName);
    for (QObject* pObject : list) {
        if (pObject->parent() && pObject->parent()->objectName() == strParent) {
            // A second match gives null, just as no match does, so an ambiguous name fails the
            // caller's check instead of testing whichever object came first.
            if (pFound)
                return nullptr;
            pFound = pObject;
        }
    }
    return pFound;
}

// Entries of a menu: action and sub-menu object names, "-" for a separator.
QStringList menuEntries(const QMenu* pMenu)
{
    QStringList list;
    const QList<QAction*> listActions = pMenu->actions();
    for (const QAction* pAction : listActions) {
        // Separators are asked for first because they usually have no object name and would
        // otherwise show up as empty strings. A sub-menu is listed by the name of the QMenu, not
        // of the action that opens it.
        if (pAction->isSeparator())
            list.append(QStringLiteral("-"));
        else if (pAction->menu())
            list.append(pAction->menu()->objectName());
        else
            list.append(pAction->objectName());
    }
    return list;
}

// Reads a switch from the product's parameters. Only the exact text "1" counts as on; "true" or
// "01" reads as off.
bool productSwitchOn(const char* pszKey)
{
    return NyProductInfo::instance()->extendParam(QString::fromLatin1(pszKey), QString()) ==
           QLatin1String("1");
}

// The image file and link target of the start page label.
struct StartPageHtml
{
    QString strImagePath;
    QString strLink;
    // Both sizes stay at -1 when no image tag matched, a value no real image size can equal.
    int nWidth = -1;
    int nHeight = -1;
};

StartPageHtml parseStartPage(const QString& strHtml)
{
    StartPageHtml page;
    // The pattern fixes the order of the attributes, the single spaces between them and the
    // closing " />". If the window writes its tag in another form, nothing matches and startPage()
    // fails on the empty path, printing the label's text.
    const QRegularExpression reImage(
        QStringLiteral("<img src=\"([^\"]+)\" width=\"(\\d+)\" height=\"(\\d+)\" />"));
    const QRegularExpressionMatch image = reImage.match(strHtml);
    if (image.hasMatch()) {
        // A file URL is turned into a plain path so that QFileInfo and QImageReader can use it;
        // any other source is kept as written.
        const QUrl url(image.captured(1));
        page.strImagePath = url.isLocalFile() ? url.toLocalFile() : image.captured(1);
        page.nWidth = image.captured(2).toInt();
        page.nHeight = image.captured(3).toInt();
    }
    // Only the first link whose tag holds nothing but the href attribute is found.
    const QRegularExpressionMatch link =
        QRegularExpression(QStringLiteral("<a href=\"([^\"]*)\">")).match(strHtml);
    // Without a link strLink stays a null string. QString compares null and empty as equal, so a
    // page without a link and one with an empty href look the same to the caller.
    if (link.hasMatch())
        page.strLink = link.captured(1);
    return page;
}

// Shown and enabled of every named widget and action of the window.
QMap<QString, QPair<bool, bool>> controlStates(const QWidget* pWindow)
{
    // The key is the object name alone, so of several objects with one name the last one visited
    // is kept, and an action replaces a widget of the same name. Objects without a name are left
    // out, since there is nothing to compare them by.
    QMap<QString, QPair<bool, bool>> mapStates;
    const QList<QWidget*> listWidgets = pWindow->findChildren<QWidget*>();
    for (const QWidget* pWidget : listWidgets) {
        // isVisible() is true only if all ancestors are shown too. The window must therefore be on
        // screen before the call, or its widgets would all read as hidden and a change would go
        // unnoticed.
        if (!pWidget->objectName().isEmpty())
            mapStates.insert(pWidget->objectName(), {pWidget->isVisible(), pWidget->isEnabled()});
    }
    const QList<QAction*> listActions = pWindow->findChildren<QAction*>();
    for (const QAction* pAction : listActions) {
        if (!pAction->objectName().isEmpty())
            mapStates.insert(pAction->objectName(), {pAction->isVisible(), pAction->isEnabled()});
    }
    return mapStates;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared
// here. A test function must be declared in this section to run, and its data function must have
// exactly its name plus "_data".
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void objectNames_data();
    void objectNames();
    void formProperties_data();
    void formProperties();
    void toolButtonsTakeNoFocus();
    void actions_data();
    void actions();
    void menuBarTitles();
    void menuEntries_data();
    void menuEntries();
    void actionsOutsideMenus();
    void windowShortcuts();
    void accessibleNames_data();
    void accessibleNames();
    void initialStates_data();
    void initialStates();
    void startPage();
    void startImageName_data();
    void startImageName();
    void germanTranslation();
    void openDialogListsMedia();
    void playModeShownAtStart_data();
    void playModeShownAtStart();
    void videoAreaRequests();
    void reportedStateShown_data();
    void reportedStateShown();
    void unknownStateChangesNothing_data();
    void unknownStateChangesNothing();

private:
    // Owned by the fixture: made in init(), deleted in cleanup() and null in between. Tests that
    // need another starting point build a window of their own beside it.
    MainWindow* m_pWindow = nullptr;
};

void TestMainWindow::initTestCase()
{
    // Each window reads the hand-over segment, which is keyed by a file in the
    // temporary folder: a folder of this test's own keeps other players out.
    const QString strTmp = QDir::homePath() + QStringLiteral("/tmp");
    // mkpath() also succeeds when the folder is already there, so a repeated run passes.
    QVERIFY(QDir().mkpath(strTmp));
    // Has to happen before init() makes the first window. On Unix Qt takes its temporary path from
    // TMPDIR, so the QTemporaryDir folders of later tests end up here as well.
    qputenv("TMPDIR", QFile::encodeName(strTmp));
    // The tables below hold English texts, so the language is fixed here rather than left to the
    // settings or locale of the machine.
    QVERIFY(NyResourceMgr::instance()->setCurrentLanguage(QStringLiteral("en")));
}

void TestMainWindow::init()
{
    // Built anew for each row, because many rows show the window or feed it player states, and the
    // next row has to find the start-up look again.
    m_pWindow = new MainWindow;
}

void TestMainWindow::cleanup()
{
    // Qt Test calls cleanup() after a failed row too, so the window does not stay alive into the
    // next one.
    delete m_pWindow;
    m_pWindow = nullptr;
}

// One row per object: its name, its class and its immediate parent. A widget placed in a layout
// has the surrounding widget as parent, not the layout, so btnOpen is under frame_5. A layout
// nested in another one does have that layout as parent: horizontalLayout_2 is under
// verticalLayout_8.
void TestMainWindow::objectNames_data()
{
    QTest::addColumn<QString>("strName");
    QTest::addColumn<QString>("strClass");
    QTest::addColumn<QString>("strParent");

    // Names are compared letter for letter, unusual spellings such as lblMeidaName, menuCharter or
    // FrmNowPlayPanal included. Renaming an object in the form means changing its row here and the
    // other tables and lookups that use the name.
    const QList<QStringList> rows = {
        {"centralWidget", "QWidget", "MainWindow"},
        {"verticalLayout_4", "QVBoxLayout", "centralWidget"},
        {"splitter", "QSplitter", "centralWidget"},
        {"layoutWidget", "QWidget", "splitter"},
        {"mainVerticalLayout", "QVBoxLayout", "layoutWidget"},
        {"frmVideoPlayer", "QFrame", "layoutWidget"},
        {"videoVerticalLayout", "QVBoxLayout", "frmVideoPlayer"},
        {"videoWidget", "VlcVideoWidget", "frmVideoPlayer"},
        {"frm_Start", "QFrame", "layoutWidget"},
        {"gridLayout", "QGridLayout", "frm_Start"},
        {"frmMid", "QFrame", "frm_Start"},
        {"verticalLayout_7", "QVBoxLayout", "frmMid"},
        {"frmButton", "QFrame", "frmMid"},
        {"verticalLayout_6", "QVBoxLayout", "frmButton"},
        {"lblBlu_Ray", "QLabel", "frmButton"},
        {"btnOpenFolder", "QToolButton", "frmButton"},
        {"btnOpenDisc", "QToolButton", "frmButton"},
        {"frmInfo", "QFrame", "frmMid"},
        {"verticalLayout_3", "QVBoxLayout", "frmInfo"},
        {"lblInfo", "QLabel", "frmInfo"},
        {"frmPlayList", "PlayListFrame", "splitter"},
        {"frame", "QFrame", "centralWidget"},
        {"verticalLayout_2", "QVBoxLayout", "frame"},
        {"frame_2", "QFrame", "frame"},
        {"horizontalLayout", "QHBoxLayout", "frame_2"},
        {"lblPlayPosition", "QLabel", "frame_2"},
        {"playSeekingBar", "NyPlaySeekingBar", "frame_2"},
        {"lblDuration", "QLabel", "frame_2"},
        {"frmControlPanel", "QFrame", "frame"},
        {"horizontalLayout_8", "QHBoxLayout", "frmControlPanel"},
        {"FrmNowPlayPanal", "QFrame", "frmControlPanel"},
        {"verticalLayout", "QVBoxLayout", "FrmNowPlayPanal"},
        {"lblplayName", "QLabel", "FrmNowPlayPanal"},
        {"lblMeidaName", "QLabel", "FrmNowPlayPanal"},
        {"frame_5", "QFrame", "frmControlPanel"},
        {"verticalLayout_8", "QVBoxLayout", "frame_5"},
        {"horizontalLayout_2", "QHBoxLayout", "verticalLayout_8"},
        {"btnOpen", "QToolButton", "frame_5"},
        {"btnLoadDis", "QToolButton", "frame_5"},
        {"btnNavPanel", "QToolButton", "frame_5"},
        {"btnPlayListSwitch", "QToolButton", "frame_5"},
        {"BtnOrder", "QToolButton", "frame_5"},
        {"btnRandom", "QToolButton", "frame_5"},
        {"btnSingle", "QToolButton", "frame_5"},
        {"frmCtrPlay", "QFrame", "frame_5"},
        {"horizontalLayout_5", "QHBoxLayout", "frmCtrPlay"},
        {"btnPrev", "QToolButton", "frmCtrPlay"},
        {"btnBackward", "QToolButton", "frmCtrPlay"},
        {"btnStop", "QToolButton", "frmCtrPlay"},
        {"btnPlay", "QToolButton", "frmCtrPlay"},
        {"btnPause", "QToolButton", "frmCtrPlay"},
        {"btnForward", "QToolButton", "frmCtrPlay"},
        {"btnNext", "QToolButton", "frmCtrPlay"},
        {"btnSnapshot", "QToolButton", "frame_5"},
        {"btnSnapFolOpen", "QToolButton", "frame_5"},
        {"btnEject", "QToolButton", "frame_5"},
        {"frame_6", "QFrame", "frmControlPanel"},
        {"horizontalLayout_3", "QHBoxLayout", "frame_6"},
        {"btnSpeakerOn", "QToolButton", "frame_6"},
        {"btnSpeakerOff", "QToolButton", "frame_6"},
        {"previewVolume", "NyPlaySeekingBar", "frame_6"},
        {"btnFullScreen", "QToolButton", "frame_6"},
        {"btnRestore", "QToolButton", "frame_6"},
        {"menuBar", "QMenuBar", "MainWindow"},
        {"menuFile", "QMenu", "menuBar"},
        {"menuRecent_File", "QMenu", "menuFile"},
        {"menuControls", "QMenu", "menuBar"},
        {"menuTitle", "QMenu", "menuControls"},
        {"menuCharter", "QMenu", "menuControls"},
        {"menuAudio", "QMenu", "menuBar"},
        {"menuAudio_Track", "QMenu", "menuAudio"},
        {"menuAudio_Channel", "QMenu", "menuAudio"},
        {"menuAudio_Device", "QMenu", "menuAudio"},
        {"menuVideo", "QMenu", "menuBar"},
        {"menuVideo_Track", "QMenu", "menuVideo"},
        {"menuSubtitle_Track", "QMenu", "menuVideo"},
        {"menuAspect_Ratio", "QMenu", "menuVideo"},
        {"menuCrop", "QMenu", "menuVideo"},
        {"menuDeinterlace_Mode", "QMenu", "menuVideo"},
        {"menuTools", "QMenu", "menuBar"},
    };
    // The object name doubles as the row name, so a failure report tells which object is wrong.
    for (const QStringList& row : rows)
        QTest::newRow(qPrintable(row.at(0))) << row.at(0) << row.at(1) << row.at(2);
}

void TestMainWindow::objectNames()
{
    QFETCH(QString, strName);
    QFETCH(QString, strClass);
    QFETCH(QString, strParent);

    QCOMPARE(m_pWindow->objectName(), QStringLiteral("MainWindow"));
    // Looks in the finished window, so the row also fails if the window's own set-up moved the
    // object to another parent or added a second one of the same name beside it.
    const QObject* pObject = findUnder(m_pWindow, strName, strParent);
    QVERIFY2(pObject, qPrintable(strName + QStringLiteral(" under ") + strParent));
    // inherits() accepts subclasses, so a button may be replaced by a class derived from
    // QToolButton without touching the table. On failure the message shows the class actually
    // found.
    QVERIFY2(pObject->inherits(qPrintable(strClass)), pObject->metaObject()->className());
    // Repeats the focus rule on the running window; toolButtonsTakeNoFocus() checks it on the bare
    // form, before the window's code has had a chance to change it.
    if (const auto* pButton = qobject_cast<const QToolButton*>(pObject))
        QCOMPARE(pButton->focusPolicy(), Qt::NoFocus);
}

// Rows of object, property and expected value. The value is a QVariant because the properties
// differ in type: text, number, flag and size share one column.
void TestMainWindow::formProperties_data()
{
    QTest::addColumn<QString>("strName");
    QTest::addColumn<QString>("strProperty");
    QTest::addColumn<QVariant>("value");

    // Enumeration values are stored as plain int, which formProperties() recognises and converts
    // the actual value to match.
    const QVariant vNoFocus = int(Qt::NoFocus);
    const QVariant vHorizontal = int(Qt::Horizontal);
    const QVariant vBeside = int(Qt::ToolButtonTextBesideIcon);
    const QList<std::tuple<const char*, const char*, QVariant>> rows = {
        {"lblPlayPosition", "text", QStringLiteral("--:--:--")},
        {"lblDuration", "text", QStringLiteral("--:--:--")},
        {"lblplayName", "text", QStringLiteral("Playing:")},
        {"lblMeidaName", "text", QStringLiteral("-")},
        {"lblBlu_Ray", "text", QString()},
        {"lblBlu_Ray", "openExternalLinks", true},
        {"lblBlu_Ray", "alignment", int(Qt::AlignLeft | Qt::AlignVCenter)},
        {"lblInfo", "text", QString()},
        {"btnOpenFolder", "text", QStringLiteral("Open File")},
        {"btnOpenFolder", "toolButtonStyle", vBeside},
        {"btnOpenDisc", "text", QStringLiteral("Open Disc")},
        {"btnOpenDisc", "toolButtonStyle", vBeside},
        {"btnNavPanel", "text", QStringLiteral("Menu")},
        {"btnNavPanel", "toolTip",
         QStringLiteral("Click to enter menu and choose the content you want to play.")},
        {"btnNavPanel", "toolButtonStyle", vBeside},
        {"btnPlayListSwitch", "text", QStringLiteral("Playlist")},
        {"previewVolume", "minimum", 0},
        {"previewVolume", "maximum", 125},
        {"previewVolume", "value", 100},
        {"previewVolume", "sliderPosition", 100},
        {"previewVolume", "orientation", vHorizontal},
        {"previewVolume", "focusPolicy", vNoFocus},
        {"previewVolume", "toolTip", QStringLiteral("Adjust volume")},
        {"playSeekingBar", "maximum", 99},
        {"playSeekingBar", "orientation", vHorizontal},
        {"playSeekingBar", "tickPosition", int(QSlider::NoTicks)},
        {"playSeekingBar", "toolTip", QStringLiteral("Navigational slider")},
        {"splitter", "orientation", vHorizontal},
        {"splitter", "handleWidth", 0},
        {"splitter", "childrenCollapsible", false},
        {"frmVideoPlayer", "minimumSize", QSize(100, 0)},
        {"frm_Start", "minimumHeight", 30},
        {"MainWindow", "size", QSize(805, 463)},
    };
    // One object has several rows, so the row name joins object and property, as in
    // "previewVolume.maximum". The object name alone would not be unique.
    for (const auto& row : rows)
        QTest::addRow("%s.%s", std::get<0>(row), std::get<1>(row))
            << QString::fromLatin1(std::get<0>(row)) << QString::fromLatin1(std::get<1>(row))
            << std::get<2>(row);
}

// The generated form as it leaves the form step, before the window changes
// anything at run time.
void TestMainWindow::formProperties()
{
    QFETCH(QString, strName);
    QFETCH(QString, strProperty);
    QFETCH(QVariant, value);

    // A bare QMainWindow takes the form, so nothing from the MainWindow class runs and the values
    // are those of the form alone.
    QMainWindow window;
    Ui::MainWindow form;
    form.setupUi(&window);
    // findChild() searches only below the object it is called on and would never return the window
    // itself, so the name "MainWindow" is mapped to it by hand.
    const QObject* pObject =
        strName == QLatin1String("MainWindow") ? &window : window.findChild<QObject*>(strName);
    QVERIFY2(pObject, qPrintable(strName));
    // Properties are read by name at run time. An unknown name yields an invalid QVariant, which
    // the next check reports as a wrong property name rather than as a wrong value.
    QVariant actual = pObject->property(qPrintable(strProperty));
    QVERIFY2(actual.isValid(), qPrintable(strProperty));
    // An enumeration property such as focusPolicy comes back in its own type, and a QVariant of
    // that type would not compare equal to an int. With the row's int(Qt::NoFocus) the actual
    // value is converted to int first. Text, size and bool rows are compared as they are.
    if (value.type() == QVariant::Int && actual.type() != QVariant::Int)
        actual.convert(QVariant::Int);
    QCOMPARE(actual, value);
}

// The window's own tool buttons never take the focus from the video.
void TestMainWindow::toolButtonsTakeNoFocus()
{
    QMainWindow window;
    Ui::MainWindow form;
    form.setupUi(&window);
    int nButtons = 0;
    for (const QToolButton* pButton : window.findChildren<QToolButton*>()) {
        // Buttons inside the playlist frame belong to that frame, not to the window's own form,
        // and are outside the rule.
        if (form.frmPlayList->isAncestorOf(pButton))
            continue;
        ++nButtons;
        QVERIFY2(pButton->focusPolicy() == Qt::NoFocus, qPrintable(pButton->objectName()));
    }
    // Without a minimum the loop would also pass on finding no buttons. 23 is the number of
    // QToolButton rows in objectNames_data(): 2 on the start page, 19 in frame_5 and its
    // frmCtrPlay, 2 for the speaker and 2 for full screen and restore, less the 2 that the play
    // controls share in that count. More are allowed, since Qt's own widgets may bring tool
    // buttons along.
    QVERIFY(nButtons >= 23);
}

// One row per action, keyed by object name, because texts repeat: "Stereo", "Default" and "16:9"
// each belong to two actions.
void TestMainWindow::actions_data()
{
    QTest::addColumn<QString>("strName");
    QTest::addColumn<QString>("strText");
    QTest::addColumn<QString>("strToolTip"); // empty: the default one
    // Written in Qt's portable form, such as "Ctrl+O". Empty means that the action must have no
    // shortcut, unlike the empty tool tip, which is simply not checked.
    QTest::addColumn<QString>("strShortcut");
    QTest::addColumn<bool>("bCheckable");

    // Plain literals keep the table short; the loop below turns them into QString for the columns.
    struct Row
    {
        const char* pszName;
        const char* pszText;
        const char* pszToolTip;
        const char* pszShortcut;
        bool bCheckable;
    };
    // Space appears three times, for actionPlay, actionPause and actionPlayOrPauKey. Qt ignores
    // the shortcuts of invisible actions, and at start-up only actionPlay of the three is shown,
    // as initialStates_data() records. Showing two of them together would make the key ambiguous.
    const QList<Row> rows = {
        {"actionOpen", "&Open File...", "Open File...", "Ctrl+O", false},
        {"actionLode_Disc", "Open Disc...", "Open Disc...", "", false},
        {"actionOpenNetStream", "Open Network Stream", "", "Ctrl+N", false},
        {"actionPlay", "Play", "Play/Pause", "Space", false},
        {"actionPause", "Pause", "Play/Pause", "Space", false},
        {"actionStop", "Stop", "", "Ctrl+S", false},
        {"actionPrevious", "Previous", "", "", false},
        {"actionNext", "Next", "", "", false},
        {"actionPreferences", "&Preferences", "", "", false},
        {"actionFull_Screen", "Full Screen/Restore", "Full Screen/Restore", "Alt+Return", false},
        {"actionFull_Screen_2", "Full Screen", "", "", false},
        {"actionPlayOrPauKey", "PlayOrPauKey", "", "Space", false},
        {"actionForward", "Forward", "", "Right", false},
        {"actionBackward", "Backward", "", "Left", false},
        {"actionVolume_Up", "Volume Up", "", "Up", false},
        {"actionVolume_Down", "Volume Down", "", "Down", false},
        {"actionMute_off", "Mute off", "Mute off/Mute", "", false},
        {"actionMute", "Mute", "Mute off/Mute", "", false},
        {"actionNavigationPanel", "Menu", "Click to enter menu and choose the content you want to play.", "",
         false},
        {"actionEffects", "Effects", "", "", false},
        {"actionLogOutput", "Log Output", "", "", false},
        {"actionShow_Playlist", "Show Playlist", "", "", false},
        {"actionHide_Playlist", "Hide Playlist", "", "", false},
        {"actionPrevious_Title", "Previous Title", "", "", false},
        {"actionNext_Title", "Next Title", "", "", false},
        {"actionPrevious_Chapter", "Previous Chapter", "", "PgUp", false},
        {"actionNext_Chapter", "Next Chapter", "", "PgDown", false},
        {"actionHalf_Size", "Half Size", "", "", false},
        {"actionNormal_Size", "Normal Size", "", "", false},
        {"actionDouble_Size", "Double Size", "", "", false},
        {"actionFit_to_Screen", "Fit to Screen", "", "", false},
        {"actionStereo", "Stereo", "", "", true},
        {"actionReverse_Stereo", "Reverse Stereo", "", "", true},
        {"actionLeft", "Left", "", "", true},
        {"actionRight", "Right", "", "", true},
        {"actionDolbys", "Dolbys", "", "", true},
        {"action5_1", "5.1", "", "", true},
        {"action2_Front_2_Rear", "2 Front 2 Rear", "", "", true},
        {"actionStereo_2", "Stereo", "", "", true},
        {"actionMono", "Mono", "", "", true},
        {"actionA_52_over_S_PDIF", "A/52 over S/PDIF", "", "", true},
        {"actionDisable", "Disable", "", "", true},
        {"actionDiscard", "Discard", "", "", true},
        {"actionBlend", "Blend", "", "", true},
        {"actionMean", "Mean", "", "", true},
        {"actionBob", "Bob", "", "", true},
        {"actionLinear", "Linear", "", "", true},
        {"actionX", "X", "", "", true},
        {"actionYadif", "Yadif", "", "", true},
        {"actionYadif_2X", "Yadif (2X)", "", "", true},
        {"actionPhosphor", "Phosphor", "", "", true},
        {"actionFilm_NTSC_IVTC", "Film NTSC (IVTC)", "", "", true},
        {"actionOn", "On", "", "", true},
        {"actionOff", "Off", "", "", true},
        {"actionAutomatic", "Automatic", "", "", true},
        {"actionCp_Default", "Default", "", "", true},
        {"actionCp_16_10", "16:10", "", "", true},
        {"actionCp_16_9", "16:9", "", "", true},
        {"actionCp_4_3", "4:3", "", "", true},
        {"actionCp_185_1", "1.85:1", "", "", true},
        {"actionCp_221_1", "2.21:1", "", "", true},
        {"actionCp_235_1", "2.35:1", "", "", true},
        {"actionCp_239_1", "2.39:1", "", "", true},
        {"actionCp_5_3", "5:3", "", "", true},
        {"actionCp_5_4", "5:4", "", "", true},
        {"actionCp_1_1", "1:1", "", "", true},
        {"actionAS_Default", "Default", "", "", true},
        {"actionAS_16_9", "16:9", "", "", true},
        {"actionAS_4_3", "4:3", "", "", true},
        {"actionAS_1_1", "1:1", "", "", true},
        {"actionAS_16_10", "16:10", "", "", true},
        {"actionAS_221_1", "2.21:1", "", "", true},
        {"actionAS_235_1", "2.35:1", "", "", true},
        {"actionAS_239_1", "2.39:1", "", "", true},
        {"actionAS_5_4", "5:4", "", "", true},
    };
    for (const Row& row : rows) {
        QTest::newRow(row.pszName) << QString::fromLatin1(row.pszName) << QString::fromLatin1(row.pszText)
                                   << QString::fromLatin1(row.pszToolTip)
                                   << QString::fromLatin1(row.pszShortcut) << row.bCheckable;
    }
}

void TestMainWindow::actions()
{
    QFETCH(QString, strName);
    QFETCH(QString, strText);
    QFETCH(QString, strToolTip);
    QFETCH(QString, strShortcut);
    QFETCH(bool, bCheckable);

    // Every action belongs to the window itself.
    const auto* pAction =
        qobject_cast<const QAction*>(findUnder(m_pWindow, strName, QStringLiteral("MainWindow")));
    // Null here can mean that the action is missing, that it has another parent than the window,
    // or that its name occurs twice under the window.
    QVERIFY2(pAction, qPrintable(strName));
    QCOMPARE(pAction->text(), strText);
    // When no tool tip is set, Qt makes one from the action's text. An empty column therefore
    // stands for "not checked" and does not demand an empty tool tip.
    if (!strToolTip.isEmpty())
        QCOMPARE(pAction->toolTip(), strToolTip);
    // An empty string becomes an empty key sequence, so rows without a shortcut fail if one is
    // added.
    QCOMPARE(pAction->shortcut(), QKeySequence::fromString(strShortcut));
    QCOMPARE(pAction->isCheckable(), bCheckable);
}

void TestMainWindow::menuBarTitles()
{
    // Titles are gathered in the order of the bar and compared as a whole list, so a moved,
    // missing or additional menu fails as well as a renamed one. "Help" is checked only here;
    // menuEntries_data() has no row for it.
    QStringList listTitles;
    const QList<QAction*> listActions = m_pWindow->menuBar()->actions();
    for (const QAction* pAction : listActions)
        listTitles.append(pAction->text());
    QCOMPARE(listTitles, (QStringList{"File", "Controls", "Audio", "Video", "Tools", "Help"}));
    QCOMPARE(m_pWindow->menuBar()->objectName(), QStringLiteral("menuBar"));
}

// Each row gives a menu's object name, its English title and its entries from top to bottom, in
// the notation of the menuEntries() helper. Hidden entries count too, since a menu lists its
// actions whether or not they are shown.
void TestMainWindow::menuEntries_data()
{
    QTest::addColumn<QString>("strMenu");
    QTest::addColumn<QString>("strTitle");
    QTest::addColumn<QStringList>("listEntries");

    // actionOpenFolder has no row in actions_data(), so its presence and place in this menu are
    // all that is checked of it.
    QTest::newRow("File") << "menuFile"
                          << "File"
                          << QStringList{
                                 "actionOpen", "actionOpenFolder", "actionLode_Disc", "actionOpenNetStream",
                                 "-",          "menuRecent_File"};
    // menuSpeed is absent from objectNames_data() and from the start-up table; its place between
    // the chapter menu and the playlist actions is checked here. The hidden one of each pair, such
    // as actionPlay and actionPause, is listed as well.
    QTest::newRow("Controls") << "menuControls"
                              << "Controls"
                              << QStringList{"actionNavigationPanel",
                                             "menuTitle",
                                             "menuCharter",
                                             "menuSpeed",
                                             "actionShow_Playlist",
                                             "actionHide_Playlist",
                                             "-",
                                             "actionPlayOrPauKey",
                                             "actionPlay",
                                             "actionPause",
                                             "actionStop",
                                             "actionPrevious",
                                             "actionNext",
                                             "actionForward",
                                             "actionBackward",
                                             "actionVolume_Up",
                                             "actionVolume_Down",
                                             "-",
                                             "actionPrevious_Title",
                                             "actionNext_Title",
                                             "actionPrevious_Chapter",
                                             "actionNext_Chapter"};
    QTest::newRow("Audio") << "menuAudio"
                           << "Audio"
                           << QStringList{"menuAudio_Track", "menuAudio_Channel", "-", "menuAudio_Device"};
    // Object name and title differ: menuAudio_Channel is shown as "Stereo Mode". Lookups go by the
    // object name, which stays the same when the title is translated.
    QTest::newRow("Stereo Mode") << "menuAudio_Channel"
                                 << "Stereo Mode"
                                 << QStringList{"actionStereo", "actionReverse_Stereo", "actionLeft",
                                                "actionRight"};
    QTest::newRow("Audio Device") << "menuAudio_Device"
                                  << "Audio Device"
                                  << QStringList{"action5_1", "action2_Front_2_Rear", "actionStereo_2",
                                                 "actionMono", "actionA_52_over_S_PDIF"};
    QTest::newRow("Video") << "menuVideo"
                           << "Video"
                           << QStringList{"menuVideo_Track",
                                          "menuSubtitle_Track",
                                          "-",
                                          "actionFull_Screen",
                                          "-",
                                          "actionHalf_Size",
                                          "actionNormal_Size",
                                          "actionDouble_Size",
                                          "actionFit_to_Screen",
                                          "menuAspect_Ratio",
                                          "menuCrop",
                                          "-",
                                          "menuDeinterlace_Mode"};
    QTest::newRow("Deinterlace") << "menuDeinterlace_Mode"
                                 << "Deinterlace"
                                 << QStringList{"actionDisable",  "actionDiscard",       "actionBlend",
                                                "actionMean",     "actionBob",           "actionLinear",
                                                "actionX",        "actionYadif",         "actionYadif_2X",
                                                "actionPhosphor", "actionFilm_NTSC_IVTC"};
    QTest::newRow("Crop") << "menuCrop"
                          << "Crop" << QStringList{"actionCp_Default", "actionCp_16_10", "actionCp_16_9",
                                                   "actionCp_4_3",     "actionCp_185_1", "actionCp_221_1",
                                                   "actionCp_235_1",   "actionCp_239_1", "actionCp_5_3",
                                                   "actionCp_5_4",     "actionCp_1_1"};
    QTest::newRow("Aspect Ratio") << "menuAspect_Ratio"
                                  << "Aspect Ratio"
                                  << QStringList{"actionAS_Default", "actionAS_16_9",  "actionAS_4_3",
                                                 "actionAS_1_1",     "actionAS_16_10", "actionAS_221_1",
                                                 "actionAS_235_1",   "actionAS_239_1", "actionAS_5_4"};
    QTest::newRow("Tools") << "menuTools"
                           << "Tools"
                           << QStringList{"actionPreferences", "-", "actionEffects", "-", "actionLogOutput"};
    // Filled at run time.
    QTest::newRow("Open Recent File") << "menuRecent_File"
                                      << "Open Recent File" << QStringList();
    QTest::newRow("Title") << "menuTitle"
                           << "Title" << QStringList();
    QTest::newRow("Chapter") << "menuCharter"
                             << "Chapter" << QStringList();
}

void TestMainWindow::menuEntries()
{
    QFETCH(QString, strMenu);
    QFETCH(QString, strTitle);
    QFETCH(QStringList, listEntries);

    // The search is recursive, so sub-menus such as menuCrop are found as easily as those directly
    // in the menu bar.
    const QMenu* pMenu = m_pWindow->findChild<QMenu*>(strMenu);
    QVERIFY(pMenu);
    QCOMPARE(pMenu->title(), strTitle);
    // The leading :: picks the helper outside the class. Inside a member function the plain name
    // would mean this test slot, which takes no arguments, and the call would not compile.
    QCOMPARE(::menuEntries(pMenu), listEntries);
}

void TestMainWindow::actionsOutsideMenus()
{
    // These actions have to exist, as actions_data() also requires, yet the user must not meet
    // them in a menu.
    const QStringList listNames = {"actionDolbys", "actionFull_Screen_2", "actionOn", "actionOff",
                                   "actionAutomatic"};
    for (const QString& strName : listNames) {
        const QAction* pAction = m_pWindow->findChild<QAction*>(strName);
        QVERIFY2(pAction, qPrintable(strName));
        // associatedWidgets() names the widgets an action has been added to. An empty list passes,
        // and so does an action added to the window itself.
        const QList<QWidget*> listWidgets = pAction->associatedWidgets();
        for (const QWidget* pWidget : listWidgets)
            QVERIFY2(!pWidget->inherits("QMenu") && !pWidget->inherits("QMenuBar"), qPrintable(strName));
    }
}

void TestMainWindow::windowShortcuts()
{
    const auto* pSnapshot = m_pWindow->findChild<QToolButton*>(QStringLiteral("btnSnapshot"));
    QVERIFY(pSnapshot);
    // The snapshot shortcut sits on the button, not on an action, so actions_data() cannot cover
    // it.
    QCOMPARE(pSnapshot->shortcut(), QKeySequence(Qt::ALT | Qt::Key_S));

    // The Escape action is reached through the window's accessor instead of by name, and its empty
    // text is checked below.
    const QAction* pEscape = m_pWindow->escapeAction();
    QVERIFY(pEscape);
    QVERIFY(pEscape->text().isEmpty());
    QCOMPARE(pEscape->shortcut(), QKeySequence(Qt::Key_Escape));
    // An action's shortcut works only once the action has been added to a widget, so being in the
    // window's list is what makes the key respond. The cast is there because the list holds
    // non-const pointers; nothing is changed through it.
    QVERIFY(m_pWindow->actions().contains(const_cast<QAction*>(pEscape)));
    // With this context the key works while the focus is on any child of the active window, not
    // only on the window itself.
    QCOMPARE(pEscape->shortcutContext(), Qt::WindowShortcut);
}

void TestMainWindow::accessibleNames_data()
{
    QTest::addColumn<QString>("strButton");
    QTest::addColumn<QString>("strName");

    // Covers 20 tool buttons and the two sliders. The three buttons left out, btnOpenFolder,
    // btnOpenDisc and btnNavPanel, carry a text of their own in the form. A name says what a click
    // does, not the present state: btnSpeakerOn, shown while the sound is on, is called "Mute".
    const QList<QPair<const char*, const char*>> rows = {
        {"btnOpen", "Open File"},
        {"btnLoadDis", "Open Disc"},
        {"btnPlayListSwitch", "Playlist"},
        {"BtnOrder", "Order"},
        {"btnRandom", "Random"},
        {"btnSingle", "Single"},
        {"btnPrev", "Previous"},
        {"btnBackward", "Backward"},
        {"btnStop", "Stop"},
        {"btnPlay", "Play"},
        {"btnPause", "Pause"},
        {"btnForward", "Forward"},
        {"btnNext", "Next"},
        {"btnSnapshot", "Snapshot"},
        {"btnSnapFolOpen", "Open snapshot folder"},
        {"btnEject", "Eject Disc"},
        {"btnSpeakerOn", "Mute"},
        {"btnSpeakerOff", "Mute off"},
        {"btnFullScreen", "Full screen"},
        {"btnRestore", "Restore"},
        {"previewVolume", "Adjust volume"},
        {"playSeekingBar", "Navigational slider"},
    };
    for (const auto& row : rows)
        QTest::newRow(row.first) << QString::fromLatin1(row.first) << QString::fromLatin1(row.second);
}

void TestMainWindow::accessibleNames()
{
    QFETCH(QString, strButton);
    QFETCH(QString, strName);

    const QWidget* pWidget = m_pWindow->findChild<QWidget*>(strButton);
    QVERIFY(pWidget);
    // Both properties are held to one string, so a change of tool tip has to be carried over to
    // the accessible name. A screen reader then announces what the mouse user reads.
    QCOMPARE(pWidget->toolTip(), strName);
    QCOMPARE(pWidget->accessibleName(), strName);
}

// Expected look of the window right after it is shown, with no media and English texts. bShown
// means really visible on screen for a widget; for a menu or action it is the visible flag of the
// action.
void TestMainWindow::initialStates_data()
{
    QTest::addColumn<QString>("strName");
    QTest::addColumn<bool>("bShown");
    QTest::addColumn<bool>("bEnabled");

    // Whether the open controls are shown depends on the product's parameters, so the expectation
    // is worked out from the same switches. Either disc kind is enough: with Blu-ray off and DVD
    // on, bDiscInput is true and the disc controls must be shown.
    const bool bVideoInput = productSwitchOn("enableVideoInput");
    const bool bDiscInput = productSwitchOn("enableBDInput") || productSwitchOn("enableDVDInput");
    // For a plain action with bShown false the last value is not compared, so the true in the
    // actionPause row has no effect. For widgets and menus it counts even when they are hidden:
    // btnPause must be hidden and enabled, menuRecent_File disabled in either case.
    const QList<std::tuple<const char*, bool, bool>> rows = {
        // the start page instead of the video, no playlist
        {"frm_Start", true, true},
        {"frmVideoPlayer", false, true},
        {"frmPlayList", false, true},
        {"btnOpenFolder", bVideoInput, true},
        {"btnOpenDisc", bDiscInput, true},
        {"actionOpen", bVideoInput, true},
        {"actionLode_Disc", bDiscInput, true},
        {"menuRecent_File", bVideoInput, false},
        {"actionOpenNetStream", bVideoInput, true},
        // transport as when stopped
        {"btnPlay", true, true},
        {"btnPause", false, true},
        {"actionPlay", true, true},
        {"actionPause", false, true},
        {"actionPlayOrPauKey", false, true},
        {"btnStop", true, false},
        {"actionStop", true, false},
        {"btnPrev", false, false},
        {"btnNext", false, false},
        {"actionPrevious", false, true},
        {"actionNext", false, true},
        {"btnBackward", false, true},
        {"btnForward", false, true},
        {"actionForward", true, false},
        {"actionBackward", true, false},
        {"btnSnapshot", true, false},
        {"btnSnapFolOpen", true, true},
        // No disc has been opened at a drive root: nothing to eject.
        {"btnEject", true, false},
        {"btnNavPanel", false, true},
        {"btnOpen", false, true},
        {"btnLoadDis", false, true},
        {"playSeekingBar", true, false},
        // sound on, window size controls as when stopped
        {"btnSpeakerOn", true, true},
        {"btnSpeakerOff", false, true},
        {"previewVolume", true, true},
        {"btnFullScreen", true, false},
        {"btnRestore", false, false},
        {"actionFull_Screen", true, false},
        // play modes: order only
        {"BtnOrder", true, true},
        {"btnRandom", false, true},
        {"btnSingle", false, true},
        {"btnPlayListSwitch", true, true},
        // menus that need media
        {"menuTitle", true, false},
        {"menuCharter", true, false},
        {"actionNavigationPanel", true, false},
        {"actionPrevious_Title", true, false},
        {"actionNext_Chapter", true, false},
        {"menuAudio_Track", true, false},
        {"menuAudio_Channel", true, false},
        {"menuAudio_Device", true, false},
        {"menuVideo_Track", true, false},
        {"menuSubtitle_Track", true, false},
        {"menuAspect_Ratio", true, false},
        {"menuCrop", true, false},
        {"menuDeinterlace_Mode", true, false},
        {"actionHalf_Size", true, false},
        {"actionFit_to_Screen", true, false},
    };
    for (const auto& row : rows)
        QTest::newRow(std::get<0>(row))
            << QString::fromLatin1(std::get<0>(row)) << std::get<1>(row) << std::get<2>(row);
}

void TestMainWindow::initialStates()
{
    QFETCH(QString, strName);
    QFETCH(bool, bShown);
    QFETCH(bool, bEnabled);

    // Checked before show(), since a window manager may resize the window once it is on screen.
    QCOMPARE(m_pWindow->size(), QSize(805, 463));
    m_pWindow->show();
    // Waits for the window system to put the window up, so that the visibility read below is that
    // of a window in use.
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow));

    const QObject* pObject = m_pWindow->findChild<QObject*>(strName);
    QVERIFY2(pObject, qPrintable(strName));
    // Menus have to be tried before widgets: QMenu is a QWidget too, but its isVisible() is true
    // only while it is popped up. Whether its entry is shown in the parent menu is known to its
    // menuAction().
    if (const auto* pMenu = qobject_cast<const QMenu*>(pObject)) {
        QCOMPARE(pMenu->menuAction()->isVisible(), bShown);
        QCOMPARE(pMenu->menuAction()->isEnabled(), bEnabled);
    } else if (const auto* pAction = qobject_cast<const QAction*>(pObject)) {
        QCOMPARE(pAction->isVisible(), bShown);
        // Qt reports every invisible action as disabled.
        if (bShown)
            QCOMPARE(pAction->isEnabled(), bEnabled);
    } else {
        const auto* pWidget = qobject_cast<const QWidget*>(pObject);
        // Catches a name that belongs to neither a menu, an action nor a widget, such as a layout,
        // which has no visible state to compare.
        QVERIFY(pWidget);
        QCOMPARE(pWidget->isVisible(), bShown);
        QCOMPARE(pWidget->isEnabled(), bEnabled);
    }
}

void TestMainWindow::startPage()
{
    const auto* pLabel = m_pWindow->findChild<QLabel*>(QStringLiteral("lblBlu_Ray"));
    QVERIFY(pLabel);
    QVERIFY(pLabel->openExternalLinks());
    // The label shows rich text, so image, size and link can be checked only by taking its HTML
    // apart.
    const StartPageHtml page = parseStartPage(pLabel->text());
    QVERIFY2(!page.strImagePath.isEmpty(), qPrintable(pLabel->text()));
    // The plain image is expected because initTestCase() has set English, for which
    // startImageName() gives blu.png.
    QCOMPARE(QFileInfo(page.strImagePath).fileName(), QStringLiteral("blu.png"));
    // Both sides are made absolute, so the check holds even if startImageDir() returns a relative
    // path.
    QCOMPARE(QFileInfo(page.strImagePath).absolutePath(),
             QFileInfo(MainWindow::startImageDir()).absoluteFilePath());

    // Drawn at twice the nominal size; zooms up to 1.25 count as 1.
    const QSize sizeImage = QImageReader(page.strImagePath).size();
    // size() is invalid when the image cannot be read; 360 x 130 is then assumed, for which the
    // label must say 180 x 65. The halving below is a division of whole numbers, so an odd width
    // of 361 would give 180.
    const QSize sizeFile = sizeImage.isValid() ? sizeImage : QSize(360, 130);
    // Above 1.25 the size in the label is not checked.
    if (NyResourceMgr::instance()->getZoomDPI() <= 1.25) {
        QCOMPARE(page.nWidth, sizeFile.width() / 2);
        QCOMPARE(page.nHeight, sizeFile.height() / 2);
    }

    // A state other than 0 means the image links to the product's home page. With 0 no link is
    // expected, and parseStartPage() then leaves strLink empty.
    const bool bLinked = m_pWindow->homePageControlState() != 0;
    QCOMPARE(page.strLink, bLinked ? NyProductInfo::instance()->homePage() : QString());
    const auto* pInfo = m_pWindow->findChild<QLabel*>(QStringLiteral("lblInfo"));
    QVERIFY(pInfo);
    QVERIFY(pInfo->text().isEmpty());
}

// Languages and the image each must lead to, given a folder that holds blu.png and versions for
// pt, de and en.
void TestMainWindow::startImageName_data()
{
    QTest::addColumn<QString>("strLanguage");
    QTest::addColumn<QString>("strExpected");

    QTest::newRow("own image") << "pt"
                               << "blu_pt.png";
    QTest::newRow("another own image") << "de"
                                       << "blu_de.png";
    QTest::newRow("no image of its own") << "fr"
                                         << "blu.png";
    // blu_en.png does exist in the test's folder, so this row shows that English is given the
    // plain image by rule and not for want of a file.
    QTest::newRow("english is the plain image") << "en"
                                                << "blu.png";
    // blu_pt.png exists, yet a code with a region is not shortened to its language: the whole code
    // has to match a file.
    QTest::newRow("region without image") << "pt_BR"
                                          << "blu.png";
    QTest::newRow("empty") << ""
                           << "blu.png";
    // A text with path characters must give the plain image rather than become part of a file
    // name.
    QTest::newRow("not a language") << "../de"
                                    << "blu.png";
}

void TestMainWindow::startImageName()
{
    QFETCH(QString, strLanguage);
    QFETCH(QString, strExpected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Opening for writing is enough to create each file, and it closes at the end of the round.
    // The files stay empty because the choice is made by name. blu_fr.png is left out on purpose
    // of the "fr" row, which needs a language without an image.
    for (const char* pszName : {"blu.png", "blu_pt.png", "blu_de.png", "blu_en.png"}) {
        QFile file(dir.filePath(QString::fromLatin1(pszName)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The folder is passed in, so the result does not depend on which images the product brings.
    QCOMPARE(MainWindow::startImageName(dir.path(), strLanguage), strExpected);
}

void TestMainWindow::germanTranslation()
{
    const QString strQm =
        NyResourceMgr::instance()->productResourceRoot() + QStringLiteral("/translations/reelhall_de.qm");
    // Returns before the language is touched, so nothing has to be set back here.
    if (!QFile::exists(strQm))
        QSKIP("reelhall_de.qm is not built: there is no German translation to apply yet");

    m_pWindow->show();
    const QMenu* pFile = m_pWindow->findChild<QMenu*>(QStringLiteral("menuFile"));
    const auto* pStop = m_pWindow->findChild<QToolButton*>(QStringLiteral("btnStop"));
    const QAction* pOpen = m_pWindow->findChild<QAction*>(QStringLiteral("actionOpen"));
    const auto* pLabel = m_pWindow->findChild<QLabel*>(QStringLiteral("lblBlu_Ray"));
    QVERIFY(pFile && pStop && pOpen && pLabel);

    QVERIFY(NyResourceMgr::instance()->setCurrentLanguage(QStringLiteral("de")));
    // Asked for after the switch, so this is the German text if the translation has one.
    const QString strFile = trMain("File");
    if (strFile == QLatin1String("File")) {
        // QSKIP leaves the function at once, so English has to be restored before it. The resource
        // manager outlives this window, and the following tests compare English texts.
        NyResourceMgr::instance()->setCurrentLanguage(QStringLiteral("en"));
        QSKIP("the German translation has no text for the main window's menus yet");
    }
    // Repeats the comparison for a while and handles events meanwhile, in case the window takes up
    // the new language only when an event reaches it. Once the title has changed, the other texts
    // are compared directly.
    QTRY_COMPARE(pFile->title(), strFile);
    QCOMPARE(pStop->toolTip(), trMain("Stop"));
    QCOMPARE(pStop->accessibleName(), trMain("Stop"));
    QCOMPARE(pOpen->text(), trMain("&Open File..."));
    const QString strImageDir = MainWindow::startImageDir();
    // The expected name is worked out with startImageName() instead of being written out, so the
    // check holds with and without a German image in the product's folder.
    QCOMPARE(QFileInfo(parseStartPage(pLabel->text()).strImagePath).fileName(),
             MainWindow::startImageName(strImageDir, QStringLiteral("de")));

    // Switching back on the same window shows that texts can be replaced more than once, and
    // leaves English set for the tests that follow.
    QVERIFY(NyResourceMgr::instance()->setCurrentLanguage(QStringLiteral("en")));
    QTRY_COMPARE(pFile->title(), QStringLiteral("File"));
    QCOMPARE(pStop->accessibleName(), QStringLiteral("Stop"));
    QCOMPARE(QFileInfo(parseStartPage(pLabel->text()).strImagePath).fileName(), QStringLiteral("blu.png"));
}

// Qt's own dialog, as on a desktop without a platform dialog: the media
// filter must list media files whatever the case of their extension.
void TestMainWindow::openDialogListsMedia()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Two media files, one with its extension in capitals, and two others, one of them without any
    // extension. The first filter has to show the first two, the second filter all four.
    for (const char* pszName : {"clip.mp4", "FILM.MKV", "notes.txt", "README"}) {
        QFile file(dir.filePath(QString::fromLatin1(pszName)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Makes the dialog start in the temporary folder. The path has to be set before openFile() is
    // called.
    m_pWindow->setLastSelectedVideoFilePath(dir.filePath(QStringLiteral("clip.mp4")));

    QStringList listMedia;
    QStringList listAll;
    // Starts out as a failure and is cleared only after both listings have been read. Every early
    // way out of the callback therefore leaves a reason for the check after openFile().
    QString strFailure = QStringLiteral("no file dialog came up");
    // Reads the listing of the dialog that openFile() shows, then cancels it.
    QTimer::singleShot(0, this, [&]() {
        // openFile() does not return while its dialog is up, so this callback is queued beforehand
        // and runs inside the dialog's event loop.
        auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!pDialog) {
            // No file dialog is up yet: one that appears within the next 50 ms is cancelled,
            // because openFile() would otherwise wait for a user forever. The test still fails, as
            // strFailure keeps its first text.
            QTimer::singleShot(50, this, [&]() {
                if (auto* pLate = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                    pLate->reject();
            });
            return;
        }
        // "listView" is the object name Qt's own dialog gives its file list; a platform dialog
        // would have no such child.
        const QListView* pList = pDialog->findChild<QListView*>(QStringLiteral("listView"));
        if (!pList) {
            strFailure = QStringLiteral("the dialog has no list view");
            pDialog->reject();
            return;
        }
        // Reads the rows below the list's root, which are the files left by the current filter.
        // They are sorted so that the dialog's order does not matter. The sort goes by character
        // code, so capitals come first: FILM.MKV, README, clip.mp4, notes.txt.
        auto listed = [&]() {
            QStringList list;
            const QModelIndex root = pList->rootIndex();
            for (int i = 0; i < pList->model()->rowCount(root); ++i)
                list << pList->model()->index(i, 0, root).data().toString();
            list.sort();
            return list;
        };
        const QStringList listFilters = pDialog->nameFilters();
        // Exactly two filters are expected, media files first and all files second; the positions
        // are relied on below.
        if (listFilters.size() != 2) {
            strFailure = QStringLiteral("filters: ") + listFilters.join(QStringLiteral(" | "));
            pDialog->reject();
            return;
        }
        // The dialog reads the folder in the background, so the list fills some time after it
        // opens. Running out of the 10 seconds only warns: whatever is listed by then goes into
        // the comparison, which fails and shows it.
        if (!QTest::qWaitFor([&]() { return listed().size() >= 2; }, 10000))
            qWarning("the media filter lists fewer than two files");
        listMedia = listed();
        // Switches to the second filter, after the media listing has been saved.
        pDialog->selectNameFilter(listFilters.at(1));
        if (!QTest::qWaitFor([&]() { return listed().size() >= 4; }, 10000))
            qWarning("all files are fewer than four");
        listAll = listed();
        // From here on both listings are complete, and their contents are judged after the dialog
        // has closed.
        strFailure.clear();
        pDialog->reject();
    });
    // Blocks until the callback has cancelled the dialog. The callback uses local variables by
    // reference, which stay valid because this call is still running.
    m_pWindow->openFile();
    // The checks stand out here because a failing QVERIFY only returns from the function it is in;
    // inside the callback it would leave the dialog open.
    QVERIFY2(strFailure.isEmpty(), qPrintable(strFailure));
    QCOMPARE(listMedia, (QStringList{"FILM.MKV", "clip.mp4"}));
    QCOMPARE(listAll, (QStringList{"FILM.MKV", "README", "clip.mp4", "notes.txt"}));
    // Cancelled: nothing opens.
    QVERIFY(m_pWindow->pendingPath().isEmpty());
}

// Stored mode, the button that shows it, and the button shown after one click. Together the rows
// make a full circle: 0 order, 1 random, 2 single and back to 0.
void TestMainWindow::playModeShownAtStart_data()
{
    QTest::addColumn<int>("nStored");
    QTest::addColumn<QString>("strShown");
    QTest::addColumn<QString>("strAfterClick");
    QTest::newRow("order") << 0 << "BtnOrder"
                           << "btnRandom";
    QTest::newRow("random") << 1 << "btnRandom"
                            << "btnSingle";
    QTest::newRow("single") << 2 << "btnSingle"
                            << "BtnOrder";
}

// A restart shows the mode the last run kept, and one click goes on from it.
void TestMainWindow::playModeShownAtStart()
{
    QFETCH(int, nStored);
    QFETCH(QString, strShown);
    QFETCH(QString, strAfterClick);

    NySettings::instance()->setApplicationParam(QStringLiteral("PlayList/Mode"), nStored);
    // The play list manager lives as long as the process and may hold the mode of an earlier row,
    // so it is told to read the value just stored. Without this the window could show the old
    // mode.
    PlayListModelManage::instance()->reloadFromSettings();
    // m_pWindow was built by init() before the mode was stored, so a second window, made now,
    // stands for the one after a restart.
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Collects each of the three buttons that is visible. Comparing with a list of one name thus
    // also proves that the other two are hidden.
    auto shownButtons = [&window]() {
        QStringList list;
        for (const char* pszName : {"BtnOrder", "btnRandom", "btnSingle"}) {
            if (window.findChild<QToolButton*>(QString::fromLatin1(pszName))->isVisible())
                list << QString::fromLatin1(pszName);
        }
        return list;
    };
    QCOMPARE(shownButtons(), QStringList{strShown});
    QTest::mouseClick(window.findChild<QToolButton*>(strShown), Qt::LeftButton);
    QCOMPARE(shownButtons(), QStringList{strAfterClick});
    // Puts the manager back to order, the mode the start-up table expects.
    PlayListModelManage::instance()->setPlayMode(0);
}

void TestMainWindow::videoAreaRequests()
{
    // A right click and a double click on the video reach the window through
    // the engine, as requests of the engine's own video window do.
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow));
    VlcVideoWidget* pVideo = m_pWindow->form()->videoWidget;
    // The spies listen to the player, not to the video widget, so they count only what has been
    // passed on. SIGNAL() names are resolved at run time; with a wrong signature the spy stays at
    // 0 and the count below fails.
    QSignalSpy spyMenu(m_pWindow->player(), SIGNAL(popupContextMenu(bool)));
    QSignalSpy spyFullscreen(m_pWindow->player(), SIGNAL(toggleFullscreen()));

    QString strPopup;
    // Runs inside the menu's own event loop, which it ends.
    QTimer::singleShot(0, m_pWindow, [&strPopup]() {
        // Without a popup strPopup stays empty and the comparison with "menuContext" fails.
        if (QWidget* pPopup = QApplication::activePopupWidget()) {
            strPopup = pPopup->objectName();
            pPopup->close();
        }
    });
    // The menu runs its own event loop inside this call, so the timer above has to be set first,
    // or nothing would close the menu. The signal carries a position on the screen, hence
    // mapToGlobal().
    emit pVideo->rightClick(pVideo->mapToGlobal(QPoint(5, 5)));
    QCOMPARE(spyMenu.count(), 1);
    QCOMPARE(spyMenu.first().at(0).toBool(), true);
    QCOMPARE(strPopup, QStringLiteral("menuContext"));

    // The same signal switches both ways: the first one turns the widget's full screen mode on,
    // the second turns it off, and each sends one request through the player.
    emit pVideo->fullscreen();
    QCOMPARE(spyFullscreen.count(), 1);
    QVERIFY(pVideo->isFullscreenMode());
    emit pVideo->fullscreen();
    QCOMPARE(spyFullscreen.count(), 2);
    QVERIFY(!pVideo->isFullscreenMode());
}

// Each row is a state reported to a new window and the look expected after it. Play and
// previous/next columns each stand for several controls, which reportedStateShown() checks
// together.
void TestMainWindow::reportedStateShown_data()
{
    QTest::addColumn<int>("nState");
    QTest::addColumn<bool>("bPlayShown");
    QTest::addColumn<bool>("bPauseShown");
    QTest::addColumn<bool>("bStopEnabled");
    QTest::addColumn<bool>("bOpenEnabled");
    QTest::addColumn<bool>("bVideoAreaShown");
    QTest::addColumn<bool>("bEjectShown");
    QTest::addColumn<bool>("bNextShown");

    // From the idle window; a state that leaves a control alone keeps its
    // start-up value.
    QTest::newRow("opening") << toInt(PlayerState::Opening) << true << false << false << false << true
                             << false << false;
    QTest::newRow("playing") << toInt(PlayerState::Playing) << false << true << true << true << true << false
                             << true;
    // Reported without playing before it, so the video area and the previous and next buttons are
    // still hidden as at start-up. The eject button starts out shown, so its false means that this
    // state hides it.
    QTest::newRow("paused") << toInt(PlayerState::Paused) << true << false << true << true << false << false
                            << false;
    // The same look as for playing: either state alone must bring up the pause control and the
    // video area.
    QTest::newRow("started") << toInt(PlayerState::Started) << false << true << true << true << true << false
                             << true;
    // Equal to the start-up look in each column: reporting idle to an idle window must not alter
    // these controls.
    QTest::newRow("idle") << toInt(PlayerState::Idle) << true << false << false << true << false << true
                          << false;
}

void TestMainWindow::reportedStateShown()
{
    QFETCH(int, nState);
    QFETCH(bool, bPlayShown);
    QFETCH(bool, bPauseShown);
    QFETCH(bool, bStopEnabled);
    QFETCH(bool, bOpenEnabled);
    QFETCH(bool, bVideoAreaShown);
    QFETCH(bool, bEjectShown);
    QFETCH(bool, bNextShown);

    // The window has to be on screen, since isVisible() of a button is false as long as its window
    // is hidden.
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow));
    Ui::MainWindow* pForm = m_pWindow->form();
    // The state is handed straight to the window's handler, so no media and no playback are
    // needed, and the controls are compared right after it returns.
    m_pWindow->onstateChanged(nState);

    QCOMPARE(pForm->btnPlay->isVisible(), bPlayShown);
    QCOMPARE(pForm->btnPause->isVisible(), bPauseShown);
    // The menu actions must follow the buttons, so that menu and control panel offer the same
    // choice.
    QCOMPARE(pForm->actionPlay->isVisible(), bPlayShown);
    QCOMPARE(pForm->actionPause->isVisible(), bPauseShown);
    QCOMPARE(pForm->btnStop->isEnabled(), bStopEnabled);
    QCOMPARE(pForm->actionStop->isEnabled(), bStopEnabled);
    QCOMPARE(pForm->actionOpen->isEnabled(), bOpenEnabled);
    QCOMPARE(pForm->frmVideoPlayer->isVisible(), bVideoAreaShown);
    // Video area and start page take turns: exactly one of the two is shown in any state of the
    // table.
    QCOMPARE(pForm->frm_Start->isVisible(), !bVideoAreaShown);
    QCOMPARE(pForm->btnEject->isVisible(), bEjectShown);
    QCOMPARE(pForm->btnNext->isVisible(), bNextShown);
    QCOMPARE(pForm->btnPrev->isVisible(), bNextShown);
}

// A known state to start from, then a number the window is expected to ignore. Starting from
// paused and playing matters: if an unknown number reset the window to idle, the rows that start
// from idle could not show it.
void TestMainWindow::unknownStateChangesNothing_data()
{
    QTest::addColumn<int>("nBefore");
    QTest::addColumn<int>("nState");
    QTest::newRow("idle, -1") << toInt(PlayerState::Idle) << -1;
    QTest::newRow("idle, 6") << toInt(PlayerState::Idle) << 6;
    QTest::newRow("paused, 42") << toInt(PlayerState::Paused) << 42;
    QTest::newRow("playing, 6") << toInt(PlayerState::Playing) << 6;
}

void TestMainWindow::unknownStateChangesNothing()
{
    QFETCH(int, nBefore);
    QFETCH(int, nState);
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow));
    m_pWindow->onstateChanged(nBefore);
    // Taken after the known state has been applied, so the comparison sees only what the unknown
    // number does.
    const QMap<QString, QPair<bool, bool>> mapBefore = controlStates(m_pWindow);
    m_pWindow->onstateChanged(nState);
    // Compares the whole map, so a change to any named widget or action fails, not just to the
    // controls listed in reportedStateShown().
    QCOMPARE(controlStates(m_pWindow), mapBefore);
}

// The .moc file included next holds the meta-object code of the class above. It is needed here
// because a class with Q_OBJECT is declared in a source file instead of a header; without it the
// program would not link.
RH_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
