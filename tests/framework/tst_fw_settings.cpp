/*
 * Takes the NySettings singleton through its life on disk: values written and read back, absent
 * and damaged files, file modes, a killed writer's leftovers, batches, threads, and the choice of
 * language and skin. The singleton and g_listHookLines outlive a slot, so init() empties the log
 * and goes back to the default store before each slot and data row. File tests write an ini file,
 * pass its path to reload(), whose result tells whether it was accepted, then look at getters, log
 * and folder. reopenFromDisk moves the store to a fresh copy, so that values really come from the
 * file.
 */
#include "Framework.h"
#include "NyProductInfo.h"
#include "NyResourceMgr.h"
#include "NySettings.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

QStringList g_listHookLines;

void captureHook(const char* strText)
{
    g_listHookLines.append(QString::fromUtf8(strText));
}

// Counts lines, not hits: a line that holds the text twice still adds one.
int linesContaining(const QString& strNeedle)
{
    int n = 0;
    for (const QString& strLine : qAsConst(g_listHookLines))
        n += strLine.contains(strNeedle) ? 1 : 0;
    return n;
}

// Has to return void, because QVERIFY leaves a function with a bare return. A failed open marks
// the test as failed, but the calling slot runs on. The file is closed on return, so its content
// is complete for the reader that follows.
void writeFile(const QString& strPath, const QByteArray& data)
{
    QFile file(strPath);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// Stores 40 numbers under keys of its own: writer 2 sets Threads/w2_0 to 0 and so on up to
// Threads/w2_39. No two writers share a key, so a missing value means a lost write and not an
// overwritten one.
class ParamWriter : public QThread
{
public:
    explicit ParamWriter(int nId) : m_nId(nId) {}

protected:
    void run() override
    {
        for (int i = 0; i < 40; ++i)
            NySettings::instance()->setApplicationParam(QStringLiteral("Threads/w%1_%2").arg(m_nId).arg(i),
                                                        i);
    }

private:
    int m_nId;
};

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Numbers the copies, because QFile::copy refuses to replace an existing file.
    int m_nCopy = 0;

    // A copy under a new name is read from disk, not from a cache of the open store.
    QString reopenFromDisk()
    {
        // Pending values have to reach the file before it is copied, hence sync() comes first. An
        // empty result means that the copy failed. After a successful call the store works on the
        // copy, and later writes go there until the next reload. The result of the reload is not
        // passed on, so tests that care about it check for a ".broken.1" file or load the copy
        // once more.
        NySettings* pSettings = NySettings::instance();
        pSettings->sync();
        const QString strCopy = m_dir.path() + QStringLiteral("/copy%1.ini").arg(++m_nCopy);
        if (!QFile::copy(pSettings->fileName(), strCopy))
            return QString();
        pSettings->reload(strCopy);
        return strCopy;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Framework::m_pLog = captureHook;
    }

    // Without this a slot would start on the file its predecessor loaded. Values in the default
    // store stay there from slot to slot, so a test that expects an absent key needs one that no
    // earlier slot has written.
    void init()
    {
        g_listHookLines.clear();
        NySettings::instance()->reload();
    }

    void storeLivesInTheConfigFolder()
    {
        QCOMPARE(NySettings::instance()->fileName(),
                 QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     QStringLiteral("/Reelhall/Reelhall.ini"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("fallback");

        // The keys are paths with a slash, a blank, a comma, an equals sign and a letter outside
        // ASCII, which would be cut or split if they were written as plain ini keys.
        QVariantMap mapPoints;
        mapPoints.insert(QStringLiteral("/home/u/Filme/a b.mkv"), 40.5f);
        mapPoints.insert(QStringLiteral("/media/ü/x,y=z.mp4"), 599.25f);
        mapPoints.insert(QStringLiteral("0123456789abcdef0123456789abcdef01234567"), 12.0f);

        QTest::newRow("bool true") << QStringLiteral("AutoRun") << QVariant(true) << QVariant(false);
        QTest::newRow("bool false") << QStringLiteral("Preview/enableVolume") << QVariant(false)
                                    << QVariant(true);
        QTest::newRow("int") << QStringLiteral("FileCaching") << QVariant(1500) << QVariant(300);
        QTest::newRow("negative int") << QStringLiteral("g_nFailNumber") << QVariant(-3) << QVariant(0);
        QTest::newRow("float") << QStringLiteral("gamma") << QVariant(1.25f) << QVariant(10.0f);
        // 0.1 has no exact binary form, so the stored text must carry enough digits to give back
        // the same float. 1.25 in the row above is exact and would not show a loss.
        QTest::newRow("float fraction") << QStringLiteral("hue") << QVariant(0.1f) << QVariant(0.0f);
        QTest::newRow("double") << QStringLiteral("Play/Ratio") << QVariant(0.1) << QVariant(1.0);
        QTest::newRow("string") << QStringLiteral("Edit/LastVideoFilePath")
                                << QVariant(QStringLiteral("/home/ü/Filme, neu/a \"b\";c.mkv"))
                                << QVariant(QString());
        // Read as a number this would come back as 12, without its leading zeros.
        QTest::newRow("string like a number")
            << QStringLiteral("DiscDis") << QVariant(QStringLiteral("0012")) << QVariant(QString());
        QTest::newRow("string like a bool")
            << QStringLiteral("Preview/DeinterlaceMode") << QVariant(QStringLiteral("true"))
            << QVariant(QStringLiteral("blend"));
        // A stored empty string is a value, not an absent key, so the fallback "x" must not
        // appear.
        QTest::newRow("empty string")
            << QStringLiteral("RecentFile/strFile_0") << QVariant(QString()) << QVariant(QStringLiteral("x"));
        QTest::newRow("map of string to float")
            << QStringLiteral("Continue/Points") << QVariant(mapPoints) << QVariant(QVariantMap());
        // The length is given because the data begins with a null byte, at which a plain literal
        // would end. The four bytes are a null, 1, 0xff and "@".
        QTest::newRow("byte array") << QStringLiteral("WindowPos/Main")
                                    << QVariant(QByteArray("\0\x01\xff@", 4)) << QVariant(QByteArray());
    }

    void roundTrip()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QVariant, fallback);

        // Checks the value once from the running store and once from disk. In the rows above the
        // fallback differs from the value, so a lost value cannot pass as a stored one.
        NySettings::instance()->setApplicationParam(key, value);
        QCOMPARE(NySettings::instance()->applicationParam(key, fallback), value);

        QVERIFY(!reopenFromDisk().isEmpty());
        const QVariant vRead = NySettings::instance()->applicationParam(key, fallback);
        // The type is compared on its own, because QVariant's comparison may convert one side and
        // take values of different types as equal.
        QCOMPARE(vRead.userType(), value.userType());
        QCOMPARE(vRead, value);
    }

    void absentKeyGivesDefault()
    {
        NySettings* pSettings = NySettings::instance();
        QCOMPARE(pSettings->applicationParam(QStringLiteral("RecentFile/Count"), 10), QVariant(10));
        // Without a fallback an absent key gives an invalid QVariant.
        QCOMPARE(pSettings->applicationParam(QStringLiteral("Nothing/Here")), QVariant());
    }

    void unconvertibleValueGivesDefault()
    {
        // "fast" is no number and Volume is empty. With a fallback of type int neither can be
        // converted, so the fallback is returned in both cases.
        writeFile(m_dir.path() + QStringLiteral("/typed.ini"), "[General]\nFileCaching=fast\nVolume=\n");
        NySettings::instance()->reload(m_dir.path() + QStringLiteral("/typed.ini"));
        QCOMPARE(NySettings::instance()->applicationParam(QStringLiteral("FileCaching"), 300), QVariant(300));
        QCOMPARE(NySettings::instance()->applicationParam(QStringLiteral("Volume"), 100), QVariant(100));
    }

    void missingFileGivesDefaults()
    {
        NySettings* pSettings = NySettings::instance();
        // An absent file is no damage: reload returns true, the defaults hold, and the path is
        // logged in exactly one line.
        const QString strAbsent = m_dir.path() + QStringLiteral("/absent/Reelhall.ini");
        QVERIFY(pSettings->reload(strAbsent));
        QCOMPARE(pSettings->applicationParam(QStringLiteral("FileCaching"), 300).toInt(), 300);
        QCOMPARE(pSettings->snapshotFormat(), QStringLiteral("JPEG"));
        QCOMPARE(pSettings->snapshotDir(), pSettings->defaultSnapshotDir());
        QCOMPARE(linesContaining(strAbsent), 1);
    }

    void damagedFileGivesDefaults_data()
    {
        // Where these files hold FileCaching=77, the test still expects the fallback of 300, so
        // nothing may be taken from a file that is refused, not even from its readable lines.
        QTest::addColumn<QByteArray>("baContent");
        QTest::addColumn<QString>("strLogged");
        QTest::newRow("broken section")
            << QByteArray("[General\nFileCaching=77\nSnapshot/Format=PNG\n") << "malformed";
        QByteArray baRandom;
        // The fixed seed gives the same 4096 bytes in each run, so a failure can be repeated.
        QRandomGenerator random(42);
        for (int i = 0; i < 4096; ++i)
            baRandom.append(char(random.bounded(256)));
        QTest::newRow("random bytes") << baRandom << "no settings file";
        QTest::newRow("text without keys")
            << QByteArray("FileCaching=77\nthis is a letter, not settings\n") << "malformed";
        // Qt reserves room for the list by its count: more memory than there is.
        QTest::newRow("binary value claiming a huge list")
            << QByteArray("[General]\nFileCaching=77\nItems=@Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)\n")
            << "malformed";
        // Qt reads nested lists by recursion and frees them so: 100000 levels
        // (1.7 MB, "@" spelt as an escape) overflow the stack.
        QByteArray baNested("[General]\nFileCaching=77\nNested=\\x40Variant(");
        for (int i = 0; i < 100000; ++i)
            baNested += "\\0\\0\\0\\t\\0\\0\\0\\x1"; // a list of one element
        baNested += "\\0\\0\\0\\x2\\0\\0\\0\\x7)\n"; // the int 7
        QTest::newRow("binary value nested 100000 deep") << baNested << "malformed";
    }

    void damagedFileGivesDefaults()
    {
        QFETCH(QByteArray, baContent);
        QFETCH(QString, strLogged);
        const QString strPath =
            m_dir.path() +
            QStringLiteral("/bad_%1.ini").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
        NySettings* pSettings = NySettings::instance();
        // A second damaged file keeps the first copy: each one is numbered.
        for (int n = 1; n <= 2; ++n) {
            // The leading comment line, ";1" or ";2", makes the two damaged files differ.
            // Comparing the copies byte for byte then shows that .broken.1 and .broken.2 hold the
            // right one each.
            writeFile(strPath, ";" + QByteArray::number(n) + "\n" + baContent);
            QVERIFY(!pSettings->reload(strPath));
            QCOMPARE(pSettings->applicationParam(QStringLiteral("FileCaching"), 300).toInt(), 300);
            QCOMPARE(pSettings->snapshotFormat(), QStringLiteral("JPEG"));
            // The log is not emptied between the rounds, so one line per refused file gives 1 and
            // then 2.
            QCOMPARE(linesContaining(strLogged), n);
            QFile copy(strPath + QStringLiteral(".broken.%1").arg(n));
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), ";" + QByteArray::number(n) + "\n" + baContent);
            // The copy may hold private paths just like the store, so group and others must not be
            // able to read it.
            QCOMPARE(copy.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        }
        QVERIFY(QFile::exists(strPath + QStringLiteral(".broken.1")));
        // The store works again.
        pSettings->setApplicationParam(QStringLiteral("FileCaching"), 500);
        // After two refusals the store must still take a value and bring it to disk: 500, neither
        // the fallback nor the 77 of the damaged file.
        QVERIFY(!reopenFromDisk().isEmpty());
        QCOMPARE(pSettings->applicationParam(QStringLiteral("FileCaching"), 300).toInt(), 500);
    }

    // The settings and product.ini are read by one rule: a text one of them
    // takes, the other takes too.
    void oneRuleForEveryIniFile_data()
    {
        QTest::addColumn<QByteArray>("baText");
        QTest::addColumn<bool>("bAccepted");
        QTest::newRow("plain") << QByteArray("[Product]\nbrand=Other\n") << true;
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[Product]\nbrand=Other\n") << true;
        // A backslash at the line end joins the next line to the value, so " er" is not judged as
        // a line without a key.
        QTest::newRow("continued value") << QByteArray("[Product]\nbrand=Oth\\\n er\nx=1\n") << true;
        QTest::newRow("escaped and paired quotes")
            << QByteArray("[Product]\nbrand=x \\\"q\\\" y\nname=\" lead\"\n") << true;
        QTest::newRow("escaped key as Qt writes it") << QByteArray("[A%20b]\nB%20c\\C=1\n") << true;
        // The byte stands raw in the file. A control character in a value is accepted when it is
        // written as an escape, as other tests of the store show.
        QTest::newRow("control character") << QByteArray("[Product]\nbrand=Oth\x01er\n") << false;
        QTest::newRow("key before any section") << QByteArray("brand=Other\n[Product]\n") << false;
        QTest::newRow("blank in a key") << QByteArray("[Product]\nmy brand=Other\n") << false;
        QTest::newRow("stray quote") << QByteArray("[Product]\nbrand=\"Other\n") << false;
        QTest::newRow("open section") << QByteArray("[Product\nbrand=Other\n") << false;
        // Lines as QSettings reads them: a lone "\r" ends one, a no-break space is no blank.
        QTest::newRow("CRLF line ends") << QByteArray("[Product]\r\nbrand=Other\r\n") << true;
        // The lone carriage return leaves "=x" as a line of its own, which has no key name.
        QTest::newRow("line behind a lone carriage return")
            << QByteArray("[Product]\nbrand=Other\r=x\n") << false;
        // C2 A0 is the no-break space in UTF-8. As it does not count as a blank, the line does not
        // start with a bracket and is no section header.
        QTest::newRow("no-break space before a section")
            << QByteArray("[A]\nx=1\n\xC2\xA0[Product]\nbrand=Other\n") << false;
    }

    void oneRuleForEveryIniFile()
    {
        QFETCH(QByteArray, baText);
        QFETCH(bool, bAccepted);
        const QString strTag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), '_');
        const QString strProduct = m_dir.path() + QStringLiteral("/product_%1.ini").arg(strTag);
        const QString strSettings = m_dir.path() + QStringLiteral("/settings_%1.ini").arg(strTag);
        // Both readers get the same bytes under names of their own, so a difference in the results
        // can come just from the rule they apply.
        writeFile(strProduct, baText);
        writeFile(strSettings, baText);
        QCOMPARE(NyProductInfo::instance()->load(strProduct), bAccepted);
        QCOMPARE(NySettings::instance()->reload(strSettings), bAccepted);
        // The product data is shared by the process too. Loading without a path replaces what the
        // test file gave, such as the brand "Other".
        NyProductInfo::instance()->load();
    }

    void filesWrittenByQtAreSettings()
    {
        // Everything the store writes itself must read as a settings file.
        NySettings* pSettings = NySettings::instance();
        // These values hold what an ini file uses for its own layout: line breaks, quotes, a
        // semicolon, an equals sign and the "@" that starts a typed value.
        pSettings->setApplicationParam(QStringLiteral("Edit/LastVideoFilePath"),
                                       QStringLiteral("/home/ü/a\nb\t\"c\";=d.mkv"));
        pSettings->setApplicationParam(QStringLiteral("WindowPos/Main"), QByteArray("\0\x01\xff\n@", 5));
        pSettings->setApplicationParam(QStringLiteral("Continue/Points"),
                                       QVariantMap{{QStringLiteral("/x/y z.mp4"), 4.5f}});
        const QString strCopy = reopenFromDisk();
        QVERIFY(!strCopy.isEmpty());
        // reopenFromDisk does not report whether the copy was accepted, so it is loaded again here
        // for the result.
        QVERIFY(pSettings->reload(strCopy));
        QCOMPARE(pSettings->applicationParam(QStringLiteral("WindowPos/Main")).toByteArray(),
                 QByteArray("\0\x01\xff\n@", 5));
    }

    // Earlier versions wrote through a plain QSettings: such a file loads
    // and reads the same.
    void filesOfEarlierVersionsLoad()
    {
        // Language and General/Language are two settings. QSettings puts keys without a group
        // under [General] and writes a group of that name as [%General], so a reader that mixes
        // them up would return "de" for "fr" or the other way round.
        const QVariantMap mapWritten{
            {QStringLiteral("Language"), QStringLiteral("de")},
            {QStringLiteral("General/Language"), QStringLiteral("fr")},
            {QStringLiteral("Edit/LastVideoFilePath"), QStringLiteral("/home/ü/a\nb \"c\";=d\U0001F600.mkv")},
            {QStringLiteral("Odd keys/a b;c=d\\e\u4E2D"), 7},
            {QStringLiteral("PlayList/Items"),
             QStringList{QStringLiteral("/a, b.mkv"), QStringLiteral("@c")}},
            {QStringLiteral("WindowPos/Main"), QByteArray("\0\x01\xff\n@", 5)},
            {QStringLiteral("Continue/Points"), QVariantMap{{QStringLiteral("/x/y z.mp4"), 4.5f}}},
            {QStringLiteral("gamma"), 1.25f}};
        const QString strPath = m_dir.path() + QStringLiteral("/earlier.ini");
        {
            // The inner block ends the life of this QSettings, which writes its values out on
            // destruction. The file is therefore complete when the store loads it.
            QSettings earlier(strPath, QSettings::IniFormat);
            for (auto it = mapWritten.cbegin(); it != mapWritten.cend(); ++it)
                earlier.setValue(it.key(), it.value());
        }
        NySettings* pSettings = NySettings::instance();
        QVERIFY(pSettings->reload(strPath));
        for (auto it = mapWritten.cbegin(); it != mapWritten.cend(); ++it)
            QCOMPARE(pSettings->applicationParam(it.key(), it.value()), it.value());
    }

    // A value written after a hostile file was read survives the next start:
    // what the store writes, its own check takes, and keys and values come
    // back as they were. An accepted file keeps its own value (fileKey).
    void hostileShapesSurviveAReload_data()
    {
        // A row is an ini file, whether it is accepted, a value the accepted file must keep, and a
        // value to be written afterwards. The refused rows leave fileKey empty, as nothing of
        // their file is to be kept.
        QTest::addColumn<QByteArray>("baFile");
        QTest::addColumn<bool>("bAccepted");
        QTest::addColumn<QString>("fileKey");
        QTest::addColumn<QVariant>("fileValue");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("fallback");

        const QString strText = QStringLiteral("after a hostile file");
        const QVariant vNone;
        // Qt ends a line at a lone "\r" too: "=@@Size(1 2)" is a key of no name.
        QTest::newRow("line behind a carriage return")
            << QByteArray("[General]\nLanguage=@Byte*rray(\\0\\x1)\nSkin=a, b, c\nAutoRun=maybe\n[Update]\n"
                          "Mode=@aVriant(\\0\\0unguage=@ByteArriant(\\0\\0\\0\\x7g\\0\\0\\0\\x6QPoinw]ometr\r"
                          "=@@Size(1 2)\n")
            << false << QString() << vNone << "Fuzz/Value" << QVariant(strText) << QVariant(QString());
        // %2F is an escaped slash. A slash just separates the parts of a key, so nothing is left
        // here to name the setting.
        QTest::newRow("key of an escaped slash")
            << QByteArray("[General]\n%2F=1\nok=2\n") << false << QString() << vNone << "Fuzz/Value"
            << QVariant(strText) << QVariant(QString());
        QTest::newRow("key ending in an escaped slash")
            << QByteArray("[General]\nk%2F=1\n") << false << QString() << vNone << "Fuzz/Value"
            << QVariant(strText) << QVariant(QString());
        QTest::newRow("section of an escaped slash")
            << QByteArray("[a%2F]\nk=1\n") << false << QString() << vNone << "Fuzz/Value" << QVariant(strText)
            << QVariant(QString());
        // The backslash ends a comment and joins nothing, so "=1" is a line of its own without a
        // key name, and the file is refused.
        QTest::newRow("comment line ending in a backslash")
            << QByteArray("[S]\n;c\\\n=1\n") << false << QString() << vNone << "Fuzz/Value"
            << QVariant(strText) << QVariant(QString());
        QTest::newRow("comment after a value, ending in a backslash")
            << QByteArray("[S]\nk=v;c\\\n=1\n") << false << QString() << vNone << "Fuzz/Value"
            << QVariant(strText) << QVariant(QString());
        // The file holds two backslashes before the line end. They are one escaped backslash and
        // do not continue the line, so "=1" again stands alone.
        QTest::newRow("escaped backslash before the line end")
            << QByteArray("[S]\nk=v\\\\\n=1\n") << false << QString() << vNone << "Fuzz/Value"
            << QVariant(strText) << QVariant(QString());
        // A byte order mark made Qt write raw UTF-8 (and DEL) and read it back as Latin-1.
        QTest::newRow("byte order mark, DEL in a value")
            << QByteArray("\xEF\xBB\xBF[S]\nk=a\\x7f\n") << true << "S/k" << QVariant(QStringLiteral("a\x7f"))
            << "Fuzz/Value" << QVariant(strText) << QVariant(QString());
        QTest::newRow("byte order mark, text outside the BMP")
            << QByteArray("\xEF\xBB\xBF[S]\nk=\xC3\xBC\n") << true << "S/k" << QVariant(QStringLiteral("ü"))
            << "Fuzz/Value" << QVariant(QStringLiteral("ü \U0001F600 \u00A0")) << QVariant(QString());
        // Without a mark at the start the bytes still have to be read as UTF-8. The later value
        // goes into the same section, so old and new text must keep one encoding when the file is
        // rewritten.
        QTest::newRow("UTF-8 without a byte order mark")
            << QByteArray("[S]\nk=Gr\xC3\xBC\xC3\x9F\xF0\x9F\x98\x80\n") << true << "S/k"
            << QVariant(QStringLiteral("Grüß\U0001F600")) << "S/k2" << QVariant(QStringLiteral("\u4E2D"))
            << QVariant(QString());
        // The backslash stands before a two-byte line end, and both bytes belong to the break:
        // "a\", CRLF, " b" reads as "a b".
        QTest::newRow("CRLF line ends and a continued value")
            << QByteArray("[S]\r\nk=a\\\r\n b\r\n") << true << "S/k" << QVariant(QStringLiteral("a b"))
            << "S/x" << QVariant(1) << QVariant(0);

        // Odd keys and values written through the store.
        QString strControls;
        // Builds the 31 control characters from 1 to 0x1f. The null character has a row of its own
        // below, together with lone surrogates.
        for (ushort u = 1; u < 0x20; ++u)
            strControls += QChar(u);
        // The blanks at both ends would be trimmed by an ini reader unless the value is quoted or
        // escaped.
        strControls += QStringLiteral(" \"\\ ;,=# \x7f\u0085 ");
        QString strLong;
        // Steps through the codes 0x20 to 0x301f. 7919 shares no factor with 0x3000, so each code
        // in the range turns up, and the range ends below the surrogates. For i = 1 the code is
        // 0x1f0f, for i = 2 it wraps round to 0xdfe.
        for (int i = 0; i < 65536; ++i)
            strLong += QChar(ushort(0x20 + (i * 7919) % 0x3000));
        QByteArray baAllBytes;
        for (int i = 0; i < 256; ++i)
            baAllBytes += char(i);
        const QByteArray baPlain("[General]\nAutoRun=true\n");
        // Adds a row with a plain, valid file, where the key or the value written through the
        // store is the odd part. AutoRun from that file has to survive the write beside it.
        const auto api = [&](const char* pszTag, const QString& strKey, const QVariant& vValue,
                             const QVariant& vFallback) {
            QTest::newRow(pszTag) << baPlain << true << "AutoRun" << QVariant(QStringLiteral("true"))
                                  << strKey << vValue << vFallback;
        };
        api("key with blanks and separators", QStringLiteral("Odd keys/a b;c=d\"e,f#g[h]"), QVariant(1),
            QVariant(0));
        api("key outside ASCII", QStringLiteral("Ünï/ß\U0001F600"), QVariant(QStringLiteral("v")),
            QVariant(QString()));
        // The percent sign has to be escaped in the file. Written as it is, "%41" would be read
        // back as the letter A and the key would change.
        api("key with a backslash and percent", QStringLiteral("a\\b%41/c%"), QVariant(2), QVariant(0));
        api("key in a section named General", QStringLiteral("General/Language"),
            QVariant(QStringLiteral("de")), QVariant(QString()));
        // QSettings writes the section "general" in any case as "[%General]".
        api("key in a section general in lower case", QStringLiteral("general/x"), QVariant(4), QVariant(0));
        api("key with empty parts", QStringLiteral("/a//b/"), QVariant(5), QVariant(0));
        api("deep key", QStringLiteral("a/b/c/d"), QVariant(3), QVariant(0));
        api("value of every control character", QStringLiteral("Edit/Controls"), QVariant(strControls),
            QVariant(QString()));
        api("value with NUL and a lone surrogate", QStringLiteral("Edit/Odd"),
            QVariant(QString(QChar(0)) + QChar(0xD800) + QStringLiteral("0a") + QChar(0xDFFF)),
            QVariant(QString()));
        // This is plain text that looks like a typed value. It must come back as the same string
        // and not be decoded.
        api("value like a typed value", QStringLiteral("Edit/Typed"),
            QVariant(QStringLiteral("@Variant(\\0)")), QVariant(QString()));
        api("value like an escaped at", QStringLiteral("Edit/At"), QVariant(QStringLiteral("@@Invalid()")),
            QVariant(QString()));
        api("value ending in a backslash", QStringLiteral("Edit/Dir"), QVariant(QStringLiteral("C:\\dir\\")),
            QVariant(QString()));
        api("value of 64 KiB", QStringLiteral("Edit/Long"), QVariant(strLong), QVariant(QString()));
        api("list with empty, separators and quotes", QStringLiteral("PlayList/Items"),
            QVariant(QStringList{QString(), QStringLiteral("a, b"), QStringLiteral("\"q\""),
                                 QStringLiteral("@x"), QStringLiteral(" lead")}),
            QVariant(QStringList()));
        // Qt writes an empty list as "@Invalid()", a list of one as its string.
        api("empty list", QStringLiteral("PlayList/Discs"), QVariant(QStringList()),
            QVariant(QStringList{QStringLiteral("default")}));
        api("list of one empty string", QStringLiteral("PlayList/One"), QVariant(QStringList{QString()}),
            QVariant(QStringList{QStringLiteral("default")}));
        api("every byte value", QStringLiteral("WindowPos/Main"), QVariant(baAllBytes),
            QVariant(QByteArray()));
        // The number is minus two to the power of 40, which does not fit into 32 bits.
        api("large negative number", QStringLiteral("Play/Offset"), QVariant(qlonglong(-1099511627776)),
            QVariant(qlonglong(0)));
    }

    void hostileShapesSurviveAReload()
    {
        QFETCH(QByteArray, baFile);
        QFETCH(bool, bAccepted);
        QFETCH(QString, fileKey);
        QFETCH(QVariant, fileValue);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QVariant, fallback);
        const QString strPath =
            m_dir.path() +
            QStringLiteral("/hostile_%1.ini")
                .arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), '_'));
        writeFile(strPath, baFile);
        NySettings* pSettings = NySettings::instance();
        // A refused file is kept as ".broken.1" beside the original, an accepted one leaves no
        // such copy. The two checks together tie the result of reload to what is found on disk.
        QCOMPARE(pSettings->reload(strPath), bAccepted);
        QCOMPARE(QFile::exists(strPath + QStringLiteral(".broken.1")), !bAccepted);

        // The new value goes into the store that has just read the odd file. Reopened from disk it
        // must be accepted and give the same value, whether the first file was taken or refused.
        pSettings->setApplicationParam(key, value);
        const QString strCopy = reopenFromDisk();
        QVERIFY(!strCopy.isEmpty());
        QVERIFY2(!QFile::exists(strCopy + QStringLiteral(".broken.1")), "the store refused its own file");
        QCOMPARE(pSettings->applicationParam(key, fallback), value);
        // Compared as text, because the fallback is a string and the file itself holds no type.
        if (!fileKey.isEmpty())
            QCOMPARE(pSettings->applicationParam(fileKey, QString()).toString(), fileValue.toString());

        // Written again from what was read, the file stays the same.
        QFile first(strCopy);
        QVERIFY(first.open(QIODevice::ReadOnly));
        // Read before the next write, since the store now works on this very copy and will save to
        // it.
        const QByteArray baFirst = first.readAll();
        // Sets the value the file already holds. If an escape were escaped again on the way
        // through, the bytes would differ and the file would grow with every save.
        pSettings->setApplicationParam(key, value);
        pSettings->sync();
        QFile second(strCopy);
        QVERIFY(second.open(QIODevice::ReadOnly));
        QCOMPARE(second.readAll(), baFirst);
    }

    // A key of nothing names no setting; writing it leaves the file sound.
    void emptyKeyIsNoSetting()
    {
        NySettings* pSettings = NySettings::instance();
        // Once the slashes are taken as separators, none of these three has a name left. The 5
        // must not be stored, and the next write must still give a file that is accepted.
        for (const QString& strKey : {QString(), QStringLiteral("/"), QStringLiteral("//")})
            pSettings->setApplicationParam(strKey, 5);
        pSettings->setApplicationParam(QStringLiteral("After/Empty"), 6);
        const QString strCopy = reopenFromDisk();
        QVERIFY(!strCopy.isEmpty());
        QVERIFY(!QFile::exists(strCopy + QStringLiteral(".broken.1")));
        QCOMPARE(pSettings->applicationParam(QStringLiteral("After/Empty"), 0).toInt(), 6);
        QCOMPARE(pSettings->applicationParam(QString(), 0).toInt(), 0);
        // Leading, doubled and trailing slashes are dropped, so this names the same setting as
        // After/Empty.
        QCOMPARE(pSettings->applicationParam(QStringLiteral("/After//Empty/"), 0).toInt(), 6);
    }

    void storeIsPrivate()
    {
        NySettings* pSettings = NySettings::instance();
        const QString strFolder = m_dir.path() + QStringLiteral("/new/Reelhall");
        // Neither of the two folder levels exists yet. The first write has to make them, and both
        // levels are checked below as well as the file.
        QVERIFY(pSettings->reload(strFolder + QStringLiteral("/Reelhall.ini")));
        pSettings->setApplicationParam(QStringLiteral("RecentFile/strFile_0"), QStringLiteral("/a.mp4"));
        const QFile::Permissions nOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                           QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        for (const QString& strPath : QStringList{m_dir.path() + QStringLiteral("/new"), strFolder,
                                                  strFolder + QStringLiteral("/Reelhall.ini")})
            QCOMPARE(QFile::permissions(strPath) & nOthers, QFile::Permissions());

        // A store left open to others by an older version is closed on start.
        QVERIFY(QFile::setPermissions(strFolder, QFile::permissions(strFolder) | QFile::ReadOther |
                                                     QFile::ExeOther | QFile::ReadGroup));
        QVERIFY(QFile::setPermissions(strFolder + QStringLiteral("/Reelhall.ini"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        // Opens the folder and the file to others beforehand, then loads and writes again.
        // Afterwards the bits for group and others must be gone from both.
        QVERIFY(pSettings->reload(strFolder + QStringLiteral("/Reelhall.ini")));
        pSettings->setApplicationParam(QStringLiteral("RecentFile/strFile_0"), QStringLiteral("/b.mp4"));
        QCOMPARE(QFile::permissions(strFolder) & nOthers, QFile::Permissions());
        QCOMPARE(QFile::permissions(strFolder + QStringLiteral("/Reelhall.ini")) & nOthers,
                 QFile::Permissions());
        QVERIFY(QFileInfo(strFolder).isDir());
        // A folder without the owner's execute bit cannot be entered, so closing it to others must
        // not treat it like a file.
        QCOMPARE(QFile::permissions(strFolder) & QFile::ExeOwner, QFile::ExeOwner);

        for (const QString& strDir :
             QStringList{NySettings::instance()->outputTempDir(),
                         QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                             QStringLiteral("/Reelhall")})
            QCOMPARE(QFile::permissions(strDir) & nOthers, QFile::Permissions());
    }

    // A writer killed during a save leaves its lock and its temporary file.
    // QSettings waits half a minute on a lock it cannot tell is dead.
    void killedWritersLeftoversAreCleared_data()
    {
        QTest::addColumn<QByteArray>("baLock");
        QTest::addColumn<bool>("bFolder");
        QTest::newRow("empty lock: killed before its first write") << QByteArray() << false;
        // The lines are process id, program and host name, as in a lock file of Qt. They name this
        // test process, which is alive but holds no lock, so finding a live process is not enough
        // to take the lock as held.
        QTest::newRow("lock naming a live process that holds nothing")
            << QByteArray(QByteArray::number(qint64(QCoreApplication::applicationPid())) + '\n' +
                          QFile::encodeName(QCoreApplication::applicationFilePath()) + '\n' +
                          QSysInfo::machineHostName().toUtf8() + '\n')
            << false;
        // QSettings would wait for ever on it.
        QTest::newRow("folder in place of the lock") << QByteArray() << true;
    }

    void killedWritersLeftoversAreCleared()
    {
        QFETCH(QByteArray, baLock);
        QFETCH(bool, bFolder);
        // The folder name takes just the first letter of the row's tag, here e, l and f. A new row
        // needs another first letter, or it would share a folder with an older one.
        const QString strFolder = m_dir.path() + QStringLiteral("/killed%1").arg(QTest::currentDataTag()[0]);
        QVERIFY(QDir().mkpath(strFolder));
        const QString strIni = strFolder + QStringLiteral("/Reelhall.ini");
        writeFile(strIni, "[General]\nAutoRun=true\n");
        // The inner folder keeps the lock folder from being empty, so it cannot simply be removed.
        // It has to be moved aside with its content.
        if (bFolder)
            QVERIFY(QDir().mkpath(strIni + QStringLiteral(".lock/inside")));
        else
            writeFile(strIni + QStringLiteral(".lock"), baLock);
        // Temporary files of a save carry the store's name, a dot and six random characters. One
        // is cut off in the middle of a value and one is empty, which makes the two that the log
        // line must count.
        writeFile(strIni + QStringLiteral(".aB3xY9"), "[General]\nAutoRun=fal");
        writeFile(strIni + QStringLiteral(".Q1w2E3"), "");
        // Not temporaries of a save: kept.
        const QStringList listKept{strIni + QStringLiteral(".broken.1"), strIni + QStringLiteral(".keep"),
                                   strFolder + QStringLiteral("/Other.ini.aB3xY9")};
        for (const QString& strKept : listKept)
            writeFile(strKept, "x");

        // The next start and its first save, off the test's thread so that
        // a wait on the lock shows as a missed deadline, not a hung test.
        std::atomic<bool> bLoaded{false};
        // The lambda works on this slot's variables by reference, so the slot has to wait for the
        // thread before it reads them or returns.
        std::unique_ptr<QThread> pStart(QThread::create([&] {
            bLoaded = NySettings::instance()->reload(strIni);
            NySettings::instance()->setApplicationParam(QStringLiteral("Preview/volume"), 42);
        }));
        pStart->start();
        // The fault waits 30 s here; a sound start takes milliseconds.
        QVERIFY2(pStart->wait(10000), "the settings store waited on a dead writer's lock");
        QVERIFY(bLoaded);
        // The value from the original file is still there, so the leftovers were cleared without
        // replacing the store by the cut-off temporary.
        QCOMPARE(NySettings::instance()->applicationParam(QStringLiteral("AutoRun"), false).toBool(), true);
        QSettings onDisk(strIni, QSettings::IniFormat);
        QCOMPARE(onDisk.value(QStringLiteral("Preview/volume")).toInt(), 42);
        // The whole list is compared, so a lock file or temporary left behind fails the test just
        // as a deleted bystander does. It is sorted to make the order independent of the folder's
        // listing.
        QStringList listLeft = QDir(strFolder).entryList(QDir::Files | QDir::Hidden);
        listLeft.sort();
        QCOMPARE(listLeft,
                 (QStringList{QStringLiteral("Other.ini.aB3xY9"), QStringLiteral("Reelhall.ini"),
                              QStringLiteral("Reelhall.ini.broken.1"), QStringLiteral("Reelhall.ini.keep")}));
        QCOMPARE(linesContaining(QStringLiteral("removed 2 temporary file(s)")), 1);
        // The user's folder is kept, out of the way.
        QCOMPARE(QFileInfo(strIni + QStringLiteral(".lock.refused.1/inside")).isDir(), bFolder);
    }

    void batchIsOneChange()
    {
        NySettings* pSettings = NySettings::instance();
        pSettings->setApplicationParam(QStringLiteral("Preview/volume"), 10);
        const QString strFile = pSettings->fileName();
        {
            // Collects writes for as long as it lives. The end of the inner batch, the sync() and
            // a turn of the event loop all happen inside the outer one, and none of them may bring
            // the values to disk.
            NySettingsBatch batch;
            pSettings->setApplicationParam(QStringLiteral("Preview/volume"), 20);
            {
                NySettingsBatch inner;
                pSettings->setApplicationParam(QStringLiteral("Batch/strFile_0"), QStringLiteral("/n.mp4"));
            }
            pSettings->sync();
            QCoreApplication::processEvents();
            // Read back at once, on disk only when the outermost batch ends.
            QCOMPARE(pSettings->applicationParam(QStringLiteral("Preview/volume"), 0).toInt(), 20);
            // A second reader looks at the file while the batch is open: volume is still 10 there,
            // though the store already answers 20.
            QSettings onDisk(strFile, QSettings::IniFormat);
            QCOMPARE(onDisk.value(QStringLiteral("Preview/volume")).toInt(), 10);
            QVERIFY(!onDisk.contains(QStringLiteral("Batch/strFile_0")));
        }
        // The outer batch has ended with its block, so both values must be in the file now.
        QSettings onDisk(strFile, QSettings::IniFormat);
        QCOMPARE(onDisk.value(QStringLiteral("Preview/volume")).toInt(), 20);
        QCOMPARE(onDisk.value(QStringLiteral("Batch/strFile_0")).toString(), QStringLiteral("/n.mp4"));
    }

    void unwritableFolderKeepsValuesForTheSession()
    {
        // No folder can be made below a regular file, even for root.
        const QString strBlocker = m_dir.path() + QStringLiteral("/blocker");
        writeFile(strBlocker, "");
        NySettings* pSettings = NySettings::instance();
        pSettings->reload(strBlocker + QStringLiteral("/Reelhall/Reelhall.ini"));

        // The writes cannot reach a disk, so the values have to be answered from memory. The
        // failure is logged once, not once per write.
        pSettings->setApplicationParam(QStringLiteral("FileCaching"), 900);
        pSettings->setApplicationParam(QStringLiteral("AutoRun"), true);
        pSettings->setSnapshotFormat(QStringLiteral("PNG"));
        QCOMPARE(pSettings->applicationParam(QStringLiteral("FileCaching"), 300).toInt(), 900);
        QCOMPARE(pSettings->applicationParam(QStringLiteral("AutoRun"), false).toBool(), true);
        QCOMPARE(pSettings->snapshotFormat(), QStringLiteral("PNG"));
        QCOMPARE(linesContaining(QStringLiteral("cannot be written")), 1);
    }

    void snapshotFolderAndFormat()
    {
        NySettings* pSettings = NySettings::instance();
        QCOMPARE(pSettings->defaultSnapshotDir(),
                 QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
        QVERIFY(!pSettings->defaultSnapshotDir().endsWith(QLatin1Char('/')));
        QCOMPARE(pSettings->defaultSnapshotFormat(), QStringLiteral("JPEG"));

        // Both trailing slashes are dropped, so the folder comes back as ".../shots" and a file
        // name can be added with one slash.
        pSettings->setSnapshotDir(m_dir.path() + QStringLiteral("/shots//"));
        pSettings->setSnapshotFormat(QStringLiteral("BMP"));
        QVERIFY(!reopenFromDisk().isEmpty());
        QCOMPARE(pSettings->snapshotDir(), m_dir.path() + QStringLiteral("/shots"));
        QCOMPARE(pSettings->snapshotFormat(), QStringLiteral("BMP"));

        // An empty stored format would give files without a type.
        pSettings->setSnapshotFormat(QString());
        QCOMPARE(pSettings->snapshotFormat(), QStringLiteral("JPEG"));
    }

    void updateSwitches()
    {
        NySettings* pSettings = NySettings::instance();
        pSettings->setAutoUpdate(false);
        pSettings->setUpdateMode(3);
        // The copy is read from disk, so both switches are shown to be stored and not just
        // remembered.
        QVERIFY(!reopenFromDisk().isEmpty());
        QCOMPARE(pSettings->isAutoUpdate(), false);
        QCOMPARE(pSettings->updateMode(), 3);
    }

    void languageAndSkin()
    {
        NySettings* pSettings = NySettings::instance();
        // Nothing is stored for language and skin yet, so the fallbacks come back. These checks
        // need this slot to run ahead of any that stores a choice in the default store.
        QCOMPARE(pSettings->currentLanguage(QStringLiteral("en")), QStringLiteral("en"));
        QCOMPARE(pSettings->currentSkin(QStringLiteral("dark")), QStringLiteral("dark"));
        pSettings->setCurrentLanguage(QStringLiteral("de"));
        pSettings->setCurrentSkin(QStringLiteral("light"));
        QCOMPARE(pSettings->currentLanguage(QStringLiteral("en")), QStringLiteral("de"));
        QCOMPARE(pSettings->currentSkin(QStringLiteral("dark")), QStringLiteral("light"));

        // The command line wins for this run only.
        QByteArrayList listArgs{"reelhall", "-l", "fr", "-s", "blue"};
        QVector<char*> argv;
        for (QByteArray& arg : listArgs)
            argv.append(arg.data());
        Framework::init(0, argv.size(), argv.data());
        QCOMPARE(pSettings->currentLanguage(QStringLiteral("en")), QStringLiteral("fr"));
        QCOMPARE(pSettings->currentSkin(QStringLiteral("dark")), QStringLiteral("blue"));
        Framework::uninit();
        // With uninit the options are gone and the stored choice is back, so -l and -s were not
        // written into the settings.
        QCOMPARE(pSettings->currentLanguage(QStringLiteral("en")), QStringLiteral("de"));
        QCOMPARE(pSettings->currentSkin(QStringLiteral("dark")), QStringLiteral("light"));
    }

    // No choice stored is the System choice: the desktop's language, else
    // the default; a stored language and -l win over the desktop.
    void languageChoice_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected"); // "desktop": what the desktop gives

        QTest::newRow("nothing stored") << ""
                                        << ""
                                        << "desktop";
        QTest::newRow("System") << "system"
                                << ""
                                << "desktop";
        QTest::newRow("stored English") << "en"
                                        << ""
                                        << "en";
        QTest::newRow("stored French") << "fr"
                                       << ""
                                       << "fr";
        QTest::newRow("-l over stored") << "fr"
                                        << "de"
                                        << "de";
        QTest::newRow("-l over nothing stored") << ""
                                                << "fr"
                                                << "fr";
    }

    void languageChoice()
    {
        QFETCH(QString, stored);
        QFETCH(QString, option);
        QFETCH(QString, expected);
        NySettings* pSettings = NySettings::instance();
        // The default store keeps the choice of the row before, so the empty string is written too
        // in order to state that nothing is chosen.
        pSettings->setCurrentLanguage(stored);
        QByteArrayList listArgs{"reelhall"};
        if (!option.isEmpty())
            listArgs << "-l" << option.toUtf8();
        QVector<char*> argv;
        for (QByteArray& arg : listArgs)
            argv.append(arg.data());
        Framework::init(0, argv.size(), argv.data());
        // The language is read while the command line is in force, but compared after uninit. A
        // failing check leaves the slot at once and would otherwise keep the option in force.
        const QString strLanguage = pSettings->currentLanguage(QStringLiteral("pt"));
        Framework::uninit();
        // The desktop's answer depends on the machine, so it is asked for here instead of being
        // fixed in the table.
        if (expected == QLatin1String("desktop"))
            expected = NyResourceMgr::instance()->systemLanguage(QStringLiteral("pt"));
        QCOMPARE(strLanguage, expected);
        // The tests' desktop is English or C: the desktop's own or the default.
        if (qgetenv("LC_ALL") == "C.UTF-8" && qEnvironmentVariableIsEmpty("LANGUAGE") && stored.isEmpty() &&
            option.isEmpty())
            QCOMPARE(strLanguage, QStringLiteral("pt"));
    }

    // The engine sets LANGUAGE to the language in force for libVLC's texts;
    // the System choice still means the desktop's language afterwards.
    void systemLanguageIgnoresTheEnginesLanguage()
    {
        NyResourceMgr* pMgr = NyResourceMgr::instance();
        const QString strDesktop = pMgr->systemLanguage(QStringLiteral("pt"));
        const bool bWasSet = qEnvironmentVariableIsSet("LANGUAGE");
        const QByteArray baBefore = qgetenv("LANGUAGE");
        // Takes a language other than the desktop's, so that an influence of LANGUAGE would change
        // the result.
        const QByteArray baEngine = strDesktop == QLatin1String("de") ? "fr" : "de";
        qputenv("LANGUAGE", baEngine);
        const QString strAfter = pMgr->systemLanguage(QStringLiteral("pt"));
        NySettings::instance()->setCurrentLanguage(QStringLiteral("system"));
        const QString strInForce = NySettings::instance()->currentLanguage(QStringLiteral("pt"));
        // An unset variable and an empty one are different, so each case is put back in its own
        // way. This happens before the checks, as a failing one would leave the changed value to
        // later slots.
        if (bWasSet)
            qputenv("LANGUAGE", baBefore);
        else
            qunsetenv("LANGUAGE");
        QCOMPARE(strAfter, strDesktop);
        QCOMPARE(strInForce, strDesktop);
    }

    // The desktop's languages in their order of preference against the
    // product's: whole names first, then the language part; else the default.
    void desktopLanguageMatch_data()
    {
        QTest::addColumn<QStringList>("desktop");
        QTest::addColumn<QString>("expected");

        // The product has no "de-DE", but it has "de".
        QTest::newRow("German region") << QStringList{"de-DE", "de", "de-Latn-DE"} << "de";
        QTest::newRow("French Canada") << QStringList{"fr-CA", "fr", "fr-Latn-CA"} << "fr";
        // The order of the desktop's list decides, not that of the product's: "ja" is not there,
        // and "fr" comes before "de" although the product lists "de" first.
        QTest::newRow("first one the product has") << QStringList{"ja", "fr", "de"} << "fr";
        QTest::newRow("LANGUAGE list de:fr") << QStringList{"de", "de-DE", "fr", "fr-FR"} << "de";
        // The desktop writes a hyphen and the product an underscore, and the two must still match.
        // The plain "pt" would find no whole name in the product's list.
        QTest::newRow("a regional translation") << QStringList{"pt-BR", "pt"} << "pt_BR";
        QTest::newRow("English") << QStringList{"en-GB", "en"} << "en";
        QTest::newRow("none the product has") << QStringList{"ja-JP", "ja"} << "fallback";
        QTest::newRow("C locale") << QStringList{"C"} << "fallback";
        QTest::newRow("nothing") << QStringList() << "fallback";
    }

    void desktopLanguageMatch()
    {
        QFETCH(QStringList, desktop);
        QFETCH(QString, expected);
        // The product's languages are fixed here, so the result does not depend on the
        // translations that are installed.
        const QStringList listProduct{"en", "de", "fr", "pt_BR"};
        QCOMPARE(NyResourceMgr::matchLanguage(desktop, listProduct, QStringLiteral("fallback")), expected);
        // Without a default of its own the product speaks English.
        if (expected == QLatin1String("fallback"))
            QCOMPARE(NyResourceMgr::matchLanguage(desktop, listProduct, QString()), QStringLiteral("en"));
    }

    void outputTempDirExists()
    {
        const QString strDir = NySettings::instance()->outputTempDir();
        QVERIFY(QFileInfo(strDir).isDir());
        QVERIFY(!strDir.endsWith(QLatin1Char('/')));
    }

    void writersOnSeveralThreads()
    {
        QList<ParamWriter*> listWriters;
        // The writers are created first and started together below, so that their writes overlap
        // as much as possible.
        for (int i = 0; i < 4; ++i)
            listWriters.append(new ParamWriter(i));
        for (ParamWriter* pWriter : qAsConst(listWriters))
            pWriter->start();
        for (ParamWriter* pWriter : qAsConst(listWriters)) {
            // Waits up to two minutes for a writer. Deleting a QThread that is still running would
            // abort the program, so the wait has to succeed first.
            QVERIFY(pWriter->wait(120000));
            delete pWriter;
        }
        QVERIFY(!reopenFromDisk().isEmpty());
        // Four writers with 40 keys make 160 values, read back from disk. The fallback of -1 is
        // never a written value, so a lost write shows up.
        for (int w = 0; w < 4; ++w) {
            for (int i = 0; i < 40; ++i)
                QCOMPARE(NySettings::instance()
                             ->applicationParam(QStringLiteral("Threads/w%1_%2").arg(w).arg(i), -1)
                             .toInt(),
                         i);
        }
    }
};

RH_TEST_MAIN(TestSettings)
#include "tst_fw_settings.moc"
