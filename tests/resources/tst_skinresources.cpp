// The skin, the artwork, desktop integration files and translations: every
// file the style sheet names exists and loads, the style sheet parses and
// reaches the widgets it means (and no others), and the German translation is
// complete and keeps placeholders, mnemonics and shortcut texts intact.

#include "NyPlaySeekingBar.h"
#include "PlayListFrame.h"
#include "dialogs/AdjustDialog.h"
#include "dialogs/DlgOpenNetStream.h"
#include "disc/QBluRayMenu.h"
#include "mainwindow/MainWindow.h"
#include "testenv.h"
#include "widgets/FfAddFileProcessingDlg.h"
#include "widgets/FormControlPanel.h"
#include "widgets/FrmWaiting.h"
#include "widgets/IconShowDlg.h"

#include <QAbstractButton>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QKeySequence>
#include <QListWidget>
#include <QMovie>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QTextStream>
#include <QTranslator>
#include <QVBoxLayout>

namespace {

// A message handler is a plain function without user data, so the collected texts live at file
// level. collectWarnings() fills the list, applySkin() and cleanup() empty it, and
// styleSheetApplies() expects it to be empty.
QStringList g_listWarnings;
// Set in initTestCase() from what qInstallMessageHandler() returns. It is still null while that
// call runs, hence the test before it is used.
QtMessageHandler g_pPreviousHandler = nullptr;

// Keeps what Qt says about style sheets: parse errors, unknown properties.
void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& strMessage)
{
    // Static, so the pattern is compiled once although the handler runs for each message. It
    // accepts "stylesheet" and "style sheet", and "propert" covers both "property" and
    // "properties".
    static const QRegularExpression reStyle(QStringLiteral("style ?sheet|propert|parse"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Debug and info output is not recorded, even if it mentions a style sheet.
    if ((type == QtWarningMsg || type == QtCriticalMsg) && reStyle.match(strMessage).hasMatch())
        g_listWarnings.append(strMessage);
    // Passed on whether recorded or not, so that installing this handler hides no output from the
    // one before it.
    if (g_pPreviousHandler)
        g_pPreviousHandler(type, context, strMessage);
}

// A file that cannot be opened gives the same empty text as an empty file. initTestCase() rejects
// that result, and desktopGroup() turns it into an empty map.
QString readText(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream stream(&file);
    // In Qt 5 a text stream decodes with the locale's codec by default. Without this line
    // non-ASCII text would read differently from one machine to the next.
    stream.setCodec("UTF-8");
    return stream.readAll();
}

// Empty when the file loads as what its suffix says, else the reason.
QString loadProblem(const QString& strPath)
{
    // The suffix picks the decoder: SVG and GIF have their own checks, and everything else must
    // load as a QImage. Callers compare the result with QString(), so a failing test prints the
    // reason.
    const QFileInfo info(strPath);
    // Comes before any decoding so that a wrong path is not reported as a broken picture. A folder
    // or an empty path ends here too, which is how overlayProperties() notices an image property
    // that was left unset.
    if (!info.isFile())
        return QStringLiteral("missing");
    const QString strSuffix = info.suffix().toLower();
    if (strSuffix == QLatin1String("svg")) {
        QSvgRenderer renderer(strPath);
        // A well-formed SVG with an empty default size counts as broken as well, since it has no
        // area to draw.
        if (!renderer.isValid() || renderer.defaultSize().isEmpty())
            return QStringLiteral("not a valid SVG");
        return {};
    }
    if (strSuffix == QLatin1String("gif")) {
        QMovie movie(strPath);
        if (!movie.isValid())
            return QStringLiteral("not a valid animation");
        // A GIF with one frame is valid to QMovie but is a still picture, so it is refused here.
        if (movie.frameCount() < 2)
            return QStringLiteral("animation with %1 frame(s)").arg(movie.frameCount());
        return {};
    }
    // Files that are no images fail here whatever they contain, which is why skinFiles() keeps the
    // .qss file away from this function.
    if (QImage(strPath).isNull())
        return QStringLiteral("image does not load");
    return {};
}

// Renders an icon so that two of them can be compared pixel by pixel: both sides need the same
// size and format. In premultiplied form a fully transparent pixel has no colour left, so
// invisible differences do not count.
QImage iconImage(const QIcon& icon, const QSize& size, QIcon::Mode mode = QIcon::Normal)
{
    return icon.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// One message element of a .ts file, flattened together with the name of its context. readTs()
// fills it, and the two translation tests read it.
struct TsMessage
{
    QString strContext;
    QString strSource;
    QString strComment;           // disambiguation, "shortcut" for key sequences
    QStringList listTranslations; // one, or one per numerus form
    QString strType;              // "", "unfinished", "vanished", "obsolete"
};

// Returns the messages in file order. On failure the list is empty and *pstrError is set; on
// success *pstrError is not touched, so callers must pass a valid pointer to an empty string and
// test that string afterwards.
QList<TsMessage> readTs(const QString& strPath, QString* pstrError)
{
    QList<TsMessage> listMessages;
    QFile file(strPath);
    QDomDocument doc;
    QString strError;
    int nLine = 0;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file, &strError, &nLine)) {
        *pstrError = QStringLiteral("%1: %2 (line %3)").arg(strPath, strError).arg(nLine);
        return listMessages;
    }
    const QDomNodeList contexts = doc.documentElement().elementsByTagName(QStringLiteral("context"));
    for (int i = 0; i < contexts.size(); ++i) {
        const QDomElement context = contexts.at(i).toElement();
        const QString strName = context.firstChildElement(QStringLiteral("name")).text();
        // Steps through the direct children of the context by tag name, so other elements between
        // the messages are passed over.
        for (QDomElement message = context.firstChildElement(QStringLiteral("message")); !message.isNull();
             message = message.nextSiblingElement(QStringLiteral("message"))) {
            TsMessage entry;
            entry.strContext = strName;
            entry.strSource = message.firstChildElement(QStringLiteral("source")).text();
            entry.strComment = message.firstChildElement(QStringLiteral("comment")).text();
            // If the element is missing, this is a null element whose type and text are empty. The
            // entry then counts as finished with one empty translation, and
            // germanTranslationComplete() reports it.
            const QDomElement translation = message.firstChildElement(QStringLiteral("translation"));
            entry.strType = translation.attribute(QStringLiteral("type"));
            // Plural messages keep their texts in numerusform children. Two forms give two list
            // entries, and a plain message gives exactly one, so listTranslations is not left
            // empty.
            const QDomNodeList forms = translation.elementsByTagName(QStringLiteral("numerusform"));
            if (forms.isEmpty()) {
                entry.listTranslations.append(translation.text());
            } else {
                for (int n = 0; n < forms.size(); ++n)
                    entry.listTranslations.append(forms.at(n).toElement().text());
            }
            listMessages.append(entry);
        }
    }
    return listMessages;
}

// Sorted because a translation may change the order: "%2 of %1" and "%1 von %2" both give "%1",
// "%2". Repeats are kept, so using "%1" twice differs from using it once.
QStringList placeholders(const QString& strText)
{
    // Takes up to two digits greedily, so "%10" is one placeholder and not "%1" followed by a
    // zero.
    static const QRegularExpression re(QStringLiteral("%(\\d{1,2}|n)"));
    QStringList list;
    auto it = re.globalMatch(strText);
    while (it.hasNext())
        list.append(it.next().captured(0));
    list.sort();
    return list;
}

// Counts the ampersands that mark an access key. "&&" shows a literal ampersand and has to go
// first: "Save && &Quit" leaves one "&", so the result is 1. The text is taken by value because it
// is changed here.
int mnemonics(QString strText)
{
    strText.remove(QStringLiteral("&&"));
    return strText.count(QLatin1Char('&'));
}

// A text that the code turns into a key sequence ("Ctrl+S", "Space", "Left").
bool isShortcutText(const QString& strText)
{
    // Keys that make a shortcut without a modifier. They are listed because a successful parse
    // proves too little: "A" is a valid key sequence too, but as a text it is more likely a label.
    static const QStringList listKeyNames = {
        QStringLiteral("Space"),  QStringLiteral("Return"),    QStringLiteral("Enter"),
        QStringLiteral("Esc"),    QStringLiteral("Escape"),    QStringLiteral("Left"),
        QStringLiteral("Right"),  QStringLiteral("Up"),        QStringLiteral("Down"),
        QStringLiteral("Tab"),    QStringLiteral("Backspace"), QStringLiteral("Del"),
        QStringLiteral("Home"),   QStringLiteral("End"),       QStringLiteral("PgUp"),
        QStringLiteral("PgDown"), QStringLiteral("Ins")};
    // A text with a space is treated as ordinary wording, so a sequence of several strokes such as
    // "Ctrl+K, Ctrl+S" is not recognised.
    if (strText.isEmpty() || strText.contains(QLatin1Char(' ')))
        return false;
    const QKeySequence sequence = QKeySequence::fromString(strText, QKeySequence::PortableText);
    // Requires a single stroke in Qt's own spelling. "ctrl+s" parses, but is written back as
    // "Ctrl+S", so it does not match and is taken for normal text.
    if (sequence.count() != 1 || sequence.toString(QKeySequence::PortableText) != strText)
        return false;
    // After the round trip one of three signs must be present: a plus as in "Ctrl+S", a listed
    // name as in "Left", or a function key as in "F5".
    return strText.contains(QLatin1Char('+')) || listKeyNames.contains(strText) ||
           QRegularExpression(QStringLiteral("^F\\d{1,2}$")).match(strText).hasMatch();
}

// Key/value pairs of one group of a desktop entry file.
QMap<QString, QString> desktopGroup(const QString& strPath, const QString& strGroup)
{
    // Stays empty if the file or the group is missing. A key that occurs twice in the group keeps
    // its last value.
    QMap<QString, QString> map;
    bool bInGroup = false;
    const QStringList lines = readText(strPath).split(QLatin1Char('\n'));
    for (const QString& strRaw : lines) {
        const QString strLine = strRaw.trimmed();
        if (strLine.isEmpty() || strLine.startsWith(QLatin1Char('#')))
            continue;
        // Each header switches reading on or off. Keys of a later group, say a second "Name",
        // therefore cannot replace those of the wanted one. A localized key such as
        // "GenericName[de]" does not begin with a bracket and so is not mistaken for a header.
        if (strLine.startsWith(QLatin1Char('['))) {
            bInGroup = strLine == QLatin1Char('[') + strGroup + QLatin1Char(']');
            continue;
        }
        // Splits at the first equals sign, so a value may contain more of them. Lines without one,
        // or with nothing before it, are skipped.
        const int nEq = strLine.indexOf(QLatin1Char('='));
        if (bInGroup && nEq > 0)
            map.insert(strLine.left(nEq).trimmed(), strLine.mid(nEq + 1).trimmed());
    }
    return map;
}

} // namespace

// Qt Test calls initTestCase() once before everything else, and the other slots, the _data ones
// included, rely on the paths and lists it stores. Each test builds its own widgets on the stack.
// The application style sheet and g_listWarnings are the state shared between tests, and cleanup()
// resets both.
class TestSkinResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    // Qt Test pairs slots by name: skinFiles_data() fills a table and skinFiles() runs once for
    // each row. Renaming one of a pair means renaming the other.
    void skinFiles_data();
    void skinFiles();
    void referencedFiles_data();
    void referencedFiles();
    void everySkinFileLoads_data();
    void everySkinFileLoads();
    void animations_data();
    void animations();
    void startPageImages();

    void styleSheetApplies();
    void buttonIcons_data();
    void buttonIcons();
    void namesOfOtherWindowsKeepTheirLook();
    void selectorsNameRealWidgets();
    void overlayProperties();

    void germanTranslationComplete();
    void compiledTranslations_data();
    void compiledTranslations();

    void desktopEntry();
    void hicolorIcons_data();
    void hicolorIcons();
    void appStreamMetadata();
    void mediaListTemplate();

private:
    // Expects a path without a leading slash, such as "icons/play.svg", the form in which
    // m_listRefs holds its entries.
    QString skinFile(const QString& strRelative) const { return m_strSkin + QLatin1Char('/') + strRelative; }
    void applySkin();

    QString m_strSkin;      // the skin folder as the program sees it (bin/resources)
    QString m_strSource;    // resources/ of the source tree
    QString m_strStyle;     // style sheet with the skin folder filled in
    QStringList m_listRefs; // files the style sheet names, relative to the skin folder
};

void TestSkinResources::initTestCase()
{
    // The skin is read from the folder beside the built program, while desktop files, icons and
    // .ts files come from the source tree. Skin changes therefore have to reach the bin folder
    // before these tests see them.
    m_strSkin = rhtest::binDir() + QStringLiteral("/resources/skins/dark");
    m_strSource = QStringLiteral(RH_SOURCE_DIR) + QStringLiteral("/resources");
    const QString strRaw = readText(skinFile(QStringLiteral("style.qss")));
    // A failure in initTestCase() makes Qt Test skip the remaining tests, which could not say
    // anything useful without a style sheet.
    QVERIFY2(!strRaw.isEmpty(), "style.qss is missing or empty");

    // Captures what follows "@SKIN@/" up to a quote, a closing bracket or white space:
    // url("@SKIN@/icons/play.svg") gives "icons/play.svg". A file name containing a space would be
    // cut short.
    static const QRegularExpression reRef(QStringLiteral("@SKIN@/([^\")\\s]+)"));
    auto it = reRef.globalMatch(strRaw);
    while (it.hasNext()) {
        const QString strRef = it.next().captured(1);
        // Many rules may share one picture. Listing it once gives referencedFiles() one row, with
        // a unique name, for each file.
        if (!m_listRefs.contains(strRef))
            m_listRefs.append(strRef);
    }
    // If the placeholder's spelling changed, the pattern would find nothing and referencedFiles()
    // would have no rows to fail. The lower bound turns that into an error.
    QVERIFY(m_listRefs.size() > 30);
    // replace() changes the string it is called on, so it works on a copy of the constant text.
    m_strStyle = QString(strRaw).replace(QStringLiteral("@SKIN@"), m_strSkin);
    g_pPreviousHandler = qInstallMessageHandler(collectWarnings);
}

// Runs after each test function and each data row, also when a check has failed and left the
// function early. Tests that do not call applySkin() thus start without a style sheet.
void TestSkinResources::cleanup()
{
    qApp->setStyleSheet(QString());
    // Cleared after the sheet is removed, so that anything reported during the removal does not
    // stay behind for the next test.
    g_listWarnings.clear();
}

// Call this before creating the widgets under test; they then take up the rules when they are
// polished. The list is emptied first so that it holds just the messages caused by this sheet.
void TestSkinResources::applySkin()
{
    g_listWarnings.clear();
    qApp->setStyleSheet(m_strStyle);
}

// A fixed list, independent of the style sheet and of the folder contents. A deleted file would
// simply drop out of everySkinFileLoads(); here its row remains and fails.
void TestSkinResources::skinFiles_data()
{
    QTest::addColumn<QString>("file");
    for (const char* pszFile : {"style.qss", "images/blu.png", "images/blu_de.png", "images/bd_menu_bg.png",
                                "images/audiopreview.png", "images/waiting.gif", "images/progress.gif"})
        QTest::newRow(pszFile) << QString::fromLatin1(pszFile);
}

void TestSkinResources::skinFiles()
{
    QFETCH(QString, file);
    const QString strPath = skinFile(file);
    // loadProblem() would try to read the sheet as an image, so only its presence is checked. Its
    // content was already read in initTestCase().
    if (file.endsWith(QLatin1String(".qss")))
        QVERIFY(QFileInfo(strPath).isFile());
    else
        QCOMPARE(loadProblem(strPath), QString());
}

void TestSkinResources::referencedFiles_data()
{
    QTest::addColumn<QString>("file");
    // m_listRefs is ready because initTestCase() has run by now. qAsConst() keeps the loop from
    // detaching the member list.
    for (const QString& strRef : qAsConst(m_listRefs))
        QTest::newRow(qPrintable(strRef)) << strRef;
}

void TestSkinResources::referencedFiles()
{
    QFETCH(QString, file);
    QCOMPARE(loadProblem(skinFile(file)), QString());
}

// Complements referencedFiles(): rows come from the folders themselves, so files that no rule
// names are loaded as well. Subfolders are not entered.
void TestSkinResources::everySkinFileLoads_data()
{
    QTest::addColumn<QString>("file");
    for (const char* pszDir : {"icons", "images"}) {
        const QStringList files = QDir(skinFile(QString::fromLatin1(pszDir))).entryList(QDir::Files);
        // A missing folder also gives an empty list. Without this check the test would have fewer
        // rows and still pass.
        QVERIFY(!files.isEmpty());
        for (const QString& strFile : files) {
            const QString strRelative = QString::fromLatin1(pszDir) + QLatin1Char('/') + strFile;
            QTest::newRow(qPrintable(strRelative)) << strRelative;
        }
    }
}

void TestSkinResources::everySkinFileLoads()
{
    QFETCH(QString, file);
    QCOMPARE(loadProblem(skinFile(file)), QString());
    // An image in icons/ that is not an SVG passes loadProblem() but has no such view box, so it
    // fails here. Files in images/ may have any size.
    if (file.startsWith(QLatin1String("icons/"))) {
        // One grid for every glyph, so that they line up in the bars.
        QSvgRenderer renderer(skinFile(file));
        QCOMPARE(renderer.viewBoxF(), QRectF(0, 0, 24, 24));
    }
}

// Both sizes are inclusive limits, applied to width and height separately. The last column says
// whether the top left pixel must be fully transparent or must not be.
void TestSkinResources::animations_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("minSize");
    QTest::addColumn<QSize>("maxSize");
    QTest::addColumn<bool>("transparent");
    QTest::newRow("spinner") << QStringLiteral("images/waiting.gif") << QSize(48, 48) << QSize(128, 128)
                             << true;
    QTest::newRow("progress") << QStringLiteral("images/progress.gif") << QSize(300, 10) << QSize(500, 24)
                              << false;
}

void TestSkinResources::animations()
{
    QFETCH(QString, file);
    QFETCH(QSize, minSize);
    QFETCH(QSize, maxSize);
    QFETCH(bool, transparent);

    QMovie movie(skinFile(file));
    QVERIFY(movie.isValid());
    QVERIFY2(movie.frameCount() >= 12, qPrintable(QString::number(movie.frameCount())));
    // Decodes the first frame; before that currentImage() has nothing to return.
    QVERIFY(movie.jumpToFrame(0));
    // Keeps its own image, which does not change as the movie advances. The fixed format makes
    // alpha readable and lets the comparison further down look at pixels alone.
    const QImage first = movie.currentImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(first.width() >= minSize.width() && first.height() >= minSize.height());
    QVERIFY(first.width() <= maxSize.width() && first.height() <= maxSize.height());
    // Works in both directions: the spinner needs a clear corner, and the progress bar must not
    // have one. The spinner must be clear in its centre too, so a filled disc fails.
    QCOMPARE(qAlpha(first.pixel(0, 0)) == 0, transparent);
    if (transparent)
        QCOMPARE(qAlpha(first.pixel(first.width() / 2, first.height() / 2)), 0);

    // The animation moves: a frame from the middle differs from the first,
    // and every frame is shown for a visible but short time.
    for (int i = 0; i < movie.frameCount() / 2; ++i)
        QVERIFY(movie.jumpToNextFrame());
    // Half the frames have been stepped through from frame 0: with 12 frames, six jumps end on
    // frame 6. A file that repeats one picture fails here.
    QVERIFY(movie.currentImage().convertToFormat(QImage::Format_ARGB32) != first);
    // The delay read is that of the frame the loop stopped on, in milliseconds. The limits
    // correspond to 50 and 10 frames per second.
    QVERIFY(movie.nextFrameDelay() >= 20 && movie.nextFrameDelay() <= 100);
}

void TestSkinResources::startPageImages()
{
    const QImage english(skinFile(QStringLiteral("images/blu.png")));
    const QImage german(skinFile(QStringLiteral("images/blu_de.png")));
    // Checked first because two images that both failed to load would have equal sizes.
    QVERIFY(!english.isNull() && !german.isNull());
    // Drawn at twice the size they are shown at.
    QCOMPARE(german.size(), english.size());
    // At twice the display size, this range means a picture shown 180 to 360 pixels wide.
    QVERIFY(english.width() >= 360 && english.width() <= 720);
    QVERIFY(english.hasAlphaChannel());
    // Compares the pixels, so the English picture copied under the German name does not pass.
    QVERIFY(english != german);
}

void TestSkinResources::styleSheetApplies()
{
    // Set before the widgets exist, so each of them meets the sheet in its first polish.
    applySkin();
    MainWindow window;
    FormControlPanel panel;
    DlgOpenNetStream netStream;
    AdjustDialog adjust;
    FfAddFileProcessingDlg loading;
    IconShowDlg icon;
    // Must be declared before the overlays that receive it as parent. Locals are destroyed in
    // reverse order, so the overlays go first and a parent does not delete an object that lives on
    // the stack.
    QWidget video;
    FrmWaiting waiting(&video);
    QBluRayMenu menu(&video);
    // Rules are matched to a widget when it is polished, so without this step warnings about
    // single properties might not appear. The two overlays are not in the list: ensurePolished()
    // on video continues to its child widgets.
    for (QWidget* pWidget :
         std::initializer_list<QWidget*>{&window, &panel, &netStream, &adjust, &loading, &icon, &video})
        pWidget->ensurePolished();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Joins the messages so that one failing run shows them all.
    QVERIFY2(g_listWarnings.isEmpty(), qPrintable(g_listWarnings.join(QLatin1Char('\n'))));
}

void TestSkinResources::buttonIcons_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("icon");

    // Pairs of a button's object name and the base name of its icon file, for buttons that both
    // windows must have. The 15 pairs give 30 rows, named like "main btnPlay" and "panel btnPlay".
    const QList<QPair<const char*, const char*>> listBar = {{"btnPrev", "previous"},
                                                            {"btnBackward", "backward"},
                                                            {"btnStop", "stop"},
                                                            {"btnPlay", "play"},
                                                            {"btnPause", "pause"},
                                                            {"btnForward", "forward"},
                                                            {"btnNext", "next"},
                                                            {"btnSnapshot", "snapshot"},
                                                            {"btnSnapFolOpen", "snapshot_folder"},
                                                            {"btnEject", "eject"},
                                                            {"btnSpeakerOn", "speaker_on"},
                                                            {"btnSpeakerOff", "speaker_off"},
                                                            {"btnFullScreen", "fullscreen"},
                                                            {"btnRestore", "restore"},
                                                            {"btnNavPanel", "menu"}};
    for (const auto& button : listBar) {
        for (const char* pszWindow : {"main", "panel"})
            QTest::addRow("%s %s", pszWindow, button.first)
                << QString::fromLatin1(pszWindow) << QString::fromLatin1(button.first)
                << QString::fromLatin1(button.second);
    }
    // Buttons looked up in the main window only. Names are case-sensitive, so "BtnOrder" has to
    // keep its capital letter. Several buttons share a picture, for example "open" and
    // "open_disc".
    const QList<QPair<const char*, const char*>> listMainOnly = {{"btnOpen", "open"},
                                                                 {"btnLoadDis", "open_disc"},
                                                                 {"btnPlayListSwitch", "playlist"},
                                                                 {"BtnOrder", "order"},
                                                                 {"btnRandom", "random"},
                                                                 {"btnSingle", "single"},
                                                                 {"btnOpenFolder", "open"},
                                                                 {"btnOpenDisc", "open_disc"},
                                                                 {"btnPlayListAdd", "add"},
                                                                 {"btnPlayListRemove", "remove"},
                                                                 {"btnPlayListClear", "clear"},
                                                                 {"btnPlayListOpenDisc", "open_disc"},
                                                                 {"btnPlayListStopDisc", "eject"}};
    for (const auto& button : listMainOnly)
        QTest::addRow("main %s", button.first) << QStringLiteral("main") << QString::fromLatin1(button.first)
                                               << QString::fromLatin1(button.second);
}

void TestSkinResources::buttonIcons()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(QString, icon);

    applySkin();
    MainWindow mainWindow;
    FormControlPanel panel;
    // The cast gives both branches of the conditional a common type, which two unrelated window
    // pointers lack.
    QWidget* pWindow = window == QLatin1String("main") ? static_cast<QWidget*>(&mainWindow) : &panel;
    pWindow->ensurePolished();
    // Searches the whole widget tree below the window, so a button may move to another container
    // without breaking the test.
    auto* pButton = pWindow->findChild<QAbstractButton*>(button);
    QVERIFY(pButton);
    QVERIFY2(!pButton->icon().isNull(), "the style sheet gives this button no icon");
    QVERIFY(pButton->iconSize().width() >= 16 && pButton->iconSize().width() <= 24);
    // The expected files are drawn at the button's own icon size. Rendering both sides alike is
    // what makes an exact pixel comparison possible.
    const QSize size = pButton->iconSize();
    const QIcon expected(skinFile(QStringLiteral("icons/%1.svg").arg(icon)));
    QCOMPARE(iconImage(pButton->icon(), size), iconImage(expected, size));
    // A disabled button shows the dimmed glyph, not a copy of the normal one.
    const QIcon dimmed(skinFile(QStringLiteral("icons/%1_disabled.svg").arg(icon)));
    // When an icon has no disabled picture, Qt derives a greyed one from the normal picture, and
    // that would not match the file. The expected file is drawn in normal mode because it is
    // already dimmed.
    QCOMPARE(iconImage(pButton->icon(), size, QIcon::Disabled), iconImage(dimmed, size));
    // Makes sure the two files differ. If they were equal, the comparison above could not tell
    // whether the disabled picture was set at all.
    QVERIFY(iconImage(dimmed, size) != iconImage(expected, size));
}

void TestSkinResources::namesOfOtherWindowsKeepTheirLook()
{
    // "btnPlay" and "btnRestore" are text buttons in the dialogs: the icons
    // of the main window's buttons of the same names must not reach them.
    applySkin();
    // Both dialogs are created under the skin. A rule for a bare "#btnPlay" would reach them,
    // whereas one that starts with the window's class does not.
    DlgOpenNetStream netStream;
    AdjustDialog adjust;
    netStream.ensurePolished();
    adjust.ensurePolished();
    for (QAbstractButton* pButton : {netStream.findChild<QAbstractButton*>(QStringLiteral("btnPlay")),
                                     netStream.findChild<QAbstractButton*>(QStringLiteral("btnCancel")),
                                     adjust.findChild<QAbstractButton*>(QStringLiteral("btnRestore")),
                                     adjust.findChild<QAbstractButton*>(QStringLiteral("btnClose"))}) {
        // findChild() gives null for a renamed button. Stopping here avoids using that pointer and
        // keeps the test from passing without a button to look at.
        QVERIFY(pButton);
        QVERIFY2(pButton->icon().isNull(), qPrintable(pButton->objectName()));
    }
}

// Every "Class #name" of the style sheet names a widget that the real window
// of that class has: a renamed or removed widget leaves no stale rule.
void TestSkinResources::selectorsNameRealWidgets()
{
    // The skin is not applied here. The sheet is read as text and compared with the object names
    // in real windows, so the widgets need neither polishing nor showing.
    MainWindow window;
    FormControlPanel panel;
    DlgOpenNetStream netStream;
    AdjustDialog adjust;
    FrmWaiting waiting;
    FfAddFileProcessingDlg loading;
    IconShowDlg icon;
    auto* pPlayList = window.findChild<PlayListFrame*>();
    QVERIFY(pPlayList);
    // The sliders are counted by class: at least two in the main window and exactly five in the
    // adjust dialog. Adding or removing one in that dialog means changing this number.
    QVERIFY(window.findChildren<NyPlaySeekingBar*>().size() >= 2);
    QCOMPARE(adjust.findChildren<NyPlaySeekingBar*>().size(), 5);
    // A class is checked only if a window of it is in this list. The playlist frame belongs to the
    // main window, but is listed because rules may begin with its class.
    const QList<QWidget*> listWindows = {&window,  &panel,   &netStream, &adjust,
                                         &waiting, &loading, &icon,      pPlayList};

    const QString strRaw = readText(skinFile(QStringLiteral("style.qss")));
    // The shortest match, across line ends, removes each comment by itself; a greedy one would
    // also swallow the rules between two comments. Selectors that are commented out are thus not
    // checked.
    static const QRegularExpression reComment(QStringLiteral("/\\*.*?\\*/"),
                                              QRegularExpression::DotMatchesEverythingOption);
    const QString strSheet = QString(strRaw).remove(reComment);
    // A class name starts with a capital and must not follow a letter, "#", "." or "-", so the
    // "Play" in "btnPlay" is not taken for one. The second group holds one or more names:
    // "MainWindow #a > #b" gives the class "MainWindow" and the names "a" and "b".
    static const QRegularExpression reSelector(
        QStringLiteral("(?<![\\w#.-])([A-Z]\\w*)((?:\\s*>?\\s*#\\w+)+)"));
    static const QRegularExpression reName(QStringLiteral("#(\\w+)"));
    QSet<QString> setChecked;
    for (auto it = reSelector.globalMatch(strSheet); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString strClass = match.captured(1);
        QWidget* pWindow = nullptr;
        for (QWidget* pCandidate : listWindows) {
            // Compares the exact class name, so a rule written for a base class is not applied to
            // a window derived from it.
            if (QLatin1String(pCandidate->metaObject()->className()) == strClass)
                pWindow = pCandidate;
        }
        if (!pWindow)
            continue; // a Qt class, or a view checked elsewhere
        for (auto itName = reName.globalMatch(match.captured(2)); itName.hasNext();) {
            const QString strName = itName.next().captured(1);
            // States such as ":hover" repeat the same selector. The set counts each class and name
            // once, so the final count reflects different widgets and not the number of rules.
            setChecked.insert(strClass + QLatin1Char(' ') + strName);
            // "Class#name" can mean the window itself, and findChild() looks only below it, so the
            // window's own name is compared first.
            QVERIFY2(pWindow->objectName() == strName || pWindow->findChild<QObject*>(strName),
                     qPrintable(strClass + QStringLiteral(" has no widget #") + strName));
        }
    }
    // The rules of the main window, its panel and the dialogs were all seen.
    QVERIFY(setChecked.size() > 60);
}

void TestSkinResources::overlayProperties()
{
    // Qt assigns property values from a style sheet when a widget is polished. The sheet is
    // therefore set first, the widgets are polished next, and the getters are read last.
    applySkin();
    QWidget video;
    QBluRayMenu menu(&video);
    FrmWaiting waiting(&video);
    FfAddFileProcessingDlg loading;
    IconShowDlg icon;
    for (QWidget* pWidget : std::initializer_list<QWidget*>{&video, &loading, &icon})
        pWidget->ensurePolished();

    // Disc menu: four distinct row colours, none left at the built-in ones.
    const QList<QColor> listColors = {menu.menuItemFontColor(), menu.menuItemFontColorH(),
                                      menu.menuItemFontColorS(), menu.menuItemFontColorI()};
    // Matched by index with the list above.
    const QList<QColor> listDefaults = {QColor(255, 255, 255), QColor(255, 0, 0), QColor(0, 255, 0),
                                        QColor(0, 0, 255)};
    for (int i = 0; i < listColors.size(); ++i) {
        QVERIFY(listColors.at(i).isValid());
        // The first colour is exempt: white may stay white. The other three must differ from their
        // entry in the list, and the inner loop then compares all six pairs.
        QVERIFY(listColors.at(i) != listDefaults.at(i) || i == 0);
        for (int j = i + 1; j < listColors.size(); ++j)
            QVERIFY(listColors.at(i) != listColors.at(j));
    }
    // A property the sheet did not set gives an empty path, which is reported as "missing".
    QCOMPARE(loadProblem(menu.menuListBgImage()), QString());
    // The border is a text of four numbers separated by commas, one inset for each side of the
    // background picture.
    const QStringList listBorder = menu.menuListBgImageBorder().split(QLatin1Char(','));
    QCOMPARE(listBorder.size(), 4);
    const QImage bg(menu.menuListBgImage());
    for (const QString& strPart : listBorder) {
        bool bOk = false;
        const int nInset = strPart.toInt(&bOk);
        // Two opposite insets must leave something between them. With a smaller side of 60 pixels,
        // 29 passes because 58 is below 60, and 30 fails.
        QVERIFY(bOk && nInset > 0 && 2 * nInset < qMin(bg.width(), bg.height()));
    }

    // Animations.
    QCOMPARE(loadProblem(waiting.waitingGif()), QString());
    QCOMPARE(loadProblem(loading.progressGif()), QString());

    // On-screen symbols: every kind has a picture with an alpha channel.
    for (const QString& strImage : {icon.pausegroundImge(), icon.backwardImge(), icon.forwardImge(),
                                    icon.volumUpImge(), icon.volumDownImge(), icon.snapshotImge()}) {
        QCOMPARE(loadProblem(strImage), QString());
        QVERIFY(QImage(strImage).hasAlphaChannel());
    }
    QVERIFY(icon.pausegroundSize().isValid() && icon.backgroundSize().isValid());
    // Fails only if both sizes are 33 x 33; one of them may be.
    QVERIFY(icon.pausegroundSize() != QSize(33, 33) || icon.backgroundSize() != QSize(33, 33));
}

void TestSkinResources::germanTranslationComplete()
{
    QString strError;
    const QList<TsMessage> listMessages =
        readTs(m_strSource + QStringLiteral("/translations/reelhall_de.ts"), &strError);
    QVERIFY2(strError.isEmpty(), qPrintable(strError));
    QVERIFY(!listMessages.isEmpty());

    // A text that is both a key name and a menu entry ("Left") is split by the
    // "shortcut" comment: only that entry must keep its source text.
    QSet<QString> setDisambiguated;
    for (const TsMessage& message : listMessages) {
        // The key joins context and source text, so a "Left" marked as a shortcut in one context
        // has no effect on a "Left" in another.
        if (message.strComment == QLatin1String("shortcut"))
            setDisambiguated.insert(message.strContext + QLatin1Char('|') + message.strSource);
    }
    // A "shortcut" comment decides first. An entry without a comment counts only if it looks like
    // a key and has no marked twin: "Ctrl+S" must stay as it is, while a plain "Left" beside a
    // marked "Left" in the same context may be translated.
    const auto isShortcutEntry = [&setDisambiguated](const TsMessage& message) {
        if (message.strComment == QLatin1String("shortcut"))
            return true;
        // The engine's stereo modes ("Left", "Right") are names, never keys.
        if (message.strContext == QLatin1String("Audio_Channel_Choice"))
            return false;
        return message.strComment.isEmpty() && isShortcutText(message.strSource) &&
               !setDisambiguated.contains(message.strContext + QLatin1Char('|') + message.strSource);
    };

    // Problems are collected instead of failing at the first, so one run lists every entry that
    // needs work.
    QStringList listProblems;
    for (const TsMessage& message : listMessages) {
        // These entries belong to texts that are no longer found in the program's sources, so
        // their translations do not matter.
        if (message.strType == QLatin1String("vanished") || message.strType == QLatin1String("obsolete"))
            continue;
        const QString strWhere =
            message.strContext + QStringLiteral(": \"") + message.strSource + QLatin1Char('"');
        if (message.strType == QLatin1String("unfinished")) {
            listProblems.append(strWhere + QStringLiteral(" is not translated"));
            continue;
        }
        // Each plural form is checked by itself and must keep all placeholders of the source, "%n"
        // included. The chain reports at most one problem for a form, so another may show up once
        // the first is solved.
        for (const QString& strTranslation : message.listTranslations) {
            if (strTranslation.isEmpty() && !message.strSource.isEmpty())
                listProblems.append(strWhere + QStringLiteral(" has an empty translation"));
            else if (placeholders(strTranslation) != placeholders(message.strSource))
                listProblems.append(strWhere + QStringLiteral(" changes its placeholders"));
            else if (mnemonics(strTranslation) != mnemonics(message.strSource))
                listProblems.append(strWhere + QStringLiteral(" changes its mnemonic"));
            else if (isShortcutEntry(message) && strTranslation != message.strSource)
                listProblems.append(strWhere + QStringLiteral(" is a shortcut and must stay as it is"));
        }
    }
    QVERIFY2(listProblems.isEmpty(), qPrintable(listProblems.join(QLatin1Char('\n'))));
}

void TestSkinResources::compiledTranslations_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("de") << QStringLiteral("de");
}

void TestSkinResources::compiledTranslations()
{
    QFETCH(QString, language);
    const QString strQm =
        rhtest::binDir() + QStringLiteral("/resources/translations/reelhall_%1.qm").arg(language);
    QTranslator translator;
    // Loaded from beside the program but compared with the .ts file of the source tree, so an
    // outdated compiled file is noticed.
    QVERIFY2(translator.load(strQm), qPrintable(strQm));

    // Every finished entry of the source file is what the compiled file answers.
    QString strError;
    const QList<TsMessage> listMessages =
        readTs(m_strSource + QStringLiteral("/translations/reelhall_%1.ts").arg(language), &strError);
    QVERIFY2(strError.isEmpty(), qPrintable(strError));
    int nChecked = 0;
    for (const TsMessage& message : listMessages) {
        // Leaves out unfinished and dropped entries, empty texts, and plurals with several forms,
        // whose answer would depend on a number that is not passed here.
        if (!message.strType.isEmpty() || message.listTranslations.size() != 1 ||
            message.listTranslations.constFirst().isEmpty())
            continue;
        const QByteArray baComment = message.strComment.toUtf8();
        const QString strAnswer = translator.translate(message.strContext.toUtf8().constData(),
                                                       message.strSource.toUtf8().constData(),
                                                       baComment.isEmpty() ? nullptr : baComment.constData());
        // An empty answer means the entry was not found. That is accepted only if translation and
        // source are the same; otherwise the comparison below fails.
        if (strAnswer.isEmpty() && message.listTranslations.constFirst() == message.strSource)
            continue; // lrelease may leave out entries identical to their source
        QCOMPARE(strAnswer, message.listTranslations.constFirst());
        ++nChecked;
    }
    // Without this a German file whose entries were all skipped would pass. The English one may
    // have nothing to compare, since its texts can be unfinished or equal to their source.
    if (language == QLatin1String("de"))
        QVERIFY(nChecked > 0);
}

void TestSkinResources::desktopEntry()
{
    const QString strPath = m_strSource + QStringLiteral("/org.reelhall.Reelhall.desktop");
    // A missing file or group gives an empty map, and the first comparison fails.
    const QMap<QString, QString> entry = desktopGroup(strPath, QStringLiteral("Desktop Entry"));
    QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Reelhall"));
    QCOMPARE(entry.value(QStringLiteral("GenericName")), QStringLiteral("Media Player"));
    QVERIFY(!entry.value(QStringLiteral("GenericName[de]")).isEmpty());
    // "%U" is the desktop entry code for a list of URLs, so several files can be opened with one
    // start of the program.
    QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("reelhall %U"));
    // A name to look up in the icon theme, without path or suffix. It has to agree with the file
    // names tested in hicolorIcons().
    QCOMPARE(entry.value(QStringLiteral("Icon")), QStringLiteral("reelhall"));
    QCOMPARE(entry.value(QStringLiteral("Categories")), QStringLiteral("AudioVideo;Player;Video;"));

    const QString strMime = entry.value(QStringLiteral("MimeType"));
    QVERIFY(strMime.endsWith(QLatin1Char(';')));
    // The closing semicolon would otherwise add an empty last entry, which the pattern check below
    // would reject.
    const QStringList listMime = strMime.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const char* pszType : {"video/mp4", "video/x-matroska", "audio/mpeg", "audio/flac",
                                "application/x-cd-image", "x-content/video-bluray", "x-content/video-dvd"})
        QVERIFY2(listMime.contains(QString::fromLatin1(pszType)), pszType);
    // Goes through the whole list, so a stray space or a missing slash in any type is found, not
    // just in the seven required ones.
    for (const QString& strType : listMime)
        QVERIFY2(
            QRegularExpression(QStringLiteral("^[a-z0-9.+-]+/[a-zA-Z0-9.+-]+$")).match(strType).hasMatch(),
            qPrintable(strType));
}

void TestSkinResources::hicolorIcons_data()
{
    QTest::addColumn<int>("size");
    for (int nSize : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        QTest::addRow("%dx%d", nSize, nSize) << nSize;
}

void TestSkinResources::hicolorIcons()
{
    QFETCH(int, size);
    // One arg() call replaces both "%1" marks: 48 gives the folder "48x48".
    const QImage image(m_strSource + QStringLiteral("/icons/hicolor/%1x%1/apps/reelhall.png").arg(size));
    QVERIFY(!image.isNull());
    // The picture must really have the size its folder promises; a scaled copy of another size in
    // the wrong folder fails.
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // a rounded tile, not a square
    QCOMPARE(loadProblem(m_strSource + QStringLiteral("/icons/hicolor/scalable/apps/reelhall.svg")),
             QString());
}

void TestSkinResources::appStreamMetadata()
{
    QFile file(m_strSource + QStringLiteral("/org.reelhall.Reelhall.metainfo.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(doc.setContent(&file));
    const QDomElement component = doc.documentElement();
    QCOMPARE(component.tagName(), QStringLiteral("component"));
    QCOMPARE(component.attribute(QStringLiteral("type")), QStringLiteral("desktop-application"));
    QCOMPARE(component.firstChildElement(QStringLiteral("id")).text(),
             QStringLiteral("org.reelhall.Reelhall"));
    // The text is used as a file name beside the metadata, so renaming the desktop file without
    // changing this entry fails.
    const QString strLaunchable = component.firstChildElement(QStringLiteral("launchable")).text();
    QVERIFY(QFileInfo::exists(m_strSource + QLatin1Char('/') + strLaunchable));
    QVERIFY(!component.firstChildElement(QStringLiteral("metadata_license")).text().isEmpty());
    QVERIFY(!component.firstChildElement(QStringLiteral("summary")).text().isEmpty());
    // Asking a null element for a child gives another null element, so a missing description and a
    // description without a paragraph both fail here.
    QVERIFY(!component.firstChildElement(QStringLiteral("description"))
                 .firstChildElement(QStringLiteral("p"))
                 .isNull());
}

void TestSkinResources::mediaListTemplate()
{
    // The copy beside the program is the one the player writes its list through.
    const QStringList listTemplates = {m_strSource + QStringLiteral("/medialist.xml"),
                                       rhtest::binDir() + QStringLiteral("/medialist.xml")};
    for (const QString& strPath : listTemplates) {
        QFile file(strPath);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(strPath));
        QDomDocument doc;
        QVERIFY(doc.setContent(&file));
        const QDomNodeList entries = doc.documentElement().elementsByTagName(QStringLiteral("FilePath"));
        // Exactly one entry may exist: it is the pattern, and a second one would mean that a real
        // list had been saved over the template.
        QCOMPARE(entries.size(), 1);
        const QDomElement pattern = entries.at(0).toElement();
        for (const char* pszAttribute : {"file", "nAudioIndex", "nChannelIndex", "nSubtitleIndex"})
            QVERIFY2(pattern.hasAttribute(QString::fromLatin1(pszAttribute)), pszAttribute);
        // The attribute must be present but empty, so the template names no media file.
        QVERIFY(pattern.attribute(QStringLiteral("file")).isEmpty());
    }
}

// The class with Q_OBJECT is declared in this .cpp file, so the moc output has to be included
// here, after the full declaration. Without it the meta-object code would be missing when linking.
RH_TEST_MAIN(TestSkinResources)
#include "tst_skinresources.moc"
