// The application font: configured family, English fall-back, default; zoomed size.
#include "app/AppFont.h"
#include "testenv.h"

#include <QToolTip>

#include <limits>

class TestAppFont : public QObject
{
    Q_OBJECT

private slots:
    void choose_data();
    void choose();
    void appliedToApplicationAndToolTips();
};

void TestAppFont::choose_data()
{
    QTest::addColumn<QString>("strFamily");
    QTest::addColumn<QString>("strEnglish");
    QTest::addColumn<double>("fZoom");
    QTest::addColumn<double>("fBaseZoom");
    QTest::addColumn<QString>("strExpectedFont");
    QTest::addColumn<QString>("strExpectedSplashFamily");
    QTest::addColumn<bool>("bExpectedPass");
    QTest::addColumn<int>("nExpectedPointSize");
    QTest::addColumn<float>("fExpectedSize");

    const QString strDefault = QStringLiteral("Default Face");
    const QString strAlpha = QStringLiteral("Alpha Sans");
    const QString strBeta = QStringLiteral("Beta Serif");
    const QString strMissing = QStringLiteral("Gamma Mono");

    // A size of 10 is scaled by zoom over base zoom: 10 x 1.25 / 1.0 = 12.5. The float size keeps
    // the fraction, while the font's whole point size drops it and gives 12.
    QTest::newRow("configured and installed, zoom 1.25")
        << strAlpha << strBeta << 1.25 << 1.0 << strAlpha << strAlpha << true << 12 << 12.5f;
    QTest::newRow("configured and installed, zoom 1")
        << strAlpha << strBeta << 1.0 << 1.0 << strAlpha << strAlpha << true << 10 << 10.0f;
    QTest::newRow("English fall-back")
        << strMissing << strBeta << 1.0 << 1.0 << strBeta << strBeta << true << 10 << 10.0f;
    // The name differs from the installed one only in case; a loose match would give Alpha Sans
    // here.
    QTest::newRow("family names are case-sensitive")
        << QStringLiteral("alpha sans") << strBeta << 1.0 << 1.0 << strBeta << strBeta << true << 10 << 10.0f;
    // Font and splash family part ways here: the font stays the default, strFamily still holds the
    // English name Delta, and bPassFamily is false.
    QTest::newRow("both missing keep the default font")
        << strMissing << QStringLiteral("Delta") << 1.25 << 1.0 << strDefault << QStringLiteral("Delta")
        << false << 12 << 12.5f;
    QTest::newRow("no English family")
        << strMissing << QString() << 1.0 << 1.0 << strDefault << QString() << false << 10 << 10.0f;
    // With no family configured the English one is not tried, although it is installed, and the
    // empty name comes with bPassFamily true.
    QTest::newRow("nothing configured")
        << QString() << strBeta << 1.5 << 1.0 << strDefault << QString() << true << 15 << 15.0f;
    // Only the ratio counts: 10 x 3.0 / 2.0 = 15.
    QTest::newRow("zoom against a base")
        << strAlpha << strBeta << 3.0 << 2.0 << strAlpha << strAlpha << true << 15 << 15.0f;
    // Zero cannot be a divisor, so the size stays at 10 and the zoom of 1.25 has no effect.
    QTest::newRow("base of zero") << strAlpha << strBeta << 1.25 << 0.0 << strAlpha << strAlpha << true << 10
                                  << 10.0f;
    // NaN would spread through the calculation; the unscaled 10 is expected instead.
    QTest::newRow("zoom not a number") << strAlpha << strBeta << std::numeric_limits<double>::quiet_NaN()
                                       << 1.0 << strAlpha << strAlpha << true << 10 << 10.0f;
}

void TestAppFont::choose()
{
    QFETCH(QString, strFamily);
    QFETCH(QString, strEnglish);
    QFETCH(double, fZoom);
    QFETCH(double, fBaseZoom);
    QFETCH(QString, strExpectedFont);
    QFETCH(QString, strExpectedSplashFamily);
    QFETCH(bool, bExpectedPass);
    QFETCH(int, nExpectedPointSize);
    QFETCH(float, fExpectedSize);

    // The installed families are passed in, so the result does not depend on the fonts of the
    // machine.
    const QStringList listInstalled = {QStringLiteral("Alpha Sans"), QStringLiteral("Beta Serif")};
    QFont fontDefault(QStringLiteral("Default Face"));
    // Size 7 and bold mark the default font: no row expects 7, so a size carried over from it
    // shows up, and bold tells whether the choice started from it.
    fontDefault.setPointSize(7);
    fontDefault.setBold(true);

    const AppFontChoice choice =
        chooseAppFont(strFamily, strEnglish, listInstalled, fontDefault, fZoom, fBaseZoom);
    QCOMPARE(choice.font.family(), strExpectedFont);
    QCOMPARE(choice.strFamily, strExpectedSplashFamily);
    QCOMPARE(choice.bPassFamily, bExpectedPass);
    QCOMPARE(choice.fSize, fExpectedSize);
    QCOMPARE(choice.font.pointSize(), nExpectedPointSize);
    // A configured family is used with its own defaults, not the old font's.
    QCOMPARE(choice.font.bold(), strExpectedFont == QLatin1String("Default Face"));
}

void TestAppFont::appliedToApplicationAndToolTips()
{
    // The application's own family serves as the installed one, so the test needs no particular
    // font.
    const QString strInstalled = QApplication::font().family();
    const AppFontChoice choice =
        chooseAppFont(strInstalled, QString(), QStringList{strInstalled}, QApplication::font(), 1.25, 1.0);
    applyAppFont(choice);
    QCOMPARE(QApplication::font().pointSize(), 12);
    QCOMPARE(QToolTip::font().pointSize(), 12);
    QCOMPARE(QToolTip::font().family(), strInstalled);
}

RH_TEST_MAIN(TestAppFont)
#include "tst_appfont.moc"
