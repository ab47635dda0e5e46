/*
 * Tests the dialog that asks for a stream address: its widgets and English texts, its change of
 * language while it exists, and the result of each way of ending it. The modal cases are rows of
 * run_data(), which run() plays by queueing the user's actions on a timer before it enters exec().
 * Widgets are looked up by object name, so a renamed widget fails here even if the form looks the
 * same.
 */
#include "NyResourceMgr.h"
#include "dialogs/DlgOpenNetStream.h"
#include "testenv.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

class TestOpenNetStream : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void germanTitle();
    void run_data();
    void run();
};

void TestOpenNetStream::form()
{
    DlgOpenNetStream dlg;
    QCOMPARE(dlg.objectName(), QStringLiteral("DlgOpenNetStream"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Open Network Stream"));
    QVERIFY(dlg.findChild<QFrame*>(QStringLiteral("nyDialogExClient")));
    QVERIFY(dlg.findChild<QFrame*>(QStringLiteral("frmContent")));
    QVERIFY(dlg.findChild<QFrame*>(QStringLiteral("frmButtonBoxBackGround")));
    auto* pLabel = dlg.findChild<QLabel*>(QStringLiteral("label"));
    QVERIFY(pLabel);
    QCOMPARE(pLabel->text(), QStringLiteral("Please enter a web URL:"));
    auto* pPlay = dlg.findChild<QToolButton*>(QStringLiteral("btnPlay"));
    auto* pCancel = dlg.findChild<QToolButton*>(QStringLiteral("btnCancel"));
    QVERIFY(pPlay && pCancel);
    QCOMPARE(pPlay->text(), QStringLiteral("Play"));
    QCOMPARE(pCancel->text(), QStringLiteral("Cancel"));
    auto* pEdit = dlg.findChild<QLineEdit*>(QStringLiteral("editUrl"));
    QVERIFY(pEdit);
    QVERIFY(pEdit->text().isEmpty());
}

void TestOpenNetStream::germanTitle()
{
    DlgOpenNetStream dlg;
    // The language belongs to a shared instance and not to the dialog, so the switch back at the
    // end also leaves English in force for the tests that follow.
    QVERIFY(NyResourceMgr::instance()->setCurrentLanguage(QStringLiteral("de")));
    // Polls with the event loop running, so the title may change some time after
    // setCurrentLanguage() has returned.
    QTRY_COMPARE(dlg.windowTitle(), QString::fromUtf8("Netzwerkstream öffnen"));
    QVERIFY(NyResourceMgr::instance()->setCurrentLanguage(QStringLiteral("en")));
    QTRY_COMPARE(dlg.windowTitle(), QStringLiteral("Open Network Stream"));
}

void TestOpenNetStream::run_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");

    // clang-format off
    QTest::newRow("play")                << "http://example.org/live/index.m3u8" << "play"   << int(QDialog::Accepted);
    // url() has to return the typed text untouched, so the two blanks must survive.
    QTest::newRow("leading blanks kept") << "  rtsp://camera.local:554/stream"   << "play"   << int(QDialog::Accepted);
    QTest::newRow("empty field accepts") << ""                                   << "play"   << int(QDialog::Accepted);
    QTest::newRow("enter plays")         << "udp://@239.0.0.1:1234"              << "enter"  << int(QDialog::Accepted);
    QTest::newRow("cancel")              << "mms://example.org/a"                << "cancel" << int(QDialog::Rejected);
    QTest::newRow("escape")              << "rtmp://example.org/app/key"         << "escape" << int(QDialog::Rejected);
    QTest::newRow("closed by the frame") << "https://example.org/v.mp4"          << "close"  << int(QDialog::Rejected);
    // clang-format on
}

void TestOpenNetStream::run()
{
    QFETCH(QString, typed);
    QFETCH(QString, action);
    QFETCH(int, result);
    DlgOpenNetStream dlg;
    auto* pEdit = dlg.findChild<QLineEdit*>(QStringLiteral("editUrl"));
    QVERIFY(pEdit);

    bool bActed = false;
    // Nothing runs yet: the timer fires once exec() below spins the event loop, and the captured
    // locals outlive that call.
    QTimer::singleShot(0, &dlg, [&] {
        bActed = true;
        QVERIFY(dlg.isVisible());
        QTest::keyClicks(pEdit, typed);
        if (action == QLatin1String("play"))
            QTest::mouseClick(dlg.findChild<QToolButton*>(QStringLiteral("btnPlay")), Qt::LeftButton);
        else if (action == QLatin1String("cancel"))
            QTest::mouseClick(dlg.findChild<QToolButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        else if (action == QLatin1String("enter"))
            QTest::keyClick(pEdit, Qt::Key_Return);
        else if (action == QLatin1String("escape"))
            QTest::keyClick(pEdit, Qt::Key_Escape);
        else
            dlg.close();
        // Nothing that ends the dialog may leave it running.
        if (dlg.isVisible())
            dlg.done(-1);
    });
    // A dialog that ignored its action was ended with -1, which is neither Accepted (1) nor
    // Rejected (0), so the row fails here instead of hanging.
    QCOMPARE(dlg.exec(), result);
    QVERIFY(bActed);
    // Checked for the rejected rows too: cancelling does not clear the typed text.
    QCOMPARE(dlg.url(), typed);
}

RH_TEST_MAIN(TestOpenNetStream)
#include "tst_opennetstream.moc"
