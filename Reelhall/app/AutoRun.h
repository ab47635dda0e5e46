#pragma once

#include <QString>
#include <QStringList>

// The last value handed to setAutoRun in this run (false until it is called).
extern bool g_bAutoRunChanged;

// Auto-play of inserted discs: the setting "AutoRun" and the login start of
// the disc watcher (an XDG autostart entry). Switching on writes the entry
// first: when it cannot be written the setting stays off and the result is
// false. Switching off always stores false; the result is false when an
// existing entry could not be removed (the disc watcher then ends itself at
// login, as it follows the setting). strError gets a text for the user.
bool setAutoRun(bool bOn, QString* pstrError = nullptr);

// The disc watcher in the application folder.
QString discwatchProgram();

// At the end of a run in which auto-play was switched on, starts the disc
// watcher with "playerstartup"; true when it was started.
bool startDiscwatchAfterRun();

// How the disc watcher is started (tests record the starts); null restores
// QProcess::startDetached.
using DetachedStart = bool (*)(const QString& strProgram, const QStringList& listArguments);
void setDetachedStart(DetachedStart pfnStart);
