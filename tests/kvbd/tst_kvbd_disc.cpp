// The module's disc side without VLC: a BDMV folder read through libbluray
// with its stream files from a plain reader, with every header field of
// every navigation file damaged in turn and every navigation file cut
// short. Whatever the damage, opening, title selection, reads and seeks
// return; nothing crashes. Seeks in a title's bytes land exactly where
// asked; damage libbluray itself plays through is not refused; the reader
// address check takes only the exported reader function.
#include "BluRayMedia.h"
#include "KvbdDisc.h"
#include "KvbdReader.h"
#include "testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>

namespace {

// Frees the stream and the reader struct together, as plainOpen allocated both; the pointer is
// dead after this call.
void plainClose(M2tsReader* pReader)
{
    std::fclose(static_cast<FILE*>(pReader->pHandle));
    delete pReader;
}

// Answers with the new absolute position, not with fseeko's 0 for success. stdio lets a seek go
// past the end of the file, so a position beyond the last byte is no failure here.
int64_t plainSeek(M2tsReader* pReader, int64_t nOffset, int nOrigin)
{
    FILE* pFile = static_cast<FILE*>(pReader->pHandle);
    return fseeko(pFile, nOffset, nOrigin) == 0 ? ftello(pFile) : -1;
}

int64_t plainTell(M2tsReader* pReader)
{
    return ftello(static_cast<FILE*>(pReader->pHandle));
}

// Compares positions instead of using feof, which turns true only after a read has hit the end.
// The visit to the end moves the stream, so the old position is put back before returning.
int plainEof(M2tsReader* pReader)
{
    FILE* pFile = static_cast<FILE*>(pReader->pHandle);
    const int64_t nPos = ftello(pFile);
    fseeko(pFile, 0, SEEK_END);
    const int64_t nEnd = ftello(pFile);
    fseeko(pFile, nPos, SEEK_SET);
    return nPos >= nEnd ? 1 : 0;
}

// A short count near the end is passed on as it is. End of file and a read error both give -1, so
// the caller has to ask plainEof to tell them apart.
int plainRead(M2tsReader* pReader, void* pBuffer, int nSize)
{
    const size_t n = std::fread(pBuffer, 1, size_t(nSize), static_cast<FILE*>(pReader->pHandle));
    return n > 0 ? int(n) : -1;
}

// The reader belongs to whoever receives it and is released through its own close function. A file
// that does not open gives null and allocates nothing.
M2tsReader* plainOpen(const char* strPath)
{
    FILE* pFile = std::fopen(strPath, "rb");
    return pFile ? new M2tsReader{pFile, plainClose, plainSeek, plainTell, plainEof, plainRead, nullptr}
                 : nullptr;
}

// Opens the disc and plays a little of every title from its start and
// from the middle of each clip. The number of titles, or -1.
int exercise(const QString& strRoot)
{
    kvbd::Disc disc;
    std::string strWhy;
    // A refused disc is a valid outcome: the damage tests only check that the result is at most 3,
    // which -1 passes.
    if (!disc.open(QFile::encodeName(strRoot).toStdString(), false, plainOpen, &strWhy))
        return -1;
    static uint8_t buffer[65536];
    for (size_t t = 0; t < disc.titles().size(); ++t) {
        // A title that cannot be selected is skipped but still counts in the returned number.
        if (!disc.selectTitle(int(t)))
            continue;
        // At most four reads, 256 KiB; the loop stops early at the title's end (0) or on an error
        // (negative).
        for (int i = 0; i < 4 && disc.read(buffer, int(sizeof buffer)) > 0; ++i) {
        }
        for (const kvbd::Segment& segment : disc.segments()) {
            // The middle is taken as start plus half the length: a segment from 1000 to 5000 is
            // tried at 3000. What the read returns does not matter, only that it returns.
            if (disc.seek(segment.nStart + (segment.nEnd - segment.nStart) / 2))
                disc.read(buffer, int(sizeof buffer));
        }
    }
    return int(disc.titles().size());
}

// ReadWrite without Truncate keeps every byte outside the patch. The file closes when the function
// returns, so the change is written out before a disc is opened on it.
bool patch(const QString& strPath, qint64 nOffset, const QByteArray& baBytes)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadWrite) && file.seek(nOffset) && file.write(baBytes) == baBytes.size();
}

// The nIndex-th field named strName of the navigation file strFile as the
// fixture wrote it: its offset, or -1.
qint64 fieldOffset(const QString& strRoot, const QString& strFile, const QString& strName, int nIndex)
{
    const QJsonArray arrFields =
        rhtest::BluRayMedia::manifest(strRoot).value(QStringLiteral("fields")).toArray();
    for (const QJsonValue& value : arrFields) {
        const QJsonObject field = value.toObject();
        // The count goes down only when file and name both match, because && stops at the first
        // false. With nIndex 1 the first match lowers it to 0 and the second is returned. A field
        // without an offset gives 0, which the caller refuses along with -1.
        if (field.value(QStringLiteral("file")).toString() == strFile &&
            field.value(QStringLiteral("name")).toString() == strName && nIndex-- == 0)
            return field.value(QStringLiteral("offset")).toVariant().toLongLong();
    }
    return -1;
}

// Reads a big-endian value: bytes 00 04 1E B0 give 270000. Each byte goes through quint8 first,
// since a signed char of 0x80 or more would spread its sign over the higher bits. A failed read
// gives 0, the same as a stored zero.
quint32 readU32(const QString& strPath, qint64 nOffset)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(nOffset))
        return 0;
    const QByteArray ba = file.read(4);
    return ba.size() == 4 ? (quint32(quint8(ba[0])) << 24) | (quint32(quint8(ba[1])) << 16) |
                                (quint32(quint8(ba[2])) << 8) | quint32(quint8(ba[3]))
                          : 0;
}

// The reverse of readU32: 45000 becomes 00 00 AF C8.
QByteArray u32Bytes(quint32 nValue)
{
    return QByteArray(1, char(nValue >> 24)) + char((nValue >> 16) & 0xff) + char((nValue >> 8) & 0xff) +
           char(nValue & 0xff);
}

// All bytes of the selected title, read in one run.
QByteArray titleBytes(kvbd::Disc& disc)
{
    QByteArray baTitle;
    static uint8_t buffer[65536];
    int n;
    while ((n = disc.read(buffer, int(sizeof buffer))) > 0)
        baTitle.append(reinterpret_cast<const char*>(buffer), n);
    // The last read decides: 0 is the title's end, a negative value an error. An error drops what
    // was collected, so a partly read title is never taken for a whole one. Reading starts at the
    // current position, so the title must be freshly selected.
    return n == 0 ? baTitle : QByteArray();
}

} // namespace

// Qt Test runs the slots in the order declared. The tests that damage the shared disc put each
// file back before the next, while damageLibblurayPlays builds a disc of its own for every row.
class TestKvbdDisc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void intactDisc();
    void everyDamagedField();
    void truncatedFiles();
    void seeksLandExactly_data();
    void seeksLandExactly();
    void damageLibblurayPlays_data();
    void damageLibblurayPlays();
    void readerCheckTakesOnlyTheExport();

private:
    QTemporaryDir m_dirWork;
    QString m_strRoot;
    // Numbers the folders damage-0, damage-1 and so on, so no row meets another row's damage.
    int m_nCopies = 0;
};

void TestKvbdDisc::initTestCase()
{
    QVERIFY(m_dirWork.isValid());
    m_strRoot = m_dirWork.filePath(QStringLiteral("disc"));
    // If this fails, Qt Test runs none of the test functions, so they can rely on the disc being
    // there.
    QVERIFY(rhtest::BluRayMedia::makeBluRayFolder(m_strRoot, QStringLiteral("bdmv")));
}

void TestKvbdDisc::intactDisc()
{
    kvbd::Disc disc;
    std::string strWhy;
    QVERIFY(disc.open(QFile::encodeName(m_strRoot).toStdString(), false, plainOpen, &strWhy));
    QCOMPARE(int(disc.titles().size()), 3);
    // The main title: two clips, the second starting 6 s in; the title's
    // bytes are the clips' packets up to their OUT times.
    QVERIFY(disc.selectTitle(disc.mainTitle()));
    QCOMPARE(int(disc.segments().size()), 2);
    QCOMPARE(disc.segments()[1].nTimeUs, int64_t(6000000));
    const qint64 nFiles = QFileInfo(m_strRoot + QStringLiteral("/BDMV/STREAM/00000.m2ts")).size() +
                          QFileInfo(m_strRoot + QStringLiteral("/BDMV/STREAM/00001.m2ts")).size();
    // Each of the two clips may lose less than one aligned unit of 6144 bytes (32 packets of 192)
    // after its OUT time, hence less than 12288 bytes in all.
    QVERIFY(qint64(disc.size()) <= nFiles && qint64(disc.size()) > nFiles - 2 * 6144);
    static uint8_t buffer[65536];
    qint64 nRead = 0;
    int n;
    while ((n = disc.read(buffer, int(sizeof buffer))) > 0)
        nRead += n;
    // The loop also ends on a negative result, so the end has to be told from an error here.
    QCOMPARE(n, 0);
    QCOMPARE(nRead, qint64(disc.size()));
    QVERIFY(!disc.readerGaveUp());
}

void TestKvbdDisc::everyDamagedField()
{
    const QJsonArray arrFields =
        rhtest::BluRayMedia::manifest(m_strRoot).value(QStringLiteral("fields")).toArray();
    int nChecked = 0;
    for (const QJsonValue& value : arrFields) {
        const QJsonObject field = value.toObject();
        const QString strPath = m_strRoot + QLatin1Char('/') + field.value(QStringLiteral("file")).toString();
        QFile file(strPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray baOriginal = file.readAll();
        file.close();
        const qint64 nOffset = field.value(QStringLiteral("offset")).toVariant().toLongLong();
        const int nSize = field.value(QStringLiteral("size")).toInt();
        // All ones gives the largest value a field can hold, zeros the smallest. The second fill
        // covers the same bytes as the first, so the file needs restoring only after both.
        for (const char cFill : {'\xff', '\0'}) {
            QVERIFY(patch(strPath, nOffset, QByteArray(nSize, cFill)));
            const int nTitles = exercise(m_strRoot);
            QVERIFY2(nTitles <= 3, qPrintable(field.value(QStringLiteral("name")).toString()));
            ++nChecked;
        }
        // Writing the whole original from offset 0 is enough, as a patch within the file leaves
        // its length alone.
        QVERIFY(patch(strPath, 0, baOriginal));
    }
    // Each field counts twice, so this asks for at least 51 fields; an empty manifest would
    // otherwise pass without testing anything.
    QVERIFY(nChecked > 100);
    // Exactly 3 titles again shows that the files were restored for the tests that follow.
    QCOMPARE(exercise(m_strRoot), 3);
}

void TestKvbdDisc::truncatedFiles()
{
    QDirIterator it(m_strRoot + QStringLiteral("/BDMV"),
                    {QStringLiteral("*.bdmv"), QStringLiteral("*.mpls"), QStringLiteral("*.clpi")},
                    QDir::Files, QDirIterator::Subdirectories);
    int nFiles = 0;
    while (it.hasNext()) {
        const QString strPath = it.next();
        QFile file(strPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray baOriginal = file.readAll();
        file.close();
        // From an empty file, through one holding just a type and version such as "MPLS0200" (8
        // bytes), to one that lacks only its last byte. A length beyond the file's size leaves it
        // whole, as left() then returns everything.
        for (int nLength : {0, 4, 8, 13, 40, baOriginal.size() / 2, baOriginal.size() - 1}) {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(baOriginal.left(nLength));
            // Closing flushes the shortened file; without it the disc could be read before the
            // bytes are on disk.
            file.close();
            QVERIFY(exercise(m_strRoot) <= 3);
        }
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(baOriginal);
        file.close();
        ++nFiles;
    }
    // Guards against a search that finds too few files and so passes untested.
    QVERIFY(nFiles >= 7);
    QCOMPARE(exercise(m_strRoot), 3);
}

void TestKvbdDisc::seeksLandExactly_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("bBDAV");
    QTest::newRow("BDMV, two clips") << QStringLiteral("bdmv") << false;
    QTest::newRow("BDMV, two long clips, the second from 2 s in") << QStringLiteral("longbdmv") << false;
    QTest::newRow("BDAV, two long clips") << QStringLiteral("longbdav") << true;
}

void TestKvbdDisc::seeksLandExactly()
{
    // The TS demuxer finds a time by seeking the byte stream and reading
    // what is there: a seek must put the stream exactly where it was asked,
    // inside a clip, on a clip boundary and at the title's end.
    QFETCH(QString, kind);
    QFETCH(bool, bBDAV);
    const QString strDisc = rhtest::BluRayMedia::disc(kind);
    QVERIFY2(!strDisc.isEmpty(), "the disc could not be generated");
    kvbd::Disc disc;
    std::string strWhy;
    QVERIFY2(disc.open(QFile::encodeName(strDisc).toStdString(), bBDAV, plainOpen, &strWhy), strWhy.c_str());
    QVERIFY(disc.selectTitle(disc.mainTitle()));
    // With a single clip there would be no inner boundary to seek to.
    QVERIFY(disc.segments().size() >= 2);
    const QByteArray baTitle = titleBytes(disc);
    // Makes sure the reference is complete, as titleBytes returns nothing after an error.
    QCOMPARE(qint64(baTitle.size()), qint64(disc.size()));
    // Positions on and off packet borders: 192 * 1000 + 7 lies 7 bytes into a packet, and the last
    // two are the title's last packet and last byte.
    QList<quint64> listAt{0,
                          1,
                          192 * 1000 + 7,
                          quint64(baTitle.size()) / 3,
                          quint64(baTitle.size()) - 192,
                          quint64(baTitle.size()) - 1};
    // For each clip its first byte, a point 19392 bytes in (three aligned units and five packets),
    // and its last byte, as nEnd lies one past it.
    for (const kvbd::Segment& segment : disc.segments())
        listAt << segment.nStart << segment.nStart + 6144 * 3 + 192 * 5 << segment.nEnd - 1;
    // Backwards too, as the demuxer's search goes.
    std::sort(listAt.begin(), listAt.end());
    // The reversed copy is built completely before the append, so growing the list does not
    // disturb the iterators it is made from.
    listAt.append(QList<quint64>(listAt.rbegin(), listAt.rend()));
    qint64 nWorst = 0;
    for (const quint64 nAt : qAsConst(listAt)) {
        QVERIFY2(disc.seek(nAt), qPrintable(QString::number(nAt)));
        // Signed, because a seek may land before the position asked for and an unsigned difference
        // would wrap to a huge number.
        const qint64 nError = qint64(disc.tell()) - qint64(nAt);
        nWorst = qMax(nWorst, qAbs(nError));
        // A miss does not end the test at once: the remaining positions are still tried, so that
        // the largest error can be reported before the check below fails.
        if (nError != 0)
            continue;
        uint8_t buffer[4096];
        const int n = disc.read(buffer, int(sizeof buffer));
        // Near the end fewer bytes are left than the buffer holds: at the last packet, 192 instead
        // of 4096. A shorter read is accepted, an empty one is not, since every position lies
        // before the end.
        const int nWanted = int(qMin<quint64>(sizeof buffer, quint64(baTitle.size()) - nAt));
        QVERIFY2(n > 0 && n <= nWanted, qPrintable(QStringLiteral("%1: %2 bytes").arg(nAt).arg(n)));
        QVERIFY2(QByteArray(reinterpret_cast<const char*>(buffer), n) == baTitle.mid(int(nAt), n),
                 qPrintable(QStringLiteral("other bytes at %1").arg(nAt)));
    }
    qInfo("largest seek error: %lld bytes", static_cast<long long>(nWorst));
    QCOMPARE(nWorst, qint64(0));
    // The end itself is a valid position where reads give 0; one byte further is refused.
    QVERIFY(disc.seek(disc.size()));
    QCOMPARE(disc.tell(), disc.size());
    uint8_t buffer[192];
    QCOMPARE(disc.read(buffer, int(sizeof buffer)), 0);
    QVERIFY(!disc.seek(disc.size() + 1));
}

void TestKvbdDisc::damageLibblurayPlays_data()
{
    // Main playlist 00000.mpls: two play items, four marks.
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("index");
    QTest::addColumn<qint64>("change"); // added to the field; -1: the field set to 0
    QTest::newRow("connection condition 0, first item")
        << QStringLiteral("connection_condition") << 0 << qint64(-1);
    QTest::newRow("connection condition 0, second item")
        << QStringLiteral("connection_condition") << 1 << qint64(-1);
    QTest::newRow("IN time 0, first item") << QStringLiteral("IN_time") << 0 << qint64(-1);
    QTest::newRow("IN time 0, second item") << QStringLiteral("IN_time") << 1 << qint64(-1);
    QTest::newRow("OUT time past the clip's end, first item")
        << QStringLiteral("OUT_time") << 0 << qint64(5 * 45000);
    // Times count 45000 ticks a second, so 5 * 45000 adds five seconds.
    QTest::newRow("OUT time past the clip's end, second item")
        << QStringLiteral("OUT_time") << 1 << qint64(5 * 45000);
    QTest::newRow("first mark 1 s later") << QStringLiteral("mark_time_stamp") << 0 << qint64(45000);
    QTest::newRow("first mark 1 s earlier") << QStringLiteral("mark_time_stamp") << 0 << qint64(-45000);
}

void TestKvbdDisc::damageLibblurayPlays()
{
    // Damage libbluray itself copes with: the module plays the title.
    QFETCH(QString, field);
    QFETCH(int, index);
    QFETCH(qint64, change);
    const QString strRoot = m_dirWork.filePath(QStringLiteral("damage-%1").arg(m_nCopies++));
    QVERIFY(rhtest::BluRayMedia::makeBluRayFolder(strRoot, QStringLiteral("bdmv")));
    const QString strFile = QStringLiteral("BDMV/PLAYLIST/00000.mpls");
    const qint64 nOffset = fieldOffset(strRoot, strFile, field, index);
    QVERIFY(nOffset > 0);
    const QString strPath = strRoot + QLatin1Char('/') + strFile;
    // This field is two bytes wide; the four-byte write below would also overwrite what follows
    // it. Its change value is not used.
    if (field == QLatin1String("connection_condition")) {
        QVERIFY(patch(strPath, nOffset, QByteArray(2, '\0')));
    } else {
        // The sum is made in signed 64 bits so that a negative change works: 270000 with -45000
        // gives 225000.
        const quint32 nOld = readU32(strPath, nOffset);
        QVERIFY(patch(strPath, nOffset, u32Bytes(change == -1 ? 0u : quint32(qint64(nOld) + change))));
    }
    kvbd::Disc disc;
    std::string strWhy;
    QVERIFY2(disc.open(QFile::encodeName(strRoot).toStdString(), false, plainOpen, &strWhy), strWhy.c_str());
    QCOMPARE(int(disc.titles().size()), 3);
    QCOMPARE(disc.titles()[size_t(disc.mainTitle())].strName, std::string("00000.mpls"));
    QVERIFY(disc.selectTitle(disc.mainTitle()));
    // Both play items must survive the damage; a dropped one would leave a single segment.
    QCOMPARE(int(disc.segments().size()), 2);
    const QByteArray baTitle = titleBytes(disc);
    // Also catches a failed read, for which titleBytes returns an empty array.
    QVERIFY(baTitle.size() > 1000000);
    QVERIFY(!disc.readerGaveUp());
}

void TestKvbdDisc::readerCheckTakesOnlyTheExport()
{
    // Loaded as the player library is (its symbols stay local): the reader
    // address is taken only when it is that library's exported reader open
    // function, never another address inside the library.
    void* pLibrary = dlopen(KVBD_READER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(pLibrary, dlerror());
    void* pOpen = dlsym(pLibrary, M2TS_READER_OPEN_SYMBOL);
    void* pOther = dlsym(pLibrary, "reader_library_other");
    using FnAddresses = void (*)(void**, void**);
    // The library itself hands out the addresses of its hidden function and its data, as dlsym
    // finds exported symbols only.
    const auto pfnAddresses = reinterpret_cast<FnAddresses>(dlsym(pLibrary, "reader_library_addresses"));
    QVERIFY(pOpen && pOther && pfnAddresses);
    void* pHidden = nullptr;
    void* pData = nullptr;
    pfnAddresses(&pHidden, &pData);
    // The check takes the address as decimal text, so each pointer is turned into a number first.
    const auto optionOf = [](const void* pAddress) {
        return QByteArray::number(qulonglong(reinterpret_cast<quintptr>(pAddress)));
    };
    std::string strWhy;
    QCOMPARE(reinterpret_cast<void*>(kvbd::validatedReaderOpen(optionOf(pOpen).constData(), &strWhy)), pOpen);
    // The two neighbours one byte off matter because a lookup by address, such as dladdr, names
    // the function that contains it; only an exact match with its start may pass.
    const struct
    {
        const char* strWhat;
        const void* pAddress;
    } listRefused[] = {
        {"another exported function", pOther},
        {"a function of its own", pHidden},
        {"its data", pData},
        {"inside the reader function", static_cast<const char*>(pOpen) + 1},
        {"just before the reader function", static_cast<const char*>(pOpen) - 1},
    };
    for (const auto& refused : listRefused) {
        // Cleared each time, so that every refusal has to give its own reason and cannot pass on
        // the previous one.
        strWhy.clear();
        QVERIFY2(!kvbd::validatedReaderOpen(optionOf(refused.pAddress).constData(), &strWhy),
                 refused.strWhat);
        QVERIFY(!strWhy.empty());
    }
    // Unloading comes last, as the addresses tested above point into the library.
    dlclose(pLibrary);
}

RH_TEST_MAIN(TestKvbdDisc)
#include "tst_kvbd_disc.moc"
