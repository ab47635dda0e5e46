// The segment through which a second instance hands its file to the running one.
#include "app/HandOver.h"
#include "testenv.h"

#include <QCoreApplication>
#include <QSharedMemory>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <memory>
#include <vector>

namespace {

QString uniqueKey()
{
    return QStringLiteral("rhtest-handover-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QByteArray segmentBytes(const QString& strKey)
{
    QSharedMemory segment(strKey);
    if (!segment.attach(QSharedMemory::ReadOnly))
        return QByteArray();
    segment.lock();
    const QByteArray baData(static_cast<const char*>(segment.constData()), segment.size());
    segment.unlock();
    return baData;
}

} // namespace

class TestHandOver : public QObject
{
    Q_OBJECT

private slots:
    void streamForm_data();
    void streamForm();
    void secondInstanceHandsOver();
    void onlyTheFirstWriterKeepsTheSegment();
    void longPathIsCut();
    void takenExactlyOnce();
    void rejectedStringStays();
    void noSegmentNoWrite();
};

void TestHandOver::streamForm_data()
{
    QTest::addColumn<QString>("strText");
    QTest::addColumn<QByteArray>("baExpected");

    QTest::newRow("path") << QStringLiteral("/a b")
                          << QByteArray::fromHex("00000008"
                                                 "002f0061"
                                                 "00200062");
    QTest::newRow("non-latin") << QStringLiteral("\u00e9\u4e2d")
                               << QByteArray::fromHex("00000004"
                                                      "00e94e2d");
    QTest::newRow("empty") << QStringLiteral("") << QByteArray::fromHex("00000000");
    QTest::newRow("null") << QString() << QByteArray::fromHex("ffffffff");
}

void TestHandOver::streamForm()
{
    QFETCH(QString, strText);
    QFETCH(QByteArray, baExpected);

    QCOMPARE(HandOver::serialise(strText), baExpected);
    // Whatever follows the string in the segment is not part of it.
    const QString strBack = HandOver::deserialise(baExpected + QByteArray(64, '\x7f'));
    QCOMPARE(strBack, strText);
    QCOMPARE(strBack.isNull(), strText.isNull());
}

void TestHandOver::secondInstanceHandsOver()
{
    const QString strKey = uniqueKey();
    HandOverSegment first(strKey);
    first.open();
    QVERIFY(first.isCreator());
    QCOMPARE(HandOver::read(strKey), QString(""));

    const QString strFile = QStringLiteral("/media/Film \u00e9t\u00e9/movie.mkv");
    HandOverSegment second(strKey);
    second.open();
    QVERIFY(!second.isCreator());
    QVERIFY(second.isAttached());
    QVERIFY(second.write(strFile));
    second.detach();
    QVERIFY(!second.isAttached());

    QCOMPARE(HandOver::read(strKey), strFile);
    // Reading leaves the string; taking it leaves the empty marker.
    QCOMPARE(HandOver::read(strKey), strFile);
    QCOMPARE(HandOver::readAndClear(strKey), strFile);
    QCOMPARE(HandOver::read(strKey), QString(""));
    QVERIFY(segmentBytes(strKey).startsWith(HandOver::clearMarker()));
    QCOMPARE(HandOver::clearMarker(), QByteArray::fromHex("0000000100"));
    QCOMPARE(HandOver::readAndClear(strKey), QString(""));
}

void TestHandOver::onlyTheFirstWriterKeepsTheSegment()
{
    const QString strKey = uniqueKey();
    {
        HandOverSegment first(strKey);
        first.open();
        {
            HandOverSegment second(strKey);
            second.open();
            QVERIFY(second.write(QStringLiteral("/tmp/x.mp4")));
        }
        // The second instance has gone; the running one still holds the file.
        QCOMPARE(HandOver::read(strKey), QStringLiteral("/tmp/x.mp4"));
    }
    QSharedMemory gone(strKey);
    QVERIFY(!gone.attach());
}

void TestHandOver::longPathIsCut()
{
    const QString strKey = uniqueKey();
    HandOverSegment first(strKey);
    first.open();

    const QString strLong = QStringLiteral("/very/long/") + QString(6000, QLatin1Char('p'));
    const QByteArray baFull = HandOver::serialise(strLong);
    QVERIFY(baFull.size() > HandOver::kSegmentSize);
    QVERIFY(first.write(strLong));

    const QByteArray baSegment = segmentBytes(strKey);
    QCOMPARE(baSegment.size(), HandOver::kSegmentSize);
    QCOMPARE(baSegment, baFull.left(HandOver::kSegmentSize));
    // A cut string is no string: nothing is opened from it, nothing breaks.
    QVERIFY(HandOver::read(strKey).isEmpty());
    QVERIFY(HandOver::readAndClear(strKey).isEmpty());

    // The largest string that fits survives whole.
    const QString strFits(HandOver::kSegmentSize / 2 - 2, QLatin1Char('f'));
    QCOMPARE(HandOver::serialise(strFits).size(), HandOver::kSegmentSize);
    QVERIFY(first.write(strFits));
    QCOMPARE(HandOver::readAndClear(strKey), strFits);
}

void TestHandOver::takenExactlyOnce()
{
    const QString strKey = uniqueKey();
    HandOverSegment first(strKey);
    first.open();
    const QString strFile = QStringLiteral("/srv/video/clip.webm");

    // Several readers race for one handed-over file: one gets it.
    for (int nRound = 0; nRound < 10; ++nRound) {
        QVERIFY(first.write(strFile));
        std::atomic<int> nTaken{0};
        std::vector<std::unique_ptr<QThread>> listThreads;
        for (int i = 0; i < 4; ++i) {
            listThreads.emplace_back(QThread::create([&strKey, &strFile, &nTaken] {
                if (HandOver::readAndClear(strKey) == strFile)
                    ++nTaken;
            }));
        }
        for (auto& pThread : listThreads)
            pThread->start();
        for (auto& pThread : listThreads)
            QVERIFY(pThread->wait(30000));
        QCOMPARE(nTaken.load(), 1);
        QCOMPARE(HandOver::read(strKey), QString(""));
    }
}

void TestHandOver::rejectedStringStays()
{
    const QString strKey = uniqueKey();
    HandOverSegment first(strKey);
    first.open();
    const QString strMissing = QStringLiteral("/no/such/file.mkv");
    QVERIFY(first.write(strMissing));

    int nAsked = 0;
    auto fnReject = [&nAsked](const QString&) {
        ++nAsked;
        return false;
    };
    QCOMPARE(HandOver::readAndClear(strKey, fnReject), strMissing);
    QCOMPARE(nAsked, 1);
    QCOMPARE(HandOver::read(strKey), strMissing);

    auto fnAccept = [](const QString& strText) { return strText.endsWith(QStringLiteral(".mkv")); };
    QCOMPARE(HandOver::readAndClear(strKey, fnAccept), strMissing);
    QCOMPARE(HandOver::read(strKey), QString(""));
}

void TestHandOver::noSegmentNoWrite()
{
    const QString strKey = uniqueKey();
    HandOverSegment detached(strKey);
    QVERIFY(!detached.write(QStringLiteral("/tmp/lost.mkv")));
    QVERIFY(HandOver::read(strKey).isNull());
    QVERIFY(HandOver::readAndClear(strKey).isNull());
}

RH_TEST_MAIN(TestHandOver)
#include "tst_handover.moc"
