/*
 * Builds a small tree of skins and one translation in a temporary folder and takes NyResourceMgr
 * and NyResourceSkin through it, with usable and unusable names. The resource root, skin, language
 * and application style sheet belong to the whole process, so initTestCase sets the root and the
 * slots that move it put it back. Tests of a switch first set a known skin or language, so that
 * the state found afterwards is the result of the call. Results are read from the manager's
 * getters and signals and from qApp->styleSheet().
 */
#include "NyResourceMgr.h"
#include "NyResourceSkin.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Counts the LanguageChange events that Qt delivers to widgets when a translator is installed or
// removed. It need not be shown to get them.
class LanguageWatcher : public QWidget
{
public:
    int m_nChanges = 0;

protected:
    void changeEvent(QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::LanguageChange)
            ++m_nChanges;
        QWidget::changeEvent(pEvent);
    }
};

// Makes the parent folders first, since QFile creates just the file. A failed open and a short
// write both give false.
bool writeFile(const QString& strPath, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(data) == data.size();
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_strRoot;

    QString skinDir(const QString& strSkin) const { return m_strRoot + QStringLiteral("/skins/") + strSkin; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_strRoot = m_dir.path() + QStringLiteral("/resources");
        // The comment holds a closing brace, so a plain count finds one "{" and two "}". The sheet
        // is still valid, which means a brace check has to skip comments. QWidget#dark is the mark
        // by which the fallback test knows this skin.
        QVERIFY(writeFile(skinDir(QStringLiteral("dark")) + QStringLiteral("/style.qss"),
                          "/* default } skin */ QWidget#dark { color: \"#e8ecf2\"; }\n"));
        // The token stands once inside url() and once in a bare string, so both forms get checked.
        QVERIFY(writeFile(skinDir(QStringLiteral("glass")) + QStringLiteral("/style.qss"),
                          "QPushButton#btnPlay { qproperty-icon: url(\"@SKIN@/icons/play.svg\"); }\n"
                          "FrmWaiting { qproperty-waitingGif: \"@SKIN@/images/waiting.gif\"; }\n"));
        QVERIFY(writeFile(skinDir(QStringLiteral("unbalanced")) + QStringLiteral("/style.qss"),
                          "QPushButton { color: red; \n"));
        QVERIFY(writeFile(skinDir(QStringLiteral("empty")) + QStringLiteral("/style.qss"), "  \n"));
        // The braces balance here, so the two last bytes, which cannot occur in UTF-8, are the one
        // reason to refuse the sheet. The size less one leaves out the literal's closing null.
        static const char kBinary[] = "QLabel { color: red; }\xff\xfe";
        QVERIFY(writeFile(skinDir(QStringLiteral("binary")) + QStringLiteral("/style.qss"),
                          QByteArray(kBinary, sizeof kBinary - 1)));
        QVERIFY(QDir().mkpath(skinDir(QStringLiteral("nosheet"))));
        QVERIFY(QDir().mkpath(m_strRoot + QStringLiteral("/translations")));
        // The language code is taken from the file name, so the copy has to be called
        // reelhall_de.qm for "de" to be found.
        QVERIFY(QFile::copy(QStringLiteral(FW_TEST_QM),
                            m_strRoot + QStringLiteral("/translations/reelhall_de.qm")));
        NyResourceMgr::instance()->setProductResourceRoot(m_strRoot);
    }

    void defaultLayout()
    {
        NyResourceMgr* pMgr = NyResourceMgr::instance();
        // An empty root selects the default, the resources folder beside the application.
        pMgr->setProductResourceRoot(QString());
        const QString strApp = QCoreApplication::applicationDirPath();
        QCOMPARE(pMgr->applicationDir(), strApp);
        QCOMPARE(pMgr->resourcesPath(), strApp);
        QCOMPARE(pMgr->productResourceRoot(), strApp + QStringLiteral("/resources"));
        QCOMPARE(pMgr->productDataDir(),
                 QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/Reelhall"));
        QVERIFY(QFileInfo(pMgr->productDataDir()).isDir());
        QCOMPARE(pMgr->applicationIconPath(),
                 strApp + QStringLiteral("/resources/icons/hicolor/48x48/apps/reelhall.png"));
        QCOMPARE(pMgr->applicationLargeIconPath(),
                 strApp + QStringLiteral("/resources/icons/hicolor/256x256/apps/reelhall.png"));
        // Puts the test tree back and checks at the same time that a trailing slash is dropped.
        pMgr->setProductResourceRoot(m_strRoot + QStringLiteral("/"));
        QCOMPARE(pMgr->productResourceRoot(), m_strRoot);
    }

    void shippedDefaultSkinLoads()
    {
        NyResourceMgr* pMgr = NyResourceMgr::instance();
        pMgr->setProductResourceRoot(QString());
        const bool bLoaded = NyResourceSkin::setCurrentSkin(QStringLiteral("dark"));
        const QString strSheet = qApp->styleSheet();
        // The root goes back before the checks, because a failing QVERIFY returns from the slot
        // and would leave the later ones on the shipped tree.
        pMgr->setProductResourceRoot(m_strRoot);
        QVERIFY(bLoaded);
        QVERIFY(!strSheet.isEmpty());
        QVERIFY(!strSheet.contains(QLatin1String("@SKIN@")));
    }

    void foldersHaveNoTrailingSeparator()
    {
        NyResourceMgr* pMgr = NyResourceMgr::instance();
        QVERIFY(NyResourceSkin::setCurrentSkin(QStringLiteral("glass")));
        const QStringList listFolders{pMgr->applicationDir(), pMgr->productResourceRoot(),
                                      pMgr->productDataDir(), pMgr->resourcesPath(), pMgr->currentSkinPath()};
        for (const QString& strFolder : listFolders) {
            QVERIFY(!strFolder.isEmpty());
            QVERIFY2(!strFolder.endsWith(QLatin1Char('/')), qPrintable(strFolder));
        }
    }

    void skinTokenStandsForTheSkinFolder()
    {
        NyResourceMgr* pMgr = NyResourceMgr::instance();
        QSignalSpy spy(pMgr, SIGNAL(skinChanged(QString)));
        // Starting from dark makes the step to glass a real change. The number of signals is left
        // open, and just the last one is compared.
        NyResourceSkin::setCurrentSkin(QStringLiteral("dark"));
        QVERIFY(NyResourceSkin::setCurrentSkin(QStringLiteral("glass")));
        QCOMPARE(pMgr->currentSkin(), QStringLiteral("glass"));
        QCOMPARE(spy.constLast().at(0).toString(), QStringLiteral("glass"));

        const QString strSheet = qApp->styleSheet();
        // The token has to become an absolute path, as a relative one in a style sheet would
        // depend on the working directory.
        const QString strFolder = QFileInfo(skinDir(QStringLiteral("glass"))).absoluteFilePath();
        QVERIFY(!strSheet.contains(QLatin1String("@SKIN@")));
        QVERIFY(
            strSheet.contains(QStringLiteral("url(\"") + strFolder + QStringLiteral("/icons/play.svg\")")));
        QVERIFY(strSheet.contains(QLatin1Char('"') + strFolder + QStringLiteral("/images/waiting.gif\"")));
        QCOMPARE(pMgr->currentSkinPath(), skinDir(QStringLiteral("glass")));
        QCOMPARE(pMgr->skinFilePath(QStringLiteral("images/blu.png")),
                 skinDir(QStringLiteral("glass")) + QStringLiteral("/images/blu.png"));
    }

    void unusableSkinFallsBackToDefault_data()
    {
        QTest::addColumn<QString>("skin");

        QTest::newRow("missing folder") << QStringLiteral("nothere");
        QTest::newRow("no style sheet") << QStringLiteral("nosheet");
        QTest::newRow("unbalanced braces") << QStringLiteral("unbalanced");
        QTest::newRow("empty sheet") << QStringLiteral("empty");
        QTest::newRow("not utf-8") << QStringLiteral("binary");
        // This path leads to a skin that exists and loads under its own name. It is refused
        // because a skin is given by name, not by path.
        QTest::newRow("path outside the skins") << QStringLiteral("../skins/glass");
        QTest::newRow("empty name") << QString();
    }

    void unusableSkinFallsBackToDefault()
    {
        QFETCH(QString, skin);

        NyResourceMgr* pMgr = NyResourceMgr::instance();
        // With glass in force beforehand, finding dark afterwards proves a real fallback, not a
        // skin that was simply left in place. The call still returns false, as the skin asked for
        // was not loaded.
        QVERIFY(NyResourceSkin::setCurrentSkin(QStringLiteral("glass")));
        QVERIFY(!NyResourceSkin::setCurrentSkin(skin));
        QCOMPARE(pMgr->currentSkin(), QStringLiteral("dark"));
        QVERIFY(qApp->styleSheet().contains(QLatin1String("QWidget#dark")));
    }

    void noSkinAtAllKeepsQtLook()
    {
        NyResourceMgr* pMgr = NyResourceMgr::instance();
        QVERIFY(NyResourceSkin::setCurrentSkin(QStringLiteral("glass")));
        // The root is empty, so neither glass nor the default dark can be found. The sheet and the
        // skin's name and path must then be empty, with nothing left over from glass.
        QTemporaryDir emptyRoot;
        pMgr->setProductResourceRoot(emptyRoot.path());
        QVERIFY(!NyResourceSkin::setCurrentSkin(QStringLiteral("glass")));
        QCOMPARE(qApp->styleSheet(), QString());
        QCOMPARE(pMgr->currentSkin(), QString());
        QCOMPARE(pMgr->currentSkinPath(), QString());
        pMgr->setProductResourceRoot(m_strRoot);
    }

    void languageSwitchReachesWidgets()
    {
        NyResourceMgr* pMgr = NyResourceMgr::instance();
        QVERIFY(pMgr->setCurrentLanguage(QStringLiteral("en")));
        LanguageWatcher watcher;
        QSignalSpy spy(pMgr, SIGNAL(languageChanged(QString)));

        QVERIFY(pMgr->setCurrentLanguage(QStringLiteral("de")));
        QCOMPARE(pMgr->currentLanguage(), QStringLiteral("de"));
        QCOMPARE(QCoreApplication::translate("FwTest", "Hello"), QStringLiteral("Hallo"));
        // Qt may pass the event on through the event loop, so the check keeps processing events
        // until the count rises or the time runs out.
        QTRY_VERIFY(watcher.m_nChanges > 0);
        QCOMPARE(spy.size(), 1);

        // Without the reset the next wait would pass on the count left by the switch to German.
        watcher.m_nChanges = 0;
        QVERIFY(pMgr->setCurrentLanguage(QStringLiteral("en")));
        QCOMPARE(QCoreApplication::translate("FwTest", "Hello"), QStringLiteral("Hello"));
        QTRY_VERIFY(watcher.m_nChanges > 0);
        QCOMPARE(spy.size(), 2);
        QVERIFY(pMgr->availableLanguages().contains(QStringLiteral("de")));
        QVERIFY(pMgr->availableLanguages().contains(QStringLiteral("en")));
    }

    void unknownLanguageFallsBack_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("effective");
        QTest::addColumn<QString>("hello");

        QTest::newRow("unknown") << QStringLiteral("xx") << QStringLiteral("en") << QStringLiteral("Hello");
        // The region has no translation of its own, so "de_AT" ends up as "de". The result is
        // false all the same, because the language in force is not the one asked for.
        QTest::newRow("region of a known language")
            << QStringLiteral("de_AT") << QStringLiteral("de") << QStringLiteral("Hallo");
        // Put into the file name pattern this would lead to a real translation, so the expected
        // "en" shows that names holding path characters are refused.
        QTest::newRow("path characters") << QStringLiteral("../translations/reelhall_de")
                                         << QStringLiteral("en") << QStringLiteral("Hello");
        QTest::newRow("empty") << QString() << QStringLiteral("en") << QStringLiteral("Hello");
    }

    void unknownLanguageFallsBack()
    {
        QFETCH(QString, language);
        QFETCH(QString, effective);
        QFETCH(QString, hello);

        NyResourceMgr* pMgr = NyResourceMgr::instance();
        QVERIFY(pMgr->setCurrentLanguage(QStringLiteral("de")));
        QVERIFY(!pMgr->setCurrentLanguage(language));
        QCOMPARE(pMgr->currentLanguage(), effective);
        QCOMPARE(QCoreApplication::translate("FwTest", "Hello"), hello);
    }
};

RH_TEST_MAIN(TestResources)
#include "tst_fw_resources.moc"
