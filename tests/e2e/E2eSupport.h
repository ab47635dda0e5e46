#pragma once

#include "ProbeClient.h"
#include "engine/PlayerState.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

namespace e2e {

// Generous limits for a loaded two-core machine.
constexpr int kStartTimeoutMs = 90000;
constexpr int kStateTimeoutMs = 30000;
constexpr int kQuitTimeoutMs = 60000;

// Quiet, repeatable engine options and a temporary folder of this test's own
// (the hand-over segment's key file lives there), inherited by every player
// the test starts. Call once before the first player starts.
void preparePlayerEnvironment();

// 600 s of 160x120 H.264 at 5 fps in MP4, no sound; made once per build.
QString longMp4();

// A fresh read of the player's settings file.
QVariant setting(const QString& strKey);
QVariantMap resumePoints();
QString settingsFile();
// The player's log file and its whole text.
QString logFile();
QString logText();

// Polls fnDone until it holds or nTimeoutMs passed; true when it held.
bool waitUntil(const std::function<bool()>& fnDone, int nTimeoutMs = kStateTimeoutMs);

// What the inspection hook recorded of the engine.
struct EngineLog
{
    bool bOk = false;
    QList<QPair<qint64, int>> listStates; // arrival time (ms since epoch), state
    int nState = -1;                      // last announced state (a PlayerState number)
    double fTime = 0;
    double fLength = 0;
    int nErrors = 0;

    // Index of the first state entry at or after nFrom whose state is in listWanted; -1 when none.
    int find(const QList<PlayerState>& listWanted, int nFrom = 0) const;
    // Index of the last entry whose state is in listWanted; -1 when none.
    int findLast(const QList<PlayerState>& listWanted) const;
    QString text() const;
};
EngineLog engineLog(rhtest::PlayerProcess& player);

// Waits until the engine announced one of the states at an index >= nFrom.
bool waitForState(rhtest::PlayerProcess& player, const QList<PlayerState>& listWanted, int nFrom = 0,
                  int nTimeoutMs = kStateTimeoutMs);

// Shortcuts over the hook's "get" answer.
QString text(rhtest::PlayerProcess& player, const QString& strName);
QString toolTip(rhtest::PlayerProcess& player, const QString& strName);
bool isVisible(rhtest::PlayerProcess& player, const QString& strName);
bool isEnabled(rhtest::PlayerProcess& player, const QString& strName);
int sliderValue(rhtest::PlayerProcess& player, const QString& strName);
int sliderMaximum(rhtest::PlayerProcess& player, const QString& strName);

// "hh:mm:ss" of whole seconds, as the window writes times.
QString timeText(int nSeconds);

} // namespace e2e
