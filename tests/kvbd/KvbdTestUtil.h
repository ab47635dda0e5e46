#pragma once

// Shared pieces of the Blu-ray module suites: a player on a real video
// widget, discs opened through the disc library session, and what
// libbluray's own bd_list_titles says of a disc.

#include "../engine/EngineTestUtil.h"
#include "BluRayMedia.h"
#include "QVlcTitleInfo.h"
#include "engine/BDStreamBridge.h"
#include "engine/QVlcPlayer.h"
#include "widgets/VlcVideoWidget.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vlc/vlc.h>

#include <functional>

namespace kvbdtest {

struct ListedTitle
{
    QString strDuration; // hh:mm:ss
    int nChapters = 0;
    QString strPlaylist;
};

struct ListedDisc
{
    int nMainTitle = -1; // from 0
    QList<ListedTitle> listTitles;
};

// bd_list_titles of the libbluray-bin package, read back.
inline ListedDisc listTitlesOf(const QString& strRoot)
{
    ListedDisc disc;
    QProcess process;
    process.start(QStringLiteral("bd_list_titles"), {strRoot});
    if (!process.waitForFinished(30000))
        return disc;
    const QString strOut = QString::fromUtf8(process.readAllStandardOutput());
    const QRegularExpression reMain(QStringLiteral("^Main title: (\\d+)"),
                                    QRegularExpression::MultilineOption);
    const QRegularExpression reTitle(
        QStringLiteral(
            "^index:\\s+\\d+ duration: (\\d\\d:\\d\\d:\\d\\d) chapters:\\s+(\\d+) .*playlist: (\\d+\\.mpls)"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch main = reMain.match(strOut);
    if (main.hasMatch())
        disc.nMainTitle = main.captured(1).toInt() - 1;
    auto it = reTitle.globalMatch(strOut);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        disc.listTitles.append({m.captured(1), m.captured(2).toInt(), m.captured(3)});
    }
    return disc;
}

inline bool waitUntil(const std::function<bool()>& fnDone, int nTimeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!fnDone()) {
        if (timer.elapsed() > nTimeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// The engine's own view of the current title and chapter.
inline int engineTitle(QVlcPlayer* pPlayer)
{
    return libvlc_media_player_get_title(pPlayer->mediaPlayer());
}
inline int engineChapter(QVlcPlayer* pPlayer)
{
    return libvlc_media_player_get_chapter(pPlayer->mediaPlayer());
}
inline double engineSeconds(QVlcPlayer* pPlayer)
{
    return double(libvlc_media_player_get_time(pPlayer->mediaPlayer())) / 1000.0;
}

// A player bound to a shown video widget, as the window binds it.
class PlayerFixture
{
public:
    PlayerFixture()
    {
        m_pVideo = new VlcVideoWidget;
        m_pVideo->resize(320, 240);
        m_pVideo->show();
        m_bExposed = QTest::qWaitForWindowExposed(m_pVideo);
        m_pPlayer = new QVlcPlayer;
        m_pPlayer->setVideoWidget(m_pVideo);
    }
    ~PlayerFixture()
    {
        delete m_pPlayer;
        delete m_pVideo;
    }
    PlayerFixture(const PlayerFixture&) = delete;
    PlayerFixture& operator=(const PlayerFixture&) = delete;

    QVlcPlayer* player() const { return m_pPlayer; }
    bool isExposed() const { return m_bExposed; }

    // Opens the disc library session on strRoot and plays the disc as the
    // window does without a menu view (started as a resume, so that the
    // engine does not hold it at its first frame).
    // With bResume the start is handled as a resume (no pause for a menu).
    bool openDisc(const QString& strRoot, bool bBDAV, bool bResume = true)
    {
        m_pPlayer->stopQuiet();
        const bool bOpened = openBDSession(strRoot);
        m_pPlayer->setResumePending(bResume);
        m_pPlayer->openBD(strRoot, QImage(), bBDAV);
        return bOpened;
    }

private:
    VlcVideoWidget* m_pVideo = nullptr;
    QVlcPlayer* m_pPlayer = nullptr;
    bool m_bExposed = false;
};

inline QJsonArray manifestTitles(const QString& strDisc, const QString& strLayout)
{
    return rhtest::BluRayMedia::manifest(strDisc)
        .value(strLayout)
        .toObject()
        .value(QStringLiteral("titles"))
        .toArray();
}

} // namespace kvbdtest
