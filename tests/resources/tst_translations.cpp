// The translation files as users get them: every entry of every language
// finished, with all its plural forms, its placeholders and a shortcut text
// that still reads as a key sequence; and every text the code marks for
// translation present in the files (lupdate run into a copy of them).
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QKeySequence>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Both tests that read the shipped files append this to their failure message. It opens with a
// line break because the joined list of problems before it ends without one.
const char* const kHowToFix =
    "\nRun ./dev.sh ts, then translate each entry named above in resources/translations "
    "(Qt Linguist, or the <translation> element without type=\"unfinished\"; in reelhall_en.ts the "
    "English text itself, and for a %n text its singular and plural).";

// One message element of a translation file. readTs() fills it; problemsOf() judges its content,
// and the comparison with lupdate's result uses only key().
struct TsEntry
{
    QString strContext;
    QString strSource;
    QString strComment;
    bool bNumerus = false;
    QString strType; // "", "unfinished", "vanished" or "obsolete"
    // A plain message gives one form even when its text is empty, a plural one gives a form per
    // numerusform element. An empty list means that no text was read at all, so code that takes
    // the first form has to rule that out.
    QStringList listForms;
    // Where the reader stood just after the message's opening tag, so reports point at the message
    // and not at its translation.
    qint64 nLine = 0;

    // Identity of an entry when two files are compared. Type, forms and line stay out, so a
    // finished entry equals the same entry still untranslated. The 0x1f separator keeps fields
    // from running together: context "ab" with source "c" differs from "a" with "bc". The plural
    // suffix keeps a %n text apart from a plain one with the same words.
    QString key() const
    {
        return strContext + QChar(0x1f) + strSource + QChar(0x1f) + strComment +
               (bNumerus ? QStringLiteral("\x1fn") : QString());
    }
    QString name() const
    {
        // Both values go in with a single arg() call. Chained calls would let a "%1" inside the
        // source text be taken for a marker of this pattern.
        QString strName = QStringLiteral("context \"%1\", \"%2\"").arg(strContext, strSource);
        if (!strComment.isEmpty())
            strName += QStringLiteral(" (%1)").arg(strComment);
        if (bNumerus)
            strName += QStringLiteral(" [plural]");
        return strName;
    }
};

struct TsFile
{
    QString strName; // file name, for messages
    QString strLanguage;
    QList<TsEntry> listEntries;
    // Empty when the whole file was read. After an XML error the entries parsed up to that point
    // are still in the list, so callers have to look here first.
    QString strError;
};

// Walks the XML with nested loops, one per level. readNextStartElement() returns false at the end
// tag of the current element, which is what ends each loop, so every branch must consume its child
// element completely before the next turn.
TsFile readTs(const QString& strPath)
{
    TsFile file;
    file.strName = QFileInfo(strPath).fileName();
    QFile device(strPath);
    if (!device.open(QIODevice::ReadOnly)) {
        file.strError = QStringLiteral("cannot be read");
        return file;
    }
    QXmlStreamReader xml(&device);
    QString strContext;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("TS")) {
            file.strLanguage = xml.attributes().value(QLatin1String("language")).toString();
            // TS is entered, not skipped: the next turn of this same loop then returns its first
            // child.
            continue; // into its contexts
        }
        if (xml.name() != QLatin1String("context")) {
            xml.skipCurrentElement();
            continue;
        }
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("name")) {
                // Kept outside the message loop because the name is a sibling of the messages; it
                // applies to those that follow it in the file.
                strContext = xml.readElementText();
                continue;
            }
            if (xml.name() != QLatin1String("message")) {
                xml.skipCurrentElement();
                continue;
            }
            TsEntry entry;
            entry.strContext = strContext;
            entry.nLine = xml.lineNumber();
            entry.bNumerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("source")) {
                    entry.strSource = xml.readElementText();
                } else if (xml.name() == QLatin1String("comment")) {
                    entry.strComment = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    entry.strType = xml.attributes().value(QLatin1String("type")).toString();
                    // The plural flag is an attribute of the message, so it is already known here
                    // and decides whether the text sits in child elements or directly in the
                    // translation.
                    if (entry.bNumerus) {
                        while (xml.readNextStartElement()) {
                            if (xml.name() == QLatin1String("numerusform"))
                                entry.listForms.append(xml.readElementText());
                            else
                                xml.skipCurrentElement();
                        }
                    } else {
                        // An empty element still adds an empty string, which problemsOf() later
                        // reports as an empty translation.
                        entry.listForms.append(xml.readElementText());
                    }
                } else {
                    // Without the skip the reader would step into the unknown child, and that
                    // child's end tag would end the message loop early, losing whatever follows
                    // it.
                    xml.skipCurrentElement();
                }
            }
            file.listEntries.append(entry);
        }
    }
    // Also catches a file that is cut off or empty, since the reader ends its loops quietly in
    // those cases and only sets its error.
    if (xml.hasError())
        file.strError = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return file;
}

// How many plural forms Qt's rules give the language; -1 when unknown here.
int pluralForms(const QString& strLanguage)
{
    static const QHash<QString, int> s_counts{
        {QStringLiteral("en"), 2}, {QStringLiteral("de"), 2}, {QStringLiteral("fr"), 2}};
    // Only the part before the underscore counts: "de_DE" is looked up as "de" and gives 2. A
    // missing language attribute looks up an empty name and gives -1.
    return s_counts.value(strLanguage.section(QLatin1Char('_'), 0, 0), -1);
}

// The %1 … %99 markers of a text, sorted; %n only where asked.
QStringList placeholders(const QString& strText, bool bWithCount)
{
    // The optional L is Qt's marker for numbers in the locale's format. It stays in the result, so
    // "%L1" in the source and "%1" in the translation count as different.
    static const QRegularExpression s_reMarker(QStringLiteral("%(L?[0-9]{1,2}|L?n)"));
    QStringList listMarkers;
    auto it = s_reMarker.globalMatch(strText);
    while (it.hasNext()) {
        const QString strMarker = it.next().captured(0);
        if (bWithCount || !strMarker.endsWith(QLatin1Char('n')))
            listMarkers.append(strMarker);
    }
    // Order and repetition do not matter, as a translation may rearrange the sentence: "%2 of %1"
    // and "%1: %2, %1" both give "%1 %2".
    listMarkers.sort();
    listMarkers.removeDuplicates();
    return listMarkers;
}

QString markerText(const QStringList& listMarkers)
{
    return listMarkers.isEmpty() ? QStringLiteral("none") : listMarkers.join(QLatin1Char(' '));
}

// Everything wrong with the file's entries, one line each, naming the entry.
QStringList problemsOf(const TsFile& file)
{
    QStringList listProblems;
    // Entry name and problem go in with the last arg() call together, because both may hold text
    // such as "%1" from the source that must be printed as it is.
    auto report = [&](const TsEntry& entry, const QString& strProblem) {
        listProblems.append(
            QStringLiteral("%1:%2: %3: %4").arg(file.strName).arg(entry.nLine).arg(entry.name(), strProblem));
    };
    // The entries read before the error are still checked below, so one run can show both kinds of
    // problem.
    if (!file.strError.isEmpty())
        listProblems.append(file.strName + QStringLiteral(": ") + file.strError);
    const int nForms = pluralForms(file.strLanguage);
    for (const TsEntry& entry : file.listEntries) {
        // Such an entry gets this one line only; its text is not worth checking further.
        if (entry.strType == QLatin1String("vanished") || entry.strType == QLatin1String("obsolete")) {
            report(entry, QStringLiteral("no longer in the code"));
            continue;
        }
        // Tested before the empty check, so an untranslated entry is reported once as unfinished
        // and not as empty too.
        if (entry.strType == QLatin1String("unfinished")) {
            report(entry, QStringLiteral("unfinished"));
            continue;
        }
        // A null QString equals an empty one, so contains() finds any blank form, even one blank
        // plural among filled ones. Past this point the list has at least one form, which first()
        // below relies on.
        if (entry.listForms.isEmpty() || entry.listForms.contains(QString())) {
            report(entry, QStringLiteral("empty translation"));
            continue;
        }
        // No continue here: an entry with the wrong number of forms still has its placeholders
        // compared, and may be reported twice.
        if (entry.bNumerus) {
            if (nForms < 0)
                report(entry,
                       QStringLiteral("no plural rule known for language \"%1\"").arg(file.strLanguage));
            else if (entry.listForms.size() != nForms)
                report(entry,
                       QStringLiteral("%1 of %2 plural forms").arg(entry.listForms.size()).arg(nForms));
        }
        // A plural form may spell the count out ("un fichier"); every other
        // marker must stay, or the text loses what it names.
        const QStringList listWanted = placeholders(entry.strSource, !entry.bNumerus);
        // The flag passed is the reverse of bNumerus: in a plain text "%n" has to be kept like any
        // other marker, in a plural it is ignored on both sides.
        for (const QString& strForm : entry.listForms) {
            const QStringList listGiven = placeholders(strForm, !entry.bNumerus);
            if (listGiven != listWanted) {
                report(entry, QStringLiteral("placeholders %1 in the source, %2 in \"%3\"")
                                  .arg(markerText(listWanted), markerText(listGiven), strForm));
                // One line per entry is enough, even when several forms lack the same marker.
                break;
            }
        }
        // Shortcut texts become key sequences in the portable form.
        static const QRegularExpression s_reKeys(QStringLiteral("^(Ctrl|Alt|Shift|Meta)\\+"));
        // Either sign is enough: the "shortcut" comment covers keys without a modifier, the
        // pattern covers texts such as "Ctrl+S" that carry no comment.
        if (entry.strComment == QLatin1String("shortcut") || s_reKeys.match(entry.strSource).hasMatch()) {
            const QString strKeys = entry.listForms.first();
            const QKeySequence keys = QKeySequence::fromString(strKeys, QKeySequence::PortableText);
            // Parsing and writing back must give the same text. That rejects both unknown key
            // names, such as "Strg+O", and other spellings: "ctrl+o" parses but comes back as
            // "Ctrl+O".
            if (keys.isEmpty() || keys.toString(QKeySequence::PortableText) != strKeys)
                report(entry, QStringLiteral("\"%1\" is not a key sequence (write it as \"%2\" is written)")
                                  .arg(strKeys, entry.strSource));
        }
    }
    return listProblems;
}

QString translationsDir()
{
    return QStringLiteral(RH_SOURCE_DIR "/resources/translations");
}

// Finds the files by pattern, so a new language is tested without a change here. A missing folder
// gives an empty list, which the callers have to treat as a failure themselves.
QStringList tsFiles()
{
    const QDir dir(translationsDir());
    QStringList listFiles;
    for (const QString& strName : dir.entryList({QStringLiteral("reelhall_*.ts")}, QDir::Files, QDir::Name))
        listFiles.append(dir.filePath(strName));
    return listFiles;
}

} // namespace

// Each slot reads the files anew and leaves the originals untouched, so the tests can run alone or
// in any order.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void languagesArePresent();
    void everyEntryIsFinished_data();
    void everyEntryIsFinished();
    void everyMarkedTextIsInTheFiles();
    void checkNamesEachFault();
};

// The product ships English, German and French.
void TestTranslations::languagesArePresent()
{
    QStringList listNames;
    for (const QString& strPath : tsFiles())
        listNames.append(QFileInfo(strPath).fileName());
    // Checks only that these three exist; further files are allowed.
    for (const char* pszName : {"reelhall_en.ts", "reelhall_de.ts", "reelhall_fr.ts"})
        QVERIFY2(listNames.contains(QLatin1String(pszName)), pszName);
}

void TestTranslations::everyEntryIsFinished_data()
{
    QTest::addColumn<QString>("path");
    // Each file becomes a row named after it, so a failure shows its language and the other files
    // are still tested.
    for (const QString& strPath : tsFiles())
        QTest::newRow(qPrintable(QFileInfo(strPath).fileName())) << strPath;
}

void TestTranslations::everyEntryIsFinished()
{
    QFETCH(QString, path);
    const TsFile file = readTs(path);
    QVERIFY2(file.strError.isEmpty(), qPrintable(file.strError));
    // A new language has to be added to the table in pluralForms() first, or it stops here.
    QVERIFY2(pluralForms(file.strLanguage) > 0, qPrintable(file.strLanguage));
    // A file without entries would have no problems to report and would otherwise pass.
    QVERIFY(!file.listEntries.isEmpty());
    const QStringList listProblems = problemsOf(file);
    QVERIFY2(listProblems.isEmpty(),
             qPrintable(QStringLiteral("%1 entries to fix:\n").arg(listProblems.size()) +
                        listProblems.join(QLatin1Char('\n')) + QLatin1String(kHowToFix)));
}

// lupdate, as ./dev.sh ts runs it, into copies of the files: whatever it
// adds is marked in the code but missing from the files; whatever it drops
// is in the files but no longer in the code.
void TestTranslations::everyMarkedTextIsInTheFiles()
{
    // lupdate writes into the files it is given, so it must never get the ones in the source tree.
    QTemporaryDir dirCopies;
    QVERIFY(dirCopies.isValid());
    QStringList listCopies;
    for (const QString& strPath : tsFiles()) {
        const QString strCopy = dirCopies.filePath(QFileInfo(strPath).fileName());
        QVERIFY(QFile::copy(strPath, strCopy));
        listCopies.append(strCopy);
    }
    QVERIFY(!listCopies.isEmpty());

    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    // With -no-obsolete lupdate drops entries it no longer finds instead of marking them; their
    // absence from the copy is what the second comparison below looks for.
    QStringList listArgs{QStringLiteral("-no-obsolete"), QStringLiteral("-locations"),
                         QStringLiteral("none")};
    for (const char* pszFolder : {"Reelhall", "Companions", "Tools"})
        listArgs.append(QStringLiteral(RH_SOURCE_DIR "/") + QLatin1String(pszFolder));
    listArgs << QStringLiteral("-ts") << listCopies;
    lupdate.start(QStringLiteral(RH_LUPDATE), listArgs);
    QVERIFY2(lupdate.waitForStarted(), RH_LUPDATE);
    const bool bFinished = lupdate.waitForFinished(120000);
    // The check after this tests bFinished first, so a killed run fails there, with the output
    // collected so far as its message.
    if (!bFinished)
        lupdate.kill();
    const QByteArray baOutput = lupdate.readAll();
    QVERIFY2(bFinished && lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
             baOutput.constData());

    QStringList listProblems;
    for (const QString& strPath : tsFiles()) {
        const TsFile committed = readTs(strPath);
        const TsFile fresh = readTs(dirCopies.filePath(QFileInfo(strPath).fileName()));
        QVERIFY2(committed.strError.isEmpty() && fresh.strError.isEmpty(),
                 qPrintable(committed.strError + fresh.strError));
        QSet<QString> setCommitted;
        for (const TsEntry& entry : committed.listEntries)
            setCommitted.insert(entry.key());
        QSet<QString> setFresh;
        // First direction: what lupdate added. Only the file name is given, as the entry's line
        // number belongs to the copy.
        for (const TsEntry& entry : fresh.listEntries) {
            setFresh.insert(entry.key());
            if (!setCommitted.contains(entry.key()))
                listProblems.append(committed.strName + QStringLiteral(": ") + entry.name() +
                                    QStringLiteral(": in the code, missing from the file"));
        }
        // Second direction: what lupdate dropped. Here the line is that of the committed file, so
        // it can be printed.
        for (const TsEntry& entry : committed.listEntries) {
            if (!setFresh.contains(entry.key()))
                listProblems.append(QStringLiteral("%1:%2: %3: no longer in the code")
                                        .arg(committed.strName)
                                        .arg(entry.nLine)
                                        .arg(entry.name()));
        }
    }
    QVERIFY2(listProblems.isEmpty(),
             qPrintable(QStringLiteral("%1 entries to fix:\n").arg(listProblems.size()) +
                        listProblems.join(QLatin1Char('\n')) + QLatin1String(kHowToFix)));
}

// Each kind of fault is named with its entry; a sound entry is not.
void TestTranslations::checkNamesEachFault()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString strPath = dir.filePath(QStringLiteral("reelhall_de.ts"));
    QFile file(strPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>MainWindow</name>
    <message>
        <source>Sound</source>
        <translation>Gut</translation>
    </message>
    <message>
        <source>Open File...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation></translation>
    </message>
    <message>
        <source>Old text</source>
        <translation type="vanished">Alt</translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n Datei</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n titles of %1</source>
        <translation>
            <numerusform>ein Titel</numerusform>
            <numerusform>%n Titel</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;.</source>
        <translation>Kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <comment>shortcut</comment>
        <translation>Strg+O</translation>
    </message>
    <message>
        <source>Alt+Return</source>
        <comment>shortcut</comment>
        <translation>Alt+Return</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Strg+S</translation>
    </message>
</context>
</TS>
)");
    file.close();

    const QStringList listProblems = problemsOf(readTs(strPath));
    const QString strAll = listProblems.join(QLatin1Char('\n'));
    // Fragments, not whole lines: only the first includes file and line, which spares the others
    // from changes in the layout above them.
    const QStringList listExpected{
        QStringLiteral("reelhall_de.ts:10: context \"MainWindow\", \"Open File...\": unfinished"),
        QStringLiteral("context \"MainWindow\", \"Stop\": empty translation"),
        QStringLiteral("context \"MainWindow\", \"Old text\": no longer in the code"),
        QStringLiteral("context \"MainWindow\", \"%n files\" [plural]: 1 of 2 plural forms"),
        QStringLiteral("context \"MainWindow\", \"%n titles of %1\" [plural]: placeholders %1 in the source, "
                       "none in \"ein Titel\""),
        QStringLiteral(
            "context \"MainWindow\", \"Cannot open \"%1\".\": placeholders %1 in the source, none"),
        QStringLiteral("context \"MainWindow\", \"Ctrl+O\" (shortcut): \"Strg+O\" is not a key sequence"),
        QStringLiteral("context \"MainWindow\", \"Ctrl+S\": \"Strg+S\" is not a key sequence")};
    for (const QString& strExpected : listExpected)
        QVERIFY2(strAll.contains(strExpected),
                 qPrintable(strExpected + QLatin1String("\nnot in:\n") + strAll));
    // Equal counts mean that no entry caused an extra line. "%n titles of %1" tests this: both of
    // its forms lack "%1", yet it may be reported only once.
    QCOMPARE(listProblems.size(), listExpected.size());
    QVERIFY(!strAll.contains(QLatin1String("Sound")));
    QVERIFY(!strAll.contains(QLatin1String("Alt+Return")));
}

// The class is declared in a .cpp file, so its moc output has to be included after it.
RH_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
