/*
 * Switches the playing of inserted discs on or off by changing a login entry and a stored setting,
 * and starts the disc watcher at the end of a run. Switching on stores true only after the entry
 * is written. g_bAutoRunChanged carries the outcome to startDiscwatchAfterRun, which depends on
 * setAutoRun having succeeded earlier in the same run.
 */
#include "AutoRun.h"

#include "Log.h"
#include "NySettings.h"
#include "platform/Autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

bool g_bAutoRunChanged = false;

namespace {

// Gives QProcess::startDetached the two-parameter shape of DetachedStart; its further parameters
// rule out using its address directly.
bool startDetached(const QString& strProgram, const QStringList& listArguments)
{
    return QProcess::startDetached(strProgram, listArguments);
}

// Never null, as setDetachedStart swaps null for the default, so the call needs no check.
DetachedStart g_pfnStart = startDetached;

} // namespace

void setDetachedStart(DetachedStart pfnStart)
{
    g_pfnStart = pfnStart ? pfnStart : startDetached;
}

QString discwatchProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Discwatch");
}

bool setAutoRun(bool bOn, QString* pstrError)
{
    const QString strEntry = QDir::toNativeSeparators(Platform::autostartEntryPath());
    // The setting goes off before the entry is removed, so it stays off even when the removal
    // fails.
    if (!bOn) {
        g_bAutoRunChanged = false;
        NySettings::instance()->setApplicationParam(QStringLiteral("AutoRun"), false);
        if (Platform::setAutostartEntry(false, QString()))
            return true;
        Log("setAutoRun", 2, "cannot remove %s", qUtf8Printable(strEntry));
        if (pstrError)
            *pstrError = QCoreApplication::translate("PreferencesDialog", "\"%1\" could not be removed.")
                             .arg(strEntry);
        return false;
    }
    if (!Platform::setAutostartEntry(true, discwatchProgram())) {
        Log("setAutoRun", 2, "cannot write %s", qUtf8Printable(strEntry));
        // A failed switch-on also cancels an earlier successful one: flag and setting both end
        // false.
        g_bAutoRunChanged = false;
        NySettings::instance()->setApplicationParam(QStringLiteral("AutoRun"), false);
        if (pstrError)
            *pstrError =
                QCoreApplication::translate(
                    "PreferencesDialog", "Discs cannot be played automatically: \"%1\" could not be written.")
                    .arg(strEntry);
        return false;
    }
    g_bAutoRunChanged = true;
    NySettings::instance()->setApplicationParam(QStringLiteral("AutoRun"), true);
    return true;
}

bool startDiscwatchAfterRun()
{
    if (!g_bAutoRunChanged)
        return false;
    const bool bStarted = g_pfnStart(discwatchProgram(), QStringList{QStringLiteral("playerstartup")});
    Log("setAutoRun", bStarted ? 1 : 2, "disc watcher %s with playerstartup",
        bStarted ? "started" : "not started");
    return bStarted;
}
