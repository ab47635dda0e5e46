// The splash command line: what start-up builds and what the splash reads from it.
#include "Curtain/CurtainOptions.h"
#include "app/AppFont.h"
#include "app/SplashArgs.h"
#include "testenv.h"

#include <QMap>

namespace {

// Everything except the zoom is fixed, and the expected strings in the cases below repeat these
// values, so a change here has to be made there too.
SplashInputs sampleInputs(double fZoom)
{
    SplashInputs inputs;
    inputs.strLanguage = QStringLiteral("de");
    inputs.fZoom = fZoom;
    inputs.strMessageColor = QStringLiteral("#c9d1dc");
    inputs.strCopyRightColor = QStringLiteral("#8b95a5");
    inputs.strVersionColor = QStringLiteral("#e8ecf2");
    inputs.strProductVersion = QStringLiteral("1.0.0");
    inputs.strFoundToYear = QStringLiteral("2026");
    inputs.strCompany = QStringLiteral("Reelhall Project");
    return inputs;
}

// Takes the choice from the real chooseAppFont() instead of filling one in by hand, so the cases
// also cover how its result for a missing family reaches the arguments.
AppFontChoice fontFor(const QString& strFamily, const QStringList& listInstalled, double fZoom)
{
    return chooseAppFont(strFamily, QString(), listInstalled, QFont(), fZoom, 1.0);
}

// Encodes the UTF-8 bytes, the same form in which arguments() decodes what start-up builds. Base64
// text is pure ASCII, so fromLatin1() loses nothing.
QString b64(const QString& strText)
{
    return QString::fromLatin1(strText.toUtf8().toBase64());
}

} // namespace

class TestSplashArgs : public QObject
{
    Q_OBJECT

private slots:
    void arguments_data();
    void arguments();
    void yearOfRange_data();
    void yearOfRange();
    void placeholdersInValuesStay();
    void splashReadsWhatStartUpWrites();
    void splashSurvivesBadArguments_data();
    void splashSurvivesBadArguments();
};

void TestSplashArgs::arguments_data()
{
    QTest::addColumn<double>("fZoom");
    QTest::addColumn<QString>("strFamily");
    QTest::addColumn<QStringList>("listInstalled");
    QTest::addColumn<QStringList>("listExpectedOptions");
    QTest::addColumn<QString>("strExpectedSize");
    QTest::addColumn<QString>("strExpectedZoom");

    // The order counts, as the case compares whole lists: the font family stands between the last
    // message and the zoom.
    const QStringList listAll = {QStringLiteral("-l"),   QStringLiteral("-fsize"), QStringLiteral("-m1"),
                                 QStringLiteral("-c"),   QStringLiteral("-v"),     QStringLiteral("-m2"),
                                 QStringLiteral("-m3"),  QStringLiteral("-m4"),    QStringLiteral("-f"),
                                 QStringLiteral("-fdpi")};
    QStringList listWithoutFamily = listAll;
    listWithoutFamily.removeAll(QStringLiteral("-f"));
    const QString strFamily = QStringLiteral("Alpha Sans");

    // The size is the base of 10 times the zoom: 10 * 1.25 = 12.5. The zoom itself is passed on
    // unchanged as the value of -fdpi.
    QTest::newRow("zoom 1.25") << 1.25 << strFamily << QStringList{strFamily} << listAll
                               << QStringLiteral("12.5") << QStringLiteral("1.25");
    // Whole numbers are written without a decimal part, "10" and "1", because the comparison is on
    // text.
    QTest::newRow("zoom 1") << 1.0 << strFamily << QStringList{strFamily} << listAll << QStringLiteral("10")
                            << QStringLiteral("1");
    // A configured family that is not among the installed ones drops the option together with its
    // value; an -f with an empty value would fail the list comparison.
    QTest::newRow("family not installed") << 1.0 << strFamily << QStringList() << listWithoutFamily
                                          << QStringLiteral("10") << QStringLiteral("1");
    // Without a configured family the option stays and carries the family that the font choice
    // settled on. The size is 10 * 1.5 = 15.
    QTest::newRow("no family configured")
        << 1.5 << QString() << QStringList() << listAll << QStringLiteral("15") << QStringLiteral("1.5");
}

void TestSplashArgs::arguments()
{
    QFETCH(double, fZoom);
    QFETCH(QString, strFamily);
    QFETCH(QStringList, listInstalled);
    QFETCH(QStringList, listExpectedOptions);
    QFETCH(QString, strExpectedSize);
    QFETCH(QString, strExpectedZoom);

    const AppFontChoice font = fontFor(strFamily, listInstalled, fZoom);
    const QStringList listArgs = buildSplashArguments(sampleInputs(fZoom), font);
    // Each option is followed by exactly one value. The loop below relies on the even count when
    // it reads at(i + 1).
    QCOMPARE(listArgs.size() % 2, 0);

    QStringList listOptions;
    QMap<QString, QString> mapValues;
    for (int i = 0; i < listArgs.size(); i += 2) {
        listOptions.append(listArgs.at(i));
        const QByteArray baValue = listArgs.at(i + 1).toLatin1();
        // By default Qt skips characters that are not Base64, which would hide a value passed in
        // plain text. Aborting on errors makes such a value fail here, with the option's name in
        // the message.
        const auto decoded = QByteArray::fromBase64Encoding(baValue, QByteArray::AbortOnBase64DecodingErrors);
        QVERIFY2(decoded, qPrintable(listArgs.at(i)));
        // Encoding the bytes again must reproduce the argument exactly, padding included: "de" has
        // to arrive as "ZGU=".
        QCOMPARE(QString::fromLatin1(decoded.decoded.toBase64()), listArgs.at(i + 1));
        mapValues.insert(listArgs.at(i), QString::fromUtf8(decoded.decoded));
    }
    // Compared as a list because the map would hide a repeated option by keeping its last value,
    // and it does not remember the order.
    QCOMPARE(listOptions, listExpectedOptions);

    QCOMPARE(mapValues.value(QStringLiteral("-l")), QStringLiteral("de"));
    QCOMPARE(mapValues.value(QStringLiteral("-fsize")), strExpectedSize);
    QCOMPARE(mapValues.value(QStringLiteral("-fdpi")), strExpectedZoom);
    QCOMPARE(mapValues.value(QStringLiteral("-m1")),
             QStringLiteral("<font color = #c9d1dc>Loading language...</font>"));
    QCOMPARE(mapValues.value(QStringLiteral("-m2")),
             QStringLiteral("<font color = #c9d1dc>Framework initializing...</font>"));
    QCOMPARE(mapValues.value(QStringLiteral("-m3")),
             QStringLiteral("<font color = #c9d1dc>Loading skin...</font>"));
    QCOMPARE(mapValues.value(QStringLiteral("-m4")),
             QStringLiteral("<font color = #c9d1dc>Preparing main window...</font>"));
    QCOMPARE(mapValues.value(QStringLiteral("-v")),
             QStringLiteral("<b><font color = #e8ecf2>Version: 1.0.0</font>"));
    QCOMPARE(mapValues.value(QStringLiteral("-c")),
             QStringLiteral("<font color = #8b95a5>Copyright \u00a9 2026 Reelhall Project</font>"));
    // When the option is expected to be absent there is no value to compare; the list comparison
    // above has already covered that.
    if (listExpectedOptions.contains(QStringLiteral("-f")))
        QCOMPARE(mapValues.value(QStringLiteral("-f")), font.strFamily);
}

void TestSplashArgs::yearOfRange_data()
{
    QTest::addColumn<QString>("strFoundToYear");
    QTest::addColumn<QString>("strExpected");
    QTest::newRow("single year") << QStringLiteral("2026") << QStringLiteral("2026");
    QTest::newRow("range") << QStringLiteral("2019-2026") << QStringLiteral("2026");
    // What counts is the text after the last dash, so the middle year is dropped as well.
    QTest::newRow("several dashes") << QStringLiteral("2001-2010-2026") << QStringLiteral("2026");
    // Nothing follows the dash, so the result is empty and does not fall back to the year before
    // it.
    QTest::newRow("open range") << QStringLiteral("2026-") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestSplashArgs::yearOfRange()
{
    QFETCH(QString, strFoundToYear);
    QFETCH(QString, strExpected);
    QCOMPARE(splashYear(strFoundToYear), strExpected);
}

void TestSplashArgs::placeholdersInValuesStay()
{
    // Values that look like QString::arg() markers must come through untouched. With chained arg()
    // calls, a "%1" inside a value already inserted would be replaced by the next one, and the
    // company or version text would be garbled.
    SplashInputs inputs = sampleInputs(1.0);
    inputs.strCompany = QStringLiteral("%1 & %2 Ltd");
    inputs.strCopyRightColor = QStringLiteral("%3");
    inputs.strProductVersion = QStringLiteral("2.0 %1");
    const QStringList listArgs = buildSplashArguments(inputs, fontFor(QString(), QStringList(), 1.0));
    // Parsing the arguments back checks the text as the splash receives it, after encoding and
    // decoding.
    const CurtainOptions options = parseCurtainOptions(listArgs);
    QCOMPARE(options.strCopyright,
             QStringLiteral("<font color = %3>Copyright \u00a9 2026 %1 & %2 Ltd</font>"));
    QCOMPARE(options.strVersion, QStringLiteral("<b><font color = #e8ecf2>Version: 2.0 %1</font>"));
}

// Feeds the builder's output straight into the parser, so an option renamed or encoded differently
// on one side only fails here even if that side's own cases were adapted.
void TestSplashArgs::splashReadsWhatStartUpWrites()
{
    const QString strFamily = QStringLiteral("Alpha Sans");
    const AppFontChoice font = fontFor(strFamily, QStringList{strFamily}, 1.25);
    const CurtainOptions options = parseCurtainOptions(buildSplashArguments(sampleInputs(1.25), font));

    QCOMPARE(options.strLanguage, QStringLiteral("de"));
    // 12.5 and 1.25 have exact binary forms, so the trip through decimal text costs no precision.
    QCOMPARE(options.fFontSize, 12.5);
    QCOMPARE(options.fZoom, 1.25);
    QCOMPARE(options.strFontFamily, strFamily);
    QCOMPARE(options.listMessages,
             (QStringList{QStringLiteral("<font color = #c9d1dc>Loading language...</font>"),
                          QStringLiteral("<font color = #c9d1dc>Framework initializing...</font>"),
                          QStringLiteral("<font color = #c9d1dc>Loading skin...</font>"),
                          QStringLiteral("<font color = #c9d1dc>Preparing main window...</font>")}));
    QCOMPARE(options.strVersion, QStringLiteral("<b><font color = #e8ecf2>Version: 1.0.0</font>"));
    QCOMPARE(options.strCopyright,
             QStringLiteral("<font color = #8b95a5>Copyright \u00a9 2026 Reelhall Project</font>"));
}

void TestSplashArgs::splashSurvivesBadArguments_data()
{
    // The arguments are followed by what the parser must yield. Most rows expect the defaults seen
    // in the first one: "en", 10, 1 and a single "Loading..." message.
    QTest::addColumn<QStringList>("listArgs");
    QTest::addColumn<QString>("strLanguage");
    QTest::addColumn<double>("fFontSize");
    QTest::addColumn<double>("fZoom");
    QTest::addColumn<QStringList>("listMessages");

    const QStringList listDefault = {QStringLiteral("Loading...")};
    QTest::newRow("nothing") << QStringList() << QStringLiteral("en") << 10.0 << 1.0 << listDefault;
    // A value that does not decode is treated as if its option were absent, for the language as
    // well as for a message.
    QTest::newRow("not Base64") << QStringList{QStringLiteral("-l"), QStringLiteral("!!*"),
                                               QStringLiteral("-m1"), QStringLiteral("%%%")}
                                << QStringLiteral("en") << 10.0 << 1.0 << listDefault;
    // Four characters make a complete Base64 group, so the length is fine and only the characters
    // themselves can be the reason for rejection.
    QTest::newRow("not ASCII") << QStringList{QStringLiteral("-m2"),
                                              QStringLiteral("\u00e9\u00e9\u00e9\u00e9")}
                               << QStringLiteral("en") << 10.0 << 1.0 << listDefault;
    // The trailing -l has nothing after it, so the language keeps its default and the parser must
    // not read past the end. The message before it still counts.
    QTest::newRow("option without value")
        << QStringList{QStringLiteral("-m1"), b64(QStringLiteral("one")), QStringLiteral("-l")}
        << QStringLiteral("en") << 10.0 << 1.0 << QStringList{QStringLiteral("one")};
    // Both texts are valid numbers, -3 and 1e9, but lie outside what is accepted. The defaults
    // come back; the values are not clamped to the nearest limit.
    QTest::newRow("numbers out of range") << QStringList{QStringLiteral("-fsize"), b64(QStringLiteral("-3")),
                                                         QStringLiteral("-fdpi"), b64(QStringLiteral("1e9"))}
                                          << QStringLiteral("en") << 10.0 << 1.0 << listDefault;
    QTest::newRow("numbers that are words")
        << QStringList{QStringLiteral("-fsize"), b64(QStringLiteral("big")), QStringLiteral("-fdpi"),
                       b64(QStringLiteral("nan"))}
        << QStringLiteral("en") << 10.0 << 1.0 << listDefault;
    // The unknown word is skipped alone. If it took the next word as its value, -l would be lost
    // and the language would stay "en". The messages come out by number, one before three,
    // although they were given the other way round.
    QTest::newRow("unknown word before an option")
        << QStringList{QStringLiteral("-zz"),     QStringLiteral("-l"),         b64(QStringLiteral("fr")),
                       QStringLiteral("-m3"),     b64(QStringLiteral("three")), QStringLiteral("-m1"),
                       b64(QStringLiteral("one"))}
        << QStringLiteral("fr") << 10.0 << 1.0 << QStringList{QStringLiteral("one"), QStringLiteral("three")};
    // Two spaces decode without error but would show as an empty line, so the message is left out
    // and the next one moves up to first place.
    QTest::newRow("blank messages are skipped")
        << QStringList{QStringLiteral("-m1"), b64(QStringLiteral("  ")), QStringLiteral("-m2"),
                       b64(QStringLiteral("two"))}
        << QStringLiteral("en") << 10.0 << 1.0 << QStringList{QStringLiteral("two")};
}

void TestSplashArgs::splashSurvivesBadArguments()
{
    QFETCH(QStringList, listArgs);
    QFETCH(QString, strLanguage);
    QFETCH(double, fFontSize);
    QFETCH(double, fZoom);
    QFETCH(QStringList, listMessages);

    // Bad input is expected to yield usable options, not an error, so each field is compared,
    // including those that the row did not touch.
    const CurtainOptions options = parseCurtainOptions(listArgs);
    QCOMPARE(options.strLanguage, strLanguage);
    QCOMPARE(options.fFontSize, fFontSize);
    QCOMPARE(options.fZoom, fZoom);
    QCOMPARE(options.listMessages, listMessages);
}

RH_TEST_MAIN(TestSplashArgs)
#include "tst_splashargs.moc"
