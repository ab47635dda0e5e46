// The fault box as the user sees it.
#include "FaultBox.h"
#include "testenv.h"

#include <QMessageBox>
#include <QtTest>

#include <memory>

class TestFaultBox : public QObject
{
    Q_OBJECT

private slots:
    void shortReportIsShownWhole();
    void longReportKeepsEveryLineInTheDetails();
};

void TestFaultBox::shortReportIsShownWhole()
{
    // The report ends its lines with CR LF, also the last one, so this input shows both how breaks
    // are converted and what happens to a trailing one.
    const QString strReport =
        QStringLiteral("Application fault!\r\nPlease send this file to us:\r\n/x/Loader.mdmp\r\n");
    // The caller owns the box that create() returns. It is never shown or run here, so its
    // properties can be read without waiting for a user.
    std::unique_ptr<QMessageBox> pBox(FaultBox::create(strReport));
    QCOMPARE(pBox->windowTitle(), QStringLiteral("Application Fault !!"));
    QCOMPARE(pBox->icon(), QMessageBox::Critical);
    QCOMPARE(pBox->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(pBox->text(),
             QStringLiteral("Application fault!\nPlease send this file to us:\n/x/Loader.mdmp"));
    QVERIFY(pBox->detailedText().isEmpty());
    QVERIFY(pBox->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(pBox->windowModality(), Qt::ApplicationModal);
}

void TestFaultBox::longReportKeepsEveryLineInTheDetails()
{
    QStringList listLines;
    for (int i = 0; i < 300; ++i)
        listLines << QStringLiteral("-------------%1-------------").arg(i);
    std::unique_ptr<QMessageBox> pBox(FaultBox::create(listLines.join(QStringLiteral("\r\n"))));
    // 300 lines must stay above kShownLines, or nothing would be shortened. The text then has one
    // line more than kShownLines, while the details hold all 300.
    QCOMPARE(pBox->text().split(QLatin1Char('\n')).size(), FaultBox::kShownLines + 1);
    QVERIFY(pBox->text().startsWith(listLines.first()));
    QCOMPARE(pBox->detailedText(), listLines.join(QLatin1Char('\n')));
}

RH_TEST_MAIN(TestFaultBox)
#include "tst_faultbox.moc"
