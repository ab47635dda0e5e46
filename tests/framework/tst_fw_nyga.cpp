/*
 * Has the NYGA singleton write a few usage events and reads its event file back from disk. init()
 * stops the service and removes the file before each slot and data row, so a test finds just the
 * lines it caused and has to call startService itself if it wants events. readEvents takes the
 * file as one JSON object per line and reports damage through a flag, which keeps the check of the
 * format apart from the count of events.
 */
#include "NYGA.h"
#include "NyResourceMgr.h"
#include "testenv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

namespace {

// A file that cannot be opened gives an empty list with the flag still true, so the size has to be
// checked too. A damaged line clears the flag but still adds an empty object, so the size counts
// lines.
QList<QJsonObject> readEvents(const QString& strPath, bool* pAllValid)
{
    QList<QJsonObject> listEvents;
    *pAllValid = true;
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return listEvents;
    const QList<QByteArray> listLines = file.readAll().split('\n');
    for (int i = 0; i < listLines.size(); ++i) {
        // Splitting "a\nb\n" gives "a", "b" and an empty piece, and just that last piece is
        // dropped. An empty line further up goes to the parser, which rejects it and clears the
        // flag.
        if (listLines.at(i).isEmpty() && i == listLines.size() - 1)
            break;
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(listLines.at(i), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            *pAllValid = false;
        listEvents.append(doc.object());
    }
    return listEvents;
}

} // namespace

class TestNyga : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        NYGA::instance()->stopService();
        QFile::remove(NYGA::instance()->eventFilePath());
    }

    void fileLivesInTheDataFolder()
    {
        QCOMPARE(NYGA::instance()->eventFilePath(),
                 NyResourceMgr::instance()->productDataDir() + QStringLiteral("/usage-events.jsonl"));
    }

    void eventsAreJsonLines_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("value");

        QTest::newRow("open") << QStringLiteral("playbehavior") << QStringLiteral("start_loading") << 0
                              << QStringLiteral("bd_disc") << 0;
        // A raw newline in the label would cut the record in two, so it has to be written as an
        // escape.
        QTest::newRow("quotes and newline") << QStringLiteral("playbehavior") << QStringLiteral("load_failed")
                                            << 0 << QStringLiteral("a \"quoted\"\nlabel\\") << 0;
        QTest::newRow("unicode and numbers")
            << QStringLiteral("main_application_loader") << QStringLiteral("närrisch") << 3
            << QStringLiteral("Ärger ✓") << -42;
    }

    void eventsAreJsonLines()
    {
        QFETCH(QString, category);
        QFETCH(QString, action);
        QFETCH(int, type);
        QFETCH(QString, label);
        QFETCH(int, value);

        NYGA* pNyga = NYGA::instance();
        pNyga->startService(4);
        // Two seconds of slack on either side keep rounding of the stored time from failing the
        // comparison.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
        // This event takes the first line, so finding the tested one at index 1 shows that events
        // are appended.
        pNyga->CEIP(QStringLiteral("first"), QStringLiteral("x"), 0, QString(), 0);
        pNyga->CEIP(category, action, type, label, value);
        const QDateTime after = QDateTime::currentDateTime().addSecs(2);

        bool bValid = false;
        const QList<QJsonObject> listEvents = readEvents(pNyga->eventFilePath(), &bValid);
        QVERIFY(bValid);
        QCOMPARE(listEvents.size(), 2);
        const QJsonObject event = listEvents.at(1);
        QCOMPARE(event.value(QStringLiteral("category")).toString(), category);
        QCOMPARE(event.value(QStringLiteral("action")).toString(), action);
        QCOMPARE(event.value(QStringLiteral("type")).toInt(), type);
        QCOMPARE(event.value(QStringLiteral("label")).toString(), label);
        QCOMPARE(event.value(QStringLiteral("value")).toInt(), value);
        const QDateTime stamp =
            QDateTime::fromString(event.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
        QVERIFY(stamp.isValid());
        QVERIFY(stamp >= before && stamp <= after);
    }

    void nothingWhileStopped()
    {
        NYGA* pNyga = NYGA::instance();
        // The events before the start and after the stop are dropped, not queued: one line
        // remains, "during".
        pNyga->CEIP(QStringLiteral("playbehavior"), QStringLiteral("before"), 0, QString(), 0);
        pNyga->startService(4);
        pNyga->CEIP(QStringLiteral("playbehavior"), QStringLiteral("during"), 0, QString(), 0);
        pNyga->stopService();
        pNyga->CEIP(QStringLiteral("playbehavior"), QStringLiteral("after"), 0, QString(), 0);

        bool bValid = false;
        const QList<QJsonObject> listEvents = readEvents(pNyga->eventFilePath(), &bValid);
        QCOMPARE(listEvents.size(), 1);
        QCOMPARE(listEvents.first().value(QStringLiteral("action")).toString(), QStringLiteral("during"));
    }

    void onceTimeCheckWritesOnce()
    {
        NYGA* pNyga = NYGA::instance();
        pNyga->startService(4);
        pNyga->startOneceTimeCheck();
        pNyga->startOneceTimeCheck();
        bool bValid = false;
        QCOMPARE(readEvents(pNyga->eventFilePath(), &bValid).size(), 1);
        QVERIFY(bValid);
    }

    // What the user did is private: another local user reads nothing of it.
    void eventFileIsPrivate()
    {
        NYGA* pNyga = NYGA::instance();
        const QString strFolder = QFileInfo(pNyga->eventFilePath()).absolutePath();
        // Without its folder the service has to create both folder and file, so the modes of both
        // are its own doing.
        QDir(strFolder).removeRecursively();
        // Under this mask a file made with 0666 would end up as 0644, readable by others. The mask
        // belongs to the whole process, so it is put back before the checks, which may leave the
        // slot early.
        const mode_t nOldMask = ::umask(022);
        pNyga->startService(4);
        pNyga->CEIP(QStringLiteral("playbehavior"), QStringLiteral("private"), 0, QString(), 0);
        ::umask(nOldMask);
        const QFile::Permissions nOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                           QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        // Qt reports what the current user may do as the User flags beside the Owner flags, so
        // both pairs are named.
        QCOMPARE(QFile::permissions(pNyga->eventFilePath()),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QCOMPARE(QFile::permissions(strFolder) & nOthers, QFile::Permissions());
        // A file an older version left readable is closed on the next event.
        QVERIFY(QFile::setPermissions(pNyga->eventFilePath(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        pNyga->CEIP(QStringLiteral("playbehavior"), QStringLiteral("again"), 0, QString(), 0);
        QCOMPARE(QFile::permissions(pNyga->eventFilePath()) & nOthers, QFile::Permissions());
        bool bValid = false;
        QCOMPARE(readEvents(pNyga->eventFilePath(), &bValid).size(), 2);
    }

    void writeFailureIsIgnored()
    {
        NYGA* pNyga = NYGA::instance();
        // A folder at the file's path makes opening it for writing fail, even for root.
        QVERIFY(QDir().mkpath(pNyga->eventFilePath()));
        pNyga->startService(4);
        pNyga->CEIP(QStringLiteral("playbehavior"), QStringLiteral("lost"), 0, QString(), 0);
        QVERIFY(QFileInfo(pNyga->eventFilePath()).isDir());
        // rmdir takes just an empty folder, so this also shows that nothing was put inside. The
        // service then writes again without a restart, and the count of 1 shows that "lost" was
        // not kept for later.
        QVERIFY(QDir().rmdir(pNyga->eventFilePath()));
        pNyga->CEIP(QStringLiteral("playbehavior"), QStringLiteral("kept"), 0, QString(), 0);
        bool bValid = false;
        QCOMPARE(readEvents(pNyga->eventFilePath(), &bValid).size(), 1);
    }
};

RH_TEST_MAIN(TestNyga)
#include "tst_fw_nyga.moc"
