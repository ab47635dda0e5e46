// The engine's Blu-ray access: "kvbd" (BDMV folders and images) and "kvav"
// (BDAV recordings). Lists the disc's titles and chapters, and plays a title
// by chaining VLC's TS demuxer on a stream over the disc, whose stream files
// are read only through the player's m2ts reader.

#include "KvbdDisc.h"

#ifdef HAVE_CONFIG_H
#include "config.h"
#endif

#include <vlc_common.h>
#include <vlc_demux.h>
#include <vlc_es_out.h>
#include <vlc_input.h>
#include <vlc_plugin.h>
#include <vlc_stream.h>
#include <vlc_url.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

// Declared ahead because the module descriptor below names both callbacks before they are defined.
int openModule(vlc_object_t* pObject);
void closeModule(vlc_object_t* pObject);

} // namespace

// clang-format off
vlc_module_begin()
    set_shortname("kvbd")
    set_description("Blu-ray folder and recording access")
    set_category(CAT_INPUT)
    set_subcategory(SUBCAT_INPUT_ACCESS)
    set_capability("access_demux", 0)
    add_shortcut("kvbd", "kvav")
    // Not marked safe: a playlist's options must never name the reader.
    add_string("m2ts-reader", nullptr, "Stream reader", "Address of the player's stream reader", true)
        change_volatile()
    set_callbacks(openModule, closeModule)
vlc_module_end()

struct demux_sys_t
{
    kvbd::Disc disc;
    demux_t* pTs = nullptr;
    int nTitle = -1;
    int nSegment = 0;
    int64_t nPtsDelay = 0;
    // After a seek: its target, reported until the demuxer's time reaches
    // it (the demuxer lands a little before it, and the frames before the
    // target are not shown); -1 otherwise.
    int64_t nSeekTargetUs = -1;
    // A time seek (in the current clip's time) that waits for the clip's
    // new TS demuxer to know its clock; -1 when none.
    int64_t nPendingUs = -1;
    bool bPendingPrecise = true;
    int nPendingTries = 0;
    input_title_t** ppTitles = nullptr;
    // Counts the entries of ppTitles that are filled in, not those allocated.
    int nTitles = 0;
};
// clang-format on

namespace {

// Demux steps a new TS demuxer gets to find its clock for a seek.
constexpr int kMaxPendingTries = 500;

demux_sys_t* sysOf(demux_t* pDemux)
{
    return pDemux->p_sys;
}

// The segment (clip) of the selected title being played.
const kvbd::Segment* currentSegment(demux_sys_t* pSys)
{
    const auto& listSegments = pSys->disc.segments();
    // An index outside the list gives null, which also covers a title without segments.
    if (pSys->nSegment < 0 || static_cast<size_t>(pSys->nSegment) >= listSegments.size())
        return nullptr;
    return &listSegments[static_cast<size_t>(pSys->nSegment)];
}

// The stream the TS demuxer reads: the bytes of the current segment.
ssize_t titleRead(stream_t* pStream, void* pBuffer, size_t nSize)
{
    // The stream has no state of its own: its p_sys is the demuxer's demux_sys_t under another
    // type.
    demux_sys_t* pSys = reinterpret_cast<demux_sys_t*>(pStream->p_sys);
    const kvbd::Segment* pSegment = currentSegment(pSys);
    const uint64_t nPos = pSys->disc.tell();
    // The disc's position counts from the title's start, as nEnd does. Reporting the end here,
    // though the title may go on, is what makes the TS demuxer finish so that demuxStep can start
    // the next clip.
    if (!pSegment || nPos >= pSegment->nEnd)
        return 0;
    const uint64_t nLeft = pSegment->nEnd - nPos;
    // At most 1 MiB per call, which also keeps the value within an int. With 4 MiB asked and 300
    // bytes left in the clip, the chunk is 300.
    const int nChunk = static_cast<int>(std::min<uint64_t>(std::min<uint64_t>(nSize, nLeft), 1 << 20));
    const int nRead = pSys->disc.read(static_cast<uint8_t*>(pBuffer), nChunk);
    // A failed read looks like the end of the stream to the TS demuxer; demuxStep tells the two
    // apart through readerGaveUp().
    return nRead > 0 ? nRead : 0;
}

int titleSeek(stream_t* pStream, uint64_t nPos)
{
    demux_sys_t* pSys = reinterpret_cast<demux_sys_t*>(pStream->p_sys);
    const kvbd::Segment* pSegment = currentSegment(pSys);
    // Stream positions count from the clip's start. For a segment [1000, 5000), position 200
    // becomes 1200 in the title, 4000 is the end and still allowed, and 4001 is refused.
    if (!pSegment || nPos > pSegment->nEnd - pSegment->nStart)
        return VLC_EGENERIC;
    return pSys->disc.seek(pSegment->nStart + nPos) ? VLC_SUCCESS : VLC_EGENERIC;
}

int titleControl(stream_t* pStream, int nQuery, va_list args)
{
    demux_sys_t* pSys = reinterpret_cast<demux_sys_t*>(pStream->p_sys);
    switch (nQuery) {
    case STREAM_CAN_SEEK:
    case STREAM_CAN_FASTSEEK:
    case STREAM_CAN_PAUSE:
    case STREAM_CAN_CONTROL_PACE:
        *va_arg(args, bool*) = true;
        return VLC_SUCCESS;
    case STREAM_GET_SIZE: {
        const kvbd::Segment* pSegment = currentSegment(pSys);
        *va_arg(args, uint64_t*) = pSegment ? pSegment->nEnd - pSegment->nStart : 0;
        return VLC_SUCCESS;
    }
    case STREAM_GET_PTS_DELAY:
        *va_arg(args, int64_t*) = pSys->nPtsDelay;
        return VLC_SUCCESS;
    // Data is read only on request, so a pause needs no action.
    case STREAM_SET_PAUSE_STATE:
        return VLC_SUCCESS;
    default:
        return VLC_EGENERIC;
    }
}

// Nothing to free: p_sys belongs to the demuxer and is released by freeSys.
void titleStreamDestroy(stream_t*) {}

void deleteTs(demux_sys_t* pSys)
{
    // Deleting the demuxer deletes its stream too.
    if (pSys->pTs) {
        demux_Delete(pSys->pTs);
        // Cleared so that a second call does nothing and the null checks elsewhere hold.
        pSys->pTs = nullptr;
    }
}

bool startSegment(demux_t* pDemux, int nSegment)
{
    demux_sys_t* pSys = sysOf(pDemux);
    // The old demuxer must go first, since its stream shares nSegment and the disc's position with
    // the new one.
    deleteTs(pSys);
    // Set before the demuxer is created, because probing already reads through titleRead, which
    // needs the segment and the position in place.
    pSys->nSegment = nSegment;
    const kvbd::Segment* pSegment = currentSegment(pSys);
    if (!pSegment || !pSys->disc.seek(pSegment->nStart))
        return false;
    stream_t* pStream = vlc_stream_CommonNew(VLC_OBJECT(pDemux), titleStreamDestroy);
    if (!pStream)
        return false;
    pStream->psz_url = strdup("kvbd://title");
    pStream->p_sys = reinterpret_cast<stream_sys_t*>(pSys);
    pStream->pf_read = titleRead;
    pStream->pf_seek = titleSeek;
    pStream->pf_control = titleControl;
    // Without the cache the reader would be asked for a few bytes at a time.
    stream_t* pCached = vlc_stream_FilterNew(pStream, "cache_read");
    // If the filter cannot be made, the plain stream is used directly.
    if (pCached)
        pStream = pCached;
    // The clip's elementary streams go straight to this demuxer's own output.
    pSys->pTs = demux_New(VLC_OBJECT(pDemux), "ts", "", pStream, pDemux->out);
    if (!pSys->pTs) {
        // Without a demuxer to own it, the stream is still ours to delete; deleting the cache
        // filter deletes the stream beneath it too.
        vlc_stream_Delete(pStream);
        msg_Err(pDemux, "clip %d of title %d holds no transport stream", nSegment, pSys->nTitle);
        return false;
    }
    // Each clip brings its own clock, so the output must forget the previous clip's reference
    // before new timestamps arrive.
    es_out_Control(pDemux->out, ES_OUT_RESET_PCR);
    return true;
}

bool startTitle(demux_t* pDemux, int nTitle)
{
    demux_sys_t* pSys = sysOf(pDemux);
    deleteTs(pSys);
    pSys->nTitle = -1;
    pSys->nSeekTargetUs = -1;
    pSys->nPendingUs = -1;
    if (!pSys->disc.selectTitle(nTitle)) {
        msg_Err(pDemux, "title %d cannot be played", nTitle);
        return false;
    }
    pSys->nTitle = nTitle;
    if (!startSegment(pDemux, 0))
        return false;
    pDemux->info.i_title = nTitle;
    pDemux->info.i_seekpoint = 0;
    pDemux->info.i_update |= INPUT_UPDATE_TITLE | INPUT_UPDATE_SEEKPOINT;
    return true;
}

const kvbd::TitleInfo* currentTitle(demux_sys_t* pSys)
{
    if (pSys->nTitle < 0 || static_cast<size_t>(pSys->nTitle) >= pSys->disc.titles().size())
        return nullptr;
    return &pSys->disc.titles()[static_cast<size_t>(pSys->nTitle)];
}

// The title's time: where the current segment sits on the title's clock
// plus the time the TS demuxer has reached in it.
int64_t playedTime(demux_sys_t* pSys)
{
    const kvbd::Segment* pSegment = currentSegment(pSys);
    if (!pSegment)
        return 0;
    int64_t nTime = 0;
    if (!pSys->pTs || demux_Control(pSys->pTs, DEMUX_GET_TIME, &nTime) != VLC_SUCCESS || nTime < 0)
        nTime = 0;
    // The clip's bytes start at a key frame before its IN time.
    nTime = std::max<int64_t>(0, nTime - pSegment->nLeadUs);
    if (pSegment->nLengthUs > 0 && nTime > pSegment->nLengthUs)
        nTime = pSegment->nLengthUs;
    const int64_t nPlayed = pSegment->nTimeUs + nTime;
    if (pSys->nSeekTargetUs >= 0) {
        if (nPlayed < pSys->nSeekTargetUs)
            return pSys->nSeekTargetUs;
        pSys->nSeekTargetUs = -1;
    }
    return nPlayed;
}

int64_t titleLength(demux_sys_t* pSys)
{
    const kvbd::TitleInfo* pTitle = currentTitle(pSys);
    // The length from the navigation files comes first, as the TS demuxer knows only the clip it
    // is reading.
    if (pTitle && pTitle->nLengthUs > 0)
        return pTitle->nLengthUs;
    int64_t nLength = 0;
    if (pSys->pTs && demux_Control(pSys->pTs, DEMUX_GET_LENGTH, &nLength) == VLC_SUCCESS && nLength > 0)
        return nLength;
    return 0;
}

// The chapter follows the time the TS demuxer has reached, which is the
// time being played (the stream's read position runs ahead of it).
void followChapter(demux_t* pDemux)
{
    demux_sys_t* pSys = sysOf(pDemux);
    const kvbd::TitleInfo* pTitle = currentTitle(pSys);
    if (!pTitle)
        return;
    const int nChapter = kvbd::chapterAt(pTitle->listChapterUs, playedTime(pSys));
    // Runs after each successful demux step, so the update is raised only when the chapter
    // differs. A title without chapters gives -1 and changes nothing.
    if (nChapter >= 0 && nChapter != pDemux->info.i_seekpoint) {
        pDemux->info.i_seekpoint = nChapter;
        pDemux->info.i_update |= INPUT_UPDATE_SEEKPOINT;
    }
}

void setChapterAt(demux_t* pDemux, int64_t nTime)
{
    const kvbd::TitleInfo* pTitle = currentTitle(sysOf(pDemux));
    if (!pTitle)
        return;
    const int nChapter = kvbd::chapterAt(pTitle->listChapterUs, nTime);
    if (nChapter >= 0 && nChapter != pDemux->info.i_seekpoint) {
        pDemux->info.i_seekpoint = nChapter;
        pDemux->info.i_update |= INPUT_UPDATE_SEEKPOINT;
    }
}

// A time seek inside a clip whose TS demuxer has just been started: it
// knows no clock yet and refuses time seeks until it has read one.
bool applyPendingSeek(demux_t* pDemux)
{
    demux_sys_t* pSys = sysOf(pDemux);
    if (pSys->nPendingUs < 0 || !pSys->pTs)
        return false;
    if (demux_Control(pSys->pTs, DEMUX_SET_TIME, pSys->nPendingUs, pSys->bPendingPrecise) == VLC_SUCCESS) {
        pSys->nPendingUs = -1;
        es_out_Control(pDemux->out, ES_OUT_RESET_PCR);
        return true;
    }
    if (++pSys->nPendingTries >= kMaxPendingTries) {
        msg_Warn(pDemux, "seek inside clip %d given up", pSys->nSegment);
        pSys->nPendingUs = -1;
        pSys->nSeekTargetUs = -1;
    }
    return false;
}

int seekTime(demux_t* pDemux, int64_t nTime, bool bPrecise)
{
    demux_sys_t* pSys = sysOf(pDemux);
    if (pSys->nTitle < 0 || pSys->disc.segments().empty())
        return VLC_EGENERIC;
    const int64_t nLength = titleLength(pSys);
    if (nTime < 0)
        nTime = 0;
    if (nLength > 0 && nTime > nLength)
        nTime = nLength;
    const int nSegment = kvbd::segmentAt(pSys->disc.segments(), nTime);
    pSys->nPendingUs = -1;
    const kvbd::Segment& segment = pSys->disc.segments()[static_cast<size_t>(nSegment)];
    const int64_t nInSegment = std::max<int64_t>(0, nTime - segment.nTimeUs) + segment.nLeadUs;
    // The start of a clip is where a new demuxer starts (the TS demuxer's
    // own seek there reports the time of its first PCR, not 0).
    const bool bNewDemuxer = nSegment != pSys->nSegment || !pSys->pTs || nInSegment <= segment.nLeadUs;
    if (bNewDemuxer && !startSegment(pDemux, nSegment))
        return VLC_EGENERIC;
    if (bNewDemuxer) {
        // Done once the new demuxer has read a little of its clip.
        if (nInSegment > segment.nLeadUs) {
            pSys->nPendingUs = nInSegment;
            pSys->bPendingPrecise = bPrecise;
            pSys->nPendingTries = 0;
        }
    } else {
        const int nResult = demux_Control(pSys->pTs, DEMUX_SET_TIME, nInSegment, bPrecise);
        if (nResult != VLC_SUCCESS)
            return nResult;
    }
    pSys->nSeekTargetUs = nTime;
    setChapterAt(pDemux, nTime);
    return VLC_SUCCESS;
}

int demuxStep(demux_t* pDemux)
{
    demux_sys_t* pSys = sysOf(pDemux);
    if (!pSys->pTs)
        return VLC_DEMUXER_EOF;
    const int nResult = demux_Demux(pSys->pTs);
    if (pSys->disc.readerGaveUp()) {
        msg_Err(pDemux, "the disc cannot be read (%d failed reads in a row)", kvbd::Disc::kMaxFailedReads);
        return VLC_DEMUXER_EGENERIC;
    }
    if (nResult == VLC_DEMUXER_SUCCESS && applyPendingSeek(pDemux))
        return VLC_DEMUXER_SUCCESS;
    if (nResult != VLC_DEMUXER_SUCCESS) {
        // The next clip of the title, if any, on a TS demuxer of its own.
        const int nNext = pSys->nSegment + 1;
        if (static_cast<size_t>(nNext) >= pSys->disc.segments().size())
            return VLC_DEMUXER_EOF;
        pSys->nSeekTargetUs = -1;
        pSys->nPendingUs = -1;
        if (!startSegment(pDemux, nNext))
            return pSys->disc.readerGaveUp() ? VLC_DEMUXER_EGENERIC : VLC_DEMUXER_EOF;
    }
    followChapter(pDemux);
    return VLC_DEMUXER_SUCCESS;
}

int titleInfo(demux_sys_t* pSys, va_list args)
{
    input_title_t*** pppTitles = va_arg(args, input_title_t***);
    int* pnCount = va_arg(args, int*);
    int* pnTitleOffset = va_arg(args, int*);
    int* pnSeekpointOffset = va_arg(args, int*);
    // The caller takes ownership of this array and the copies in it, so the module's own list
    // stays intact for later queries.
    input_title_t** ppCopy =
        static_cast<input_title_t**>(vlc_alloc(static_cast<size_t>(pSys->nTitles), sizeof(input_title_t*)));
    if (!ppCopy)
        return VLC_ENOMEM;
    for (int i = 0; i < pSys->nTitles; ++i)
        ppCopy[i] = vlc_input_title_Duplicate(pSys->ppTitles[i]);
    *pppTitles = ppCopy;
    *pnCount = pSys->nTitles;
    *pnTitleOffset = 0;
    *pnSeekpointOffset = 0;
    return VLC_SUCCESS;
}

int controlDemux(demux_t* pDemux, int nQuery, va_list args)
{
    demux_sys_t* pSys = sysOf(pDemux);
    switch (nQuery) {
    case DEMUX_CAN_SEEK:
    case DEMUX_CAN_PAUSE:
    case DEMUX_CAN_CONTROL_PACE:
        *va_arg(args, bool*) = true;
        return VLC_SUCCESS;
    // The same delay is reported by titleControl for the inner stream.
    case DEMUX_GET_PTS_DELAY:
        *va_arg(args, int64_t*) = pSys->nPtsDelay;
        return VLC_SUCCESS;
    case DEMUX_SET_PAUSE_STATE:
        return VLC_SUCCESS;
    case DEMUX_GET_TITLE_INFO:
        return titleInfo(pSys, args);
    case DEMUX_GET_TITLE:
        *va_arg(args, int*) = pDemux->info.i_title;
        return VLC_SUCCESS;
    case DEMUX_GET_SEEKPOINT:
        *va_arg(args, int*) = pDemux->info.i_seekpoint;
        return VLC_SUCCESS;
    case DEMUX_SET_TITLE: {
        const int nTitle = va_arg(args, int);
        return startTitle(pDemux, nTitle) ? VLC_SUCCESS : VLC_EGENERIC;
    }
    case DEMUX_SET_SEEKPOINT: {
        const int nChapter = va_arg(args, int);
        const kvbd::TitleInfo* pTitle = currentTitle(pSys);
        // Also refuses every chapter number when the title has no chapters.
        if (!pTitle || nChapter < 0 || static_cast<size_t>(nChapter) >= pTitle->listChapterUs.size())
            return VLC_EGENERIC;
        const int nResult = seekTime(pDemux, pTitle->listChapterUs[static_cast<size_t>(nChapter)], true);
        if (nResult == VLC_SUCCESS) {
            // seekTime has already set a chapter from the time, but where two chapters start at
            // the same time it picks the last, so the requested one is put back.
            pDemux->info.i_seekpoint = nChapter;
            pDemux->info.i_update |= INPUT_UPDATE_SEEKPOINT;
        }
        return nResult;
    }
    case DEMUX_GET_LENGTH:
        *va_arg(args, int64_t*) = titleLength(pSys);
        return VLC_SUCCESS;
    case DEMUX_GET_TIME:
        *va_arg(args, int64_t*) = playedTime(pSys);
        return VLC_SUCCESS;
    case DEMUX_SET_TIME: {
        const int64_t nTime = va_arg(args, int64_t);
        // A bool passed through variable arguments arrives as an int and must be read as one.
        const bool bPrecise = va_arg(args, int) != 0;
        return seekTime(pDemux, nTime, bPrecise);
    }
    case DEMUX_GET_POSITION: {
        double* pfPos = va_arg(args, double*);
        // Without a known length the position is reported as 0. The cap at 1.0 covers a played
        // time beyond the stated length.
        const int64_t nLength = titleLength(pSys);
        *pfPos = nLength > 0
                     ? std::min(1.0, static_cast<double>(playedTime(pSys)) / static_cast<double>(nLength))
                     : 0.0;
        return VLC_SUCCESS;
    }
    case DEMUX_SET_POSITION: {
        const double fPos = va_arg(args, double);
        const bool bPrecise = va_arg(args, int) != 0;
        const int64_t nLength = titleLength(pSys);
        // Without a length no time can be computed, so the TS demuxer seeks by position itself,
        // within the current clip.
        if (nLength <= 0)
            return pSys->pTs ? demux_Control(pSys->pTs, DEMUX_SET_POSITION, fPos, bPrecise) : VLC_EGENERIC;
        // With a length of 7200 s, position 0.25 becomes a seek to 1800 s on the title's clock.
        return seekTime(pDemux, static_cast<int64_t>(fPos * static_cast<double>(nLength)), bPrecise);
    }
    // Answered here so that they do not fall through to the TS demuxer below. Title and chapter
    // changes are signalled in pDemux->info.i_update instead.
    case DEMUX_TEST_AND_CLEAR_FLAGS:
    case DEMUX_GET_META:
    case DEMUX_HAS_UNSUPPORTED_META:
    case DEMUX_CAN_RECORD:
        return VLC_EGENERIC;
    default:
        // No argument has been taken from args on this path, so the TS demuxer can read them from
        // the first.
        return pSys->pTs ? demux_vaControl(pSys->pTs, nQuery, args) : VLC_EGENERIC;
    }
}

void buildTitles(demux_sys_t* pSys)
{
    const auto& listTitles = pSys->disc.titles();
    // Entries keep the order of disc.titles(), so a title number from the input can go to
    // selectTitle unchanged.
    pSys->ppTitles = static_cast<input_title_t**>(vlc_alloc(listTitles.size(), sizeof(input_title_t*)));
    if (!pSys->ppTitles)
        return;
    for (const kvbd::TitleInfo& title : listTitles) {
        input_title_t* pTitle = vlc_input_title_New();
        if (!pTitle)
            break;
        pTitle->psz_name = strdup(title.strName.c_str());
        pTitle->i_length = title.nLengthUs;
        const size_t nChapters = title.listChapterUs.size();
        if (nChapters > 0)
            pTitle->seekpoint = static_cast<seekpoint_t**>(vlc_alloc(nChapters, sizeof(seekpoint_t*)));
        // If memory runs out, the title keeps the chapters made so far; i_seekpoint rises only
        // once a point is stored.
        for (size_t c = 0; c < nChapters && pTitle->seekpoint; ++c) {
            seekpoint_t* pPoint = vlc_seekpoint_New();
            if (!pPoint)
                break;
            pPoint->i_time_offset = title.listChapterUs[c];
            pTitle->seekpoint[pTitle->i_seekpoint++] = pPoint;
        }
        // Counted only when complete, so freeSys releases exactly what exists even if the loop
        // stopped early.
        pSys->ppTitles[pSys->nTitles++] = pTitle;
    }
}

void freeSys(demux_sys_t* pSys)
{
    // First, because the TS demuxer's stream still points at pSys and its disc.
    deleteTs(pSys);
    for (int i = 0; i < pSys->nTitles; ++i)
        vlc_input_title_Delete(pSys->ppTitles[i]);
    free(pSys->ppTitles);
    // Destroys the disc as well, which is held by value.
    delete pSys;
}

int openModule(vlc_object_t* pObject)
{
    demux_t* pDemux = reinterpret_cast<demux_t*>(pObject);
    if (pDemux->out == nullptr || !pDemux->psz_location || !*pDemux->psz_location)
        return VLC_EGENERIC;
    const bool bBDAV = pDemux->psz_access && std::strcmp(pDemux->psz_access, "kvav") == 0;

    char* strReader = var_InheritString(pDemux, "m2ts-reader");
    std::string strWhy;
    const M2tsOpenFn pfnOpen = kvbd::validatedReaderOpen(strReader, &strWhy);
    free(strReader);
    if (!pfnOpen) {
        msg_Err(pDemux, "refusing the disc: %s", strWhy.c_str());
        return VLC_EGENERIC;
    }

    // The location is the address's path part, still percent-encoded (the
    // player encodes it); one that is not valid encoding is taken as it is.
    char* strRoot = vlc_uri_decode_duplicate(pDemux->psz_location);
    if (!strRoot)
        strRoot = strdup(pDemux->psz_location);
    if (!strRoot)
        return VLC_ENOMEM;
    demux_sys_t* pSys = new (std::nothrow) demux_sys_t();
    if (!pSys) {
        free(strRoot);
        return VLC_ENOMEM;
    }
    pDemux->p_sys = pSys;
    const bool bOpened = pSys->disc.open(strRoot, bBDAV, pfnOpen, &strWhy);
    if (!bOpened)
        msg_Err(pDemux, "%s: %s", strRoot, strWhy.c_str());
    free(strRoot);
    if (!bOpened) {
        freeSys(pSys);
        pDemux->p_sys = nullptr;
        return VLC_EGENERIC;
    }
    // A title that cannot start is not offered; the disc plays what can.
    for (const std::string& strSkipped : pSys->disc.dropUnplayableTitles())
        msg_Warn(pDemux, "title %s skipped: it cannot be played", strSkipped.c_str());
    if (pSys->disc.titles().empty()) {
        msg_Err(pDemux, "no title of the disc can be played");
        freeSys(pSys);
        pDemux->p_sys = nullptr;
        return VLC_EGENERIC;
    }
    pSys->nPtsDelay = INT64_C(1000) * var_InheritInteger(pDemux, "disc-caching");
    buildTitles(pSys);
    if (pSys->nTitles <= 0 || !startTitle(pDemux, pSys->disc.mainTitle())) {
        freeSys(pSys);
        pDemux->p_sys = nullptr;
        return VLC_EGENERIC;
    }
    pDemux->pf_demux = demuxStep;
    pDemux->pf_control = controlDemux;
    return VLC_SUCCESS;
}

void closeModule(vlc_object_t* pObject)
{
    demux_t* pDemux = reinterpret_cast<demux_t*>(pObject);
    if (pDemux->p_sys)
        freeSys(pDemux->p_sys);
    pDemux->p_sys = nullptr;
}

} // namespace
