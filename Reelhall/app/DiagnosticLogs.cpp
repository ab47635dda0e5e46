/*
 * Gathers logs for one run into a folder the user picks. showDialog decides whether collection is
 * on and into which folder, and starts or stops the engine's own log at once. The other logs and
 * the disc files are copied only by collect, which reads the state showDialog left and so has to
 * come after it.
 */
#include "DiagnosticLogs.h"

#include "Log.h"
#include "NyMessageBox.h"
#include "NyProductInfo.h"
#include "NyResourceMgr.h"
#include "dialogs/LogOutputDlg.h"
#include "disc/DiscRoot.h"
#include "engine/QVlcPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// A cancelled dialog gives an empty string, which showDialog takes as no change.
QString chooseFolder(QWidget* pParent)
{
    return QFileDialog::getExistingDirectory(
        pParent, QCoreApplication::translate("MainWindow", "Output log folder"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

void copyIfThere(const QString& strSource, const QString& strTarget)
{
    // A missing source is normal and passes silently; QFile::copy never overwrites, so an existing
    // target ends in the log line below.
    if (!QFileInfo::exists(strSource))
        return;
    if (!QFile::copy(strSource, strTarget))
        Log("onShowLogOutputDlg", 2, "cannot copy %s to %s", qUtf8Printable(strSource),
            qUtf8Printable(strTarget));
}

} // namespace

DiagnosticLogs::DiagnosticLogs(QObject* pParent) : QObject(pParent), m_chooser(chooseFolder) {}

void DiagnosticLogs::setFolderChooser(FolderChooser chooser)
{
    // Calling an empty std::function throws, so an empty chooser is replaced by the folder dialog.
    m_chooser = chooser ? std::move(chooser) : FolderChooser(chooseFolder);
}

// With MyPlayerLog0 and MyPlayerLog1 present as folders the result ends in MyPlayerLog2. Nothing
// is created here; the caller makes the folder.
QString DiagnosticLogs::nextLogFolder(const QString& strChosen)
{
    for (int i = 0;; ++i) {
        const QString strCandidate = strChosen + QStringLiteral("/MyPlayerLog%1").arg(i);
        if (!QFileInfo(strCandidate).isDir())
            return strCandidate;
    }
}

QString DiagnosticLogs::programLogPath()
{
    return QDir::toNativeSeparators(NyResourceMgr::instance()->productDataDir() +
                                    QStringLiteral("/my_player.txt"));
}

QString DiagnosticLogs::blurayLogPath()
{
    // Lies under the user's general data folder, not the product's own as the program log does.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/pxd/bluray.log");
}

void DiagnosticLogs::showDialog(QWidget* pParent, QVlcPlayer* pPlayer)
{
    LogOutputDlg dlg(m_bLogOutput, pParent);
    dlg.setModal(true);
    dlg.adjustSize();
    if (dlg.exec() != QDialog::Accepted)
        return;
    if (!dlg.turnOnChosen()) {
        // m_strLogFolder keeps its value, but collect copies nothing while the flag is off.
        m_bLogOutput = false;
        if (pPlayer)
            pPlayer->stopEngineLog();
        Log("onShowLogOutputDlg", 1, "log output off");
        return;
    }
    const QString strChosen = m_chooser(pParent);
    // Cancelling leaves everything as it was: collection that was already on goes on in its
    // earlier folder.
    if (strChosen.isEmpty())
        return;
    // cleanPath drops a trailing slash, so "/home/u/" gives "/home/u/MyPlayerLog0" without a
    // doubled separator.
    const QString strFolder = nextLogFolder(QDir::cleanPath(strChosen));
    // Collecting into a folder that is not there would look like success
    // and leave nothing: say so and stay as before.
    if (!QDir().mkdir(strFolder)) {
        Log("onShowLogOutputDlg", 2, "cannot create %s", qUtf8Printable(strFolder));
        NyMessageBox::information(pParent, NyProductInfo::instance()->productNativeName(QString()),
                                  QCoreApplication::translate(
                                      "MainWindow", "\"%1\" cannot be created, Please select another folder.")
                                      .arg(QDir::toNativeSeparators(strFolder)));
        return;
    }
    // State changes only once the folder exists. Turning on again during a run moves collection to
    // a new folder and leaves the earlier one in place.
    m_strLogFolder = strFolder;
    m_bLogOutput = true;
    if (pPlayer)
        pPlayer->startEngineLog(strFolder);
    Log("onShowLogOutputDlg", 1, "log output on in %s", qUtf8Printable(strFolder));
}

void DiagnosticLogs::collect(const QString& strPendingPath) const
{
    if (!m_bLogOutput)
        return;
    copyIfThere(programLogPath(), m_strLogFolder + QStringLiteral("/my_player.txt"));
    copyIfThere(blurayLogPath(), m_strLogFolder + QStringLiteral("/bluray.log"));
    // The logs are already copied at this point; a path that is empty or names a file only skips
    // the disc files.
    if (strPendingPath.isEmpty() || !QFileInfo(strPendingPath).isDir())
        return;
    const QString strRoot = getBDRootPath(strPendingPath);
    if (!strRoot.isEmpty() && !copyDiscTree(strRoot, m_strLogFolder))
        Log("onShowLogOutputDlg", 2, "disc files of %s not all copied", qUtf8Printable(strRoot));
}
