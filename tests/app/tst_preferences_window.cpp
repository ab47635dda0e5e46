// The preferences and log collection as the running window offers them:
// from the Tools menu, with the real engine and the real translations.
#include "../dialogs/ModalAnswer.h"
#include "../openflow/OpenFlowSupport.h"
#include "NYGA.h"
#include "NyProductInfo.h"
#include "NyResourceMgr.h"
#include "NyResourceSkin.h"
#include "NySettings.h"
#include "TestMedia.h"
#include "app/AutoRun.h"
#include "app/DiagnosticLogs.h"
#include "app/MainWindowBase.h"
#include "dialogs/LogOutputDlg.h"
#include "dialogs/PreferencesDialog.h"
#include "mainwindow/MainWindow.h"
#include "testenv.h"
#include "ui_MainWindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>

#include <functional>

using namespace openflow;

namespace {

QStringList g_listStarts;

bool recordStart(const QString& strProgram, const QStringList& listArguments)
{
    // Only the program's file name is kept, so the expected text does not depend on the
    // installation folder.
    g_listStarts << (QStringList{QFileInfo(strProgram).fileName()} + listArguments).join(QLatin1Char(' '));
    return true;
}

// Runs pfnAct on the dialog of type T once it is the modal window.
template <class T> void whenModal(std::function<void(T*)> pfnAct)
{
    // The timer fires inside the event loop of the modal dialog. whenModal must therefore be
    // called before the action that opens the dialog, since that action blocks. If no dialog of
    // type T appears in time, the check returns and pfnAct does not run.
    QTimer::singleShot(0, [pfnAct] {
        QTRY_VERIFY(qobject_cast<T*>(QApplication::activeModalWidget()));
        pfnAct(qobject_cast<T*>(QApplication::activeModalWidget()));
    });
}

// Clicks the real button, so the dialog takes its normal way out. button() returns null for a
// button the box does not have.
void pressBox(PreferencesDialog* pDlg, QDialogButtonBox::StandardButton eButton)
{
    pDlg->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(eButton)->click();
}

// Finds the entry by its data, not its text, so it works in each language. Unknown data gives
// index -1, which clears the selection.
void choose(PreferencesDialog* pDlg, const char* pszCombo, const QVariant& vData)
{
    auto* pCombo = pDlg->findChild<QComboBox*>(QLatin1String(pszCombo));
    pCombo->setCurrentIndex(pCombo->findData(vData));
}

// A text as it was when the list was made, and a function that reads it anew. The function holds a
// plain pointer to the widget or action, so an entry is usable only while the window exists.
struct ShownText
{
    QString strWhat;
    QString strEnglish;
    std::function<QString()> current;
};

// Every menu title, menu entry, label and button text the window shows.
QList<ShownText> shownTexts(QWidget* pWindow)
{
    QList<ShownText> listTexts;
    // A std::function and not auto, because the lambda has to call itself by name for submenus.
    std::function<void(QMenu*)> walk = [&](QMenu* pMenu) {
        listTexts.append({pMenu->objectName(), pMenu->title(), [pMenu] { return pMenu->title(); }});
        const QList<QAction*> listActions = pMenu->actions();
        for (QAction* pAction : listActions) {
            // A submenu adds its own title when it is walked, so its action is not listed a second
            // time.
            if (pAction->menu())
                walk(pAction->menu());
            else if (!pAction->isSeparator())
                listTexts.append(
                    {pAction->objectName(), pAction->text(), [pAction] { return pAction->text(); }});
        }
    };
    const QList<QMenuBar*> listBars = pWindow->findChildren<QMenuBar*>();
    for (QMenuBar* pBar : listBars) {
        const QList<QAction*> listActions = pBar->actions();
        for (QAction* pAction : listActions) {
            if (pAction->menu())
                walk(pAction->menu());
        }
    }
    const QList<QLabel*> listLabels = pWindow->findChildren<QLabel*>();
    for (QLabel* pLabel : listLabels) {
        // isVisible is true only when the window is shown too, so the window must be on screen
        // before the list is made. Menus are walked whether they are open or not.
        if (pLabel->isVisible())
            listTexts.append({pLabel->objectName(), pLabel->text(), [pLabel] { return pLabel->text(); }});
    }
    const QList<QAbstractButton*> listButtons = pWindow->findChildren<QAbstractButton*>();
    for (QAbstractButton* pButton : listButtons) {
        // A button is represented by its tooltip, not by its text property.
        if (pButton->isVisible())
            listTexts.append(
                {pButton->objectName(), pButton->toolTip(), [pButton] { return pButton->toolTip(); }});
    }
    return listTexts;
}

} // namespace

// The clip, the log reader and the diverted process start are set up once; init and cleanup give
// each test row its own window.
class TestPreferencesWindow : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_strClip;
    ProgramLog* m_pLog = nullptr;
    ModalCloser* m_pCloser = nullptr;
    // Owned by the test. A test that deletes the window itself must set this to null, or cleanup
    // would delete it again.
    MainWindowBase* m_pBase = nullptr;
    MainWindow* window() const { return m_pBase->mainWindow(); }

    // The action has to be armed before the trigger, which opens the dialog. The tests read the
    // settings right after this call, so they rely on the dialog being closed by then.
    void runPreferences(std::function<void(PreferencesDialog*)> pfnAct)
    {
        whenModal<PreferencesDialog>(pfnAct);
        window()->form()->actionPreferences->trigger();
    }
    bool openAndStart()
    {
        window()->openFileByName(m_strClip);
        return waitForState(window(), PlayerState::Started);
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void passthroughChange_data();
    void passthroughChange();
    void languageSwitchesEveryText();
    void logsCollectedWhenTheWindowGoes();
};

void TestPreferencesWindow::initTestCase()
{
    useQuietEngine();
    // Dialogs drawn by Qt are ordinary widgets, which activeModalWidget can return.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(NyResourceSkin::setCurrentSkin(QStringLiteral("dark")));
    NYGA::instance()->startService(0);
    QVERIFY(m_dir.isValid());
    // The name has a letter outside ASCII, so each open also passes such a name on to the engine.
    m_strClip = copyAs(rhtest::TestMedia::h264Mp4(), m_dir.path(), QStringLiteral("clip ä.mp4"));
    QVERIFY(!m_strClip.isEmpty());
    m_pLog = new ProgramLog;
    setDetachedStart(recordStart);
}

void TestPreferencesWindow::init()
{
    // Settings outlast a test, so the values are put back before the window that reads them is
    // built.
    NySettings::instance()->setApplicationParam(QStringLiteral("AudioPassthrough"), 0);
    NySettings::instance()->setApplicationParam(QStringLiteral("Language"), QString());
    // shownTexts takes what it finds as the English text, so the language has to be set before the
    // window exists.
    NyResourceMgr::instance()->setCurrentLanguage(QStringLiteral("en"));
    g_bAutoRunChanged = false;
    g_listStarts.clear();
    m_pBase = new MainWindowBase(nullptr);
    m_pBase->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pBase));
    m_pLog->mark();
}

void TestPreferencesWindow::cleanup()
{
    // The window may already be gone; deleting a null pointer does nothing.
    delete m_pBase;
    m_pBase = nullptr;
}

// OK with a new pass-through re-creates the engine at the next open; the
// same change saved through the close question does not (the dialog ends
// rejected: it takes effect at the next start).
void TestPreferencesWindow::passthroughChange_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("recreations");

    QTest::newRow("OK") << "ok" << 1;
    QTest::newRow("Yes through the question") << "yes" << 0;
    QTest::newRow("OK, nothing changed") << "same" << 0;
}

void TestPreferencesWindow::passthroughChange()
{
    QFETCH(QString, how);
    QFETCH(int, recreations);
    // Created before the dialog opens, so it is ready for the question that Cancel raises after a
    // change.
    rhtest::ModalAnswer answerer(QMessageBox::Yes);
    runPreferences([how](PreferencesDialog* pDlg) {
        if (how != QLatin1String("same"))
            choose(pDlg, "cmbAudioPassthrough", 2);
        pressBox(pDlg, how == QLatin1String("yes") ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok);
    });
    // Only Cancel with an unsaved change asks, and it asks once. OK must not ask, whether or not
    // something changed.
    QCOMPARE(answerer.texts().size(), how == QLatin1String("yes") ? 1 : 0);
    // The "yes" row stores 2 like the "ok" row; they differ in needReinit, checked next.
    QCOMPARE(NySettings::instance()->applicationParam(QStringLiteral("AudioPassthrough")).toInt(),
             how == QLatin1String("same") ? 0 : 2);
    QCOMPARE(window()->needReinit(), recreations > 0);
    QCOMPARE(
        m_pLog->count(QStringLiteral("onActionPreferencesClicked"), QStringLiteral("NeedReInitlibVLC 1")),
        recreations);
    // The engine is re-created on opening a file, so the log line can be counted only after this.
    QVERIFY(openAndStart());
    QCOMPARE(m_pLog->count(QStringLiteral("recreateEngine"), QStringLiteral("re-creating the engine")),
             recreations);
}

// A new language changes every text of the window at once, and is the one
// the next start reads.
void TestPreferencesWindow::languageSwitchesEveryText()
{
    // Taken once, in English. The second round starts from a German window, but the English texts
    // are still the keys for the lookup.
    const QList<ShownText> listTexts = shownTexts(m_pBase);
    for (const QString& strLanguage : {QStringLiteral("de"), QStringLiteral("fr")}) {
        // Never installed in the application: it only looks up the expected texts, independently
        // of what the window shows.
        QTranslator translator;
        QVERIFY(translator.load(NyResourceMgr::instance()->productResourceRoot() +
                                QStringLiteral("/translations/reelhall_") + strLanguage +
                                QStringLiteral(".qm")));
        runPreferences([strLanguage](PreferencesDialog* pDlg) {
            choose(pDlg, "cmbLanguage", strLanguage);
            pressBox(pDlg, QDialogButtonBox::Ok);
        });
        QCOMPARE(NyResourceMgr::instance()->currentLanguage(), strLanguage);
        // The windows get the change with the next pass of the event loop.
        int nTranslated = 0;
        auto mismatches = [&] {
            QStringList listWrong;
            // The lambda runs again on each retry, so the count has to start at zero every time.
            nTranslated = 0;
            for (const ShownText& text : listTexts) {
                QString strExpected;
                // The list does not say which class a text belongs to, so the contexts are tried
                // in turn. translate returns an empty string for a text it does not know in that
                // context.
                for (const char* pszContext : {"MainWindow", "MainWindowBase", "NyMainWindowBase"}) {
                    strExpected = translator.translate(pszContext, text.strEnglish.toUtf8().constData());
                    if (!strExpected.isEmpty())
                        break;
                }
                // A text without a translation, or with one equal to the English, cannot show
                // whether the switch happened, so it is neither checked nor counted.
                if (strExpected.isEmpty() || strExpected == text.strEnglish)
                    continue;
                ++nTranslated;
                if (text.current() != strExpected)
                    listWrong << text.strWhat + QLatin1String(": ") + text.current() +
                                     QLatin1String(" for ") + strExpected;
            }
            return listWrong;
        };
        QTRY_VERIFY2(mismatches().isEmpty(), qPrintable(mismatches().join(QLatin1String(", "))));
        // If no text were found in the translations, the list of mismatches would be empty too.
        // The lower limit keeps the test from passing without having compared anything.
        QVERIFY2(nTranslated >= 40, qPrintable(QString::number(nTranslated)));
    }

    // The next start reads the stored choice from the file.
    QVERIFY(NySettings::instance()->reload());
    // French was the last of the two rounds, so it is the value the file must hold.
    QCOMPARE(NySettings::instance()->currentLanguage(NyProductInfo::instance()->defaultLanguage()),
             QStringLiteral("fr"));
}

// Tools > Log Output on, a disc folder asked to open: when the window goes,
// the folder receives the program log and the disc's navigation files, and a
// run that switched auto-play on starts the watcher with "playerstartup".
void TestPreferencesWindow::logsCollectedWhenTheWindowGoes()
{
    const QString strDisc = m_dir.path() + QStringLiteral("/Disc Ö");
    QVERIFY(QDir().mkpath(strDisc + QStringLiteral("/BDMV/PLAYLIST")));
    QFile index(strDisc + QStringLiteral("/BDMV/index.bdmv"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("INDX0200");
    index.close();
    const QString strOut = m_dir.path() + QStringLiteral("/logs");
    // With number 0 already taken, the log folder is expected to get number 1.
    QVERIFY(QDir().mkpath(strOut + QStringLiteral("/MyPlayerLog0")));

    // strOut is captured by reference; it lives until the end of the test and so outlasts the
    // window.
    window()->diagnosticLogs()->setFolderChooser([&](QWidget*) { return strOut; });
    whenModal<LogOutputDlg>(
        [](LogOutputDlg* pDlg) { pDlg->findChild<QToolButton*>(QStringLiteral("btnTurnOn"))->click(); });
    window()->form()->actionLogOutput->trigger();
    QCOMPARE(window()->diagnosticLogs()->logFolder(), strOut + QStringLiteral("/MyPlayerLog1"));
    QVERIFY(openAndStart());
    QTRY_VERIFY(QFile::exists(strOut + QStringLiteral("/MyPlayerLog1/mp_log.txt")));

    {
        ModalCloser closer;
        window()->openFileByName(strDisc);
        // Opening goes on after openFileByName has returned. The folder has no playlist to play,
        // so the test waits up to 20 seconds for a message box.
        QTRY_VERIFY_WITH_TIMEOUT(!closer.boxes().isEmpty(), 20000);
    }
    QFile programLog(DiagnosticLogs::programLogPath());
    // Append keeps what the program has already written to its log.
    QVERIFY(programLog.open(QIODevice::Append));
    programLog.write("a line of the program log\n");
    programLog.close();
    // init cleared the changed flag, so this switch is what makes the end of the run start the
    // watcher.
    QVERIFY(setAutoRun(true));
    m_pBase->close();
    delete m_pBase;
    m_pBase = nullptr;
    QVERIFY(QFile::exists(strOut + QStringLiteral("/MyPlayerLog1/my_player.txt")));
    QVERIFY(QFile::exists(strOut + QStringLiteral("/MyPlayerLog1/BDMV/index.bdmv")));
    QCOMPARE(g_listStarts, QStringList{QStringLiteral("Discwatch playerstartup")});
    // Switches auto-play off again, so that no autostart entry remains after the test.
    QVERIFY(setAutoRun(false));
}

RH_TEST_MAIN(TestPreferencesWindow)
#include "tst_preferences_window.moc"
