// The launcher's usage-event library writes one valid JSON line per event.
#include "Tallyman.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

// Passes strings and numbers through the usage-event library and reads the resulting file back as
// JSON. The library and the tests share one file below the generic data folder, so init closes the
// library and deletes the file before each test. A test then writes its events, closes the library
// and only afterwards calls readEvents, which turns each non-empty line into an object for
// comparison.
QString eventFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Reelhall/launcher-events.jsonl");
}

// A line that does not parse is kept as an object with the single key "broken" and the text. The
// number of events stays right, and a failing comparison can show that something other than an
// event was written. A missing file gives an empty list.
QList<QJsonObject> readEvents()
{
    QList<QJsonObject> listEvents;
    QFile file(eventFile());
    if (!file.open(QIODevice::ReadOnly))
        return listEvents;
    const QList<QByteArray> listLines = file.readAll().split('\n');
    for (const QByteArray& baLine : listLines) {
        if (baLine.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(baLine, &error);
        // Valid JSON may also be an array, which is not an event.
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            listEvents.append(QJsonObject{{QStringLiteral("broken"), QString::fromUtf8(baLine)}});
        else
            listEvents.append(doc.object());
    }
    return listEvents;
}

} // namespace

class TestTallyman : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void eventLine_data();
    void eventLine();
    void closeThenWriteAgain();
    void eventsArePrivate();
};

// Qt Test calls this before each data row as well as before each function. Closing comes first: if
// the file were deleted while still open, later lines would go to the deleted file and readEvents
// would not find them.
void TestTallyman::init()
{
    TallymanClose();
    QFile::remove(eventFile());
}

void TestTallyman::eventLine_data()
{
    QTest::addColumn<QByteArray>("baCategory");
    QTest::addColumn<QByteArray>("baAction");
    QTest::addColumn<QByteArray>("baLabel");
    QTest::addColumn<int>("nValue");
    // Separate from the input because the two can differ: bytes that are not UTF-8 cannot come
    // back unchanged.
    QTest::addColumn<QString>("strExpectedLabel");

    QTest::newRow("plain") << QByteArray("main_application_loader") << QByteArray("start") << QByteArray("")
                           << 0 << QString();
    QTest::newRow("quotes and backslashes")
        << QByteArray("c") << QByteArray("a") << QByteArray("say \"hi\" \\ bye") << -12
        << QStringLiteral("say \"hi\" \\ bye");
    // A hex escape takes in as many hex digits as follow it, so \x01 stands at the end of the
    // literal.
    QTest::newRow("control characters")
        << QByteArray("c") << QByteArray("a") << QByteArray("tab\tline\nend\x01") << 7
        << QStringLiteral("tab\tline\nend\u0001");
    // Each of the two invalid bytes is replaced by one U+FFFD, and the text around them survives.
    QTest::newRow("not UTF-8") << QByteArray("c") << QByteArray("a") << QByteArray("bad \xff\xfe bytes") << 1
                               << QStringLiteral("bad \ufffd\ufffd bytes");
    QTest::newRow("UTF-8") << QByteArray("c") << QByteArray("a")
                           << QStringLiteral("caf\u00e9 \u4e2d").toUtf8() << 1
                           << QStringLiteral("caf\u00e9 \u4e2d");
}

void TestTallyman::eventLine()
{
    QFETCH(QByteArray, baCategory);
    QFETCH(QByteArray, baAction);
    QFETCH(QByteArray, baLabel);
    QFETCH(int, nValue);
    QFETCH(QString, strExpectedLabel);

    TallymanCoreEvent(baCategory.constData(), baAction.constData(), baLabel.constData(), nValue);
    // Missing strings are written as empty ones.
    TallymanCoreEvent(nullptr, baAction.constData(), nullptr, nValue);
    // The file is read only after closing, so the result does not depend on when the library
    // writes its lines out.
    TallymanClose();

    const QList<QJsonObject> listEvents = readEvents();
    // One line per call. An unescaped newline in a label, as in the "control characters" row,
    // would break its line in two and raise the count.
    QCOMPARE(listEvents.size(), 2);
    const QJsonObject& event = listEvents.first();
    // QJsonObject returns its keys sorted, so this list is alphabetical and says nothing about the
    // order in the file. An extra or missing key fails here.
    QCOMPARE(event.keys(),
             (QStringList{QStringLiteral("action"), QStringLiteral("category"), QStringLiteral("label"),
                          QStringLiteral("time"), QStringLiteral("value")}));
    QCOMPARE(event.value(QStringLiteral("category")).toString(), QString::fromUtf8(baCategory));
    QCOMPARE(event.value(QStringLiteral("action")).toString(), QString::fromUtf8(baAction));
    QCOMPARE(event.value(QStringLiteral("label")).toString(), strExpectedLabel);
    QCOMPARE(event.value(QStringLiteral("value")).toInt(), nValue);
    const QDateTime time =
        QDateTime::fromString(event.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
    QVERIFY(time.isValid());
    // secsTo compares points in time, whatever zone each is given in. The margin is ten minutes
    // either way.
    QVERIFY(qAbs(time.secsTo(QDateTime::currentDateTimeUtc())) < 600);

    QCOMPARE(listEvents.at(1).value(QStringLiteral("category")).toString(), QString());
    QCOMPARE(listEvents.at(1).value(QStringLiteral("label")).toString(), QString());
}

// The second close finds nothing left to close and must do no harm. The event after it has to open
// the file again and append, because starting the file afresh would lose "first".
void TestTallyman::closeThenWriteAgain()
{
    TallymanCoreEvent("c", "first", "", 0);
    TallymanClose();
    TallymanClose();
    TallymanCoreEvent("c", "second", "", 0);
    TallymanClose();

    const QList<QJsonObject> listEvents = readEvents();
    QCOMPARE(listEvents.size(), 2);
    QCOMPARE(listEvents.at(0).value(QStringLiteral("action")).toString(), QStringLiteral("first"));
    QCOMPARE(listEvents.at(1).value(QStringLiteral("action")).toString(), QStringLiteral("second"));
}

void TestTallyman::eventsArePrivate()
{
    const QString strFolder = QFileInfo(eventFile()).absolutePath();
    QDir(strFolder).removeRecursively();
    const mode_t nOldMask = ::umask(022);
    TallymanCoreEvent("c", "private", "", 0);
    TallymanClose();
    ::umask(nOldMask);
    const QFile::Permissions nOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                       QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFile::permissions(eventFile()) & nOthers, QFile::Permissions());
    QCOMPARE(QFile::permissions(strFolder) & nOthers, QFile::Permissions());
    QCOMPARE(readEvents().size(), 1);
}

RH_TEST_MAIN(TestTallyman)
#include "tst_tallyman.moc"
