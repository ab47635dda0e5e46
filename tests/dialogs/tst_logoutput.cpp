/*
 * Tests the log dialog by itself and then DiagnosticLogs, which opens it, asks for a folder and
 * copies logs and disc files there. The dialog is modal, so the tests queue their answer with
 * answerLogDialog() before they call showDialog(), and the folder question goes to a function set
 * with setFolderChooser(). After collect() they compare the files found below the log folder with
 * the expected list. initTestCase() has to run first, because the program log it writes is among
 * the files collected.
 */
#include "Log.h"
#include "ModalAnswer.h"
#include "NyResourceMgr.h"
#include "app/DiagnosticLogs.h"
#include "dialogs/LogOutputDlg.h"
#include "testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// The result of mkpath() is not looked at: if the folder is missing, opening the file fails and
// the function returns false. A short write counts as a failure too.
bool writeFile(const QString& strPath, const QByteArray& baData)
{
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly) && file.write(baData) == baData.size();
}

QByteArray readFile(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below strRoot, relative, sorted.
QStringList filesBelow(const QString& strRoot)
{
    // Folders do not appear in the result, so an empty log folder gives an empty list. The
    // iterator does not descend into linked folders, and the sorting makes the result independent
    // of the order on disk.
    QStringList listFiles;
    QDirIterator it(strRoot, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        listFiles << QDir(strRoot).relativeFilePath(it.next());
    listFiles.sort();
    return listFiles;
}

// Presses a button of the log dialog once it is up, or closes it.
void answerLogDialog(const char* pszButton)
{
    // Must be called before showDialog(), which blocks until the dialog ends; the timer fires in
    // the event loop of the dialog. The lambda keeps only the pointer, so the name has to outlive
    // the call, as string literals do.
    QTimer::singleShot(0, [pszButton] {
        // A failure here leaves the lambda only, not the test that queued it.
        QTRY_VERIFY(qobject_cast<LogOutputDlg*>(QApplication::activeModalWidget()));
        auto* pDlg = qobject_cast<LogOutputDlg*>(QApplication::activeModalWidget());
        if (pszButton)
            pDlg->findChild<QToolButton*>(QLatin1String(pszButton))->click();
        else
            pDlg->close();
    });
}

} // namespace

class TestLogOutput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogShowsTheOtherState_data();
    void dialogShowsTheOtherState();
    void numbering();
    void flow();
    void collectAtExit_data();
    void collectAtExit();
    void discTreeWithLinkLoop();
    void folderThatCannotBeMade();
};

void TestLogOutput::initTestCase()
{
    // The log goes to the path that DiagnosticLogs collects from, and the line written here is
    // what collectAtExit() looks for in the copy.
    SetLogfile(QFile::encodeName(DiagnosticLogs::programLogPath()).constData());
    SetLogLevel(1);
    Log("test", 1, "program log line");
}

void TestLogOutput::dialogShowsTheOtherState_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("chosen");

    QTest::newRow("off: Turn On") << false << "btnTurnOn" << int(QDialog::Accepted) << true;
    QTest::newRow("on: Turn Off") << true << "btnTurnOff" << int(QDialog::Accepted) << false;
    QTest::newRow("off: closed") << false << "" << int(QDialog::Rejected) << false;
}

void TestLogOutput::dialogShowsTheOtherState()
{
    QFETCH(bool, on);
    QFETCH(QString, press);
    QFETCH(int, result);
    QFETCH(bool, chosen);
    LogOutputDlg dlg(on);
    // isVisible() is false for the children of a window that is not shown, so the dialog must be
    // up before its buttons are checked.
    dlg.show();
    QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("label_2"))->text(), QStringLiteral("Output log file"));
    auto* pOn = dlg.findChild<QToolButton*>(QStringLiteral("btnTurnOn"));
    auto* pOff = dlg.findChild<QToolButton*>(QStringLiteral("btnTurnOff"));
    QCOMPARE(pOn->isVisible(), !on);
    QCOMPARE(pOff->isVisible(), on);
    QCOMPARE(pOn->text(), QStringLiteral("Turn On"));
    QCOMPARE(pOff->text(), QStringLiteral("Turn Off"));
    // An empty name means closing the window. Otherwise the button clicked follows from the state,
    // since only one of the two is visible.
    if (press.isEmpty())
        dlg.close();
    else
        QTest::mouseClick(on ? pOff : pOn, Qt::LeftButton);
    QCOMPARE(dlg.result(), result);
    QCOMPARE(dlg.turnOnChosen(), chosen);
}

void TestLogOutput::numbering()
{
    QTemporaryDir dir;
    // The blank and the umlaut test that such paths survive the conversion of file names.
    const QString strBase = dir.path() + QStringLiteral("/Mein Ördner");
    QVERIFY(QDir().mkpath(strBase + QStringLiteral("/MyPlayerLog0")));
    QVERIFY(QDir().mkpath(strBase + QStringLiteral("/MyPlayerLog1")));
    // A file of that name is no folder: it does not count.
    QVERIFY(writeFile(strBase + QStringLiteral("/MyPlayerLog3"), "x"));
    QCOMPARE(DiagnosticLogs::nextLogFolder(strBase), strBase + QStringLiteral("/MyPlayerLog2"));
    QVERIFY(QDir().mkpath(strBase + QStringLiteral("/MyPlayerLog2")));
    // Folders 0, 1 and 2 exist now, so the next is 3, although a file already has that name.
    QCOMPARE(DiagnosticLogs::nextLogFolder(strBase), strBase + QStringLiteral("/MyPlayerLog3"));
}

// On twice makes two folders; closing the dialog or cancelling the folder
// changes nothing; off keeps the folder; only the last folder gets the copies.
void TestLogOutput::flow()
{
    QTemporaryDir dir;
    DiagnosticLogs logs;
    QString strAnswer = dir.path();
    int nAsked = 0;
    // The lambda holds references, so changing strAnswer later changes the next answer, and nAsked
    // shows whether the folder question came up at all.
    logs.setFolderChooser([&](QWidget*) {
        ++nAsked;
        return strAnswer;
    });

    answerLogDialog(nullptr);
    logs.showDialog(nullptr, nullptr);
    QVERIFY(!logs.isOn());
    // Closing the dialog must not lead to the folder question.
    QCOMPARE(nAsked, 0);

    // An empty path is what a cancelled folder choice returns; the question was asked, yet logging
    // stays off.
    strAnswer.clear();
    answerLogDialog("btnTurnOn");
    logs.showDialog(nullptr, nullptr);
    QCOMPARE(nAsked, 1);
    QVERIFY(!logs.isOn());
    QVERIFY(logs.logFolder().isEmpty());

    strAnswer = dir.path();
    answerLogDialog("btnTurnOn");
    logs.showDialog(nullptr, nullptr);
    QVERIFY(logs.isOn());
    QCOMPARE(logs.logFolder(), dir.path() + QStringLiteral("/MyPlayerLog0"));
    QVERIFY(QFileInfo(logs.logFolder()).isDir());

    answerLogDialog("btnTurnOff");
    logs.showDialog(nullptr, nullptr);
    QVERIFY(!logs.isOn());
    QVERIFY(QFileInfo(dir.path() + QStringLiteral("/MyPlayerLog0")).isDir());
    // Collection is off here, so nothing may be copied. MyPlayerLog0 still exists but holds no
    // file, hence the empty list.
    logs.collect(QString());
    QCOMPARE(filesBelow(dir.path()), QStringList());

    answerLogDialog("btnTurnOn");
    logs.showDialog(nullptr, nullptr);
    QCOMPARE(logs.logFolder(), dir.path() + QStringLiteral("/MyPlayerLog1"));
    logs.collect(QString());
    // The list covers both folders, so it also proves that MyPlayerLog0 stayed empty.
    QCOMPARE(filesBelow(dir.path()), QStringList{QStringLiteral("MyPlayerLog1/my_player.txt")});
}

void TestLogOutput::collectAtExit_data()
{
    QTest::addColumn<QString>("pending"); // relative to the test folder
    QTest::addColumn<bool>("blurayLog");
    QTest::addColumn<QStringList>("copied");

    // The stream file that the test also creates is missing here on purpose: it must not be
    // copied.
    const QStringList listDisc{QStringLiteral("BDMV/CLIPINF/00001.clpi"),
                               QStringLiteral("BDMV/PLAYLIST/00001.mpls"), QStringLiteral("BDMV/index.bdmv")};
    QStringList listAll = listDisc;
    listAll << QStringLiteral("bluray.log") << QStringLiteral("my_player.txt");
    listAll.sort();
    QStringList listNoLog = listDisc;
    listNoLog << QStringLiteral("my_player.txt");
    listNoLog.sort();

    QTest::newRow("disc folder, bluray.log") << "Disc Ä" << true << listAll;
    // A path deep inside the disc still has to bring in the files of the whole disc, with the same
    // relative names.
    QTest::newRow("a folder inside the disc") << "Disc Ä/BDMV/PLAYLIST" << false << listNoLog;
    QTest::newRow("a file: no disc files")
        << "Disc Ä/BDMV/index.bdmv" << true
        << QStringList{QStringLiteral("bluray.log"), QStringLiteral("my_player.txt")};
    QTest::newRow("nothing opened") << "" << false << QStringList{QStringLiteral("my_player.txt")};
}

void TestLogOutput::collectAtExit()
{
    QFETCH(QString, pending);
    QFETCH(bool, blurayLog);
    QFETCH(QStringList, copied);
    QTemporaryDir dir;
    const QString strDisc = dir.path() + QStringLiteral("/Disc Ä");
    QVERIFY(writeFile(strDisc + QStringLiteral("/BDMV/index.bdmv"), "INDX0200"));
    QVERIFY(writeFile(strDisc + QStringLiteral("/BDMV/PLAYLIST/00001.mpls"), "MPLS0200"));
    QVERIFY(writeFile(strDisc + QStringLiteral("/BDMV/CLIPINF/00001.clpi"), "HDMV0200"));
    QVERIFY(writeFile(strDisc + QStringLiteral("/BDMV/STREAM/00001.m2ts"), QByteArray(4096, 'G')));
    // The path is outside the temporary folder, so a file left by an earlier row or a failed run
    // would spoil the rows that expect no bluray.log.
    QFile::remove(DiagnosticLogs::blurayLogPath());
    if (blurayLog)
        QVERIFY(writeFile(DiagnosticLogs::blurayLogPath(), "bluray log line\n"));

    const QString strOut = dir.path() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(strOut));
    DiagnosticLogs logs;
    logs.setFolderChooser([&](QWidget*) { return strOut; });
    answerLogDialog("btnTurnOn");
    logs.showDialog(nullptr, nullptr);
    QVERIFY(logs.isOn());
    // With nothing opened an empty string is passed. Joining it to the folder would name the test
    // folder itself.
    logs.collect(pending.isEmpty() ? QString() : dir.path() + QLatin1Char('/') + pending);
    // The full lists are compared, so a file too many fails as well as a missing one.
    QCOMPARE(filesBelow(logs.logFolder()), copied);
    QVERIFY(readFile(logs.logFolder() + QStringLiteral("/my_player.txt")).contains("program log line"));
    if (blurayLog)
        QCOMPARE(readFile(logs.logFolder() + QStringLiteral("/bluray.log")), QByteArray("bluray log line\n"));
    QFile::remove(DiagnosticLogs::blurayLogPath());
}

void TestLogOutput::discTreeWithLinkLoop()
{
    QTemporaryDir dir;
    const QString strDisc = dir.path() + QStringLiteral("/disc");
    QVERIFY(writeFile(strDisc + QStringLiteral("/BDMV/index.bdmv"), "INDX0200"));
    // "loop" points to the folder it lies in and "up" to the disc above it. A copy that followed
    // them without a check would find index.bdmv again at each deeper level.
    QVERIFY(QFile::link(strDisc + QStringLiteral("/BDMV"), strDisc + QStringLiteral("/BDMV/loop")));
    QVERIFY(QFile::link(strDisc, strDisc + QStringLiteral("/BDMV/up")));
    const QString strOut = dir.path() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(strOut));
    DiagnosticLogs logs;
    logs.setFolderChooser([&](QWidget*) { return strOut; });
    answerLogDialog("btnTurnOn");
    logs.showDialog(nullptr, nullptr);
    logs.collect(strDisc);
    QVERIFY(filesBelow(logs.logFolder()).contains(QStringLiteral("BDMV/index.bdmv")));
    // One disc file and the program log are expected; the limit leaves some room but catches a
    // tree that was copied over and over.
    QVERIFY(filesBelow(logs.logFolder()).size() < 10);
}

// Collecting into nothing would look like success: the user hears of it
// and collection stays off.
void TestLogOutput::folderThatCannotBeMade()
{
    DiagnosticLogs logs;
    // No folder can be created in /proc, not even by root, so this fails whatever rights the test
    // runs with.
    logs.setFolderChooser([](QWidget*) { return QStringLiteral("/proc"); });
    // Has to exist before showDialog(), because the message box blocks as well. Its timer passes
    // over the log dialog, which is no QMessageBox, and presses Ok once the box is up.
    rhtest::ModalAnswer answerer(QMessageBox::Ok);
    answerLogDialog("btnTurnOn");
    logs.showDialog(nullptr, nullptr);
    QVERIFY(!logs.isOn());
    QCOMPARE(answerer.texts().size(), 1);
    // The message must name the folder that failed, not just the one chosen; the number is 0
    // because /proc has no such folder yet.
    QVERIFY(answerer.texts().first().contains(QStringLiteral("/proc/MyPlayerLog0")));
}

RH_TEST_MAIN(TestLogOutput)
#include "tst_logoutput.moc"
