/*
 * Shows the stored preferences in widgets and writes them back when the user agrees. loadSettings
 * fills the widgets and keeps what they then show in m_shown; isChanged compares against that
 * snapshot, and saveSettings uses it to decide whether auto-run and language need work. The
 * constructor only fills the choices, so loadSettings has to run before the dialog is used.
 * Accepting saves at once, while rejecting asks first if something changed.
 */
#include "PreferencesDialog.h"

#include "FrameworkStyle.h"
#include "Log.h"
#include "NyFileUtils.h"
#include "NyMessageBox.h"
#include "NyProductInfo.h"
#include "NyResourceMgr.h"
#include "NySettings.h"
#include "app/AutoRun.h"
#include "ui_PreferencesDialog.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QPushButton>
#include <QUrl>

namespace {

// Both the data of the first language row and the value stored when that row is picked; it is not
// a language code itself.
const QString kSystemLanguage = QStringLiteral("system");

// Returns an empty string when the user cancels. Symbolic links are kept as chosen, not replaced
// by their targets.
QString chooseFolder(QWidget* pParent, const QString& strCaption, const QString& strStart)
{
    return QFileDialog::getExistingDirectory(pParent, strCaption, strStart,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

// A stored value that does not convert to a number yields the default as well: with "abc" under
// FileCaching the result is 300.
int settingInt(const char* pszKey, int nDefault)
{
    bool bOk = false;
    const int nValue = NySettings::instance()->applicationParam(QLatin1String(pszKey), nDefault).toInt(&bOk);
    return bOk ? nValue : nDefault;
}

} // namespace

PreferencesDialog::PreferencesDialog(QWidget* pParent)
    : NyDialogBase(pParent), m_pUi(new Ui::PreferencesDialog), m_chooser(chooseFolder)
{
    m_pUi->setupUi(this);
    m_pUi->buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
    const NyProductInfo* pInfo = NyProductInfo::instance();
    // Hiding the group does not take the update settings out of play: the boxes are still loaded,
    // compared and saved.
    if (!pInfo->isUpdateEnabled() || !pInfo->isSupportAutoUpdate())
        m_pUi->groupUpdateSetting->hide();
    FrameworkStyle::customStyleNoEtchWin8(m_pUi->nyDialogExClient);

    connect(m_pUi->btnSnapshotFolderBrowse, &QPushButton::clicked, this,
            &PreferencesDialog::onSnapshotFolderBrowseClicked);
    connect(m_pUi->btnSnapshotFolderOpen, &QPushButton::clicked, this,
            &PreferencesDialog::onSnapshotFolderOpenClicked);
    connect(m_pUi->buttonBox, &QDialogButtonBox::clicked, this, &PreferencesDialog::onButtonBoxClicked);
    connect(m_pUi->buttonBox, &QDialogButtonBox::accepted, this, &PreferencesDialog::accept);
    connect(m_pUi->buttonBox, &QDialogButtonBox::rejected, this, &PreferencesDialog::reject);
    connect(m_pUi->chkAutoUpdate, &QCheckBox::stateChanged, this,
            &PreferencesDialog::onChkAutoUpdateStateChanged);
    fillChoices();
    postCreateDerivedDialog(true, false, nullptr);
}

PreferencesDialog::~PreferencesDialog() = default;

// An empty chooser brings back the standard folder dialog, so m_chooser can be called without a
// check.
void PreferencesDialog::setFolderChooser(FolderChooser chooser)
{
    m_chooser = chooser ? std::move(chooser) : FolderChooser(chooseFolder);
}

// The rows get their data here and their translated texts in retranslateChoices. Settings are
// matched by data, so a change of language cannot disturb them. Runs once, from the constructor; a
// second call would append every row again.
void PreferencesDialog::fillChoices()
{
    m_pUi->cmbSnapshotType->addItems({QStringLiteral("JPEG"), QStringLiteral("PNG"), QStringLiteral("BMP")});
    for (int nValue = 0; nValue < 4; ++nValue)
        m_pUi->cmbHwDecode->addItem(QString(), nValue);
    for (int nValue = 0; nValue < 3; ++nValue)
        m_pUi->cmbAudioPassthrough->addItem(QString(), nValue);
    // Each language by its own name; only the desktop's choice is translated.
    m_pUi->cmbLanguage->addItem(QString(), kSystemLanguage);
    m_pUi->cmbLanguage->addItem(QStringLiteral("English"), QStringLiteral("en"));
    m_pUi->cmbLanguage->addItem(QStringLiteral("Deutsch"), QStringLiteral("de"));
    m_pUi->cmbLanguage->addItem(QStringLiteral("Français"), QStringLiteral("fr"));
    retranslateChoices();
}

// Texts are assigned by row number, so the lists here must keep the order and length of the rows
// made in fillChoices. For decoding, row 0 with data 0 is Automatic and row 3 with data 3 is
// Disable. The System choice has to stay the first language row.
void PreferencesDialog::retranslateChoices()
{
    const int nFormat = m_pUi->cmbSnapshotType->currentIndex();
    const QStringList listFormats{QStringLiteral("JPEG"), QStringLiteral("PNG"), QStringLiteral("BMP")};
    for (int i = 0; i < listFormats.size(); ++i)
        m_pUi->cmbSnapshotType->setItemText(i, listFormats.at(i));
    m_pUi->cmbSnapshotType->setCurrentIndex(nFormat);

    // What libVLC offers on this system: VA-API and VDPAU.
    const QStringList listHw{tr("Automatic"), tr("VA-API Video Acceleration"), tr("VDPAU Video Acceleration"),
                             tr("Disable")};
    for (int i = 0; i < listHw.size(); ++i)
        m_pUi->cmbHwDecode->setItemText(i, listHw.at(i));
    const QStringList listPassthrough{tr("Disabled"), tr("Enabled (AC3/DTS only)"), tr("Enabled")};
    for (int i = 0; i < listPassthrough.size(); ++i)
        m_pUi->cmbAudioPassthrough->setItemText(i, listPassthrough.at(i));
    m_pUi->cmbLanguage->setItemText(0, tr("System"));
}

QString PreferencesDialog::shownLanguage()
{
    const QString strStored =
        NySettings::instance()->applicationParam(QStringLiteral("Language"), QString()).toString();
    // Nothing stored follows the desktop: the System choice.
    return strStored.isEmpty() ? kSystemLanguage : strStored;
}

// A combo box without a selection counts as 0, the same value as its first row.
int PreferencesDialog::selectedData(const QComboBox* pCombo)
{
    return pCombo->currentIndex() < 0 ? 0 : pCombo->currentData().toInt();
}

// Data that no row holds gives index -1, which clears the selection. A stored HwDecode of 7
// therefore shows an empty box, and selectedData reads it as 0.
void PreferencesDialog::selectByData(QComboBox* pCombo, const QVariant& vData)
{
    pCombo->setCurrentIndex(pCombo->findData(vData));
}

// Mode 3 means update on exit, but it counts only while automatic updates are on: mode 3 with
// updates off gives false.
bool PreferencesDialog::storedUpdateOnExit() const
{
    const NySettings* pSettings = NySettings::instance();
    return pSettings->isAutoUpdate() && pSettings->updateMode() == 3;
}

void PreferencesDialog::loadSettings()
{
    NySettings* pSettings = NySettings::instance();
    m_pUi->editSnapshotFolder->setText(NyFileUtils::makeOSLikePath(pSettings->snapshotDir()));
    m_pUi->editSnapshotFolder->setCursorPosition(0);
    m_pUi->editSnapshotFolder->deselect();
    m_pUi->cmbSnapshotType->setCurrentIndex(m_pUi->cmbSnapshotType->findText(pSettings->snapshotFormat()));

    const bool bAutoUpdate = pSettings->isAutoUpdate();
    m_pUi->chkAutoUpdate->setChecked(bAutoUpdate);
    // Set here as well as in onChkAutoUpdateStateChanged, because setChecked sends no signal when
    // the box already had that state.
    m_pUi->chUpdateOnExit->setEnabled(bAutoUpdate);
    m_pUi->chUpdateOnExit->setChecked(storedUpdateOnExit());

    selectByData(m_pUi->cmbHwDecode, settingInt("HwDecode", 0));
    selectByData(m_pUi->cmbAudioPassthrough, settingInt("AudioPassthrough", 0));
    m_pUi->chAutoPlay->setChecked(pSettings->applicationParam(QStringLiteral("AutoRun"), false).toBool());
    m_pUi->spinFileCach->setValue(settingInt("FileCaching", 300));

    // A stored regional variant ("de_AT") shows as the language in force.
    const QString strLanguage = shownLanguage();
    int nLanguage = m_pUi->cmbLanguage->findData(strLanguage);
    // For "de_AT" no row matches, so the language in force, such as "de", is looked up instead. If
    // that has no row either, nothing is selected and the language data is empty.
    if (nLanguage < 0)
        nLanguage = m_pUi->cmbLanguage->findData(NyResourceMgr::instance()->currentLanguage());
    m_pUi->cmbLanguage->setCurrentIndex(nLanguage);

    // Read back from the widgets, not from the settings: a widget may show something other than
    // the stored value, such as a number limited to the spin box's range, and that must not count
    // as a change by the user.
    m_shown.strFolder = m_pUi->editSnapshotFolder->text();
    m_shown.nFormat = m_pUi->cmbSnapshotType->currentIndex();
    m_shown.bAutoUpdate = m_pUi->chkAutoUpdate->isChecked();
    m_shown.bUpdateOnExit = m_pUi->chUpdateOnExit->isChecked();
    m_shown.nHwDecode = selectedData(m_pUi->cmbHwDecode);
    m_shown.nPassthrough = selectedData(m_pUi->cmbAudioPassthrough);
    m_shown.bAutoPlay = m_pUi->chAutoPlay->isChecked();
    m_shown.nFileCaching = m_pUi->spinFileCach->value();
    m_shown.strLanguage = m_pUi->cmbLanguage->currentData().toString();
}

// The update-on-exit box is compared with what it showed: compared with the
// stored mode alone, a mode of 3 with automatic updates off would count as
// a change nobody made.
bool PreferencesDialog::isChanged() const
{
    return m_pUi->editSnapshotFolder->text() != m_shown.strFolder ||
           m_pUi->cmbSnapshotType->currentIndex() != m_shown.nFormat ||
           m_pUi->chkAutoUpdate->isChecked() != m_shown.bAutoUpdate ||
           m_pUi->chUpdateOnExit->isChecked() != m_shown.bUpdateOnExit ||
           selectedData(m_pUi->cmbHwDecode) != m_shown.nHwDecode ||
           selectedData(m_pUi->cmbAudioPassthrough) != m_shown.nPassthrough ||
           m_pUi->chAutoPlay->isChecked() != m_shown.bAutoPlay ||
           m_pUi->spinFileCach->value() != m_shown.nFileCaching ||
           m_pUi->cmbLanguage->currentData().toString() != m_shown.strLanguage;
}

// Leaves m_shown as it was; both callers close the dialog right afterwards.
void PreferencesDialog::saveSettings()
{
    NySettings* pSettings = NySettings::instance();
    {
        // The batch lives for this block only and ends before the auto-run and language steps,
        // which can open a message box or retranslate windows.
        NySettingsBatch batch;
        pSettings->setSnapshotDir(m_pUi->editSnapshotFolder->text());
        pSettings->setSnapshotFormat(m_pUi->cmbSnapshotType->currentText());
        pSettings->setAutoUpdate(m_pUi->chkAutoUpdate->isChecked());
        // The mode is written even with automatic updates off; an unticked box always stores 1.
        pSettings->setUpdateMode(m_pUi->chUpdateOnExit->isChecked() ? 3 : 1);
        pSettings->setApplicationParam(QStringLiteral("HwDecode"), selectedData(m_pUi->cmbHwDecode));
        pSettings->setApplicationParam(QStringLiteral("AudioPassthrough"),
                                       selectedData(m_pUi->cmbAudioPassthrough));
        pSettings->setApplicationParam(QStringLiteral("FileCaching"), m_pUi->spinFileCach->value());
    }

    const bool bAutoPlay = m_pUi->chAutoPlay->isChecked();
    // Auto-run is touched only when the user changed it. If that fails, the box goes back to the
    // stored value and the reason is shown; the settings written above stay saved, and the
    // language step still follows.
    if (bAutoPlay != m_shown.bAutoPlay) {
        QString strError;
        if (!setAutoRun(bAutoPlay, &strError)) {
            m_pUi->chAutoPlay->setChecked(
                pSettings->applicationParam(QStringLiteral("AutoRun"), false).toBool());
            NyMessageBox::information(this, NyProductInfo::instance()->productNativeName(QString()),
                                      strError);
        }
    }

    const QString strLanguage = m_pUi->cmbLanguage->currentData().toString();
    // Comparing with the snapshot keeps a stored "de_AT" that is shown as "de": as long as the
    // user leaves the row alone, nothing is written. Empty data means that no row is selected.
    if (!strLanguage.isEmpty() && strLanguage != m_shown.strLanguage) {
        // Stored first, then read back through currentLanguage, since the choice may be "system"
        // and the resource manager needs the language it stands for. main_entry does the same at
        // start-up.
        pSettings->setCurrentLanguage(strLanguage);
        // Every window retranslates on the language change this sends.
        NyResourceMgr::instance()->setCurrentLanguage(
            pSettings->currentLanguage(NyProductInfo::instance()->defaultLanguage()));
        Log("PreferencesDialog", 1, "language %s, in force %s", qUtf8Printable(strLanguage),
            qUtf8Printable(NyResourceMgr::instance()->currentLanguage()));
    }
}

void PreferencesDialog::accept()
{
    saveSettings();
    NyDialogBase::accept();
}

void PreferencesDialog::reject()
{
    if (isChanged()) {
        const QMessageBox::StandardButton answer = NyMessageBox::question(
            this, tr("Preferences"),
            tr("You have changed some settings. Do you want to save the changes before exiting?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        // Cancel, or any answer besides Yes and No, keeps the dialog open with the edits intact.
        if (answer != QMessageBox::Yes && answer != QMessageBox::No)
            return;
        if (answer == QMessageBox::Yes)
            saveSettings();
    }
    NyDialogBase::reject();
}

void PreferencesDialog::onSnapshotFolderBrowseClicked()
{
    const QString strCurrent = m_pUi->editSnapshotFolder->text();
    const QString strChosen = m_chooser(this, tr("Select Snapshot Folder"), strCurrent);
    if (strChosen.isEmpty())
        return;
    const QString strShown = NyFileUtils::makeOSLikePath(QDir::cleanPath(strChosen));
    // Both sides are cleaned before comparing, so "/srv/shots/" and "/srv/shots" are the same
    // folder. Picking the current folder again ends here, without the check for write access.
    if (strShown == NyFileUtils::makeOSLikePath(QDir::cleanPath(strCurrent)))
        return;
    if (!NyFileUtils::isFolderPathWritable(strChosen)) {
        NyMessageBox::information(this, NyProductInfo::instance()->productNativeName(QString()),
                                  tr("\"%1\" is not writable, Please select another one.").arg(strChosen));
        return;
    }
    // Only the text changes; the folder is stored by saveSettings.
    m_pUi->editSnapshotFolder->setText(strShown);
    m_pUi->editSnapshotFolder->setCursorPosition(0);
}

void PreferencesDialog::onSnapshotFolderOpenClicked()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_pUi->editSnapshotFolder->text()));
}

// This signal comes for every button in the box; OK and Cancel have their own connections, so only
// the reset button passes. The defaults go into the widgets alone and take effect on saving.
// Decoding, passthrough, caching and language keep their values.
void PreferencesDialog::onButtonBoxClicked(QAbstractButton* pButton)
{
    if (m_pUi->buttonBox->buttonRole(pButton) != QDialogButtonBox::ResetRole)
        return;
    m_pUi->editSnapshotFolder->setText(
        NyFileUtils::makeOSLikePath(NySettings::instance()->defaultSnapshotDir()));
    m_pUi->editSnapshotFolder->setCursorPosition(0);
    m_pUi->cmbSnapshotType->setCurrentIndex(m_pUi->cmbSnapshotType->findText(QStringLiteral("JPEG")));
    m_pUi->chAutoPlay->setChecked(true);
    m_pUi->chkAutoUpdate->setChecked(true);
    // Must come after the automatic update box: changing that one runs
    // onChkAutoUpdateStateChanged, which sets this box from the stored mode and could tick it
    // again.
    m_pUi->chUpdateOnExit->setChecked(false);
}

// Besides enabling the box, this puts it back to the stored choice, so a tick not yet saved is
// lost when automatic updates are switched. With updates stored as off it comes back unticked,
// whatever the stored mode.
void PreferencesDialog::onChkAutoUpdateStateChanged(int nState)
{
    m_pUi->chUpdateOnExit->setEnabled(nState == Qt::Checked);
    m_pUi->chUpdateOnExit->setChecked(storedUpdateOnExit());
}

void PreferencesDialog::changeEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::LanguageChange) {
        m_pUi->retranslateUi(this);
        // The rows added in code need their texts set separately. This can run in the middle of
        // saveSettings, when the new language is put in force.
        retranslateChoices();
    }
    NyDialogBase::changeEvent(pEvent);
}
