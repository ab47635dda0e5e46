#pragma once

#include "mainwindow/PlaybackRules.h"

#include <QString>

// What the window knows of the media it opened last. The open flow sets it,
// the presentation, the menus and the history read it; the stopped
// presentation drops the disc part.
struct MediaSession
{
    QString m_strCurMediaPath;
    // Key of the resume point; empty while no point may be saved.
    QString m_strResumeKey;
    // A Blu-ray's own name (META/DL); empty for everything else.
    QString m_strDiscName;
    bool m_bFromPlaylist = false;
    // "load_success" was sent for this media.
    bool m_bLoadReported = false;
    bool m_bIsoFile = false;
    bool m_bDiscOpened = false;
    bool m_bOnOpticalDrive = false;
    bool m_bDvd = false;
    float m_fLength = 0.0f;
    bool m_bHasVideo = false;
    bool m_bHasAudio = false;
    bool m_bHasSubtitle = false;
    bool m_bBDMenuShown = false;
    // The close procedure runs.
    bool m_bClosing = false;

    void clearDisc()
    {
        m_bIsoFile = false;
        m_bDiscOpened = false;
        m_bOnOpticalDrive = false;
        m_bDvd = false;
    }
    QString discLabel() const { return PlaybackRules::discLabel(m_bDvd, m_bOnOpticalDrive); }
};
