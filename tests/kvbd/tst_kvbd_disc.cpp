// The module's disc side without VLC: a BDMV folder read through libbluray
// with its stream files from a plain reader, with every header field of
// every navigation file damaged in turn and every navigation file cut
// short. Whatever the damage, opening, title selection, reads and seeks
// return; nothing crashes.
#include "BluRayMedia.h"
#include "KvbdDisc.h"
#include "testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Frees what plainOpen made: the FILE first, then the reader itself, which came from new. The
// reader must not be touched after this call.
void plainClose(M2tsReader* pReader)
{
    std::fclose(static_cast<FILE*>(pReader->pHandle));
    delete pReader;
}

// Answers with the position reached, not with fseeko's 0, so the caller also learns where a seek
// from SEEK_END or SEEK_CUR landed.
int64_t plainSeek(M2tsReader* pReader, int64_t nOffset, int nOrigin)
{
    FILE* pFile = static_cast<FILE*>(pReader->pHandle);
    return fseeko(pFile, nOffset, nOrigin) == 0 ? ftello(pFile) : -1;
}

int64_t plainTell(M2tsReader* pReader)
{
    return ftello(static_cast<FILE*>(pReader->pHandle));
}

int plainEof(M2tsReader* pReader)
{
    FILE* pFile = static_cast<FILE*>(pReader->pHandle);
    // The end is found by comparing the position with the file's size, because feof() turns true
    // only after a read has run into the end. The position has to be put back, or the next read
    // would start at the end.
    const int64_t nPos = ftello(pFile);
    fseeko(pFile, 0, SEEK_END);
    const int64_t nEnd = ftello(pFile);
    fseeko(pFile, nPos, SEEK_SET);
    return nPos >= nEnd ? 1 : 0;
}

int plainRead(M2tsReader* pReader, void* pBuffer, int nSize)
{
    const size_t n = std::fread(pBuffer, 1, size_t(nSize), static_cast<FILE*>(pReader->pHandle));
    // End of file and a read error both give -1; fread's count alone does not tell them apart.
    return n > 0 ? int(n) : -1;
}

M2tsReader* plainOpen(const char* strPath)
{
    FILE* pFile = std::fopen(strPath, "rb");
    // The members are filled by position, so the functions must stand in the order in which
    // M2tsReader declares them.
    return pFile ? new M2tsReader{pFile, plainClose, plainSeek, plainTell, plainEof, plainRead, nullptr}
                 : nullptr;
}

// Opens the disc and plays a little of every title from its start and
// from the middle of each clip. The number of titles, or -1.
int exercise(const QString& strRoot)
{
    // A fresh Disc for each call, so nothing parsed from an earlier state of the files is carried
    // over.
    kvbd::Disc disc;
    std::string strWhy;
    if (!disc.open(QFile::encodeName(strRoot).toStdString(), false, plainOpen, &strWhy))
        return -1;
    // Static to keep 64 KiB off the stack. The bytes are never looked at; only the return of each
    // call matters here.
    static uint8_t buffer[65536];
    for (size_t t = 0; t < disc.titles().size(); ++t) {
        // A damaged title may be refused; the remaining ones are still tried.
        if (!disc.selectTitle(int(t)))
            continue;
        // At most four reads, 256 KiB in all, ending early at the title's end or at a failed read.
        for (int i = 0; i < 4 && disc.read(buffer, int(sizeof buffer)) > 0; ++i) {
        }
        // Each clip is entered at its start plus half its length: a segment from 1000 to 3000 is
        // entered at 2000. A refused seek skips the read.
        for (const kvbd::Segment& segment : disc.segments()) {
            if (disc.seek(segment.nStart + (segment.nEnd - segment.nStart) / 2))
                disc.read(buffer, int(sizeof buffer));
        }
    }
    // Titles that could not be selected count too, so this is the number found, not the number
    // that played.
    return int(disc.titles().size());
}

// ReadWrite does not truncate, so the bytes around the patch stay as they were. The file closes on
// return, which flushes the patch before the disc is opened again.
bool patch(const QString& strPath, qint64 nOffset, const QByteArray& baBytes)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadWrite) && file.seek(nOffset) && file.write(baBytes) == baBytes.size();
}

} // namespace

// Qt Test runs the slots in the order declared, so the intact disc is checked before the two tests
// that damage it in place. Both put each file back before they go on to the next.
class TestKvbdDisc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void intactDisc();
    void everyDamagedField();
    void truncatedFiles();

private:
    QTemporaryDir m_dirWork;
    QString m_strRoot;
};

void TestKvbdDisc::initTestCase()
{
    QVERIFY(m_dirWork.isValid());
    m_strRoot = m_dirWork.filePath(QStringLiteral("disc"));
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
    // The title may be shorter than its two files by less than 12288 bytes, 6144 for each clip,
    // and can never be longer.
    QVERIFY(qint64(disc.size()) <= nFiles && qint64(disc.size()) > nFiles - 2 * 6144);
    static uint8_t buffer[65536];
    qint64 nRead = 0;
    int n;
    while ((n = disc.read(buffer, int(sizeof buffer))) > 0)
        nRead += n;
    // The loop ends on 0 as well as on a negative result; only 0 is a proper end of the title.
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
        // Read through QVariant so that the offset is taken as 64 bits; QJsonValue::toInt() is
        // limited to int.
        const qint64 nOffset = field.value(QStringLiteral("offset")).toVariant().toLongLong();
        const int nSize = field.value(QStringLiteral("size")).toInt();
        for (const char cFill : {'\xff', '\0'}) {
            QVERIFY(patch(strPath, nOffset, QByteArray(nSize, cFill)));
            const int nTitles = exercise(m_strRoot);
            // A disc that no longer opens gives -1 and passes. Damage may lose titles but must not
            // invent any beyond the three written.
            QVERIFY2(nTitles <= 3, qPrintable(field.value(QStringLiteral("name")).toString()));
            ++nChecked;
        }
        // Writing the original from offset 0 is a full restore as long as the patch lay inside the
        // file and left its length alone.
        QVERIFY(patch(strPath, 0, baOriginal));
    }
    // Keeps the test from passing on an empty or short field list. Each field counts twice, so at
    // least 51 fields are needed.
    QVERIFY(nChecked > 100);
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
        // left() returns the whole array when asked for more than it holds, so on a file of 30
        // bytes the length 40 tests it uncut.
        for (int nLength : {0, 4, 8, 13, 40, baOriginal.size() / 2, baOriginal.size() - 1}) {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(baOriginal.left(nLength));
            file.close();
            QVERIFY(exercise(m_strRoot) <= 3);
        }
        // The file is now shorter than the original, or as long, so it is rewritten whole before
        // the next one is cut. Each file is thus damaged alone.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(baOriginal);
        file.close();
        ++nFiles;
    }
    QVERIFY(nFiles >= 7);
    // Shows that the restores worked and that the damage left nothing behind.
    QCOMPARE(exercise(m_strRoot), 3);
}

RH_TEST_MAIN(TestKvbdDisc)
#include "tst_kvbd_disc.moc"
