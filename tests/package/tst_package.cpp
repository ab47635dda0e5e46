// What a user's system sees of the player: the desktop entry and metadata
// the desktop's tools accept, an installed tree whose command plays a file
// from wherever it was put, and a Debian package that names what it needs.
#include "E2eSupport.h"
#include "TestMedia.h"
#include "engine/PlayerState.h"
#include "testenv.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// This id is the stem of the desktop entry and metainfo file names, both in resources and in the
// installed tree. The metainfo's launchable element is compared with it too, so a rename must
// reach all of them together.
const QString kDesktopId = QStringLiteral("org.reelhall.Reelhall");

QString sourceFile(const QString& strRelative)
{
    return QStringLiteral(RH_SOURCE_DIR "/") + strRelative;
}

// nExit keeps -1 unless the program ran and ended normally, so one comparison with 0 covers a
// failed start, a timeout, a crash and an error exit.
struct Run
{
    int nExit = -1;
    QString strOutput;
};

// Blocks until the program ends or the time runs out. Error output is merged into strOutput, so a
// failing check can show what the tool complained about.
Run runTool(const QString& strProgram, const QStringList& listArgs, int nTimeoutMs = 300000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(strProgram, listArgs);
    Run run;
    if (!process.waitForStarted(10000)) {
        run.strOutput = strProgram + QStringLiteral(" did not start");
        return run;
    }
    if (!process.waitForFinished(nTimeoutMs)) {
        // The second wait lets the killed process be reaped before QProcess is destroyed. Whatever
        // it printed is replaced by the short message.
        process.kill();
        process.waitForFinished(5000);
        run.strOutput = strProgram + QStringLiteral(" did not end");
        return run;
    }
    run.strOutput = QString::fromLocal8Bit(process.readAll());
    // After a crash exitCode() means nothing, so the exit status is looked at first.
    run.nExit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

// Keys of one group of a desktop entry.
QMap<QString, QString> desktopKeys(const QString& strPath)
{
    QMap<QString, QString> mapKeys;
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return mapKeys;
    // All groups go into one map, so a key that turns up again further down replaces the earlier
    // value. A file that can't be opened gives an empty map.
    for (const QString& strLine : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const int nEqual = strLine.indexOf(QLatin1Char('='));
        // Group headings and blank lines have no equals sign and drop out. Only the first one
        // splits, so "Exec=a --b=c" gives the key Exec and the value "a --b=c".
        if (nEqual > 0)
            mapKeys.insert(strLine.left(nEqual), strLine.mid(nEqual + 1));
    }
    return mapKeys;
}

// Every type and alias the system's shared-mime-info knows.
QSet<QString> knownMimeTypes()
{
    QSet<QString> setTypes;
    // The user's data folder and the system's are all read and merged. A folder without a mime
    // database is passed over.
    for (const QString& strDir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        for (const char* pszList : {"/mime/types", "/mime/aliases"}) {
            QFile file(strDir + QLatin1String(pszList));
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            // A line in types is one name, while a line in aliases is the alias, a space and the
            // real type. Cutting at the first space yields the wanted name from both.
            for (const QByteArray& baLine : file.readAll().split('\n'))
                if (!baLine.isEmpty())
                    setTypes.insert(QString::fromLatin1(baLine.split(' ').constFirst()));
        }
    }
    return setTypes;
}

} // namespace

class TestPackage : public QObject
{
    Q_OBJECT

private slots:
    void desktopEntryIsValid();
    void metadataIsValidAndShowsTheScreenshots();
    void installedCommandPlaysAFile();
    void debianPackageNamesItsDependencies();
};

void TestPackage::desktopEntryIsValid()
{
    const QString strEntry =
        sourceFile(QStringLiteral("resources/") + kDesktopId + QStringLiteral(".desktop"));
    const Run run = runTool(QStringLiteral("desktop-file-validate"), {strEntry});
    // The validator can print warnings and still exit with 0, so its output has to be empty as
    // well.
    QVERIFY2(run.nExit == 0 && run.strOutput.trimmed().isEmpty(), qPrintable(run.strOutput));

    const QMap<QString, QString> mapKeys = desktopKeys(strEntry);
    // URLs from browsers and file managers arrive as they are.
    QCOMPARE(mapKeys.value(QStringLiteral("Exec")), QStringLiteral("reelhall %U"));
    // The class part of the window class Qt gives the player's windows.
    QCOMPARE(mapKeys.value(QStringLiteral("StartupWMClass")), QStringLiteral("reelhall"));

    const QSet<QString> setKnown = knownMimeTypes();
    // A type nearly every database has is tried first: if it is missing, the database itself
    // wasn't found, and the failure says so before any entry type is blamed.
    QVERIFY(setKnown.contains(QStringLiteral("video/mp4")));
    const QStringList listTypes =
        mapKeys.value(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Without a lower bound, an unreadable entry or a lost MimeType key would leave the list empty
    // and the loop below would pass without checking anything.
    QVERIFY(listTypes.size() > 20);
    for (const QString& strType : listTypes)
        QVERIFY2(setKnown.contains(strType),
                 qPrintable(strType + QStringLiteral(" is unknown to shared-mime-info")));
    for (const char* pszContent :
         {"x-content/video-dvd", "x-content/video-bluray", "x-content/audio-cdda", "x-content/video-vcd"})
        QVERIFY2(listTypes.contains(QLatin1String(pszContent)), pszContent);
}

void TestPackage::metadataIsValidAndShowsTheScreenshots()
{
    const QString strMetainfo =
        sourceFile(QStringLiteral("resources/") + kDesktopId + QStringLiteral(".metainfo.xml"));
    // With --no-net the tool doesn't fetch the screenshot addresses, so the result doesn't depend
    // on a connection.
    const Run run =
        runTool(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                                 QStringLiteral("--no-color"), strMetainfo});
    QVERIFY2(run.nExit == 0, qPrintable(run.strOutput));

    QFile file(strMetainfo);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(doc.setContent(&file));
    const QDomElement component = doc.documentElement();
    QCOMPARE(component.firstChildElement(QStringLiteral("launchable")).text(),
             kDesktopId + QStringLiteral(".desktop"));
    QCOMPARE(component.firstChildElement(QStringLiteral("project_license")).text(),
             QStringLiteral("GPL-3.0-or-later"));
    // QFileInfo gives size 0 for a missing file, so this catches both an absent licence and one
    // cut down to a short notice.
    QVERIFY(QFileInfo(sourceFile(QStringLiteral("LICENSE"))).size() > 10000);

    // Each picture is one the README shows, so the store shows what the player does.
    const QDomNodeList listImages = component.elementsByTagName(QStringLiteral("image"));
    // elementsByTagName searches at every depth, so images nested inside screenshots are found.
    // The minimum also keeps the loop from passing on an empty list.
    QVERIFY(listImages.size() >= 3);
    QFile readme(sourceFile(QStringLiteral("README.md")));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString strReadme = QString::fromUtf8(readme.readAll());
    for (int i = 0; i < listImages.size(); ++i) {
        // Only the last part of the address counts: one ending in /a/main.png is looked up as
        // docs/screenshots/main.png, on disk and in the README text.
        const QString strName = QUrl(listImages.at(i).toElement().text()).fileName();
        QVERIFY2(QFileInfo::exists(sourceFile(QStringLiteral("docs/screenshots/") + strName)),
                 qPrintable(strName));
        QVERIFY2(strReadme.contains(QStringLiteral("docs/screenshots/") + strName), qPrintable(strName));
    }
}

void TestPackage::installedCommandPlaysAFile()
{
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        QSKIP("needs an X display");
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    // The install step copies from an existing build tree, which must be complete by now. The
    // prefix given here overrides the configured one, so nothing is written outside the temporary
    // folder.
    const Run install =
        runTool(QStringLiteral(RH_CMAKE_COMMAND), {QStringLiteral("--install"), QStringLiteral(RH_BUILD_DIR),
                                                   QStringLiteral("--prefix"), prefix.path()});
    QVERIFY2(install.nExit == 0, qPrintable(install.strOutput));

    const QString strEntry =
        prefix.filePath(QStringLiteral("share/applications/") + kDesktopId + QStringLiteral(".desktop"));
    QVERIFY(QFileInfo::exists(strEntry));
    QVERIFY(QFileInfo::exists(
        prefix.filePath(QStringLiteral("share/metainfo/") + kDesktopId + QStringLiteral(".metainfo.xml"))));
    QVERIFY(
        QFileInfo::exists(prefix.filePath(QStringLiteral("share/icons/hicolor/scalable/apps/reelhall.svg"))));
    const QFileInfo command(prefix.filePath(QStringLiteral("bin/reelhall")));
    // isSymLink looks at the link itself, while isExecutable follows it, so together they also
    // reject a link whose target wasn't installed.
    QVERIFY(command.isSymLink());
    QVERIFY(command.isExecutable());

    // Started through the installed command (a link into the program's
    // folder) from another folder, with the file named relative to it.
    const QString strClip = rhtest::TestMedia::h264Mp4();
    QVERIFY(!strClip.isEmpty());
    e2e::preparePlayerEnvironment();
    rhtest::PlayerProcess player;
    // absoluteFilePath leaves the link unresolved. With canonicalFilePath the player would be
    // started from its real folder and the link would go untested.
    player.setLoaderPath(command.absoluteFilePath());
    // QProcess applies the working folder at start, so this has to come before start(). The bare
    // file name passed there can be found only from this folder.
    player.process().setWorkingDirectory(QFileInfo(strClip).absolutePath());
    QVERIFY(player.start({QFileInfo(strClip).fileName()}, e2e::kStartTimeoutMs));
    QVERIFY2(e2e::waitForState(player, {PlayerState::Started}), qPrintable(e2e::engineLog(player).text()));
    QVERIFY(e2e::engineLog(player).fLength > 1.0);
    QVERIFY(player.quit(e2e::kQuitTimeoutMs));
    QCOMPARE(player.exitCode(), 0);
}

void TestPackage::debianPackageNamesItsDependencies()
{
    QTemporaryDir output;
    QVERIFY(output.isValid());
    const Run pack =
        runTool(QStringLiteral(RH_CPACK_COMMAND),
                {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                 QStringLiteral(RH_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), output.path()});
    QVERIFY2(pack.nExit == 0, qPrintable(pack.strOutput));
    // The underscore ends the package name in a Debian file name, so a companion such as
    // reelhall-dbgsym_*.deb isn't counted. Exactly one match is required before constFirst() may
    // be used.
    const QStringList listDebs =
        QDir(output.path()).entryList({QStringLiteral("reelhall_*.deb")}, QDir::Files);
    QCOMPARE(listDebs.size(), 1);
    const QString strDeb = output.filePath(listDebs.constFirst());

    // This prints just the value of Depends. The pattern below wants a whole package name: "libc6
    // (" and a final "libc6" match, but "libc6-dev" doesn't, since a hyphen is not among the
    // closing characters.
    const Run info =
        runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), strDeb, QStringLiteral("Depends")});
    QCOMPARE(info.nExit, 0);
    // Found by dpkg-shlibdeps in the programs themselves, and what they load at run time.
    for (const char* pszPackage : {"libvlc5", "libvlccore9", "libqt5widgets5", "libbluray2", "libc6",
                                   "vlc-plugin-base", "vlc-plugin-video-output"})
        QVERIFY2(info.strOutput.contains(QRegularExpression(
                     QStringLiteral("(^|[ ,])") + QRegularExpression::escape(QLatin1String(pszPackage)) +
                     QStringLiteral("([ ,(]|$)"))),
                 qPrintable(QLatin1String(pszPackage) + QStringLiteral(" missing in: ") + info.strOutput));

    const Run contents = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), strDeb});
    QCOMPARE(contents.nExit, 0);
    // The listing shows a link as "path -> target", so the trailing arrow demands that the command
    // is a link. Paths starting with /reelhall/ leave the folder above them open.
    for (const QString& strPath : QStringList{
             QStringLiteral("./usr/bin/reelhall -> "),
             QStringLiteral("./usr/share/applications/") + kDesktopId, QStringLiteral("/reelhall/libmain.so"),
             QStringLiteral("/reelhall/plugins/libkvbd_plugin.so"),
             QStringLiteral("/reelhall/resources/translations/reelhall_de.qm")})
        QVERIFY2(contents.strOutput.contains(strPath), qPrintable(strPath));
    // No test program or benchmark goes to users.
    QVERIFY(!contents.strOutput.contains(QStringLiteral("/tst_")));
}

RH_TEST_MAIN(TestPackage)
#include "tst_package.moc"
