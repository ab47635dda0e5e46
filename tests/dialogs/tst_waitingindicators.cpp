/*
 * Checks the two animated waiting indicators, FrmWaiting and FfAddFileProcessingDlg: their form,
 * the choice and scaling of the GIF, and the lifetime of the QMovie that plays it. initTestCase()
 * has to succeed first, since it makes the two GIFs that later tests load directly or copy into
 * temporary folders. The tests reach a movie through the label that shows it and watch it with a
 * QPointer, which turns null on deletion. Skins are simulated by an application style sheet that
 * sets the GIF path as a property.
 */
#include "NyResourceMgr.h"
#include "testenv.h"
#include "widgets/FfAddFileProcessingDlg.h"
#include "widgets/FrmWaiting.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// A small animated GIF of the given size, made once per build.
QString makeGif(int nWidth, int nHeight)
{
    const QString strPath =
        rhtest::testDataDir() + QStringLiteral("/anim_%1x%2.gif").arg(nWidth).arg(nHeight);
    if (QFile::exists(strPath))
        return strPath;
    // ffmpeg writes under a temporary name that is renamed only after success, so an interrupted
    // run leaves no half-written file that the exists() check would accept. The name still ends in
    // .gif because ffmpeg picks the output format from the extension.
    const QString strTemp = strPath + QStringLiteral(".part.gif");
    // Ten frames a second for half a second give five frames. execute() blocks until ffmpeg ends
    // and returns a negative value if it cannot be started, which the check for non-zero also
    // catches.
    const int nResult = QProcess::execute(
        QStringLiteral("ffmpeg"),
        {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
         QStringLiteral("testsrc=size=%1x%2:rate=10:duration=0.5").arg(nWidth).arg(nHeight), strTemp});
    if (nResult != 0 || !QFile::rename(strTemp, strPath))
        return QString();
    return strPath;
}

// Returns null both when the label is missing and when it has no movie, so a null result alone
// does not tell which.
QMovie* labelMovie(const QWidget& widget, const char* strLabel)
{
    auto* pLabel = widget.findChild<QLabel*>(QLatin1String(strLabel));
    return pLabel ? pLabel->movie() : nullptr;
}

// Sets the application style sheet for one test and clears it afterwards.
struct StyleSheet
{
    explicit StyleSheet(const QString& strSheet) { qApp->setStyleSheet(strSheet); }
    // The sheet belongs to the application, so one left behind would restyle the widgets of the
    // tests that follow.
    ~StyleSheet() { qApp->setStyleSheet(QString()); }
    void set(const QString& strSheet) { qApp->setStyleSheet(strSheet); }
};

// Builds a rule that sets a Qt property on the widget with the given object name. For FrmWaiting,
// waitingGif and /t/a.gif it gives #FrmWaiting { qproperty-waitingGif: "/t/a.gif"; }. The three
// values go in with one arg() call, so a percent sign in the path is not taken for a placeholder.
QString sheet(const char* strSelector, const char* strProperty, const QString& strValue)
{
    return QStringLiteral("#%1 { qproperty-%2: \"%3\"; }")
        .arg(QLatin1String(strSelector), QLatin1String(strProperty), strValue);
}

} // namespace

class TestWaitingIndicators : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void waitingForm();
    void scaledGifSize_data();
    void scaledGifSize();
    void languageVariant_data();
    void languageVariant();
    void waitingStartStop();
    void waitingFollowsStyleSheet();
    void loadingDialogForm();
    void loadingDialogOnlyOwnerEndsIt();
    void loadingMovie();

private:
    QString m_strGif200;
    QString m_strGif60;
};

void TestWaitingIndicators::initTestCase()
{
    m_strGif200 = makeGif(200, 200);
    m_strGif60 = makeGif(60, 40);
    QVERIFY2(!m_strGif200.isEmpty() && !m_strGif60.isEmpty(), "ffmpeg could not make the test animations");
    // The sizes checked below are those of ordinary screens (up to 125 %).
    const double dZoom = NyResourceMgr::instance()->getZoomDPI();
    // A skip in initTestCase() skips the whole class. In this zoom range the GIFs are shown at
    // half size, which is why fixed values such as 100 by 100 and 30 by 20 can be expected below.
    if (dZoom < 1.0 || dZoom > 1.25)
        QSKIP(qPrintable(QStringLiteral("screen zoom %1").arg(dZoom)));
}

void TestWaitingIndicators::waitingForm()
{
    FrmWaiting frame;
    QCOMPARE(frame.objectName(), QStringLiteral("FrmWaiting"));
    QCOMPARE(frame.size(), QSize(400, 300));
    QCOMPARE(frame.frameShape(), QFrame::NoFrame);
    QCOMPARE(frame.windowTitle(), QStringLiteral("Frame"));
    auto* pText = frame.findChild<QLabel*>(QStringLiteral("labText"));
    QVERIFY(pText);
    QCOMPARE(pText->text(), QStringLiteral("Loading, please wait..."));
    QCOMPARE(pText->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    auto* pGif = frame.findChild<QLabel*>(QStringLiteral("lblWaitingGif"));
    QVERIFY(pGif);
    QVERIFY(pGif->text().isEmpty());
    QVERIFY(!pGif->movie());
    QVERIFY(frame.findChild<QFrame*>(QStringLiteral("frmGif")));
}

void TestWaitingIndicators::scaledGifSize_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QSize>("shown");

    QTest::newRow("100 %") << QSize(200, 200) << 1.0 << QSize(100, 100);
    QTest::newRow("125 % stays at half") << QSize(200, 200) << 1.25 << QSize(100, 100);
    QTest::newRow("150 %") << QSize(200, 200) << 1.5 << QSize(150, 150);
    QTest::newRow("200 %") << QSize(120, 80) << 2.0 << QSize(120, 80);
    QTest::newRow("odd sizes truncate") << QSize(201, 99) << 1.0 << QSize(100, 49);
    QTest::newRow("unreadable file") << QSize() << 1.5 << QSize(0, 0);
}

void TestWaitingIndicators::scaledGifSize()
{
    QFETCH(QSize, image);
    QFETCH(double, zoom);
    QFETCH(QSize, shown);
    // A default QSize is -1 by -1, so the row without an image is turned into 0 by 0 before the
    // call.
    QCOMPARE(FrmWaiting::scaledGifSize(image.isValid() ? image : QSize(0, 0), zoom), shown);
}

void TestWaitingIndicators::languageVariant_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("used");

    // clang-format off
    QTest::newRow("variant present")
        << QStringList{"loading.gif", "loading_de.gif"} << "loading.gif" << "de" << "loading_de.gif";
    QTest::newRow("variant missing")
        << QStringList{"loading.gif", "loading_fr.gif"} << "loading.gif" << "de" << "loading.gif";
    // loading_de.GIF exists but is not chosen, because only a lower-case .gif is replaced.
    QTest::newRow("suffix is case-sensitive")
        << QStringList{"loading.GIF", "loading_de.GIF"} << "loading.GIF" << "de" << "loading.GIF";
    // The replacement covers folder names too, so the folder a.gif becomes a_de.gif as well.
    QTest::newRow("every .gif is replaced")
        << QStringList{"a.gif/x.gif", "a_de.gif/x_de.gif"} << "a.gif/x.gif" << "de" << "a_de.gif/x_de.gif";
    // clang-format on
}

void TestWaitingIndicators::languageVariant()
{
    QFETCH(QStringList, files);
    QFETCH(QString, value);
    QFETCH(QString, language);
    QFETCH(QString, used);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    for (const QString& strFile : qAsConst(files)) {
        const QString strPath = tmp.filePath(strFile);
        QVERIFY(QDir().mkpath(QFileInfo(strPath).path()));
        QVERIFY(QFile::copy(m_strGif60, strPath));
    }
    QCOMPARE(FrmWaiting::languageVariant(tmp.filePath(value), language), tmp.filePath(used));

    // The property reads back the variant of the current language.
    const QString strCurrent = NyResourceMgr::instance()->currentLanguage();
    FrmWaiting frame;
    frame.setWaitingGifPath(tmp.filePath(value));
    QCOMPARE(frame.waitingGif(), FrmWaiting::languageVariant(tmp.filePath(value), strCurrent));
    // A plain file and its variant for the running language are both made, so the variant must be
    // the one read back, whatever that language is.
    QVERIFY(QFile::copy(m_strGif60, tmp.filePath(QStringLiteral("current.gif"))));
    QVERIFY(QFile::copy(m_strGif60,
                        tmp.filePath(QStringLiteral("current_") + strCurrent + QStringLiteral(".gif"))));
    frame.setWaitingGifPath(tmp.filePath(QStringLiteral("current.gif")));
    QCOMPARE(frame.waitingGif(),
             tmp.filePath(QStringLiteral("current_") + strCurrent + QStringLiteral(".gif")));
}

// Takes one frame through set, stop, replace and a missing file. Each replacement must delete the
// previous movie before setWaitingGif() returns, since the pointer is checked without running the
// event loop.
void TestWaitingIndicators::waitingStartStop()
{
    // Declared outside the block so that it outlives the frame and can show that the movie went
    // with it.
    QPointer<QMovie> pFirst;
    {
        FrmWaiting frame;
        // Nothing to stop before the first animation.
        QVERIFY(!frame.stopWaitingGif());

        frame.setWaitingGif(m_strGif200);
        pFirst = labelMovie(frame, "lblWaitingGif");
        QVERIFY(pFirst);
        QCOMPARE(pFirst->fileName(), m_strGif200);
        QCOMPARE(pFirst->scaledSize(), QSize(100, 100));
        QCOMPARE(pFirst->state(), QMovie::Running);

        QVERIFY(frame.stopWaitingGif());
        QCOMPARE(pFirst->state(), QMovie::NotRunning);
        // Stopping again still reports the animation.
        QVERIFY(frame.stopWaitingGif());

        // A new animation replaces the old one.
        frame.setWaitingGif(m_strGif60);
        QVERIFY(!pFirst);
        QPointer<QMovie> pSecond = labelMovie(frame, "lblWaitingGif");
        QVERIFY(pSecond);
        QCOMPARE(pSecond->fileName(), m_strGif60);
        QCOMPARE(pSecond->scaledSize(), QSize(30, 20));
        // The movie is a child of the frame, and replacing it must not leave the old one behind.
        QCOMPARE(frame.findChildren<QMovie*>().size(), 1);
        pFirst = pSecond;

        // A missing file still gives a (silent) movie; the texts stay.
        frame.setWaitingGif(QStringLiteral("/nonexistent/waiting.gif"));
        QVERIFY(labelMovie(frame, "lblWaitingGif"));
        QVERIFY(!pFirst);
        pFirst = labelMovie(frame, "lblWaitingGif");
    }
    // The frame deletes its animation.
    QVERIFY(!pFirst);
}

void TestWaitingIndicators::waitingFollowsStyleSheet()
{
    // The three files hold the same picture, so only the file name tells which one is playing.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString strA = tmp.filePath(QStringLiteral("a.gif"));
    const QString strB = tmp.filePath(QStringLiteral("b.gif"));
    const QString strC = tmp.filePath(QStringLiteral("c.gif"));
    for (const QString& strPath : {strA, strB, strC})
        QVERIFY(QFile::copy(m_strGif60, strPath));

    // Built before the frame and so destroyed after it: the sheet is not cleared while the frame
    // still exists.
    StyleSheet style(sheet("FrmWaiting", "waitingGif", strA));
    FrmWaiting frame;
    // No path is passed: the frame takes it from its waitingGif property, which the sheet sets.
    frame.startWaitingGif();
    QMovie* pMovie = labelMovie(frame, "lblWaitingGif");
    QVERIFY(pMovie);
    QCOMPARE(pMovie->fileName(), strA);
    QCOMPARE(frame.waitingGif(), strA);

    // A new skin while the animation plays: the animation follows.
    style.set(sheet("FrmWaiting", "waitingGif", strB));
    // QTRY_COMPARE runs the event loop while waiting, as the new value need not be there when
    // setStyleSheet() returns.
    QTRY_COMPARE(frame.waitingGif(), strB);
    pMovie = labelMovie(frame, "lblWaitingGif");
    QVERIFY(pMovie);
    QCOMPARE(pMovie->fileName(), strB);
    QCOMPARE(pMovie->state(), QMovie::Running);

    // A stopped animation is not restarted by a new skin; the next start uses it.
    QVERIFY(frame.stopWaitingGif());
    style.set(sheet("FrmWaiting", "waitingGif", strC));
    QTRY_COMPARE(frame.waitingGif(), strC);
    pMovie = labelMovie(frame, "lblWaitingGif");
    QCOMPARE(pMovie->fileName(), strB);
    QCOMPARE(pMovie->state(), QMovie::NotRunning);
    frame.startWaitingGif();
    QCOMPARE(labelMovie(frame, "lblWaitingGif")->fileName(), strC);
}

void TestWaitingIndicators::loadingDialogForm()
{
    FfAddFileProcessingDlg dlg;
    QCOMPARE(dlg.objectName(), QStringLiteral("FfAddFileProcessingDlg"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Loading"));
    const Qt::WindowFlags flags = dlg.windowFlags();
    for (Qt::WindowType eHint : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                 Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint}) {
        QVERIFY2(!flags.testFlag(eHint), qPrintable(QString::number(int(eHint), 16)));
    }
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    const double dZoom = NyResourceMgr::instance()->getZoomDPI();
    // The minimum grows with the screen zoom: at 1.25 it is 556 by 113, from 556.25 and 112.5.
    QCOMPARE(dlg.minimumSize(), QSize(qRound(445 * dZoom), qRound(90 * dZoom)));
    for (const char* strFrame :
         {"nyDialogExClient", "frmContent", "frmContentContainer", "frmButtonBoxBackGround"})
        QVERIFY2(dlg.findChild<QFrame*>(QLatin1String(strFrame)), strFrame);
    auto* pInfo = dlg.findChild<QLabel*>(QStringLiteral("lblInfo"));
    QVERIFY(pInfo);
    QCOMPARE(pInfo->text(), QStringLiteral("Loading disc. Please wait..."));
    QVERIFY(pInfo->wordWrap());
    // Unlike the dialog's minimum size, this width is not multiplied by the zoom.
    QCOMPARE(pInfo->minimumWidth(), 400);
    auto* pProgress = dlg.findChild<QLabel*>(QStringLiteral("labprogressBar"));
    QVERIFY(pProgress);
    QVERIFY(pProgress->text().isEmpty());

    // The flags hold once the window exists.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(!dlg.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    dlg.accept();
}

// Escape, reject() and close() must each leave the dialog open; accept() then ends it.
void TestWaitingIndicators::loadingDialogOnlyOwnerEndsIt()
{
    FfAddFileProcessingDlg dlg;
    dlg.setModal(true);
    dlg.adjustSize();
    // Outcomes are collected and compared after exec(). A failed QVERIFY inside the callback would
    // return before accept() and leave exec() running.
    QStringList listSeen;
    QTimer::singleShot(0, &dlg, [&] {
        QTest::keyClick(&dlg, Qt::Key_Escape);
        listSeen << (dlg.isVisible() ? QStringLiteral("escape: open") : QStringLiteral("escape: closed"));
        dlg.reject();
        listSeen << (dlg.isVisible() ? QStringLiteral("reject: open") : QStringLiteral("reject: closed"));
        const bool bClosed = dlg.close();
        listSeen << (!bClosed && dlg.isVisible() ? QStringLiteral("close: open")
                                                 : QStringLiteral("close: closed"));
        dlg.accept();
    });
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    QCOMPARE(listSeen, (QStringList{"escape: open", "reject: open", "close: open"}));
}

void TestWaitingIndicators::loadingMovie()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString strA = tmp.filePath(QStringLiteral("progress_a.gif"));
    const QString strB = tmp.filePath(QStringLiteral("progress_b.gif"));
    QVERIFY(QFile::copy(m_strGif200, strA));
    QVERIFY(QFile::copy(m_strGif60, strB));

    QPointer<QMovie> pMovie;
    {
        StyleSheet style(sheet("FfAddFileProcessingDlg", "progressGif", strA));
        FfAddFileProcessingDlg dlg;
        // Qt applies qproperty- values when a widget is polished, which happens at the latest when
        // it is shown, so the path can be read before any movie is started.
        dlg.show();
        QCOMPARE(dlg.progressGif(), strA);
        dlg.startLoadingMovie();
        pMovie = labelMovie(dlg, "labprogressBar");
        QVERIFY(pMovie);
        QCOMPARE(pMovie->fileName(), strA);
        QCOMPARE(pMovie->state(), QMovie::Running);
        // The animation fills the progress label whatever its own size.
        auto* pProgress = dlg.findChild<QLabel*>(QStringLiteral("labprogressBar"));
        QCOMPARE(pMovie->scaledSize(), pProgress->size());
        // Without a parent the movie is not deleted along with the dialog's children, so the
        // dialog has to do it itself; in FrmWaiting the movie is a child of the frame.
        QVERIFY(!pMovie->parent());

        // A new skin while it plays: the animation follows.
        style.set(sheet("FfAddFileProcessingDlg", "progressGif", strB));
        QTRY_COMPARE(dlg.progressGif(), strB);
        QVERIFY(!pMovie);
        pMovie = labelMovie(dlg, "labprogressBar");
        QVERIFY(pMovie);
        QCOMPARE(pMovie->fileName(), strB);
        QCOMPARE(pMovie->state(), QMovie::Running);
        dlg.accept();
    }
    // The dialog deletes its animation.
    QVERIFY(!pMovie);
}

RH_TEST_MAIN(TestWaitingIndicators)
#include "tst_waitingindicators.moc"
