// The real player on a desktop whose language is set the usual way (LANG
// only, no -l, locales not installed): its menus come up in that language;
// a language chosen in the preferences and -l still win; a run that only
// followed the desktop stores no choice, so a later desktop change is
// followed too.
#include "E2eSupport.h"
#include "testenv.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>
#include <QTranslator>
#include <QtTest>

namespace {

// Menu entries of the main window and their English texts.
const QList<QPair<const char*, const char*>> kEntries{
    {"MainWindow/actionOpen", "&Open File..."},
    {"MainWindow/actionLode_Disc", "Open Disc..."},
    {"MainWindow/actionOpenNetStream", "Open Network Stream"},
    {"MainWindow/actionPlay", "Play"},
    {"MainWindow/actionStop", "Stop"},
    {"MainWindow/actionPreferences", "&Preferences"},
};

} // namespace

class TestE2eLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void menusFollowTheDesktop_data();
    void menusFollowTheDesktop();
};

void TestE2eLanguage::initTestCase()
{
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        QSKIP("needs an X display");
    e2e::preparePlayerEnvironment();
}

void TestE2eLanguage::menusFollowTheDesktop_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("openFile");

    QTest::newRow("French desktop") << "fr_FR.UTF-8"
                                    << "" << QStringList() << "fr"
                                    << "&Ouvrir un fichier...";
    QTest::newRow("German desktop") << "de_DE.UTF-8"
                                    << "" << QStringList() << "de"
                                    << "Datei ö&ffnen...";
    QTest::newRow("stored French on a German desktop") << "de_DE.UTF-8"
                                                       << "fr" << QStringList() << "fr"
                                                       << "&Ouvrir un fichier...";
    QTest::newRow("-l de on a French desktop") << "fr_FR.UTF-8"
                                               << "" << QStringList{"-l", "de"} << "de"
                                               << "Datei ö&ffnen...";
    QTest::newRow("English desktop") << "en_GB.UTF-8"
                                     << "" << QStringList() << "en"
                                     << "&Open File...";
}

void TestE2eLanguage::menusFollowTheDesktop()
{
    QFETCH(QString, lang);
    QFETCH(QString, stored);
    QFETCH(QStringList, args);
    QFETCH(QString, shown);
    QFETCH(QString, openFile);

    QFile::remove(e2e::settingsFile());
    if (!stored.isEmpty()) {
        QSettings settings(e2e::settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Language"), stored);
    }
    QTranslator translator;
    if (shown != QLatin1String("en"))
        QVERIFY(translator.load(rhtest::binDir() + QStringLiteral("/resources/translations/reelhall_") +
                                shown + QStringLiteral(".qm")));

    rhtest::PlayerProcess player;
    // A desktop session sets LANG; nothing else names a language.
    player.setEnvironmentValue(QStringLiteral("LANG"), lang);
    for (const char* pszName : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        player.setEnvironmentValue(QLatin1String(pszName), QString());
    QVERIFY(player.start(args, e2e::kStartTimeoutMs));

    QCOMPARE(e2e::text(player, QStringLiteral("MainWindow/actionOpen")), openFile);
    QStringList listWrong;
    for (const auto& entry : kEntries) {
        QString strExpected = translator.translate("MainWindow", entry.second);
        if (strExpected.isEmpty())
            strExpected = QString::fromUtf8(entry.second);
        const QString strShown = e2e::text(player, QLatin1String(entry.first));
        if (strShown != strExpected)
            listWrong << QStringLiteral("%1: \"%2\", not \"%3\"")
                             .arg(QLatin1String(entry.first), strShown, strExpected);
    }
    QVERIFY2(listWrong.isEmpty(), qPrintable(listWrong.join(QLatin1String("; "))));
    // Every entry of the File menu is translated (none left in English).
    if (shown != QLatin1String("en")) {
        const QJsonArray arrEntries =
            player.showMenu(QStringLiteral("MainWindow/menuFile")).value("entries").toArray();
        QVERIFY(!arrEntries.isEmpty());
        for (const QJsonValue& value : arrEntries) {
            const QJsonObject o = value.toObject();
            if (o.value("separator").toBool())
                continue;
            const QString strText = o.value("text").toString();
            QVERIFY2(strText != QLatin1String("&Open File...") && strText != QLatin1String("Open Disc...") &&
                         strText != QLatin1String("Open Recent File"),
                     qPrintable(strText));
        }
    }

    QVERIFY(player.quit(e2e::kQuitTimeoutMs));
    // Following the desktop is no choice of the user's: nothing is stored.
    QCOMPARE(e2e::setting(QStringLiteral("Language")).toString(), stored);
}

RH_TEST_MAIN(TestE2eLanguage)
#include "tst_e2e_language.moc"
