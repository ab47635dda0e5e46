/*
 * Drives the preferences dialog through its real widgets and checks what reaches the settings
 * store, the language in force and the login entry on disk. These outlive each dialog, so init()
 * puts them into a known state before every test function and data row. Most tests then take the
 * same path: set stored values, construct the dialog, call loadSettings(), change controls found
 * by object name, press a button and read the store back. Where a click may open a message box, a
 * ModalAnswer is created first, because such a click does not return until the box is answered.
 */
#include "ModalAnswer.h"
#include "NyResourceMgr.h"
#include "NySettings.h"
#include "app/AutoRun.h"
#include "dialogs/PreferencesDialog.h"
#include "platform/Autostart.h"
#include "testenv.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// Logs the name of a child that is not found, or has another type than T, before returning null.
// Callers use the result directly, so this warning tells which lookup went wrong.
template <class T> T* child(QWidget* pDialog, const char* pszName)
{
    T* pChild = pDialog->findChild<T*>(QLatin1String(pszName));
    if (!pChild)
        qWarning("no %s", pszName);
    return pChild;
}

QPushButton* boxButton(QWidget* pDialog, QDialogButtonBox::StandardButton eButton)
{
    return child<QDialogButtonBox>(pDialog, "buttonBox")->button(eButton);
}

// Reads the store and not the dialog, so a check made after OK sees what was saved and not what a
// control still shows.
QVariant setting(const char* pszKey, const QVariant& vDefault = QVariant())
{
    return NySettings::instance()->applicationParam(QLatin1String(pszKey), vDefault);
}

// Joins text and data of all items in order, so that one comparison covers count, order, texts and
// data. An item without data leaves nothing after the equals sign, as in "JPEG=|PNG=|BMP=".
QString itemsOf(QComboBox* pCombo)
{
    QStringList listItems;
    for (int i = 0; i < pCombo->count(); ++i)
        listItems << pCombo->itemText(i) + QLatin1Char('=') + pCombo->itemData(i).toString();
    return listItems.join(QLatin1Char('|'));
}

// A missing or unreadable entry gives an empty string, so a search in it fails the test with an
// empty message and does not crash.
QString entryText()
{
    QFile file(Platform::autostartEntryPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestPreferencesDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void form();
    void everyControlIsNamed();
    void loadAndSave_data();
    void loadAndSave();
    void closeWithoutOk_data();
    void closeWithoutOk();
    void restoreDefaults();
    void updateSwitches_data();
    void updateSwitches();
    void browse_data();
    void browse();
    void autoPlayEntry();
    void autoPlayFolderNotWritable();
    void language_data();
    void language();
    void retranslatesWhileOpen();
};

void TestPreferencesDialog::init()
{
    // Later expectations rest on these values: closeWithoutOk() expects 300 where nothing was
    // saved, autoPlayEntry() starts with the switch off, and restoreDefaults() needs PNG because
    // the default it restores is JPEG.
    NySettings* pSettings = NySettings::instance();
    pSettings->setApplicationParam(QStringLiteral("FileCaching"), 300);
    pSettings->setApplicationParam(QStringLiteral("HwDecode"), 0);
    pSettings->setApplicationParam(QStringLiteral("AudioPassthrough"), 0);
    pSettings->setApplicationParam(QStringLiteral("AutoRun"), false);
    pSettings->setApplicationParam(QStringLiteral("Language"), QString());
    pSettings->setSnapshotDir(pSettings->defaultSnapshotDir());
    pSettings->setSnapshotFormat(QStringLiteral("PNG"));
    NyResourceMgr::instance()->setCurrentLanguage(QStringLiteral("en"));
    // Three steps, since the autostart folder's path may hold either kind of thing: the entry goes
    // first, then the folder with its contents, and the last remove handles a plain file at that
    // path, which autoPlayFolderNotWritable() leaves behind.
    QFile::remove(Platform::autostartEntryPath());
    QDir(QFileInfo(Platform::autostartEntryPath()).absolutePath()).removeRecursively();
    QFile::remove(QFileInfo(Platform::autostartEntryPath()).absolutePath());
    QDir().mkpath(NySettings::instance()->defaultSnapshotDir());
}

void TestPreferencesDialog::form()
{
    PreferencesDialog dlg;
    dlg.loadSettings();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Preferences"));
    QVERIFY(child<QFrame>(&dlg, "nyDialogExClient"));
    QCOMPARE(child<QGroupBox>(&dlg, "grpOutPut")->title(), QStringLiteral("Snapshot"));
    QCOMPARE(child<QGroupBox>(&dlg, "groupPlaySetting")->title(), QStringLiteral("Play Settings"));
    // These items carry no data, so the format is identified by its text. The order matters as
    // well: loadAndSave_data() expects JPEG, PNG and BMP at 0, 1 and 2.
    QCOMPARE(itemsOf(child<QComboBox>(&dlg, "cmbSnapshotType")), QStringLiteral("JPEG=|PNG=|BMP="));
    // What libVLC decodes with here, under the data values the engine reads.
    QCOMPARE(itemsOf(child<QComboBox>(&dlg, "cmbHwDecode")),
             QStringLiteral("Automatic=0|VA-API Video Acceleration=1|VDPAU Video Acceleration=2|Disable=3"));
    QCOMPARE(itemsOf(child<QComboBox>(&dlg, "cmbAudioPassthrough")),
             QStringLiteral("Disabled=0|Enabled (AC3/DTS only)=1|Enabled=2"));
    // Each language is listed under its own name, and the data is what gets stored. Other tests
    // select by position, 0 for System, 2 for Deutsch and 3 for Français, so a new item in between
    // shifts them.
    QCOMPARE(itemsOf(child<QComboBox>(&dlg, "cmbLanguage")),
             QStringLiteral("System=system|English=en|Deutsch=de|Français=fr"));
    auto* pSpin = child<QSpinBox>(&dlg, "spinFileCach");
    QCOMPARE(pSpin->minimum(), 0);
    QCOMPARE(pSpin->maximum(), 60000);
    QVERIFY(child<QLineEdit>(&dlg, "editSnapshotFolder")->isReadOnly());
    QVERIFY(boxButton(&dlg, QDialogButtonBox::Ok)->isDefault());
    QVERIFY(boxButton(&dlg, QDialogButtonBox::Cancel));
    QVERIFY(boxButton(&dlg, QDialogButtonBox::RestoreDefaults));
    // The product has no updater: the group is hidden, its boxes still load.
    dlg.show();
    // isVisible() is false for every child of a dialog that is not shown, so this check means
    // something only after show().
    QVERIFY(!child<QGroupBox>(&dlg, "groupUpdateSetting")->isVisible());
    QVERIFY(child<QCheckBox>(&dlg, "chkAutoUpdate"));
}

// What a screen reader announces for each control.
void TestPreferencesDialog::everyControlIsNamed()
{
    PreferencesDialog dlg;
    dlg.loadSettings();
    dlg.show();
    const QList<QWidget*> listWidgets = dlg.findChildren<QWidget*>();
    int nControls = 0;
    for (QWidget* pWidget : listWidgets) {
        // Skips what the keyboard cannot reach, what is hidden, and the inner parts of spin boxes
        // and combo boxes, such as their line edits, where the outer control is the one that has
        // to carry the name.
        if (pWidget->focusPolicy() == Qt::NoFocus || !pWidget->isVisible() ||
            qobject_cast<QAbstractSpinBox*>(pWidget->parentWidget()) ||
            qobject_cast<QComboBox*>(pWidget->parentWidget()))
            continue;
        ++nControls;
        QAccessibleInterface* pInterface = QAccessible::queryAccessibleInterface(pWidget);
        QVERIFY(pInterface);
        // The object name is the failure message, as the missing name could not identify the
        // control.
        QVERIFY2(!pInterface->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(pWidget->objectName()));
    }
    // Keeps the test from passing without having looked at anything, for example if the dialog
    // were not visible and the loop skipped every widget.
    QVERIFY(nControls >= 10);
}

// shownHw is the data value of the decoder item, while shownFormat is a position in the format
// list. In both, -1 stands for no current item.
void TestPreferencesDialog::loadAndSave_data()
{
    QTest::addColumn<int>("storedHw");
    QTest::addColumn<int>("shownHw");
    QTest::addColumn<QString>("storedFormat");
    QTest::addColumn<int>("shownFormat");

    QTest::newRow("VA-API, BMP") << 1 << 1 << "BMP" << 2;
    QTest::newRow("VDPAU, JPEG") << 2 << 2 << "JPEG" << 0;
    QTest::newRow("off, PNG") << 3 << 3 << "PNG" << 1;
    // Values no item has: no current item, and saving stores 0 and no format.
    QTest::newRow("unknown values") << 7 << -1 << "TIFF" << -1;
}

void TestPreferencesDialog::loadAndSave()
{
    QFETCH(int, storedHw);
    QFETCH(int, shownHw);
    QFETCH(QString, storedFormat);
    QFETCH(int, shownFormat);
    NySettings::instance()->setApplicationParam(QStringLiteral("HwDecode"), storedHw);
    NySettings::instance()->setSnapshotFormat(storedFormat);
    NySettings::instance()->setApplicationParam(QStringLiteral("AudioPassthrough"), 1);
    NySettings::instance()->setApplicationParam(QStringLiteral("FileCaching"), 1500);

    PreferencesDialog dlg;
    dlg.loadSettings();
    auto* pHw = child<QComboBox>(&dlg, "cmbHwDecode");
    auto* pFormat = child<QComboBox>(&dlg, "cmbSnapshotType");
    // Looks the position up by its data, so the decoder list may be reordered without touching the
    // rows. For stored 2 it is the item whose data is 2; for the unknown 7 the expected index is
    // -1.
    QCOMPARE(pHw->currentIndex(), shownHw < 0 ? -1 : pHw->findData(shownHw));
    QCOMPARE(pFormat->currentIndex(), shownFormat);
    QCOMPARE(child<QComboBox>(&dlg, "cmbAudioPassthrough")->currentData().toInt(), 1);
    QCOMPARE(child<QSpinBox>(&dlg, "spinFileCach")->value(), 1500);
    // The field shows the path with the platform's separators, so the stored path has to be
    // converted before the two are compared.
    QCOMPARE(child<QLineEdit>(&dlg, "editSnapshotFolder")->text(),
             QDir::toNativeSeparators(NySettings::instance()->snapshotDir()));

    dlg.show();
    child<QSpinBox>(&dlg, "spinFileCach")->setValue(4000);
    // Position 2 carries the data 2, which differs from the 1 stored above, so the check after OK
    // proves that the new choice was written.
    child<QComboBox>(&dlg, "cmbAudioPassthrough")->setCurrentIndex(2);
    QTest::mouseClick(boxButton(&dlg, QDialogButtonBox::Ok), Qt::LeftButton);
    // The dialog was opened with show() and not exec(), so its outcome is read from result().
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // Controls the test did not touch are written by OK too. Stored 2 stays 2, but 7 has no item,
    // and the data of no item converts to 0.
    QCOMPARE(setting("HwDecode").toInt(), shownHw < 0 ? 0 : storedHw);
    // An empty format reads back as the store's default.
    QCOMPARE(NySettings::instance()->snapshotFormat(),
             shownFormat < 0 ? QStringLiteral("JPEG") : storedFormat);
    QCOMPARE(setting("AudioPassthrough").toInt(), 2);
    QCOMPARE(setting("FileCaching").toInt(), 4000);
}

void TestPreferencesDialog::closeWithoutOk_data()
{
    // The answer counts only in rows with asked set to true; in the others nNo merely fills the
    // column. storedCaching is the value in the store after the dialog was told to close: 300 from
    // init(), or 2500 if the change was saved.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("storedCaching");
    QTest::addColumn<bool>("stillOpen");

    // Held as int because QTest compares the type of each streamed value with that of its column,
    // and the enumerators have a type of their own.
    const int nNo = QMessageBox::No;
    const int nYes = QMessageBox::Yes;
    const int nCancel = QMessageBox::Cancel;
    // clang-format off
    QTest::newRow("nothing changed, Cancel")     << "none"    << "cancel" << nNo     << false << 300  << false;
    // The spin box goes to 2500 and back to 300, and no question may follow: what counts is the
    // difference from the loaded values, not that something was edited.
    QTest::newRow("changed back, Cancel")        << "back"    << "cancel" << nNo     << false << 300  << false;
    QTest::newRow("caching, Cancel, No")         << "caching" << "cancel" << nNo     << true  << 300  << false;
    QTest::newRow("caching, Cancel, Yes")        << "caching" << "cancel" << nYes    << true  << 2500 << false;
    // Cancel in the question takes back the closing: nothing is saved and the dialog stays open.
    QTest::newRow("caching, Escape, Cancel")     << "caching" << "escape" << nCancel << true  << 300  << true;
    QTest::newRow("caching, close button, No")   << "caching" << "close"  << nNo     << true  << 300  << false;
    QTest::newRow("caching, close button, Yes")  << "caching" << "close"  << nYes    << true  << 2500 << false;
    QTest::newRow("language, Cancel, No")        << "language" << "cancel" << nNo    << true  << 300  << false;
    // clang-format on
}

void TestPreferencesDialog::closeWithoutOk()
{
    QFETCH(QString, change);
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(int, storedCaching);
    QFETCH(bool, stillOpen);

    PreferencesDialog dlg;
    dlg.loadSettings();
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* pSpin = child<QSpinBox>(&dlg, "spinFileCach");
    if (change == QLatin1String("caching") || change == QLatin1String("back"))
        pSpin->setValue(2500);
    if (change == QLatin1String("back"))
        pSpin->setValue(300);
    // Position 2 is Deutsch. The row answers No, so the check at the end still finds English in
    // force: choosing an item alone does not switch the language.
    if (change == QLatin1String("language"))
        child<QComboBox>(&dlg, "cmbLanguage")->setCurrentIndex(2);

    // Has to exist before the dialog is told to close, since the question is modal and the click,
    // key or close() below returns only once it has been answered.
    rhtest::ModalAnswer answerer(static_cast<QMessageBox::StandardButton>(answer));
    if (how == QLatin1String("cancel"))
        QTest::mouseClick(boxButton(&dlg, QDialogButtonBox::Cancel), Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(&dlg, Qt::Key_Escape);
    else
        dlg.close();

    QCOMPARE(!answerer.texts().isEmpty(), asked);
    if (asked) {
        QCOMPARE(answerer.titles().first(), QStringLiteral("Preferences"));
        QCOMPARE(answerer.texts().first(),
                 QStringLiteral(
                     "You have changed some settings. Do you want to save the changes before exiting?"));
        // The default button is Yes, so pressing Enter in the question saves the changes.
        QCOMPARE(answerer.lastDefault(), QMessageBox::Yes);
    }
    // Read from the store: with Yes the 2500 was saved although OK was never pressed, with No or
    // Cancel the 300 of init() is still there.
    QCOMPARE(setting("FileCaching").toInt(), storedCaching);
    QCOMPARE(dlg.isVisible(), stillOpen);
    // Saved through the question or not: never accepted.
    if (!stillOpen)
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    // No row may change the language, including the one that selected Deutsch and then answered
    // No.
    QCOMPARE(NyResourceMgr::instance()->currentLanguage(), QStringLiteral("en"));
}

void TestPreferencesDialog::restoreDefaults()
{
    auto* pSettings = NySettings::instance();
    // A folder other than the default, so that the reset of the field can be seen and the stored
    // path can be told apart from the one shown.
    QTemporaryDir dir;
    pSettings->setSnapshotDir(dir.path());
    pSettings->setApplicationParam(QStringLiteral("HwDecode"), 2);
    PreferencesDialog dlg;
    dlg.loadSettings();
    dlg.show();
    // Changes the controls only. The store keeps the temporary folder and PNG until OK or until
    // Yes in the question.
    QTest::mouseClick(boxButton(&dlg, QDialogButtonBox::RestoreDefaults), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(&dlg, "editSnapshotFolder")->text(),
             QDir::toNativeSeparators(pSettings->defaultSnapshotDir()));
    QCOMPARE(child<QComboBox>(&dlg, "cmbSnapshotType")->currentText(), QStringLiteral("JPEG"));
    QVERIFY(child<QCheckBox>(&dlg, "chAutoPlay")->isChecked());
    QVERIFY(child<QCheckBox>(&dlg, "chkAutoUpdate")->isChecked());
    QVERIFY(!child<QCheckBox>(&dlg, "chUpdateOnExit")->isChecked());
    // The play settings stay, and nothing is saved yet.
    QCOMPARE(child<QComboBox>(&dlg, "cmbHwDecode")->currentData().toInt(), 2);
    QCOMPARE(pSettings->snapshotDir(), dir.path());

    rhtest::ModalAnswer answerer(QMessageBox::No);
    QTest::mouseClick(boxButton(&dlg, QDialogButtonBox::Cancel), Qt::LeftButton);
    // Restored defaults count as unsaved changes, so Cancel asks, and exactly once.
    QCOMPARE(answerer.texts().size(), 1);
    // Answering No throws the defaults away: the store still has the folder set above and the PNG
    // of init().
    QCOMPARE(pSettings->snapshotDir(), dir.path());
    QCOMPARE(pSettings->snapshotFormat(), QStringLiteral("PNG"));
}

// The update-on-exit box follows the check-for-updates box; a stored mode
// of 3 with automatic updates off shows unchecked and is no change by
// itself.
void TestPreferencesDialog::updateSwitches_data()
{
    // shownEnabled and shownChecked describe the update-on-exit box right after loading. It is
    // enabled only while autoUpdate is on, and checked only if the mode is 3 as well.
    QTest::addColumn<bool>("autoUpdate");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("shownEnabled");
    QTest::addColumn<bool>("shownChecked");

    QTest::newRow("on, mode 3") << true << 3 << true << true;
    QTest::newRow("on, mode 1") << true << 1 << true << false;
    QTest::newRow("off, mode 3") << false << 3 << false << false;
}

void TestPreferencesDialog::updateSwitches()
{
    QFETCH(bool, autoUpdate);
    QFETCH(int, mode);
    QFETCH(bool, shownEnabled);
    QFETCH(bool, shownChecked);
    NySettings::instance()->setAutoUpdate(autoUpdate);
    NySettings::instance()->setUpdateMode(mode);
    PreferencesDialog dlg;
    dlg.loadSettings();
    dlg.show();
    auto* pCheck = child<QCheckBox>(&dlg, "chkAutoUpdate");
    auto* pOnExit = child<QCheckBox>(&dlg, "chUpdateOnExit");
    QCOMPARE(pOnExit->isEnabled(), shownEnabled);
    QCOMPARE(pOnExit->isChecked(), shownChecked);
    {
        // Answers Cancel if a question comes up after all, and the next check then fails. The
        // block ends the answerer before the dialog is used again.
        rhtest::ModalAnswer answerer(QMessageBox::Cancel);
        QTest::mouseClick(boxButton(&dlg, QDialogButtonBox::Cancel), Qt::LeftButton);
        QVERIFY(answerer.texts().isEmpty());
    }
    // The same dialog is shown again after Cancel closed it, without another loadSettings(), so
    // the controls keep their state.
    dlg.show();
    pCheck->setChecked(!autoUpdate);
    QCOMPARE(pOnExit->isEnabled(), !autoUpdate);
    // Toggling the first box changes only whether the second is enabled, not its check mark.
    QCOMPARE(pOnExit->isChecked(), shownChecked);
    QTest::mouseClick(boxButton(&dlg, QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(NySettings::instance()->isAutoUpdate(), !autoUpdate);
    // The saved mode follows the check mark, even while the box is disabled. In the row "on, mode
    // 3" updates go off, the box stays checked and 3 is stored; in "off, mode 3" it was loaded
    // unchecked, so turning updates on and pressing OK stores 1.
    QCOMPARE(NySettings::instance()->updateMode(), shownChecked ? 3 : 1);
}

void TestPreferencesDialog::browse_data()
{
    QTest::addColumn<QString>("chosen"); // "@" is a fresh folder of the test
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("message");

    // taken means that the field changes to the chosen folder, message that a warning appears.
    // Both are false where the choice is ignored silently.
    QTest::newRow("writable, blank and umlaut") << "@/Bilder für mich" << true << false;
    QTest::newRow("trailing slash") << "@/shots/" << true << false;
    QTest::newRow("does not exist") << "@/not there" << false << true;
    // Not writable even for root.
    QTest::newRow("not writable") << "/proc" << false << true;
    // "=" turns into the folder already shown plus a trailing slash, so the same folder in another
    // spelling must count as no change.
    QTest::newRow("the folder shown") << "=" << false << false;
    // An empty path is how the chooser reports that the user cancelled.
    QTest::newRow("cancelled") << "" << false << false;
}

void TestPreferencesDialog::browse()
{
    QFETCH(QString, chosen);
    QFETCH(bool, taken);
    QFETCH(bool, message);
    QTemporaryDir dir;
    // Only these two folders are made. "@/not there" stays missing on purpose, which gives the row
    // for a folder that does not exist.
    QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/Bilder für mich")));
    QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/shots")));
    const QString strShown = QDir::toNativeSeparators(NySettings::instance()->snapshotDir());
    QString strChosen = chosen;
    // For example, "@/shots/" becomes the temporary folder's path followed by "/shots/". Rows
    // without the sign pass through unchanged.
    strChosen.replace(QLatin1Char('@'), dir.path());
    if (chosen == QLatin1String("="))
        strChosen = NySettings::instance()->snapshotDir() + QLatin1Char('/');

    PreferencesDialog dlg;
    QString strCaption;
    QString strStart;
    // Takes the place of the folder dialog, so no second window has to be operated. It records the
    // caption and start folder it is given and returns the row's path.
    dlg.setFolderChooser([&](QWidget*, const QString& strC, const QString& strS) {
        strCaption = strC;
        strStart = strS;
        return strChosen;
    });
    dlg.loadSettings();
    dlg.show();
    rhtest::ModalAnswer answerer(QMessageBox::Ok);
    QTest::mouseClick(child<QPushButton>(&dlg, "btnSnapshotFolderBrowse"), Qt::LeftButton);
    QCOMPARE(strCaption, QStringLiteral("Select Snapshot Folder"));
    QCOMPARE(strStart, strShown);
    auto* pEdit = child<QLineEdit>(&dlg, "editSnapshotFolder");
    // An accepted path is shown cleaned, so "/shots/" loses its trailing slash. Any other choice
    // leaves the old folder in the field.
    QCOMPARE(pEdit->text(), taken ? QDir::toNativeSeparators(QDir::cleanPath(strChosen)) : strShown);
    QCOMPARE(answerer.texts().size(), message ? 1 : 0);
    // The message quotes the path exactly as the chooser returned it, not the cleaned form.
    if (message)
        QCOMPARE(answerer.texts().first(),
                 QStringLiteral("\"%1\" is not writable, Please select another one.").arg(strChosen));
    // Nothing is stored before OK.
    QCOMPARE(QDir::toNativeSeparators(NySettings::instance()->snapshotDir()), strShown);
    QTest::mouseClick(boxButton(&dlg, QDialogButtonBox::Ok), Qt::LeftButton);
    // OK stores what the field shows, which after a refused or cancelled choice is the old folder
    // again.
    QCOMPARE(QDir::toNativeSeparators(NySettings::instance()->snapshotDir()), pEdit->text());
}

// On writes the login entry of the disc watcher with its full path, in a
// form the desktop's own validator accepts; off removes it.
void TestPreferencesDialog::autoPlayEntry()
{
    // The order matters: the second pass relies on the entry and setting written by the first.
    // Each pass loads a new dialog, so the box must first show the opposite of bOn, unchecked
    // before turning on and checked before turning off.
    for (const bool bOn : {true, false}) {
        PreferencesDialog dlg;
        dlg.loadSettings();
        dlg.show();
        QCOMPARE(child<QCheckBox>(&dlg, "chAutoPlay")->isChecked(), !bOn);
        child<QCheckBox>(&dlg, "chAutoPlay")->setChecked(bOn);
        QTest::mouseClick(boxButton(&dlg, QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(setting("AutoRun").toBool(), bOn);
        // This flag follows the new state and not the fact of a change: it is false after the pass
        // that turns the switch off.
        QCOMPARE(g_bAutoRunChanged, bOn);
        QCOMPARE(QFile::exists(Platform::autostartEntryPath()), bOn);
        // After the off pass no entry is left whose contents could be checked.
        if (!bOn)
            break;
        const QString strProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/Discwatch");
        QCOMPARE(Platform::autostartProgram(), strProgram);
        // The line breaks on both sides make this match a whole line, so a key that merely ends in
        // "Exec=" or a command with arguments after the path does not pass.
        QVERIFY2(entryText().contains(QStringLiteral("\nExec=") + strProgram + QLatin1Char('\n')),
                 qPrintable(entryText()));
        QProcess validate;
        // Puts the validator's error output into the same stream, so readAll() below gets all it
        // printed.
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(QStringLiteral("desktop-file-validate"), {Platform::autostartEntryPath()});
        // Also fails if the program could not be started, so the validator has to be installed
        // where this test runs.
        QVERIFY2(validate.waitForFinished(30000), "desktop-file-validate did not run");
        const QByteArray baOutput = validate.readAll();
        QVERIFY2(validate.exitStatus() == QProcess::NormalExit && validate.exitCode() == 0,
                 baOutput.constData());
        // A report containing the word "error" fails the test even if the exit code was 0.
        QVERIFY2(!baOutput.contains("error"), baOutput.constData());
    }
}

void TestPreferencesDialog::autoPlayFolderNotWritable()
{
    // A file where the autostart folder belongs: no entry can be written,
    // whoever runs the test.
    const QString strFolder = QFileInfo(Platform::autostartEntryPath()).absolutePath();
    // Opening it for writing creates an empty file at the folder's path, which is free because
    // init() cleared it.
    QFile blocker(strFolder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    PreferencesDialog dlg;
    dlg.loadSettings();
    dlg.show();
    child<QCheckBox>(&dlg, "chAutoPlay")->setChecked(true);
    rhtest::ModalAnswer answerer(QMessageBox::Ok);
    QTest::mouseClick(boxButton(&dlg, QDialogButtonBox::Ok), Qt::LeftButton);
    // One message, which has to name the entry that could not be written.
    QCOMPARE(answerer.texts().size(), 1);
    QVERIFY2(answerer.texts().first().contains(QDir::toNativeSeparators(Platform::autostartEntryPath())),
             qPrintable(answerer.texts().first()));
    // The switch is not stored as on when its entry could not be written, so the setting and the
    // disk still agree.
    QCOMPARE(setting("AutoRun").toBool(), false);
    QCOMPARE(g_bAutoRunChanged, false);
    // Saving must not replace the file in its way with a folder. It stays there until the next
    // init() removes it.
    QVERIFY(QFileInfo(strFolder).isFile());
}

void TestPreferencesDialog::language_data()
{
    // before is the stored value, shown the data of the item selected after loading, item the
    // position then chosen. stored and inForce differ for System: "system" is kept as the choice,
    // while the language used is "fr".
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("inForce");
    QTest::addColumn<QString>("title");

    // Nothing stored shows as System.
    QTest::newRow("Deutsch") << ""
                             << "system" << 2 << "de"
                             << "de"
                             << "Einstellungen";
    QTest::newRow("Français") << ""
                              << "system" << 3 << "fr"
                              << "fr"
                              << "Préférences";
    // The test runs with LANGUAGE=fr:de, as a French desktop.
    QTest::newRow("System") << "en"
                            << "en" << 0 << "system"
                            << "fr"
                            << "Préférences";
}

void TestPreferencesDialog::language()
{
    QFETCH(QString, before);
    QFETCH(QString, shown);
    QFETCH(int, item);
    QFETCH(QString, stored);
    QFETCH(QString, inForce);
    QFETCH(QString, title);
    // The System row gets its French from this variable, so a wrong environment is reported here
    // and not as a wrong translation.
    QCOMPARE(qgetenv("LANGUAGE"), QByteArray("fr:de"));
    NySettings::instance()->setApplicationParam(QStringLiteral("Language"), before);

    // Created after init() has set English, so it counts only the change made by OK.
    QSignalSpy spyChanged(NyResourceMgr::instance(), &NyResourceMgr::languageChanged);
    {
        PreferencesDialog dlg;
        dlg.loadSettings();
        QCOMPARE(child<QComboBox>(&dlg, "cmbLanguage")->currentData().toString(), shown);
        dlg.show();
        child<QComboBox>(&dlg, "cmbLanguage")->setCurrentIndex(item);
        QTest::mouseClick(boxButton(&dlg, QDialogButtonBox::Ok), Qt::LeftButton);
    }
    // Saving announces the new language exactly once.
    QCOMPARE(spyChanged.count(), 1);
    QCOMPARE(setting("Language").toString(), stored);
    QCOMPARE(NyResourceMgr::instance()->currentLanguage(), inForce);
    // Asks the installed translation directly, with no dialog involved, so the language is known
    // to be in force for the whole application.
    QCOMPARE(QCoreApplication::translate("PreferencesDialog", "Preferences"), title);

    // A new dialog shows the stored choice (System stays System).
    PreferencesDialog dlg;
    dlg.loadSettings();
    QCOMPARE(child<QComboBox>(&dlg, "cmbLanguage")->currentData().toString(), stored);
    QCOMPARE(dlg.windowTitle(), title);
}

void TestPreferencesDialog::retranslatesWhileOpen()
{
    PreferencesDialog dlg;
    dlg.loadSettings();
    dlg.show();
    // Chosen but not saved, and different from the stored 0, so the check below would notice if
    // the new texts brought the stored value back.
    child<QComboBox>(&dlg, "cmbHwDecode")->setCurrentIndex(1);
    NyResourceMgr::instance()->setCurrentLanguage(QStringLiteral("de"));
    QTRY_COMPARE(dlg.windowTitle(), QStringLiteral("Einstellungen"));
    // System reads the same in German, so the decoder list is what shows that item texts are
    // really replaced.
    QCOMPARE(child<QComboBox>(&dlg, "cmbLanguage")->itemText(0), QStringLiteral("System"));
    QCOMPARE(child<QComboBox>(&dlg, "cmbHwDecode")->itemText(3), QStringLiteral("Deaktivieren"));
    // The choice shown survives the new texts.
    QCOMPARE(child<QComboBox>(&dlg, "cmbHwDecode")->currentIndex(), 1);
    // The format list keeps its selection too: PNG, as loaded from the store.
    QCOMPARE(child<QComboBox>(&dlg, "cmbSnapshotType")->currentText(), QStringLiteral("PNG"));
}

RH_TEST_MAIN(TestPreferencesDialog)
#include "tst_preferencesdialog.moc"
