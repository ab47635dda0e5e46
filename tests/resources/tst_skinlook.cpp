// What the skin does to real windows: boxes that show all of their text,
// a start page that is not cut, links that can be read.
#include "NyMainWindowBase.h"
#include "NyMessageBox.h"
#include "NyResourceMgr.h"
#include "NyResourceSkin.h"
#include "mainwindow/MainWindow.h"
#include "testenv.h"

#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// Runs pfnInspect on the modal box that the next call brings up, then closes it.
void inspectNextBox(QObject* pContext, const std::function<void(QMessageBox*)>& fnInspect)
{
    // The timer fires only once an event loop runs, which is the one of the modal box itself. So
    // this has to be called before the call that opens the box and blocks.
    QTimer::singleShot(0, pContext, [pContext, fnInspect]() {
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!pBox) {
            // No message box is up yet, so try again on the next turn of the event loop.
            inspectNextBox(pContext, fnInspect);
            return;
        }
        // Sizes are final only after the window is shown. A warning is used because a failing
        // QVERIFY would return from this lambda alone and leave the box open.
        if (!QTest::qWaitForWindowExposed(pBox))
            qWarning("the box is not shown");
        fnInspect(pBox);
        // Ends the box's own loop, so the blocked call returns and the test can read what
        // fnInspect stored.
        pBox->accept();
    });
}

// Contrast ratio of two colours as the accessibility guidelines define it.
double contrast(const QColor& colA, const QColor& colB)
{
    auto luminance = [](const QColor& col) {
        // Turns an sRGB channel from 0 to 1 into linear light, which the weights below need.
        auto channel = [](double d) { return d <= 0.03928 ? d / 12.92 : std::pow((d + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(col.redF()) + 0.7152 * channel(col.greenF()) + 0.0722 * channel(col.blueF());
    };
    const double dA = luminance(colA);
    const double dB = luminance(colB);
    // The lighter colour goes on top, so the order of arguments does not matter. Black on white
    // gives 1.05 / 0.05 = 21, equal colours give 1.
    return (qMax(dA, dB) + 0.05) / (qMin(dA, dB) + 0.05);
}

} // namespace

class TestSkinLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void messageBoxShowsAllText_data();
    void messageBoxShowsAllText();
    void startPageNotCutAtMinimumHeight_data();
    void startPageNotCutAtMinimumHeight();
    void aboutLinkReadable();
};

void TestSkinLook::initTestCase()
{
    QVERIFY(NyResourceSkin::setCurrentSkin(QStringLiteral("dark")));
}

void TestSkinLook::cleanup()
{
    // Runs after each row, also after a failed one, so a German row does not leave its language to
    // the next test.
    QVERIFY(NyResourceMgr::instance()->setCurrentLanguage(QStringLiteral("en")));
}

void TestSkinLook::messageBoxShowsAllText_data()
{
    QTest::addColumn<QString>("strLanguage");
    QTest::addColumn<QString>("strContext");
    QTest::addColumn<QString>("strText");
    // Context and text together are the key for the translation, so they must match the program's
    // source text to the letter.
    for (const char* pszLanguage : {"en", "de"}) {
        QTest::addRow("%s: close after loading", pszLanguage) << pszLanguage << "MainWindowBase"
                                                              << "Please close the program after loading.";
        QTest::addRow("%s: loading failed", pszLanguage) << pszLanguage << "MainWindow"
                                                         << "File loading failed.";
    }
    // An empty context means that the text is shown as it is: 32 characters repeated 12 times, 384
    // in all.
    QTest::newRow("a very long text")
        << "en" << QString() << QString(QStringLiteral("A sentence that goes on and on. ")).repeated(12);
}

void TestSkinLook::messageBoxShowsAllText()
{
    QFETCH(QString, strLanguage);
    QFETCH(QString, strContext);
    QFETCH(QString, strText);
    QVERIFY(NyResourceMgr::instance()->setCurrentLanguage(strLanguage));
    const QString strShown = strContext.isEmpty()
                                 ? strText
                                 : QCoreApplication::translate(qPrintable(strContext), qPrintable(strText));
    // translate() returns the source text when it finds nothing, so without this check a missing
    // German translation would pass unnoticed.
    if (strLanguage != QLatin1String("en"))
        QVERIFY2(strShown != strText, "no translation loaded");

    // Starts as a failure, so the test cannot pass if the inspection never runs. Only the
    // inspection clears it.
    QString strProblem = QStringLiteral("no box");
    inspectNextBox(this, [&](QMessageBox* pBox) {
        // This is the object name Qt gives to the text label of a QMessageBox.
        const auto* pLabel = pBox->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!pLabel) {
            strProblem = QStringLiteral("no text label");
            return;
        }
        const QRect rcText = pLabel->contentsRect();
        // Wrapped text needs the height that follows from the label's width; otherwise one line's
        // height is enough.
        const int nNeeded =
            pLabel->wordWrap() ? pLabel->heightForWidth(pLabel->width()) : pLabel->fontMetrics().height();
        // The width counts only for unwrapped text; 0 switches that check off. A text 310 wide in
        // a label of 300 is then reported as cut.
        const int nWidthNeeded = pLabel->wordWrap() ? 0 : pLabel->fontMetrics().horizontalAdvance(strShown);
        strProblem.clear();
        if (rcText.width() < nWidthNeeded || pLabel->height() < nNeeded)
            strProblem = QStringLiteral("text %1 x %2 in a label of %3 x %4")
                             .arg(nWidthNeeded)
                             .arg(nNeeded)
                             .arg(rcText.width())
                             .arg(pLabel->height());
        else if (!pBox->rect().contains(pLabel->geometry()))
            strProblem = QStringLiteral("the label lies outside the box");
    });
    // Blocks until the inspection closes the box, so the locals captured by reference are still
    // alive while it runs.
    NyMessageBox::information(nullptr, QString(), strShown, QMessageBox::Ok, QMessageBox::NoButton,
                              QMessageBox::Cancel, false);
    QVERIFY2(strProblem.isEmpty(), qPrintable(strProblem));
}

void TestSkinLook::startPageNotCutAtMinimumHeight_data()
{
    QTest::addColumn<QString>("strLanguage");
    QTest::newRow("en") << "en";
    QTest::newRow("de") << "de";
}

// Shrunk as far as it goes, the window still shows the start image and
// both buttons at their own height.
void TestSkinLook::startPageNotCutAtMinimumHeight()
{
    QFETCH(QString, strLanguage);
    QVERIFY(NyResourceMgr::instance()->setCurrentLanguage(strLanguage));
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A height of 1 is below what the layout allows, so the window stops at its minimum.
    window.resize(window.width(), 1);
    // Retries for a while, as the new size may arrive only after some events have been handled.
    QTRY_COMPARE(window.height(), window.minimumSizeHint().height());
    QWidget* pStart = window.findChild<QWidget*>(QStringLiteral("frm_Start"));
    QVERIFY(pStart && pStart->isVisible());
    for (const char* pszName : {"lblBlu_Ray", "btnOpenFolder", "btnOpenDisc"}) {
        const QWidget* pWidget = window.findChild<QWidget*>(QString::fromLatin1(pszName));
        QVERIFY2(pWidget && pWidget->isVisible(), pszName);
        // A layout short of room squeezes widgets below their size hint, which shows here as a
        // smaller height.
        QVERIFY2(pWidget->height() >= pWidget->sizeHint().height(),
                 qPrintable(QStringLiteral("%1: %2 of %3")
                                .arg(pszName)
                                .arg(pWidget->height())
                                .arg(pWidget->sizeHint().height())));
        // A widget can have its full height and still hang over the edge of the page, so its place
        // is checked in the page's own coordinates.
        const QRect rcInStart(pWidget->mapTo(pStart, QPoint(0, 0)), pWidget->size());
        QVERIFY2(pStart->rect().contains(rcInStart), pszName);
    }
}

void TestSkinLook::aboutLinkReadable()
{
    QString strProblem = QStringLiteral("no box");
    inspectNextBox(this, [&](QMessageBox* pBox) {
        // Accepts only a colour of six lower-case hex digits in the link's style; anything else is
        // reported as no link colour.
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("<a href=\"[^\"]*\" style=\"color: (#[0-9a-f]{6})\">"))
                .match(pBox->text());
        if (!match.hasMatch()) {
            strProblem = QStringLiteral("no link colour in ") + pBox->text();
            return;
        }
        // What the skin paints behind the text.
        const QImage image = pBox->grab().toImage();
        // One pixel near the left edge at half height stands for the whole background.
        const QColor colBack = image.pixelColor(2, image.height() / 2);
        const double dContrast = contrast(QColor(match.captured(1)), colBack);
        // 4.5 is the lowest ratio the accessibility guidelines accept for text of normal size.
        strProblem = dContrast >= 4.5 ? QString()
                                      : QStringLiteral("contrast %1 of %2 on %3")
                                            .arg(dContrast)
                                            .arg(match.captured(1), colBack.name());
    });
    // Returns only after the inspection has closed the box, so strProblem is settled by the next
    // line.
    NyMainWindowBase::showAboutBox(nullptr);
    QVERIFY2(strProblem.isEmpty(), qPrintable(strProblem));
}

RH_TEST_MAIN(TestSkinLook)
#include "tst_skinlook.moc"
