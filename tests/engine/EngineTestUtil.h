#pragma once

#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QtTest>

Q_DECLARE_METATYPE(PlayerState)

// Names in failure messages (found by QCOMPARE through argument lookup).
inline const char* nameOf(PlayerState state)
{
    switch (state) {
    case PlayerState::Idle:
        return "Idle";
    case PlayerState::Opening:
        return "Opening";
    case PlayerState::Playing:
        return "Playing";
    case PlayerState::Paused:
        return "Paused";
    case PlayerState::Started:
        return "Started";
    case PlayerState::Ended:
        return "Ended";
    }
    return "?";
}

inline QString namesOf(const QList<PlayerState>& listStates)
{
    QStringList listText;
    for (PlayerState state : listStates)
        listText << QString::fromLatin1(nameOf(state));
    return listText.join(QLatin1Char(' '));
}

inline char* toString(PlayerState state)
{
    return qstrdup(nameOf(state));
}

inline char* toString(const QList<PlayerState>& listStates)
{
    return qstrdup(("(" + namesOf(listStates) + ")").toUtf8().constData());
}

namespace enginetest {

// Quiet, repeatable engine options for tests; strAudio selects the audio
// output ("adummy" runs audio-only media faster than real time, "afile"
// decodes in real time into a file).
inline void useQuietEngine(const QString& strAudio = QStringLiteral("adummy"))
{
    QString strArgs = QStringLiteral(
        "--no-video-title-show --no-sub-autodetect-file --no-metadata-network-access --no-lua --no-interact "
        "--avcodec-hw=none");
    if (strAudio == QLatin1String("afile"))
        strArgs += QStringLiteral(" --aout=afile --audiofile-file=/dev/null");
    else
        strArgs += QStringLiteral(" --aout=") + strAudio;
    qputenv("REELHALL_VLC_EXTRA_ARGS", strArgs.toUtf8());
}

// What every open that starts announces first.
inline QList<PlayerState> startSequence()
{
    return {PlayerState::Opening, PlayerState::Playing, PlayerState::Started};
}

// Records every state the player announces, in order.
class StateLog : public QObject
{
    Q_OBJECT
public:
    explicit StateLog(QVlcPlayer* pPlayer) : m_pPlayer(pPlayer)
    {
        connect(pPlayer, &QVlcPlayer::stateChanged, this,
                [this](int nState) { m_listStates << static_cast<PlayerState>(nState); });
    }

    const QList<PlayerState>& states() const { return m_listStates; }
    void clear() { m_listStates.clear(); }
    int count(PlayerState state) const { return m_listStates.count(state); }
    bool contains(PlayerState state) const { return m_listStates.contains(state); }
    // The states with repeats folded: Opening Playing Started Ended Ended
    // gives Opening Playing Started Ended.
    QList<PlayerState> distinct() const
    {
        QList<PlayerState> listResult;
        for (PlayerState state : m_listStates) {
            if (listResult.isEmpty() || listResult.last() != state)
                listResult << state;
        }
        return listResult;
    }
    QString text() const { return namesOf(m_listStates); }
    // Waits until the player's state is one of listStates, announced.
    bool waitForAny(const QList<PlayerState>& listStates, int nTimeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!(listStates.contains(m_pPlayer->playerState()) &&
                 m_listStates.contains(m_pPlayer->playerState()))) {
            if (timer.elapsed() > nTimeoutMs)
                return false;
            QTest::qWait(20);
        }
        return true;
    }
    // Waits until the player's state is the given one (announced after this call or before).
    bool waitFor(PlayerState state, int nTimeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!(m_pPlayer->playerState() == state && m_listStates.contains(state))) {
            if (timer.elapsed() > nTimeoutMs)
                return false;
            QTest::qWait(20);
        }
        return true;
    }

private:
    QVlcPlayer* m_pPlayer;
    QList<PlayerState> m_listStates;
};

// Lets the event loop run for nMs (not an assertion: for letting stale events
// arrive when a test checks that nothing changes).
inline void settle(int nMs)
{
    QTest::qWait(nMs);
}

} // namespace enginetest
