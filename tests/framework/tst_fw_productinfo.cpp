/*
 * Loads product description files into the product info singleton and checks the values it then
 * hands out. Test files are written to a temporary folder by writeIni, loaded by path and read
 * back through the getters. A load that fails must put the built-in values back and log one line,
 * which captureHook collects in g_listHookLines. The singleton keeps its values from test to test,
 * so each test loads its own file first.
 */
#include "Framework.h"
#include "NyProductInfo.h"
#include "testenv.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Kept outside the class because the log hook is a plain function that has no object to store
// into. It is emptied before each test.
QStringList g_listHookLines;

void captureHook(const char* strText)
{
    g_listHookLines.append(QString::fromUtf8(strText));
}

// Covers the syntax the reader has to accept: both comment signs, spaces around the equals sign, a
// quoted value, a blank line and keys with a language suffix. enableDVDInput is left out on
// purpose of the checks in givenFileIsRead, so adding it here would defeat them.
const QByteArray kCustomIni = "; test product\n"
                              "[Product]\n"
                              "GUID={00000000-1111-2222-3333-444444444444}\n"
                              "brand = Tolvek\n"
                              "productName=Tolvek Player\n"
                              "productName/de=Tolvek Abspieler\n"
                              "productNativeName=\"Tolvek  Player\"\n"
                              "productVersion=2.1.0\n"
                              "programVersion=2.1.0.7\n"
                              "foundToYear=2019-2026\n"
                              "companyFullName=Tolvek Labs\n"
                              "homePage=https://tolvek.example\n"
                              "defaultLanguage=de\n"
                              "defaultSkin=light\n"
                              "supportAutoUpdate=1\n"
                              "updateEnabled=1\n"
                              "\n"
                              "[Extend]\n"
                              "# comment\n"
                              "enableBDInput=0\n"
                              "fontFamily=Base Font\n"
                              "fontFamily/en=English Font\n"
                              "fontFamily/ja=\n";

} // namespace

class TestProductInfo : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Returns the full path, or an empty string when the file cannot be opened. The file is closed
    // when the function returns, so its content is on disk before the caller loads it. An existing
    // file of that name is replaced.
    QString writeIni(const QString& strName, const QByteArray& data)
    {
        const QString strPath = m_dir.path() + QLatin1Char('/') + strName;
        QFile file(strPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        file.write(data);
        return strPath;
    }

    // Serves two cases: the shipped file after a good load and the built-in values after a failed
    // one. Both must therefore agree on each value listed here, and a change to one has to be made
    // in the other.
    static void verifyBuiltInIdentity()
    {
        const NyProductInfo* pInfo = NyProductInfo::instance();
        QCOMPARE(pInfo->GUID(QString()), QStringLiteral("{6f1c2a9e-3b7d-4c58-9e21-8d4b0f7a5c13}"));
        QCOMPARE(pInfo->brand(), QStringLiteral("Reelhall"));
        QCOMPARE(pInfo->productName(QString()), QStringLiteral("Reelhall"));
        QCOMPARE(pInfo->productNativeName(QString()), QStringLiteral("Reelhall"));
        QCOMPARE(pInfo->productVersion(QString()), QStringLiteral("1.0.0"));
        QCOMPARE(pInfo->programVersion(), QStringLiteral("1.0.0.1"));
        QCOMPARE(pInfo->foundToYear(), QStringLiteral("2026"));
        QCOMPARE(pInfo->companyFullName(), QStringLiteral("Reelhall Project"));
        QCOMPARE(pInfo->homePage(), QStringLiteral("https://reelhall.org"));
        QCOMPARE(pInfo->defaultLanguage(), QStringLiteral("en"));
        QCOMPARE(pInfo->defaultSkin(), QStringLiteral("dark"));
        QCOMPARE(pInfo->extendParam(QStringLiteral("enableVideoInput"), QString()), QStringLiteral("1"));
        QCOMPARE(pInfo->extendParam(QStringLiteral("enableBDInput"), QString()), QStringLiteral("1"));
        QCOMPARE(pInfo->extendParam(QStringLiteral("enableDVDInput"), QString()), QStringLiteral("1"));
        QCOMPARE(pInfo->extendParam(QStringLiteral("isAboutIconShow"), QString()), QStringLiteral("1"));
        QCOMPARE(pInfo->extendParam(QStringLiteral("fontFamily"), QString()), QStringLiteral("DejaVu Sans"));
        QCOMPARE(pInfo->extendParam(QStringLiteral("fontFamily"), QStringLiteral("en")),
                 QStringLiteral("DejaVu Sans"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The hook stays installed for the whole run; only the collected lines are reset.
        Framework::m_pLog = captureHook;
    }

    void init() { g_listHookLines.clear(); }

    void shippedFileHoldsTheProductIdentity()
    {
        QVERIFY2(NyProductInfo::instance()->load(), qPrintable(NyProductInfo::defaultFileName()));
        verifyBuiltInIdentity();
        QVERIFY(!NyProductInfo::instance()->isSupportAutoUpdate());
        // The built-in values equal the shipped ones, so the values alone cannot show that the
        // file was read. The result of load() and the empty log do that.
        QVERIFY(g_listHookLines.isEmpty());
    }

    void givenFileIsRead()
    {
        NyProductInfo* pInfo = NyProductInfo::instance();
        QVERIFY(pInfo->load(writeIni(QStringLiteral("custom.ini"), kCustomIni)));
        QCOMPARE(pInfo->GUID(QString()), QStringLiteral("{00000000-1111-2222-3333-444444444444}"));
        QCOMPARE(pInfo->brand(), QStringLiteral("Tolvek"));
        // The quotes are dropped, but the two spaces between the words stay.
        QCOMPARE(pInfo->productNativeName(QString()), QStringLiteral("Tolvek  Player"));
        QCOMPARE(pInfo->productVersion(QString()), QStringLiteral("2.1.0"));
        QCOMPARE(pInfo->programVersion(), QStringLiteral("2.1.0.7"));
        QCOMPARE(pInfo->foundToYear(), QStringLiteral("2019-2026"));
        QCOMPARE(pInfo->companyFullName(), QStringLiteral("Tolvek Labs"));
        QCOMPARE(pInfo->homePage(), QStringLiteral("https://tolvek.example"));
        QCOMPARE(pInfo->defaultLanguage(), QStringLiteral("de"));
        QCOMPARE(pInfo->defaultSkin(), QStringLiteral("light"));
        QVERIFY(pInfo->isSupportAutoUpdate());
        QVERIFY(pInfo->isUpdateEnabled());
        // Keys the file leaves out keep their built-in values.
        QCOMPARE(pInfo->extendParam(QStringLiteral("enableDVDInput"), QString()), QStringLiteral("1"));
    }

    void languageValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain key") << QStringLiteral("fontFamily") << QString()
                                   << QStringLiteral("Base Font");
        QTest::newRow("language present")
            << QStringLiteral("fontFamily") << QStringLiteral("en") << QStringLiteral("English Font");
        // There is no fontFamily/de in the file, so the key without suffix answers.
        QTest::newRow("language absent falls back")
            << QStringLiteral("fontFamily") << QStringLiteral("de") << QStringLiteral("Base Font");
        // A suffix key that exists with no value counts as an answer: fontFamily/ja gives an empty
        // string, not "Base Font".
        QTest::newRow("language present but empty")
            << QStringLiteral("fontFamily") << QStringLiteral("ja") << QString();
        QTest::newRow("overridden in file")
            << QStringLiteral("enableBDInput") << QString() << QStringLiteral("0");
        QTest::newRow("unknown key") << QStringLiteral("noSuchKey") << QStringLiteral("en") << QString();
    }

    void languageValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, lang);
        QFETCH(QString, expected);

        QVERIFY(NyProductInfo::instance()->load(writeIni(QStringLiteral("lang.ini"), kCustomIni)));
        QCOMPARE(NyProductInfo::instance()->extendParam(key, lang), expected);
    }

    void productNameByLanguage()
    {
        NyProductInfo* pInfo = NyProductInfo::instance();
        QVERIFY(pInfo->load(writeIni(QStringLiteral("names.ini"), kCustomIni)));
        QCOMPARE(pInfo->productName(QStringLiteral("de")), QStringLiteral("Tolvek Abspieler"));
        // The file has no productName/en, so the name without suffix is used.
        QCOMPARE(pInfo->productName(QStringLiteral("en")), QStringLiteral("Tolvek Player"));
    }

    void unusableFileGivesBuiltInValues_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("present");

        // The content is not used in this row; the path leads into a folder that is never created.
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("open section") << QByteArray("[Product\nbrand=Other\n") << true;
        // The pair itself is well formed, but it belongs to no section.
        QTest::newRow("key before any section") << QByteArray("brand=Other\n[Product]\n") << true;
        // The brand line before the bad one is valid, so this row shows that the file is refused
        // as a whole and "Other" does not survive from a partial read.
        QTest::newRow("line without value") << QByteArray("[Product]\nbrand=Other\njust words\n") << true;
        QTest::newRow("stray quote") << QByteArray("[Product]\nbrand=\"Other\n") << true;
        static const char kBinary[] = "[Product]\nbrand=Other\xff\xfe\x00\x01\n";
        // The explicit length keeps the zero byte inside the data, where a plain C string would
        // end, and leaves out only the terminator.
        QTest::newRow("not text") << QByteArray(kBinary, sizeof kBinary - 1) << true;
    }

    void unusableFileGivesBuiltInValues()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, present);

        NyProductInfo* pInfo = NyProductInfo::instance();
        // Loading a good file first fills the singleton with other values. If the failing load
        // left any of those checked below in place, "Tolvek" would show up instead of "Reelhall".
        QVERIFY(pInfo->load(writeIni(QStringLiteral("custom.ini"), kCustomIni)));
        // Cleared here so that the count of one below covers only the failing load.
        g_listHookLines.clear();

        const QString strPath = present ? writeIni(QStringLiteral("unusable.ini"), content)
                                        : m_dir.path() + QStringLiteral("/none/product.ini");
        QVERIFY(!pInfo->load(strPath));
        verifyBuiltInIdentity();
        QCOMPARE(g_listHookLines.size(), 1);
        // The log line has to name the file, so that a user can tell which one was refused.
        QVERIFY(g_listHookLines.first().contains(strPath));
    }
};

RH_TEST_MAIN(TestProductInfo)
#include "tst_fw_productinfo.moc"
