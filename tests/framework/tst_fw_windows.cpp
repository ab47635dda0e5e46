/*
 * Tests the message boxes, the dialog base and the main window base, from texts and buttons to
 * centring, the Help menu and saved positions. A modal box blocks the call that opens it, so
 * BoxAnswerer is created beforehand, and its timer records and closes the box from inside that
 * call. initTestCase() prepares the icon, the German translation and the log file for the tests
 * after it. The language, the about icon flag and the log reach beyond a single test, so a test
 * that changes the language or the flag puts it back.
 */
#include "Framework.h"
#include "Log.h"
#include "NyDialogBase.h"
#include "NyMainWindowBase.h"
#include "NyMessageBox.h"
#include "NyProductInfo.h"
#include "NyResourceMgr.h"
#include "testenv.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Answers the next modal message box: records what it showed, then presses
// a button (NoButton: the Escape key).
class BoxAnswerer : public QObject
{
    Q_OBJECT
public:
    // The timer fires every 20 ms, also inside the event loop of the modal box, until a box is
    // found.
    explicit BoxAnswerer(QMessageBox::StandardButton press) : m_press(press)
    {
        connect(&m_timer, SIGNAL(timeout()), this, SLOT(onTimerTimeout()));
        m_timer.start(20);
    }

    bool m_bSeen = false;
    QString m_strTitle;
    QString m_strPlainText;
    Qt::TextFormat m_format = Qt::AutoText;
    QMessageBox::StandardButton m_default = QMessageBox::NoButton;
    bool m_bHasIcon = false;

private slots:
    void onTimerTimeout()
    {
        // Null without a modal widget and also when that widget is not a message box; the timer
        // then just tries again.
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!pBox || !pBox->isVisible())
            return;
        // One answerer handles a single box. Everything is recorded before the press, because that
        // closes the box and lets the blocked call go on.
        m_timer.stop();
        m_bSeen = true;
        m_strTitle = pBox->windowTitle();
        QTextDocument doc;
        doc.setHtml(pBox->text());
        // A plain text box keeps its text as it is, tags included. Other text goes through the
        // document, so only the visible words are recorded.
        m_strPlainText = pBox->textFormat() == Qt::PlainText ? pBox->text() : doc.toPlainText();
        m_format = pBox->textFormat();
        m_default = pBox->standardButton(pBox->defaultButton());
        m_bHasIcon = !pBox->iconPixmap().isNull();
        if (m_press == QMessageBox::NoButton)
            QTest::keyClick(pBox, Qt::Key_Escape);
        else
            pBox->button(m_press)->click();
    }

private:
    QMessageBox::StandardButton m_press;
    QTimer m_timer;
};

// Counts the calls and opens no box, so a test can trigger the About action without a BoxAnswerer.
class CountingHooks : public NyCommonMainWindowInt
{
public:
    CountingHooks() : NyCommonMainWindowInt(nullptr, nullptr) {}
    void showAbout(QWidget* pParent) override
    {
        ++m_nAbout;
        m_pParent = pParent;
    }
    int m_nAbout = 0;
    QWidget* m_pParent = nullptr;
};

// A file that cannot be opened gives an empty list, so counting lines before the log exists yields
// 0. The line break that ends the file adds no empty entry.
QStringList readLines(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QPoint screenCentre()
{
    return QGuiApplication::primaryScreen()->availableGeometry().center();
}

} // namespace

class TestWindows : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_strLog;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        NyProductInfo::instance();
        const QString strRoot = m_dir.path() + QStringLiteral("/resources");
        QImage icon(256, 256, QImage::Format_ARGB32);
        // A plain filled picture will do, since aboutBox() only looks at whether the icon is null.
        icon.fill(Qt::darkCyan);
        QVERIFY(QDir().mkpath(strRoot + QStringLiteral("/icons/hicolor/256x256/apps")));
        QVERIFY(icon.save(strRoot + QStringLiteral("/icons/hicolor/256x256/apps/reelhall.png")));
        QVERIFY(QDir().mkpath(strRoot + QStringLiteral("/translations")));
        QVERIFY(QFile::copy(QStringLiteral(FW_TEST_QM),
                            strRoot + QStringLiteral("/translations/reelhall_de.qm")));
        NyResourceMgr::instance()->setProductResourceRoot(strRoot);
        m_strLog = m_dir.path() + QStringLiteral("/log.txt");
        SetLogfile(QFile::encodeName(m_strLog).constData());
        SetLogLevel(1);
    }

    // Buttons travel as int and are cast back in the test. press is what BoxAnswerer gets, with
    // NoButton for Escape; expected is the returned button. caption is the title the box must
    // show, which differs from title only where that is empty.
    void messageBoxes_data()
    {
        QTest::addColumn<bool>("question");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("press");
        QTest::addColumn<bool>("richText");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("caption");

        QTest::newRow("information ok")
            << false << QStringLiteral("Reelhall") << QStringLiteral("Invalid Blu-ray file.")
            << int(QMessageBox::Ok) << int(QMessageBox::NoButton) << int(QMessageBox::Ok) << false
            << int(QMessageBox::Ok) << QStringLiteral("Reelhall");
        // The press differs from the default button, so returning the default would fail. The line
        // break in the text tests the escaping in the log.
        QTest::newRow("question no") << true << QStringLiteral("Preferences")
                                     << QStringLiteral("You have changed some settings.\nSave them?")
                                     << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
                                     << int(QMessageBox::Yes) << int(QMessageBox::No) << false
                                     << int(QMessageBox::No) << QStringLiteral("Preferences");
        // Escape has to come back as Cancel, not as the default Yes.
        QTest::newRow("question escape") << true << QStringLiteral("Preferences") << QStringLiteral("Leave?")
                                         << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
                                         << int(QMessageBox::Yes) << int(QMessageBox::NoButton) << false
                                         << int(QMessageBox::Cancel) << QStringLiteral("Preferences");
        // Tests two things: the empty title is replaced by the product name, and the tags stay
        // visible because rich text is off.
        QTest::newRow("empty title") << false << QString() << QStringLiteral("<b>not bold</b>")
                                     << int(QMessageBox::Ok) << int(QMessageBox::NoButton)
                                     << int(QMessageBox::Ok) << false << int(QMessageBox::Ok)
                                     << QStringLiteral("Reelhall");
        QTest::newRow("rich text") << false << QStringLiteral("Reelhall")
                                   << QStringLiteral("<b>bold</b> text") << int(QMessageBox::Ok)
                                   << int(QMessageBox::NoButton) << int(QMessageBox::Ok) << true
                                   << int(QMessageBox::Ok) << QStringLiteral("Reelhall");
    }

    void messageBoxes()
    {
        QFETCH(bool, question);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(int, press);
        QFETCH(bool, richText);
        QFETCH(int, expected);
        QFETCH(QString, caption);

        // The log grows over all rows, so the new lines are those after this count.
        const int nLinesBefore = readLines(m_strLog).size();
        BoxAnswerer answerer(static_cast<QMessageBox::StandardButton>(press));
        const auto standardButtons = QMessageBox::StandardButtons(buttons);
        const auto defButton = static_cast<QMessageBox::StandardButton>(defaultButton);
        const QMessageBox::StandardButton result =
            question ? NyMessageBox::question(nullptr, title, text, standardButtons, defButton,
                                              QMessageBox::Cancel, richText)
                     : NyMessageBox::information(nullptr, title, text, standardButtons, defButton,
                                                 QMessageBox::Cancel, richText);
        QVERIFY(answerer.m_bSeen);
        QCOMPARE(int(result), expected);
        QCOMPARE(answerer.m_strTitle, caption);
        QCOMPARE(answerer.m_format, richText ? Qt::RichText : Qt::PlainText);
        if (!richText)
            QCOMPARE(answerer.m_strPlainText, text);
        if (defButton != QMessageBox::NoButton)
            QCOMPARE(answerer.m_default, defButton);

        // What the user was told, one log line, newlines escaped.
        const QStringList listNew = readLines(m_strLog).mid(nLinesBefore);
        QVERIFY(!listNew.isEmpty());
        // For "question no" the line ends in: question [Preferences] You have changed some
        // settings.\nSave them? There a backslash and an n replace the line break. The text is
        // copied first because replace() changes the string it is called on.
        const QString strExpected =
            QStringLiteral("NyMessageBox(1): %1 [%2] %3")
                .arg(question ? QStringLiteral("question") : QStringLiteral("information"), caption,
                     QString(text).replace(QLatin1Char('\n'), QLatin1String("\\n")));
        // Only the end is compared, which leaves room for whatever the log puts before the
        // message.
        QVERIFY2(listNew.first().endsWith(strExpected), qPrintable(listNew.first()));
    }

    void dialogCentresOverReference_data()
    {
        QTest::addColumn<bool>("resizable");
        QTest::newRow("fixed") << false;
        QTest::newRow("resizable") << true;
    }

    void dialogCentresOverReference()
    {
        QFETCH(bool, resizable);

        QWidget reference;
        reference.setGeometry(60, 80, 500, 400);
        reference.show();
        QVERIFY(QTest::qWaitForWindowExposed(&reference));

        NyDialogBase dialog(&reference);
        auto* pLayout = new QVBoxLayout(&dialog);
        auto* pClient = new QFrame(&dialog);
        pClient->setObjectName(QStringLiteral("nyDialogExClient"));
        auto* pClientLayout = new QVBoxLayout(pClient);
        pClientLayout->addWidget(new QLabel(QStringLiteral("Some content of the dialog"), pClient));
        pLayout->addWidget(pClient);
        dialog.postCreateDerivedDialog(true, resizable, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Reelhall"));

        dialog.adjuestDlgSizeAndShow(&reference);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.isModal());
        QVERIFY(dialog.width() >= dialog.minimumSizeHint().width());
        const QPoint ptOffset = dialog.geometry().center() - reference.geometry().center();
        // Two pixels in total are allowed, as halving odd and even sizes rounds differently: an
        // offset of 1,1 passes, 2,1 does not.
        QVERIFY2(ptOffset.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(ptOffset.x()).arg(ptOffset.y())));
        // A fixed dialog has the same minimum and maximum size, a resizable one must not.
        QCOMPARE(dialog.minimumSize() == dialog.maximumSize(), !resizable);
        dialog.reject();
    }

    void helpMenuComesLast()
    {
        NyMainWindowBase window;
        QMenuBar menuBar;
        menuBar.addMenu(QStringLiteral("File"));
        menuBar.addMenu(QStringLiteral("Tools"));
        window.appendStandardMenus(&menuBar);
        // The second call must not add another Help menu: two own menus plus Help make 3, and Help
        // still holds one action.
        window.appendStandardMenus(&menuBar);

        QCOMPARE(menuBar.actions().size(), 3);
        QMenu* pHelp = menuBar.actions().constLast()->menu();
        QVERIFY(pHelp);
        QCOMPARE(pHelp->objectName(), QStringLiteral("menuHelp"));
        QCOMPARE(pHelp->title(), QStringLiteral("Help"));
        QCOMPARE(pHelp->actions().size(), 1);
        QCOMPARE(pHelp->actions().first()->text(), QStringLiteral("About Reelhall"));

        // Retranslated on a language switch.
        QVERIFY(NyResourceMgr::instance()->setCurrentLanguage(QStringLiteral("de")));
        // The new title may arrive only through the event loop, so the check is repeated until it
        // fits or times out.
        QTRY_COMPARE(pHelp->title(), QStringLiteral("Hilfe"));
        // Other tests compare English texts and use the same resource manager, so the language has
        // to go back.
        QVERIFY(NyResourceMgr::instance()->setCurrentLanguage(QStringLiteral("en")));
        QTRY_COMPARE(pHelp->title(), QStringLiteral("Help"));
    }

    void aboutBox_data()
    {
        QTest::addColumn<bool>("iconShown");
        QTest::newRow("with icon") << true;
        QTest::newRow("without icon") << false;
    }

    void aboutBox()
    {
        QFETCH(bool, iconShown);

        NyMainWindowBase window;
        QMenuBar menuBar;
        window.appendStandardMenus(&menuBar);
        Framework::setAboutIcnShow(iconShown);
        BoxAnswerer answerer(QMessageBox::Ok);
        menuBar.findChild<QAction*>(QStringLiteral("actionAbout"))->trigger();
        // The flag outlives this test. It is put back before the first check, because a failing
        // check returns at once.
        Framework::setAboutIcnShow(true);

        QVERIFY(answerer.m_bSeen);
        QCOMPARE(answerer.m_strTitle, QStringLiteral("About Reelhall"));
        QVERIFY2(answerer.m_strPlainText.contains(QStringLiteral("© 2026 Reelhall Project")),
                 qPrintable(answerer.m_strPlainText));
        QVERIFY(answerer.m_strPlainText.contains(QLatin1String("https://reelhall.org")));
        QVERIFY(answerer.m_strPlainText.contains(QLatin1String("1.0.0.1")));
        QCOMPARE(answerer.m_bHasIcon, iconShown);
    }

    // With hooks set, the About action must go to them and not open the usual box, which would
    // block trigger() here without an answerer.
    void aboutGoesThroughTheHooks()
    {
        NyMainWindowBase window;
        QMenuBar menuBar;
        window.appendStandardMenus(&menuBar);
        CountingHooks hooks;
        window.setNyCommonMainWindowInt(&hooks);
        QCOMPARE(window.nyCommonMainWindowInt(), &hooks);
        menuBar.findChild<QAction*>(QStringLiteral("actionAbout"))->trigger();
        QCOMPARE(hooks.m_nAbout, 1);
        QCOMPARE(hooks.m_pParent, &window);
    }

    void windowPositionIsRemembered()
    {
        const QRect rcAvailable = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect rcWanted(rcAvailable.left() + 40, rcAvailable.top() + 50, 320, 240);
        {
            NyMainWindowBase window;
            window.setObjectName(QStringLiteral("RememberedWindow"));
            // This expects nothing saved under the name yet, so the given size is used and the
            // window is centred.
            window.loadDefaultWindowPos(300, 200, true);
            QCOMPARE(window.size(), QSize(300, 200));
            QVERIFY((window.geometry().center() - screenCentre()).manhattanLength() <= 2);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.setGeometry(rcWanted);
            QTRY_COMPARE(window.geometry(), rcWanted);
            // There is no call to saveWindowPos() here; the window has to save its place on its
            // own when it is closed or destroyed.
            window.close();
        }
        NyMainWindowBase again;
        again.setObjectName(QStringLiteral("RememberedWindow"));
        // The object name links both windows. With 0 by 0 as the default, the size can only come
        // from the saved entry.
        again.loadDefaultWindowPos(0, 0, true);
        QCOMPARE(again.geometry(), rcWanted);
    }

    void badSavedPositionsAreNotUsed()
    {
        {
            NyMainWindowBase window;
            window.setObjectName(QStringLiteral("FarWindow"));
            // Far beyond common screens, and saved without showing the window, so that the window
            // system cannot move it first.
            window.setGeometry(20000, 20000, 300, 200);
            window.saveWindowPos();
        }
        NyMainWindowBase far;
        far.setObjectName(QStringLiteral("FarWindow"));
        far.loadDefaultWindowPos(300, 200, true);
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(far.geometry().center()));

        {
            NyMainWindowBase window;
            window.setObjectName(QStringLiteral("FullWindow"));
            window.showFullScreen();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.saveWindowPos();
        }
        NyMainWindowBase full;
        full.setObjectName(QStringLiteral("FullWindow"));
        full.loadDefaultWindowPos(300, 200, true);
        // Only the full screen state must be gone; size and place are left unchecked.
        QVERIFY(!(full.windowState() & Qt::WindowFullScreen));
    }

    // A new window reports false until setAppEventLoopStarted() is called on it.
    void loopFlag()
    {
        NyMainWindowBase window;
        QVERIFY(!window.isAppEventLoopStarted());
        window.setAppEventLoopStarted();
        QVERIFY(window.isAppEventLoopStarted());
    }
};

RH_TEST_MAIN(TestWindows)
#include "tst_fw_windows.moc"
