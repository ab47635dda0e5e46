#pragma once

#include "engine/QVlcPlayer.h"

#include <QList>
#include <QObject>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QtTest>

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

// Records every state the player announces, in order.
class StateLog : public QObject
{
    Q_OBJECT
public:
    explicit StateLog(QVlcPlayer* pPlayer) : m_pPlayer(pPlayer)
    {
        connect(pPlayer, &QVlcPlayer::stateChanged, this, [this](int nState) { m_listStates << nState; });
    }

    const QList<int>& states() const { return m_listStates; }
    void clear() { m_listStates.clear(); }
    int count(int nState) const { return m_listStates.count(nState); }
    bool contains(int nState) const { return m_listStates.contains(nState); }
    // The states with repeats folded: 1 2 4 5 5 5 gives 1 2 4 5.
    QList<int> distinct() const
    {
        QList<int> listResult;
        for (int nState : m_listStates) {
            if (listResult.isEmpty() || listResult.last() != nState)
                listResult << nState;
        }
        return listResult;
    }
    QString text() const
    {
        QStringList listText;
        for (int nState : m_listStates)
            listText << QString::number(nState);
        return listText.join(QLatin1Char(' '));
    }
    // Waits until the player's state is one of listStates, announced.
    bool waitForAny(const QList<int>& listStates, int nTimeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!(listStates.contains(m_pPlayer->state()) && m_listStates.contains(m_pPlayer->state()))) {
            if (timer.elapsed() > nTimeoutMs)
                return false;
            QTest::qWait(20);
        }
        return true;
    }
    // Waits until the player's state is nState (announced after this call or before).
    bool waitFor(int nState, int nTimeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!(m_pPlayer->state() == nState && m_listStates.contains(nState))) {
            if (timer.elapsed() > nTimeoutMs)
                return false;
            QTest::qWait(20);
        }
        return true;
    }

private:
    QVlcPlayer* m_pPlayer;
    QList<int> m_listStates;
};

// Lets the event loop run for nMs (not an assertion: for letting stale events
// arrive when a test checks that nothing changes).
inline void settle(int nMs)
{
    QTest::qWait(nMs);
}

} // namespace enginetest
