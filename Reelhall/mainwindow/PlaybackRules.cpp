/*
 * Turns plain values into the decisions of the window: texts, resume seconds, path kinds, list
 * contents and disc navigation. No state is kept between calls, and only classifyPath looks at the
 * file system. Disc navigation has two halves fed by the same DiscPosition: navigationEnabling
 * says which controls can be used, and the step functions say where a press leads. nextStep and
 * previousStep move by chapter and fall back on the title steps at the ends of a title; a step of
 * kind None means there is nowhere to go.
 */
#include "PlaybackRules.h"

#include <QFileInfo>
#include <QTime>

namespace PlaybackRules {

namespace {

// In seconds. The comparisons are strict, so media with exactly 2 s left still keeps its point.
const float kResumeMargin = 2.0f;
const int kMaxVolume = 125;

Switch switchOf(bool bOn)
{
    return bOn ? Switch::On : Switch::Off;
}

NavigationStep stepTo(NavigationStep::Kind eKind, int nIndex)
{
    NavigationStep step;
    step.eKind = eKind;
    step.nIndex = nIndex;
    return step;
}

// Chapters of the current title; a title that is not listed has none.
int chapterCount(const DiscPosition& pos)
{
    return pos.nChapterCount < 0 ? 0 : pos.nChapterCount;
}

} // namespace

QString timeText(float fSeconds)
{
    // Each part is cut, not rounded, so the text never runs ahead of the media: 3725.9 s gives 1
    // h, 2 min and 5 s, "01:02:05".
    const int nHours = int(fSeconds / 3600.0f);
    const int nMinutes = int((fSeconds - 3600.0f * float(nHours)) / 60.0f);
    const int nSecs = int(fSeconds - 3600.0f * float(nHours) - 60.0f * float(nMinutes));
    // An invalid time of day gives an empty text.
    return QTime(nHours, nMinutes, nSecs).toString(QStringLiteral("hh:mm:ss"));
}

QString emptyTimeText()
{
    return QStringLiteral("--:--:--");
}

int resumeValueAt(int nPosition, float fLength)
{
    // With a length of 100, position 98 is kept and 99 gives 0. A length of 0, not yet known,
    // gives 0 as well.
    return fLength - float(nPosition) < kResumeMargin ? 0 : nPosition;
}

float startPointFor(float fPoint, int nPosition, float fLength)
{
    // Both the current position and the stored point are tested: with a length of 100, a point of
    // 99 starts at 0 even from position 0, while a point of 40 is used.
    if (fLength - float(nPosition) < kResumeMargin || fLength - fPoint < kResumeMargin)
        return 0.0f;
    return fPoint;
}

QVariantMap withResumePoint(const QVariantMap& mapPoints, const QString& strKey, float fSeconds)
{
    QVariantMap mapResult = mapPoints;
    if (strKey.isEmpty())
        return mapResult;
    if (fSeconds > 0.0f)
        mapResult.insert(strKey, QVariant::fromValue(fSeconds));
    else
        mapResult.remove(strKey);
    return mapResult;
}

bool isGifFile(const QString& strPath)
{
    // Only the part after the last dot counts: "clip.gif.mp4" is no GIF.
    return QFileInfo(strPath).suffix() == QLatin1String("gif");
}

bool isIsoFile(const QString& strPath)
{
    return QFileInfo(strPath).suffix() == QLatin1String("iso");
}

PathKind classifyPath(const QString& strPath, bool bNetworkAddress)
{
    // Tested before the address flag, so an empty path is Nothing even when bNetworkAddress is
    // set.
    if (strPath.isEmpty())
        return PathKind::Nothing;
    const QFileInfo info(strPath);
    // An address counts without existing on disk, and it wins over a folder of the same name.
    if (info.isFile() || bNetworkAddress)
        return PathKind::FileOrAddress;
    if (info.isDir())
        return PathKind::Folder;
    return PathKind::Nothing;
}

QString discLabel(bool bDvd, bool bOnOpticalDrive)
{
    return (bDvd ? QStringLiteral("dvd_") : QStringLiteral("bd_")) +
           (bOnOpticalDrive ? QStringLiteral("disc") : QStringLiteral("folder"));
}

QString discTailPath(const QString& strRoot)
{
    QString strPath = strRoot;
    strPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "D:" and "D:\" both become "D:/", so callers can append a relative path directly.
    if (!strPath.endsWith(QLatin1Char('/')))
        strPath += QLatin1Char('/');
    return strPath;
}

QString handOverPath(const QString& strText)
{
    // The trimmed text serves for this test only; blanks around a real path are kept.
    if (strText.trimmed().isEmpty())
        return QString();
    QString strPath = strText;
    if (strPath.endsWith(QLatin1Char('"')))
        strPath.chop(1);
    return strPath;
}

QString openFileFilter(const QString& strMediaFiles, const QString& strAllFiles)
{
    // Qt's dialog on this platform separates the patterns of one filter with
    // blanks (a ";" would make the whole list one pattern that matches
    // nothing) and matches them regardless of case. All files are "*": "*.*"
    // would hide the files without an extension.
    return strMediaFiles +
           QStringLiteral(
               "(*.ts *.mts *.m2ts *.trp *.tp *.mpg *.mpeg *.mpeg2 *.vob *.dat *.mp4 *.m4v *.rm "
               "*.rmvb *.wmv *.asf *.mkv *.avi *.3gp *.3g2 *.flv *.swf *.f4v *.mpv *.mod *.tod *.qt "
               "*.mov *.dv *.dif *.mjpg *.mjpeg *.webm *.MXF *.mxf *.mp3 *.mp2 *.aac *.ac3 *.wav "
               "*.wma *.m4a *.ra *.ram *.ogg *.au *.aif *.aiff *.ape *.flac *.iso *.gif);;") +
           strAllFiles + QStringLiteral(" (*)");
}

QStringList withRecentHead(const QStringList& listRecent, const QString& strPath)
{
    QStringList listResult = listRecent;
    // The comparison is exact: the same path in another letter case stays as a second entry.
    listResult.removeAll(strPath);
    listResult.prepend(strPath);
    return listResult;
}

QStringList recentMenuEntries(const QStringList& listRecent, int nCount)
{
    QStringList listEntries;
    // nCount limits the positions looked at, not the entries returned: "a", "", "b", "c" with
    // nCount 3 gives "a" and "b".
    for (int i = 0; i < listRecent.size() && i < nCount; ++i) {
        if (!listRecent.at(i).isEmpty())
            listEntries << listRecent.at(i);
    }
    return listEntries;
}

bool hasRecentHead(const QStringList& listRecent)
{
    return !listRecent.isEmpty() && !listRecent.first().isEmpty();
}

int fastViewTarget(int nValue, int nStep, int nMinimum, int nMaximum)
{
    // A maximum below the minimum collapses the range to the minimum, because qBound needs ordered
    // limits. In 0 .. 100, a step of 10 from 95 ends at 100.
    return qBound(nMinimum, nValue + nStep, qMax(nMinimum, nMaximum));
}

int clampVolume(int nVolume)
{
    return qBound(0, nVolume, kMaxVolume);
}

NavigationEnabling navigationEnabling(const DiscPosition& pos)
{
    NavigationEnabling result;
    // Plain media has no titles or chapters, but its previous and next buttons may still walk the
    // play list, so they are switched off only when idle and otherwise left at Keep.
    if (!pos.bDiscOpened || pos.eState == PlayerState::Idle) {
        result.ePrevTitle = result.eNextTitle = Switch::Off;
        result.ePrevChapter = result.eNextChapter = Switch::Off;
        result.eActionPrev = result.eActionNext = Switch::Off;
        if (pos.eState == PlayerState::Idle)
            result.eBtnPrev = result.eBtnNext = result.ePanelPrev = result.ePanelNext = Switch::Off;
        return result;
    }

    const bool bFree = !pos.bMenuShown;
    const int t = pos.nTitle;
    const int c = pos.nChapter;
    const int n = pos.nTitleCount;
    // Titles count from 0, so the last one has t + 1 equal to n.
    result.ePrevTitle = switchOf(t != 0 && bFree);
    result.eNextTitle = switchOf(n != t + 1 && bFree);

    // When the title is not listed, the chapter and button fields stay at Keep.
    if (pos.nChapterCount >= 0) {
        bool bPrev = false;
        if (c != 0) {
            result.ePrevChapter = switchOf(bFree);
            bPrev = bFree;
        } else {
            result.ePrevChapter = Switch::Off;
            // From the first chapter, back goes to the previous title; on a
            // DVD title 0 is the menu, so title 1 has nothing before it.
            bPrev = t != 0 && !(pos.bDvd && t < 2);
        }
        result.eBtnPrev = result.eActionPrev = result.ePanelPrev = switchOf(bPrev);

        // The last chapter leads on to the next title: chapter 4 of 5 in title 1 of 3 is On, in
        // title 2 it is Off.
        const bool bNext = pos.nChapterCount == c + 1 ? n != t + 1 : bFree;
        result.eNextChapter = result.eBtnNext = result.eActionNext = result.ePanelNext = switchOf(bNext);
    }

    // Comes last because it overrides the values worked out above.
    if (pos.bDvd && t == 0) {
        result.ePrevTitle = result.eNextTitle = Switch::Off;
        result.ePrevChapter = result.eNextChapter = Switch::Off;
        result.eBtnPrev = result.eBtnNext = result.ePanelPrev = result.ePanelNext = Switch::Off;
    }
    return result;
}

NavigationStep nextStep(const DiscPosition& pos)
{
    const int nChapters = chapterCount(pos);
    // An unlisted title counts as 0 chapters, so the limit is -1 and the step goes to the next
    // title. With 5 chapters, chapter 3 leads to 4 and chapter 4 to the next title.
    if (pos.nChapter == -1 || pos.nChapter >= nChapters - 1)
        return nextTitleStep(pos);
    return stepTo(NavigationStep::Chapter, pos.nChapter + 1);
}

NavigationStep previousStep(const DiscPosition& pos)
{
    if (pos.nChapter > 0)
        return stepTo(NavigationStep::Chapter, pos.nChapter - 1);
    return previousTitleStep(pos);
}

NavigationStep nextChapterStep(const DiscPosition& pos)
{
    // Unlike nextStep, this never leaves the title: the last chapter gives None.
    if (pos.nChapter < chapterCount(pos) - 1)
        return stepTo(NavigationStep::Chapter, pos.nChapter + 1);
    return NavigationStep();
}

NavigationStep previousChapterStep(const DiscPosition& pos)
{
    if (pos.nChapter > 0)
        return stepTo(NavigationStep::Chapter, pos.nChapter - 1);
    // Back in the first chapter restarts it.
    if (pos.nChapter == 0)
        return stepTo(NavigationStep::Chapter, 0);
    return NavigationStep();
}

NavigationStep nextTitleStep(const DiscPosition& pos)
{
    if (pos.nTitle + 1 < pos.nTitleCount)
        return stepTo(NavigationStep::Title, pos.nTitle + 1);
    return NavigationStep();
}

NavigationStep previousTitleStep(const DiscPosition& pos)
{
    if (pos.nTitle > 0)
        return stepTo(NavigationStep::Title, pos.nTitle - 1);
    return NavigationStep();
}

} // namespace PlaybackRules
