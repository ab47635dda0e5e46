#pragma once

#include "engine/PlayerState.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The decisions of the main window that depend on values only: time texts,
// resume arithmetic, path kinds, the recent list, disc navigation. Kept apart
// from the widgets so that each rule can be checked on its own.
namespace PlaybackRules {

// "hh:mm:ss" of a time of day made of whole hours, minutes and seconds; empty
// when the time is no time of day (24 hours or more, negative).
QString timeText(float fSeconds);
// What the time labels show when nothing plays.
QString emptyTimeText();

// The resume value for media left at nPosition seconds of fLength: 0 (which
// removes the point) when less than 2 s remain, otherwise the position.
int resumeValueAt(int nPosition, float fLength);
// Where a stored point fPoint starts playback: 0 when the media is already
// within 2 s of its end or the point is; otherwise the point.
float startPointFor(float fPoint, int nPosition, float fLength);
// The resume map with fSeconds stored under strKey (removed when not above 0).
// An empty key changes nothing.
QVariantMap withResumePoint(const QVariantMap& mapPoints, const QString& strKey, float fSeconds);

// Suffix rules (case-sensitive, as the engine modes expect).
bool isGifFile(const QString& strPath);
bool isIsoFile(const QString& strPath);

enum class PathKind
{
    FileOrAddress,
    Folder,
    Nothing
};
// bNetworkAddress: the engine recognises the path as a network address.
PathKind classifyPath(const QString& strPath, bool bNetworkAddress);

// "dvd_" or "bd_" followed by "disc" (on an optical drive) or "folder".
QString discLabel(bool bDvd, bool bOnOpticalDrive);
// A disc root with forward slashes and a trailing "/".
QString discTailPath(const QString& strRoot);
// The path a hand-over string asks for: a quote closing a folder argument
// that ended in a backslash is dropped. Empty when the string holds nothing.
QString handOverPath(const QString& strText);

// Filter of the Open File dialog from its two translated words.
QString openFileFilter(const QString& strMediaFiles, const QString& strAllFiles);

// The recent list with strPath as its new head and no other copy of it.
QStringList withRecentHead(const QStringList& listRecent, const QString& strPath);
// The entries the recent menu lists: the first nCount, empty ones skipped.
QStringList recentMenuEntries(const QStringList& listRecent, int nCount);
// True when the list's first entry names a file.
bool hasRecentHead(const QStringList& listRecent);

// Seek bar value after a forward (+) or backward (-) step, kept in the bar.
int fastViewTarget(int nValue, int nStep, int nMinimum, int nMaximum);
// Volume kept in 0 .. 125.
int clampVolume(int nVolume);

// A disc position as the navigation controls see it.
struct DiscPosition
{
    bool bDiscOpened = false;
    PlayerState eState = PlayerState::Idle;
    int nTitle = -1;        // current title
    int nChapter = -1;      // current chapter, -1 when none
    int nTitleCount = 0;    // titles listed
    int nChapterCount = -1; // chapters of the current title, -1 when it is not listed
    bool bDvd = false;
    bool bMenuShown = false; // the Blu-ray menu view shows
};

// Enabling of one control: left as it is, switched off or on.
enum class Switch
{
    Keep,
    Off,
    On
};

struct NavigationEnabling
{
    Switch ePrevTitle = Switch::Keep;
    Switch eNextTitle = Switch::Keep;
    Switch ePrevChapter = Switch::Keep;
    Switch eNextChapter = Switch::Keep;
    Switch eActionPrev = Switch::Keep; // actionPrevious
    Switch eActionNext = Switch::Keep; // actionNext
    Switch eBtnPrev = Switch::Keep;    // btnPrev of the main window
    Switch eBtnNext = Switch::Keep;
    Switch ePanelPrev = Switch::Keep; // btnPrev of the full-screen panel
    Switch ePanelNext = Switch::Keep;
};

NavigationEnabling navigationEnabling(const DiscPosition& pos);

// A title or chapter to go to.
struct NavigationStep
{
    enum Kind
    {
        None,
        Title,
        Chapter
    };
    Kind eKind = None;
    int nIndex = -1;
};

NavigationStep nextStep(const DiscPosition& pos);
NavigationStep previousStep(const DiscPosition& pos);
NavigationStep nextChapterStep(const DiscPosition& pos);
NavigationStep previousChapterStep(const DiscPosition& pos);
NavigationStep nextTitleStep(const DiscPosition& pos);
NavigationStep previousTitleStep(const DiscPosition& pos);

} // namespace PlaybackRules
