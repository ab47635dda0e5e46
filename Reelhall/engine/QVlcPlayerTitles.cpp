// Titles, chapters and tracks.
#include "QVlcPlayer.h"
#include "QVlcTitleInfo.h"
#include "engine/VlcInternals.h"

#include <vlc/vlc.h>

namespace {

// The title and chapter description lists have no replacement in libVLC 3
// that keeps the engine's description ids.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
libvlc_track_description_t* titleDescriptions(libvlc_media_player_t* pPlayer)
{
    return libvlc_video_get_title_description(pPlayer);
}

libvlc_track_description_t* chapterDescriptions(libvlc_media_player_t* pPlayer, int nTitle)
{
    return libvlc_video_get_chapter_description(pPlayer, nTitle);
}
#pragma GCC diagnostic pop

QString descriptionName(const libvlc_track_description_t* pEntry)
{
    return QString::fromUtf8(pEntry->psz_name ? pEntry->psz_name : "");
}

// Takes over pList: the entries are copied and the engine's list is released here, so the caller
// must not use it again. The new VlcTrackInfo objects belong to listTracks. A null list adds
// nothing.
void appendTracks(QList<VlcTrackInfo*>& listTracks, libvlc_track_description_t* pList)
{
    for (libvlc_track_description_t* pEntry = pList; pEntry; pEntry = pEntry->p_next) {
        auto* pTrack = new VlcTrackInfo;
        pTrack->m_nId = pEntry->i_id;
        pTrack->m_strName = descriptionName(pEntry);
        listTracks.append(pTrack);
    }
    if (pList)
        libvlc_track_description_list_release(pList);
}

} // namespace

// Number 3 at 3725000 ms gives "3. 01:02:05": 1 hour, then 125000 ms left for 2 minutes, then 5000
// ms for 5 seconds. Fractions of a second are cut off, not rounded.
QString QVlcPlayer::numberedTimeName(int nNumber, qint64 nMs)
{
    return QStringLiteral("%1. %2:%3:%4")
        .arg(nNumber)
        .arg(nMs / 3600000, 2, 10, QLatin1Char('0'))
        .arg((nMs % 3600000) / 60000, 2, 10, QLatin1Char('0'))
        .arg((nMs % 60000) / 1000, 2, 10, QLatin1Char('0'));
}

// Expects ascending starts and finds the last one not after nMs. With 0, 60000 and 150000, a time
// of 70000 stops at index 2 and gives 1; exactly 60000 also gives 1, and 200000 runs through and
// gives 2. A time before the first start gives 0, an empty list gives -1.
int QVlcPlayer::chapterIndexAt(const QList<qint64>& listStarts, qint64 nMs)
{
    for (int i = 0; i < listStarts.size(); ++i) {
        if (listStarts.at(i) > nMs)
            return i == 0 ? 0 : i - 1;
    }
    return listStarts.size() - 1;
}

// A plain file with chapters (Matroska, MP4) is listed as one title holding
// them, so that the chapter menu, the playlist and the chapter keys work as
// for a disc. Files without chapters, or with a single one, list nothing.
void QVlcPlayer::buildFileChapters()
{
    libvlc_chapter_description_t** ppChapters = nullptr;
    // -1 asks for the chapters of the current title. A negative result means that there are none
    // to read and nothing to release.
    const int nCount = libvlc_media_player_get_full_chapter_descriptions(m_pMediaPlayer, -1, &ppChapters);
    if (nCount < 2) {
        // A single chapter is not listed, but the engine has still allocated the array for it.
        if (nCount > 0)
            libvlc_chapter_descriptions_release(ppChapters, unsigned(nCount));
        return;
    }
    auto* pTitle = new QVlcTitleInfo;
    // The engine may report -1 for a file without titles; the listed title then gets id 0.
    pTitle->m_nId = qMax(0, libvlc_media_player_get_title(m_pMediaPlayer));
    pTitle->m_bMenu = false;
    // The length known at this moment, so it is 0 if the engine has not reported one yet.
    pTitle->m_nLength = m_nLength;
    pTitle->m_strName = currentMediaName();
    for (int j = 0; j < nCount; ++j) {
        const libvlc_chapter_description_t* pEntry = ppChapters[j];
        auto* pInfo = new QVlcChapterInfo;
        pInfo->m_nId = j;
        pInfo->m_nStart = pEntry->i_time_offset;
        const QString strName = QString::fromUtf8(pEntry->psz_name ? pEntry->psz_name : "").trimmed();
        // A chapter with no name, or one of blanks, is named by its number and start, such as "2.
        // 00:05:30".
        pInfo->m_strName = strName.isEmpty() ? numberedTimeName(j + 1, pInfo->m_nStart) : strName;
        pTitle->m_listChapters.append(pInfo);
    }
    // Names and offsets have been copied by now; pEntry must not be used after this.
    libvlc_chapter_descriptions_release(ppChapters, unsigned(nCount));
    m_listTitles.append(pTitle);
}

// The listed title the engine plays: a plain file's one title also when the
// engine reports none.
int QVlcPlayer::listedTitleIndex() const
{
    const int nTitle = libvlc_media_player_get_title(m_pMediaPlayer);
    // For a disc a negative title is passed on, and setChapter and currentChapter turn it down.
    if (nTitle < 0 && m_listTitles.size() == 1 && !isDiscMrl(m_strCurrentMrl))
        return 0;
    return nTitle;
}

// Replaces the whole list. Discs take their titles from the engine's descriptions, joined by
// position with lengths, flags and chapter starts from the input; other media go through
// buildFileChapters. Pointers into the old list are invalid afterwards.
void QVlcPlayer::buildTitles()
{
    clearTitles();
    if (!m_pMediaPlayer)
        return;
    if (!isDiscMrl(m_strCurrentMrl)) {
        buildFileChapters();
        return;
    }
    const vlcinternal::InputRef input(m_pMediaPlayer);
    const int nCount = libvlc_media_player_get_title_count(m_pMediaPlayer);
    libvlc_track_description_t* pTitles = titleDescriptions(m_pMediaPlayer);
    libvlc_track_description_t* pEntry = pTitles;
    // The index feeds the engine queries while pEntry walks the description list, so both advance
    // together and the loop ends with the shorter of the two.
    for (int i = 0; i < nCount && pEntry; ++i, pEntry = pEntry->p_next) {
        vlcinternal::TitleInfo info;
        const bool bInfo = input.titleInfo(i, &info);
        const int nChapters = libvlc_media_player_get_chapter_count_for_title(m_pMediaPlayer, i);

        auto* pTitle = new QVlcTitleInfo;
        pTitle->m_nId = pEntry->i_id;
        // Any flag set marks the title as a menu. If the input gave no information, the title
        // counts as an ordinary one of unknown length.
        pTitle->m_bMenu = bInfo && info.m_nFlags != 0;
        // Microseconds to milliseconds: 5400000000 becomes 5400000, and the first title is then
        // named "1. 01:30:00".
        pTitle->m_nLength = bInfo ? info.m_nLengthUs / 1000 : 0;
        if (pTitle->m_nLength != 0) {
            pTitle->m_strName = numberedTimeName(i + 1, pTitle->m_nLength);
        } else {
            const QString strName = descriptionName(pEntry);
            // Without a length the engine's own name is used, less everything up to the first
            // space: "Title 3" becomes "3". A name without a space is kept whole.
            const int nSpace = strName.indexOf(QLatin1Char(' '));
            pTitle->m_strName = nSpace >= 0 ? strName.mid(nSpace + 1) : strName;
        }

        libvlc_track_description_t* pChapters = chapterDescriptions(m_pMediaPlayer, i);
        libvlc_track_description_t* pChapter = pChapters;
        for (int j = 0; j < nChapters && pChapter; ++j, pChapter = pChapter->p_next) {
            auto* pInfo = new QVlcChapterInfo;
            pInfo->m_nId = pChapter->i_id;
            // -1 stands for an unknown start, either because the input gave no information or
            // because it lists fewer seek points than there are chapters. Such a chapter keeps the
            // engine's name instead of a time.
            const qint64 nStart =
                bInfo && j < info.m_listSeekpointsUs.size() ? info.m_listSeekpointsUs.at(j) / 1000 : -1;
            if (nStart != -1) {
                pInfo->m_nStart = nStart;
                pInfo->m_strName = numberedTimeName(j + 1, nStart);
            } else {
                pInfo->m_nStart = -1;
                pInfo->m_strName = descriptionName(pChapter);
            }
            pTitle->m_listChapters.append(pInfo);
        }
        if (pChapters)
            libvlc_track_description_list_release(pChapters);
        m_listTitles.append(pTitle);
    }
    if (pTitles)
        libvlc_track_description_list_release(pTitles);
}

// Fills the lists only when all three are empty, so repeated calls don't add duplicates. To read
// the tracks again, clearTracks has to come first, as in refreshTracks.
void QVlcPlayer::buildTracks()
{
    if (!m_pMediaPlayer || !m_listVideoTracks.isEmpty() || !m_listAudioTracks.isEmpty() ||
        !m_listSubtitleTracks.isEmpty())
        return;
    const int nVideoCount = libvlc_video_get_track_count(m_pMediaPlayer);
    // The engine counts its "Disable" entry as well, so one real video track gives 2. The size is
    // marked as pending together with it, since it has still to be found out.
    m_bHasVideo = m_bVideoSizePending = nVideoCount > 1;
    m_szVideo = QSize(0, 0);
    appendTracks(m_listVideoTracks, libvlc_video_get_track_description(m_pMediaPlayer));
    appendTracks(m_listAudioTracks, libvlc_audio_get_track_description(m_pMediaPlayer));
    appendTracks(m_listSubtitleTracks, libvlc_video_get_spu_description(m_pMediaPlayer));
}

// Runs a second after addSlave. A new subtitle file replaces the subtitle list alone; a new audio
// file rebuilds all lists, which also resets the video size and marks it as pending again if there
// is video.
void QVlcPlayer::rebuildTracksAfterSlave(bool bAudio)
{
    if (!m_pMediaPlayer)
        return;
    if (bAudio) {
        clearTracks();
        buildTracks();
    } else {
        qDeleteAll(m_listSubtitleTracks);
        m_listSubtitleTracks.clear();
        appendTracks(m_listSubtitleTracks, libvlc_video_get_spu_description(m_pMediaPlayer));
    }
    m_bTracksBuilt = true;
    emit trackInfoChanged();
}

// The streams changed while playing: the lists follow the engine's ids. The
// video size stays known; a changed one is announced at the next position.
void QVlcPlayer::refreshTracks()
{
    if (!m_pMediaPlayer)
        return;
    // buildTracks sets the size to 0, so it is kept here and put back. The pending flag set by
    // buildTracks stays, and that is what lets a changed size be noticed.
    const QSize szVideo = m_szVideo;
    clearTracks();
    buildTracks();
    m_szVideo = szVideo;
    emit trackInfoChanged();
}

// Deletes the player's own entries. Lists handed out by trackList are copies and stay valid.
void QVlcPlayer::clearTracks()
{
    qDeleteAll(m_listVideoTracks);
    m_listVideoTracks.clear();
    qDeleteAll(m_listAudioTracks);
    m_listAudioTracks.clear();
    qDeleteAll(m_listSubtitleTracks);
    m_listSubtitleTracks.clear();
}

void QVlcPlayer::clearTitles()
{
    qDeleteAll(m_listTitles);
    m_listTitles.clear();
}

// Appends copies that belong to the caller, who gives them back through releaseTitleList; they
// outlive a rebuild of m_listTitles. Ids, names and the menu flag are copied, but title lengths
// and chapter starts are not, so don't read times from them.
void QVlcPlayer::titleList(QList<QVlcTitleInfo*>& listOut) const
{
    for (const QVlcTitleInfo* pTitle : m_listTitles) {
        auto* pCopy = new QVlcTitleInfo;
        pCopy->m_nId = pTitle->m_nId;
        pCopy->m_bMenu = pTitle->m_bMenu;
        pCopy->m_strName = pTitle->m_strName;
        for (const QVlcChapterInfo* pChapter : pTitle->m_listChapters) {
            auto* pChapterCopy = new QVlcChapterInfo;
            pChapterCopy->m_nId = pChapter->m_nId;
            pChapterCopy->m_strName = pChapter->m_strName;
            pCopy->m_listChapters.append(pChapterCopy);
        }
        listOut.append(pCopy);
    }
}

void QVlcPlayer::releaseTitleList(QList<QVlcTitleInfo*>& listTitles)
{
    qDeleteAll(listTitles);
    listTitles.clear();
}

// The engine's count, not the size of m_listTitles: a plain file with chapters has one listed
// title whatever the engine reports.
int QVlcPlayer::titleCount() const
{
    return m_pMediaPlayer ? libvlc_media_player_get_title_count(m_pMediaPlayer) : 0;
}

// The engine's own number, without the fallback to 0 that listedTitleIndex makes for a plain file.
int QVlcPlayer::currentTitle() const
{
    return m_pMediaPlayer ? libvlc_media_player_get_title(m_pMediaPlayer) : -1;
}

// Switches the title and forgets what belonged to the old one: time, length, tracks and video
// size. The result tells that there is a player, not that the engine accepted the index.
bool QVlcPlayer::setTitle(int nIndex)
{
    if (!m_pMediaPlayer)
        return false;
    libvlc_media_player_set_title(m_pMediaPlayer, nIndex);
    m_nCurrentTime = 0;
    // Comes from the list made by buildTitles; an index outside it, or a title of unknown length,
    // gives 0 and no lengthChanged. The signal carries seconds, so 5400000 ms is sent as 5400.0.
    m_nLength = nIndex >= 0 && nIndex < m_listTitles.size() ? m_listTitles.at(nIndex)->m_nLength : 0;
    // The new title may have other streams, so the track lists are emptied below and marked as not
    // built.
    m_bTracksBuilt = false;
    m_bHasVideo = false;
    m_bVideoSizePending = false;
    m_szVideo = QSize(0, 0);
    clearTracks();
    libvlc_media_player_set_time(m_pMediaPlayer, 0);
    noteJump();
    // The engine does not always report a new length for the new title: the
    // seek bar follows the title's own length at once.
    if (m_nLength > 0)
        emit lengthChanged(float(double(m_nLength) / 1000.0));
    return true;
}

// Jumps by time to the listed start instead of asking the engine for a chapter, so it works alike
// for discs and for files with chapters. nIndex counts within the title being played; false means
// no player, no listed title or an index out of range.
bool QVlcPlayer::setChapter(int nIndex)
{
    if (!m_pMediaPlayer)
        return false;
    const int nTitle = listedTitleIndex();
    if (nTitle < 0 || nTitle >= m_listTitles.size())
        return false;
    const QList<QVlcChapterInfo*>& listChapters = m_listTitles.at(nTitle)->m_listChapters;
    if (nIndex < 0 || nIndex >= listChapters.size())
        return false;
    libvlc_media_player_set_time(m_pMediaPlayer, listChapters.at(nIndex)->m_nStart);
    noteJump();
    return true;
}

// Works from the playing time and the listed starts, the counterpart of setChapter. With starts 0
// and 60000, a time of 61000 gives 1. It gives -1 without a player or a listed title, and also
// past time 0 in a title without chapters.
int QVlcPlayer::currentChapter() const
{
    if (!m_pMediaPlayer)
        return -1;
    const int nTitle = listedTitleIndex();
    if (nTitle < 0 || nTitle >= m_listTitles.size())
        return -1;
    const qint64 nTime = libvlc_media_player_get_time(m_pMediaPlayer);
    if (nTime == 0)
        return 0;
    QList<qint64> listStarts;
    for (const QVlcChapterInfo* pChapter : m_listTitles.at(nTitle)->m_listChapters)
        listStarts.append(pChapter->m_nStart);
    return chapterIndexAt(listStarts, nTime);
}

// Appends copies to listOut without emptying it; the caller frees them with releaseTrackList. An
// unknown type adds nothing.
void QVlcPlayer::trackList(int nType, QList<VlcTrackInfo*>& listOut) const
{
    const QList<VlcTrackInfo*>* pList = nullptr;
    switch (nType) {
    case VlcVideoTrack:
        pList = &m_listVideoTracks;
        break;
    case VlcAudioTrack:
        pList = &m_listAudioTracks;
        break;
    case VlcSubtitleTrack:
        pList = &m_listSubtitleTracks;
        break;
    default:
        return;
    }
    for (const VlcTrackInfo* pTrack : *pList)
        listOut.append(new VlcTrackInfo(*pTrack));
}

void QVlcPlayer::releaseTrackList(QList<VlcTrackInfo*>& listTracks)
{
    qDeleteAll(listTracks);
    listTracks.clear();
}

// Returns the engine's id, which matches m_nId in the lists and is not a position in them. -1
// stands for no selected track as well as for no player or an unknown type.
int QVlcPlayer::currentTrack(int nType) const
{
    if (!m_pMediaPlayer)
        return -1;
    switch (nType) {
    case VlcVideoTrack:
        return libvlc_video_get_track(m_pMediaPlayer);
    case VlcAudioTrack:
        return libvlc_audio_get_track(m_pMediaPlayer);
    case VlcSubtitleTrack:
        return libvlc_video_get_spu(m_pMediaPlayer);
    default:
        return -1;
    }
}

// nId is an id from trackList, or -1 to switch that kind of track off. True means that the engine
// accepted the choice.
bool QVlcPlayer::setTrack(int nType, int nId)
{
    if (!m_pMediaPlayer)
        return false;
    int nResult = -1;
    switch (nType) {
    case VlcVideoTrack:
        nResult = libvlc_video_set_track(m_pMediaPlayer, nId);
        break;
    case VlcAudioTrack:
        nResult = libvlc_audio_set_track(m_pMediaPlayer, nId);
        break;
    case VlcSubtitleTrack:
        nResult = libvlc_video_set_spu(m_pMediaPlayer, nId);
        break;
    default:
        return false;
    }
    if (nResult != 0)
        return false;
    // Another video track may have another size, so the known one is dropped. With nId -1 no
    // picture follows, and the size is not marked as pending.
    if (nType == VlcVideoTrack && m_bHasVideo) {
        m_szVideo = QSize(0, 0);
        m_bVideoSizePending = nId >= 0;
    }
    return true;
}
