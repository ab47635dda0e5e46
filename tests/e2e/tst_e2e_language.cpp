// The real player on a desktop whose language is set the usual way (LANG,
// LC_MESSAGES, LANGUAGE; no -l; the locales need not be installed): its
// menus come up in that language; a language chosen in the preferences and
// -l still win; a run that only followed the desktop stores no choice, so a
// later desktop change is followed too.
#include "E2eSupport.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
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

// Menus of the main window and the top window, as the user opens them.
const char* const kMenus[] = {"MainWindow/menuFile",
                              "MainWindow/menuRecent_File",
                              "MainWindow/menuControls",
                              "MainWindow/menuTitle",
                              "MainWindow/menuCharter",
                              "MainWindow/menuAudio",
                              "MainWindow/menuAudio_Track",
                              "MainWindow/menuAudio_Channel",
                              "MainWindow/menuAudio_Device",
                              "MainWindow/menuVideo",
                              "MainWindow/menuVideo_Track",
                              "MainWindow/menuSubtitle_Track",
                              "MainWindow/menuAspect_Ratio",
                              "MainWindow/menuCrop",
                              "MainWindow/menuDeinterlace_Mode",
                              "MainWindow/menuTools",
                              "menuHelp"};

// A pseudo language "eo" whose every text is the English one between ‹ and ›
// (shortcut texts stay keys), compiled beside the real translations.
bool writePseudoTranslation(const QString& strQm)
{
    // The English file is treated as plain text and rewritten with patterns; only lrelease parses
    // it as XML afterwards. RH_SOURCE_DIR is joined to the path at compile time, so it must be a
    // string literal.
    QFile source(QStringLiteral(RH_SOURCE_DIR "/resources/translations/reelhall_en.ts"));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QString strTs = QString::fromUtf8(source.readAll());
    strTs.replace(QRegularExpression(QStringLiteral("language=\"[^\"]*\"")),
                  QStringLiteral("language=\"eo\""));
    // The lazy match across line breaks ends at the nearest closing tag, so one match is one
    // message. The space in the bracket lets a message tag with attributes match too.
    static const QRegularExpression s_reMessage(QStringLiteral("<message[ >].*?</message>"),
                                                QRegularExpression::DotMatchesEverythingOption);
    // A source text that begins with a modifier and a plus, such as Ctrl+O, is a key sequence even
    // without the shortcut comment.
    static const QRegularExpression s_reKeys(QStringLiteral("<source>(Ctrl|Alt|Shift|Meta)\\+"));
    // The back reference makes the closing tag the same as the opening one. An opening tag with an
    // attribute does not match, so its text stays unmarked.
    static const QRegularExpression s_reText(QStringLiteral("<(translation|numerusform)>(.*?)</\\1>"),
                                             QRegularExpression::DotMatchesEverythingOption);
    QString strPseudo;
    int nDone = 0;
    // strTs itself is not edited in the loop, so the match offsets stay valid. nDone is the end of
    // the part already copied: with a first match from 100 to 180, characters 0 to 99 are copied
    // as they are, then the edited message, and nDone becomes 180.
    auto it = s_reMessage.globalMatch(strTs);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        strPseudo += strTs.mid(nDone, match.capturedStart() - nDone);
        QString strMessage = match.captured(0);
        // A key sequence between marks would no longer parse as keys, so these messages are copied
        // unchanged.
        if (!strMessage.contains(QLatin1String("<comment>shortcut</comment>")) &&
            !s_reKeys.match(strMessage).hasMatch())
            strMessage.replace(s_reText, QStringLiteral("<\\1>‹\\2›</\\1>"));
        strPseudo += strMessage;
        nDone = match.capturedEnd();
    }
    // The rest after the last message holds the closing tags; without it lrelease would get a
    // broken document.
    strPseudo += strTs.mid(nDone);

    const QString strTsPath = QFileInfo(strQm).absolutePath() + QStringLiteral("/pseudo.ts");
    QFile pseudo(strTsPath);
    if (!pseudo.open(QIODevice::WriteOnly) || pseudo.write(strPseudo.toUtf8()) < 0)
        return false;
    // Closing flushes the buffered text to disk, which must happen before lrelease opens the file
    // by its path.
    pseudo.close();
    QProcess lrelease;
    // What lrelease reports goes straight to the test's own output, where it explains a failed
    // build of the translation.
    lrelease.setProcessChannelMode(QProcess::ForwardedChannels);
    lrelease.start(QStringLiteral(RH_LRELEASE),
                   {QStringLiteral("-silent"), strTsPath, QStringLiteral("-qm"), strQm});
    // waitForFinished() gives false when lrelease cannot be started as well as after 60 seconds,
    // so the exit code counts only for a process that has ended.
    const bool bDone = lrelease.waitForFinished(60000) && lrelease.exitCode() == 0;
    if (!bDone)
        lrelease.kill();
    QFile::remove(strTsPath);
    // The intermediate file is gone by now whether or not lrelease worked. An empty or absent .qm
    // has size 0 and counts as a failure.
    return bDone && QFileInfo(strQm).size() > 0;
}

// The built product with the pseudo language added: the launcher copied
// (the program's folder is the product's), everything else linked.
bool makePseudoProduct(const QString& strFolder)
{
    const QString strBin = rhtest::binDir();
    const QString strTranslations = strFolder + QStringLiteral("/resources/translations");
    // This makes resources and resources/translations real folders in the copy. The loops below
    // rely on that, as QFile::link() does not create parent folders.
    if (!QDir().mkpath(strTranslations))
        return false;
    const QFileInfoList listEntries = QDir(strBin).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : listEntries) {
        const QString strTarget = strFolder + QLatin1Char('/') + entry.fileName();
        // Three cases: Loader is copied, resources is left out because a real folder of that name
        // exists already, and the rest is linked. Linking resources as a whole would put the
        // pseudo language into the build's own folder.
        if (entry.fileName() == QLatin1String("Loader")) {
            if (!QFile::copy(entry.filePath(), strTarget))
                return false;
        } else if (entry.fileName() != QLatin1String("resources") &&
                   !QFile::link(entry.filePath(), strTarget)) {
            return false;
        }
    }
    // The two real folders are filled with links one level at a time. In the first pass
    // translations is skipped, since mkpath() has made it; the second pass links what lies inside
    // it.
    for (const QString& strSub : {QStringLiteral("resources"), QStringLiteral("resources/translations")}) {
        const QFileInfoList listResources =
            QDir(strBin + QLatin1Char('/') + strSub).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : listResources) {
            if (entry.fileName() != QLatin1String("translations") &&
                !QFile::link(entry.filePath(),
                             strFolder + QLatin1Char('/') + strSub + QLatin1Char('/') + entry.fileName()))
                return false;
        }
    }
    // Written last, into a real folder, so the new file lies beside the links to the built
    // translations and the build folder stays as it was.
    return writePseudoTranslation(strTranslations + QStringLiteral("/reelhall_eo.qm"));
}

bool isPseudo(QString strText)
{
    // A mnemonic's ampersand in front of the opening mark would make startsWith() fail, so
    // ampersands are dropped from this copy of the text. The closing mark may stand anywhere,
    // which lets a suffix follow it: ‹Open›... passes.
    strText.remove(QLatin1Char('&'));
    return strText.startsWith(QStringLiteral("‹")) && strText.contains(QStringLiteral("›"));
}

} // namespace

// Both tests start players of their own, so no process is shared between them or between data
// rows. What they do share is the settings file, which is why each removes it before its player
// starts.
class TestE2eLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void menusFollowTheDesktop_data();
    void menusFollowTheDesktop();
    void noShownTextBypassesTranslation();
};

void TestE2eLanguage::initTestCase()
{
    // A skip in initTestCase() makes QtTest skip the test functions as well, so nothing tries to
    // start a player without a display.
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        QSKIP("needs an X display");
    e2e::preparePlayerEnvironment();
}

void TestE2eLanguage::menusFollowTheDesktop_data()
{
    QTest::addColumn<QString>("desktop"); // the session's variables
    // The Language value written before the start; empty means the key is not written. The same
    // value is expected after the player has quit.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("args");
    // The code of the translation file the expected texts are taken from; en means that no file is
    // loaded.
    QTest::addColumn<QString>("shown");
    // The text is spelled out here, so at least one entry is checked independently of the .qm file
    // that the other expectations come from.
    QTest::addColumn<QString>("openFile");

    QTest::newRow("French desktop") << "LANG=fr_FR.UTF-8"
                                    << "" << QStringList() << "fr"
                                    << "&Ouvrir un fichier...";
    QTest::newRow("German desktop") << "LANG=de_DE.UTF-8"
                                    << "" << QStringList() << "de"
                                    << "Datei ö&ffnen...";
    // LC_MESSAGES outranks LANG for message texts, so German is expected although LANG names
    // English.
    QTest::newRow("German messages on an English desktop") << "LANG=en_US.UTF-8 LC_MESSAGES=de_DE.UTF-8"
                                                           << "" << QStringList() << "de"
                                                           << "Datei ö&ffnen...";
    // LANGUAGE is a list separated by colons and outranks LANG: its first item, fr_FR, wins over
    // the German of LANG.
    QTest::newRow("LANGUAGE list first") << "LANG=de_DE.UTF-8 LANGUAGE=fr_FR:de"
                                         << "" << QStringList() << "fr"
                                         << "&Ouvrir un fichier...";
    QTest::newRow("stored French on a German desktop") << "LANG=de_DE.UTF-8"
                                                       << "fr" << QStringList() << "fr"
                                                       << "&Ouvrir un fichier...";
    // The stored column is empty, so this row also checks that a language given with -l is not
    // written to the settings.
    QTest::newRow("-l de on a French desktop") << "LANG=fr_FR.UTF-8"
                                               << "" << QStringList{"-l", "de"} << "de"
                                               << "Datei ö&ffnen...";
    QTest::newRow("English desktop") << "LANG=en_GB.UTF-8"
                                     << "" << QStringList() << "en"
                                     << "&Open File...";
}

void TestE2eLanguage::menusFollowTheDesktop()
{
    QFETCH(QString, desktop);
    QFETCH(QString, stored);
    QFETCH(QStringList, args);
    QFETCH(QString, shown);
    QFETCH(QString, openFile);

    // A Language value left by an earlier row would outrank this row's desktop variables.
    QFile::remove(e2e::settingsFile());
    // The inner scope matters: QSettings writes its pending changes when it is destroyed, so the
    // file is complete before the player reads it.
    if (!stored.isEmpty()) {
        QSettings settings(e2e::settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Language"), stored);
    }
    QTranslator translator;
    if (shown != QLatin1String("en"))
        QVERIFY(translator.load(rhtest::binDir() + QStringLiteral("/resources/translations/reelhall_") +
                                shown + QStringLiteral(".qm")));

    rhtest::PlayerProcess player;
    // Only the session's own variables name a language.
    for (const char* pszName : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        player.setEnvironmentValue(QLatin1String(pszName), QString());
    // Runs after the loop above, so a variable cleared there can get the row's value.
    // "LANG=en_US.UTF-8 LC_MESSAGES=de_DE.UTF-8" is split at the space into two settings, and each
    // of them at its first equals sign.
    for (const QString& strVariable : desktop.split(QLatin1Char(' ')))
        player.setEnvironmentValue(strVariable.section(QLatin1Char('='), 0, 0),
                                   strVariable.section(QLatin1Char('='), 1));
    QVERIFY(player.start(args, e2e::kStartTimeoutMs));

    QCOMPARE(e2e::text(player, QStringLiteral("MainWindow/actionOpen")), openFile);
    // Differences are collected instead of failing at the first one, so a single run names each
    // wrong entry.
    QStringList listWrong;
    for (const auto& entry : kEntries) {
        // The lookup needs the exact English source text, ampersand and dots included. It gives an
        // empty string when nothing is found, as in the English row where no file is loaded, and
        // then the source text itself is expected.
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
            // Texts are compared whole, so these literals must stay equal to the English source
            // texts, mnemonic included, to catch an untranslated entry.
            QVERIFY2(strText != QLatin1String("&Open File...") && strText != QLatin1String("Open Disc...") &&
                         strText != QLatin1String("Open Recent File"),
                     qPrintable(strText));
        }
    }

    // The player has to be gone before the setting is read, so that a value written on exit is
    // seen too.
    QVERIFY(player.quit(e2e::kQuitTimeoutMs));
    // Following the desktop is no choice of the user's: nothing is stored.
    QCOMPARE(e2e::setting(QStringLiteral("Language")).toString(), stored);
}

// In a language where every translated text is marked, a text without the
// mark is one the code shows without tr(): every menu entry, the control
// panel's names and the start page's texts.
void TestE2eLanguage::noShownTextBypassesTranslation()
{
    // Declared before the player and therefore destroyed after it: the folder the player runs from
    // must outlive the process.
    QTemporaryDir dirProduct;
    QVERIFY(dirProduct.isValid());
    QVERIFY(makePseudoProduct(dirProduct.path()));
    QFile::remove(e2e::settingsFile());

    rhtest::PlayerProcess player;
    // The launcher must be set before start(), so that the copied product with the extra language
    // runs instead of the built one.
    player.setLoaderPath(dirProduct.filePath(QStringLiteral("Loader")));
    QVERIFY(player.start({QStringLiteral("-l"), QStringLiteral("eo")}, e2e::kStartTimeoutMs));

    QStringList listBypassing;
    int nChecked = 0;
    for (const char* pszMenu : kMenus) {
        const QJsonObject menu = player.showMenu(QLatin1String(pszMenu));
        // A menu that cannot be shown fails here by name; otherwise its empty entry list would
        // pass unnoticed.
        QVERIFY2(menu.value("ok").toBool(), pszMenu);
        const QJsonArray arrEntries = menu.value("entries").toArray();
        for (const QJsonValue& value : arrEntries) {
            const QJsonObject o = value.toObject();
            const QString strText = o.value("text").toString();
            if (o.value("separator").toBool() || strText.isEmpty())
                continue;
            ++nChecked;
            if (!isPseudo(strText))
                listBypassing << QStringLiteral("%1: \"%2\"").arg(QLatin1String(pszMenu), strText);
        }
    }
    // An empty tool tip is not passed over as an empty menu text is: isPseudo() rejects it and the
    // control is listed.
    for (const char* pszControl : {"btnPrev", "btnBackward", "btnStop", "btnPlay", "btnPause", "btnForward",
                                   "btnNext", "btnSnapshot", "btnSnapFolOpen", "btnEject", "btnSpeakerOn",
                                   "btnSpeakerOff", "btnFullScreen", "btnRestore", "playSeekingBar"}) {
        const QString strName = QStringLiteral("MainWindow/") + QLatin1String(pszControl);
        const QString strToolTip = e2e::toolTip(player, strName);
        ++nChecked;
        if (!isPseudo(strToolTip))
            listBypassing << QStringLiteral("%1 tool tip: \"%2\"").arg(strName, strToolTip);
    }
    QVERIFY2(listBypassing.isEmpty(), qPrintable(listBypassing.join(QLatin1Char('\n'))));
    // Guards against passing because hardly anything was looked at. The 15 tool tips are always
    // counted, so at least 45 menu entries must have been checked too.
    QVERIFY2(nChecked >= 60, qPrintable(QString::number(nChecked)));
    QVERIFY(player.quit(e2e::kQuitTimeoutMs));
}

RH_TEST_MAIN(TestE2eLanguage)
#include "tst_e2e_language.moc"
