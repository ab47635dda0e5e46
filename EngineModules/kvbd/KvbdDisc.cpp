#include "KvbdDisc.h"

#include "BdavNav.h"
#include "BdmvCheck.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <libbluray/bluray.h>
#include <libbluray/clpi_data.h>
#include <libbluray/filesystem.h>
#include <new>

namespace kvbd {

namespace {

// 90 kHz ticks to microseconds.
int64_t ticksToUs(uint64_t nTicks)
{
    return static_cast<int64_t>(nTicks * 100 / 9);
}

bool endsWithNoCase(const char* strText, const char* strSuffix)
{
    const size_t nText = std::strlen(strText);
    const size_t nSuffix = std::strlen(strSuffix);
    return nText >= nSuffix && strncasecmp(strText + nText - nSuffix, strSuffix, nSuffix) == 0;
}

// A navigation file held in memory.
struct MemoryFile
{
    BD_FILE_H file;
    uint8_t* pData;
    int64_t nSize;
    int64_t nPos;
};

void memoryClose(BD_FILE_H* pFile)
{
    MemoryFile* pMem = static_cast<MemoryFile*>(pFile->internal);
    std::free(pMem->pData);
    delete pMem;
}

int64_t memorySeek(BD_FILE_H* pFile, int64_t nOffset, int32_t nOrigin)
{
    MemoryFile* pMem = static_cast<MemoryFile*>(pFile->internal);
    int64_t nBase = 0;
    if (nOrigin == SEEK_CUR)
        nBase = pMem->nPos;
    else if (nOrigin == SEEK_END)
        nBase = pMem->nSize;
    else if (nOrigin != SEEK_SET)
        return -1;
    if ((nOffset < 0 && -nOffset > nBase) || (nOffset > 0 && nOffset > pMem->nSize - nBase))
        return -1;
    pMem->nPos = nBase + nOffset;
    return pMem->nPos;
}

int64_t memoryTell(BD_FILE_H* pFile)
{
    return static_cast<MemoryFile*>(pFile->internal)->nPos;
}

int memoryEof(BD_FILE_H* pFile)
{
    const MemoryFile* pMem = static_cast<MemoryFile*>(pFile->internal);
    return pMem->nPos >= pMem->nSize ? 1 : 0;
}

int64_t memoryRead(BD_FILE_H* pFile, uint8_t* pBuffer, int64_t nSize)
{
    MemoryFile* pMem = static_cast<MemoryFile*>(pFile->internal);
    if (nSize < 0)
        return -1;
    const int64_t nCount = std::min(nSize, pMem->nSize - pMem->nPos);
    if (nCount > 0) {
        std::memcpy(pBuffer, pMem->pData + pMem->nPos, static_cast<size_t>(nCount));
        pMem->nPos += nCount;
    }
    return nCount;
}

// A stream file read through the m2ts reader.
struct StreamFile
{
    BD_FILE_H file;
    Disc* pDisc;
    ReaderFile reader;
};

void streamClose(BD_FILE_H* pFile)
{
    delete static_cast<StreamFile*>(pFile->internal);
}

int64_t streamSeek(BD_FILE_H* pFile, int64_t nOffset, int32_t nOrigin)
{
    return static_cast<StreamFile*>(pFile->internal)->reader.seek(nOffset, nOrigin);
}

int64_t streamTell(BD_FILE_H* pFile)
{
    return static_cast<StreamFile*>(pFile->internal)->reader.tell();
}

int streamEof(BD_FILE_H* pFile)
{
    return static_cast<StreamFile*>(pFile->internal)->reader.atEnd() ? 1 : 0;
}

int64_t streamRead(BD_FILE_H* pFile, uint8_t* pBuffer, int64_t nSize)
{
    StreamFile* pStream = static_cast<StreamFile*>(pFile->internal);
    if (nSize <= 0)
        return nSize < 0 ? -1 : 0;
    const int nChunk = static_cast<int>(std::min<int64_t>(nSize, INT_MAX / 2));
    return pStream->pDisc->readRetrying(pStream->reader, pBuffer, nChunk);
}

// Where a play item's bytes lie in its clip, in source packets, and what
// plays before its IN time.
struct ClipRange
{
    uint64_t nFromPacket = 0;
    uint64_t nToPacket = 0; // 0: the file's end
    int64_t nLeadUs = 0;
};

// From the clip's EP map (its key frames: time and packet). libbluray
// indexes the map without checking that it has one (a damaged CPI section
// leaves it empty and crashes it): every clip of a title must have a usable
// map before the title is touched. Times are 90 kHz ticks.
bool clipRange(BLURAY* pBluray, unsigned nClip, uint64_t nIn, uint64_t nOut, ClipRange* pRange)
{
    struct clpi_cl* pClip = bd_get_clpi(pBluray, nClip);
    if (!pClip)
        return false;
    bool bUsable = pClip->cpi.num_stream_pid > 0 && pClip->cpi.entry;
    for (unsigned i = 0; bUsable && i < pClip->cpi.num_stream_pid; ++i) {
        const CLPI_EP_MAP_ENTRY& entry = pClip->cpi.entry[i];
        bUsable = entry.num_ep_coarse > 0 && entry.num_ep_fine > 0 && entry.coarse && entry.fine;
    }
    if (bUsable) {
        // The first stream's map, as libbluray uses it.
        const CLPI_EP_MAP_ENTRY& entry = pClip->cpi.entry[0];
        bool bStartFound = false;
        for (int c = 0; c < entry.num_ep_coarse; ++c) {
            const CLPI_EP_COARSE& coarse = entry.coarse[c];
            const int nLast =
                c + 1 < entry.num_ep_coarse ? entry.coarse[c + 1].ref_ep_fine_id : entry.num_ep_fine;
            for (int f = std::max(0, coarse.ref_ep_fine_id); f < nLast && f < entry.num_ep_fine; ++f) {
                const CLPI_EP_FINE& fine = entry.fine[f];
                const uint64_t nPts = ((static_cast<uint64_t>(coarse.pts_ep & ~0x01) << 19) +
                                       (static_cast<uint64_t>(fine.pts_ep) << 9));
                const uint64_t nPacket =
                    (coarse.spn_ep & ~uint64_t(0x1FFFF)) + static_cast<uint64_t>(fine.spn_ep);
                if (nPts <= nIn) {
                    pRange->nFromPacket = nPacket;
                    pRange->nLeadUs = ticksToUs(nIn - nPts);
                    bStartFound = true;
                } else if (nPts >= nOut && pRange->nToPacket == 0 && nPacket > pRange->nFromPacket) {
                    pRange->nToPacket = nPacket;
                }
            }
        }
        if (!bStartFound) {
            pRange->nFromPacket = 0;
            pRange->nLeadUs = 0;
        }
        if (pRange->nToPacket != 0 && pRange->nToPacket <= pRange->nFromPacket)
            pRange->nToPacket = 0;
    }
    bd_free_clpi(pClip);
    return bUsable;
}

BD_FILE_H* openDiscFile(void* pHandle, const char* strRelPath)
{
    Disc* pDisc = static_cast<Disc*>(pHandle);
    if (!strRelPath)
        return nullptr;
    // Stream data reaches libbluray already readable; the copy protection
    // files are not offered, so this instance never tries to decrypt.
    if (strncasecmp(strRelPath, "AACS", 4) == 0 || strncasecmp(strRelPath, "BDSVM", 5) == 0 ||
        strncasecmp(strRelPath, "BDMV/JAR", 8) == 0)
        return nullptr;
    if (endsWithNoCase(strRelPath, ".m2ts") || endsWithNoCase(strRelPath, ".ssif")) {
        StreamFile* pStream = new (std::nothrow) StreamFile();
        if (!pStream)
            return nullptr;
        if (!pStream->reader.open(pDisc->readerOpen(), pDisc->root() + strRelPath)) {
            delete pStream;
            return nullptr;
        }
        pStream->pDisc = pDisc;
        pStream->file.internal = pStream;
        pStream->file.close = streamClose;
        pStream->file.seek = streamSeek;
        pStream->file.tell = streamTell;
        pStream->file.eof = streamEof;
        pStream->file.read = streamRead;
        pStream->file.write = nullptr;
        return &pStream->file;
    }
    void* pData = nullptr;
    int64_t nSize = 0;
    if (!bd_read_file(pDisc->navigation(), strRelPath, &pData, &nSize) || !pData || nSize < 0) {
        std::free(pData);
        return nullptr;
    }
    const uint8_t* pBytes = static_cast<const uint8_t*>(pData);
    if ((endsWithNoCase(strRelPath, ".mpls") && !isSafePlaylist(pBytes, size_t(nSize))) ||
        (endsWithNoCase(strRelPath, ".clpi") && !isSafeClipInfo(pBytes, size_t(nSize)))) {
        std::free(pData);
        return nullptr;
    }
    MemoryFile* pMem = new (std::nothrow) MemoryFile();
    if (!pMem) {
        std::free(pData);
        return nullptr;
    }
    pMem->pData = static_cast<uint8_t*>(pData);
    pMem->nSize = nSize;
    pMem->nPos = 0;
    pMem->file.internal = pMem;
    pMem->file.close = memoryClose;
    pMem->file.seek = memorySeek;
    pMem->file.tell = memoryTell;
    pMem->file.eof = memoryEof;
    pMem->file.read = memoryRead;
    pMem->file.write = nullptr;
    return &pMem->file;
}

BD_DIR_H* openDiscDir(void* pHandle, const char* strRelPath)
{
    Disc* pDisc = static_cast<Disc*>(pHandle);
    return strRelPath ? bd_open_dir(pDisc->navigation(), strRelPath) : nullptr;
}

} // namespace

Disc::~Disc()
{
    m_listClips.clear();
    if (m_pPlay)
        bd_close(m_pPlay);
    if (m_pNav)
        bd_close(m_pNav);
}

bool Disc::open(const std::string& strRoot, bool bBDAV, M2tsOpenFn pfnOpen, std::string* pstrWhy)
{
    m_strRoot = strRoot;
    while (m_strRoot.size() > 1 && m_strRoot.back() == '/')
        m_strRoot.pop_back();
    m_bBDAV = bBDAV;
    m_pfnOpen = pfnOpen;
    return bBDAV ? openBdav(pstrWhy) : openBdmv(pstrWhy);
}

bool Disc::openBdmv(std::string* pstrWhy)
{
    m_pNav = bd_open(m_strRoot.c_str(), nullptr);
    if (!m_pNav) {
        *pstrWhy = "the disc cannot be opened";
        return false;
    }
    // Stream file paths are built from this root: "<root>/BDMV/STREAM/x".
    m_strRoot += '/';
    m_pPlay = bd_init();
    if (!m_pPlay || !bd_open_files(m_pPlay, this, openDiscDir, openDiscFile)) {
        *pstrWhy = "the disc's navigation files cannot be read";
        return false;
    }
    const uint32_t nCount = bd_get_titles(m_pPlay, TITLES_RELEVANT, 0);
    for (uint32_t i = 0; i < nCount; ++i) {
        BLURAY_TITLE_INFO* pInfo = bd_get_title_info(m_pPlay, i, 0);
        if (!pInfo)
            continue;
        TitleInfo title;
        char strName[32];
        std::snprintf(strName, sizeof strName, "%05u.mpls", pInfo->playlist);
        title.strName = strName;
        title.nLengthUs = ticksToUs(pInfo->duration);
        title.nBdTitle = i;
        for (uint32_t c = 0; c < pInfo->chapter_count && pInfo->chapters; ++c)
            title.listChapterUs.push_back(ticksToUs(pInfo->chapters[c].start));
        std::sort(title.listChapterUs.begin(), title.listChapterUs.end());
        bd_free_title_info(pInfo);
        m_listTitles.push_back(std::move(title));
    }
    if (m_listTitles.empty()) {
        *pstrWhy = "the disc has no playable title";
        return false;
    }
    const int nMain = bd_get_main_title(m_pPlay);
    m_nMainTitle = 0;
    for (size_t i = 0; i < m_listTitles.size(); ++i) {
        if (nMain >= 0 && m_listTitles[i].nBdTitle == static_cast<uint32_t>(nMain))
            m_nMainTitle = static_cast<int>(i);
    }
    return true;
}

bool Disc::openBdav(std::string* pstrWhy)
{
    m_listTitles = bdavTitles(m_strRoot + "/BDAV");
    m_strRoot += '/';
    if (m_listTitles.empty()) {
        *pstrWhy = "the recordings have no stream file";
        return false;
    }
    m_nMainTitle = 0;
    return true;
}

bool Disc::selectTitle(int nIndex)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_listTitles.size())
        return false;
    clearSelection();
    if (m_bBDAV ? selectBdav(nIndex) : selectBdmv(nIndex))
        return true;
    clearSelection();
    return false;
}

void Disc::clearSelection()
{
    m_listSegments.clear();
    m_listClips.clear();
    m_listClipOffsets.clear();
    m_listClipStarts.clear();
    m_nTitleSize = 0;
    m_nClip = 0;
    m_nPos = 0;
}

bool Disc::selectBdmv(int nIndex)
{
    const uint32_t nBdTitle = m_listTitles[static_cast<size_t>(nIndex)].nBdTitle;
    if (bd_select_title(m_pPlay, nBdTitle) != 1)
        return false;
    BLURAY_TITLE_INFO* pInfo = bd_get_title_info(m_pPlay, nBdTitle, 0);
    if (!pInfo)
        return false;
    // libbluray's own reading moves the position it reports (it rewinds a
    // seek over table packets on the next read), so the title's bytes are
    // read here, clip by clip, from the key frame at or before each play
    // item's IN time to the first one at or after its OUT time.
    bool bUsable = pInfo->clip_count > 0 && pInfo->clips;
    for (uint32_t i = 0; bUsable && i < pInfo->clip_count; ++i) {
        const BLURAY_CLIP_INFO& clip = pInfo->clips[i];
        ClipRange range;
        if (!clipRange(m_pPlay, i, clip.in_time, clip.out_time, &range)) {
            bUsable = false;
            break;
        }
        Segment segment;
        segment.nTimeUs = ticksToUs(clip.start_time);
        segment.nLengthUs = clip.out_time > clip.in_time ? ticksToUs(clip.out_time - clip.in_time) : 0;
        segment.nLeadUs = range.nLeadUs;
        const std::string strName =
            std::string(clip.clip_id, strnlen(clip.clip_id, sizeof clip.clip_id)) + ".m2ts";
        bUsable = addClip("BDMV/STREAM/" + strName, range.nFromPacket * 192, range.nToPacket * 192, segment);
    }
    bd_free_title_info(pInfo);
    return bUsable && positionClip(0, 0);
}

bool Disc::selectBdav(int nIndex)
{
    const TitleInfo& title = m_listTitles[static_cast<size_t>(nIndex)];
    int64_t nTimeUs = 0;
    for (size_t i = 0; i < title.listClips.size(); ++i) {
        Segment segment;
        segment.nTimeUs = nTimeUs;
        segment.nLengthUs = i < title.listClipUs.size() ? title.listClipUs[i] : 0;
        nTimeUs += segment.nLengthUs;
        if (!addClip("BDAV/STREAM/" + title.listClips[i], 0, 0, segment))
            return false;
    }
    return !m_listClips.empty() && positionClip(0, 0);
}

bool Disc::addClip(const std::string& strFile, uint64_t nFrom, uint64_t nTo, Segment segment)
{
    std::unique_ptr<ReaderFile> pFile(new (std::nothrow) ReaderFile());
    if (!pFile || !pFile->open(m_pfnOpen, m_strRoot + strFile))
        return false;
    const int64_t nSize = pFile->size();
    if (nSize <= 0)
        return false;
    const uint64_t nFileEnd = static_cast<uint64_t>(nSize);
    if (nTo == 0 || nTo > nFileEnd)
        nTo = nFileEnd;
    // A clip with nothing of it on the disc cannot be played.
    if (nFrom >= nTo)
        return false;
    // The tables (PAT, PMT, PCR) just before the key frame come along, or
    // the demuxer would not know the key frame's stream yet.
    if (nFrom >= 192) {
        uint8_t buffer[32 * 192];
        const uint64_t nWindow = std::min<uint64_t>(nFrom / 192, 32) * 192;
        const int64_t nAt = static_cast<int64_t>(nFrom - nWindow);
        if (pFile->seek(nAt, M2TS_SEEK_SET) == nAt &&
            pFile->read(buffer, static_cast<int>(nWindow)) == static_cast<int>(nWindow)) {
            uint64_t nBack = nWindow;
            while (nBack >= 192 && buffer[nBack - 192 + 4] == 0x47 &&
                   (((buffer[nBack - 192 + 5] & 0x1F) << 8) | buffer[nBack - 192 + 6]) <= 0x1001)
                nBack -= 192;
            nFrom -= nWindow - nBack;
        }
    }
    segment.nStart = m_nTitleSize;
    segment.nEnd = m_nTitleSize + (nTo - nFrom);
    m_listSegments.push_back(segment);
    m_listClipStarts.push_back(m_nTitleSize);
    m_listClipOffsets.push_back(nFrom);
    m_nTitleSize = segment.nEnd;
    m_listClips.push_back(std::move(pFile));
    return true;
}

bool Disc::positionClip(size_t nClip, uint64_t nOffset)
{
    const int64_t nAt = static_cast<int64_t>(m_listClipOffsets[nClip] + nOffset);
    if (m_listClips[nClip]->seek(nAt, M2TS_SEEK_SET) != nAt)
        return false;
    m_nClip = nClip;
    m_nPos = m_listClipStarts[nClip] + nOffset;
    return true;
}

bool Disc::titleStarts(int nIndex)
{
    if (!selectTitle(nIndex))
        return false;
    // Its first packets must be there and be transport stream packets; a
    // few tries only, so that a dead file does not count as a dead disc.
    uint8_t buffer[32 * 192];
    for (int nTry = 0; nTry < 3; ++nTry) {
        const int nRead = m_listClips.front()->read(buffer, static_cast<int>(sizeof buffer));
        if (nRead >= 192)
            return buffer[4] == 0x47;
        if (m_listClips.front()->atEnd())
            return false;
    }
    return false;
}

std::vector<std::string> Disc::dropUnplayableTitles()
{
    std::vector<std::string> listSkipped;
    std::vector<TitleInfo> listKept;
    int nMain = 0;
    for (size_t i = 0; i < m_listTitles.size(); ++i) {
        if (!titleStarts(static_cast<int>(i))) {
            listSkipped.push_back(m_listTitles[i].strName);
            continue;
        }
        if (static_cast<int>(i) == m_nMainTitle)
            nMain = static_cast<int>(listKept.size());
        listKept.push_back(m_listTitles[i]);
    }
    // Without its main title the disc starts with the first that plays.
    m_listTitles = std::move(listKept);
    m_nMainTitle = nMain;
    clearSelection();
    return listSkipped;
}

int Disc::readRetrying(ReaderFile& file, uint8_t* pBuffer, int nSize)
{
    for (;;) {
        const int nRead = file.read(pBuffer, nSize);
        if (nRead > 0) {
            m_nFailedReads = 0;
            return nRead;
        }
        if (file.atEnd())
            return 0;
        if (++m_nFailedReads >= kMaxFailedReads) {
            m_bGaveUp = true;
            return -1;
        }
    }
}

int Disc::read(uint8_t* pBuffer, int nSize)
{
    if (m_bGaveUp)
        return -1;
    // Each clip is read up to its known end and no further: a read at the
    // end would count as a failed one.
    while (m_nClip < m_listClips.size()) {
        const uint64_t nClipEnd = m_listSegments[m_nClip].nEnd;
        if (m_nPos < nClipEnd) {
            const int nWanted =
                static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(nSize), nClipEnd - m_nPos));
            const int nRead = readRetrying(*m_listClips[m_nClip], pBuffer, nWanted);
            if (nRead > 0)
                m_nPos += static_cast<uint64_t>(nRead);
            if (nRead != 0)
                return nRead;
            // Shorter than it was when the title was selected.
            m_nPos = nClipEnd;
        }
        if (m_nClip + 1 >= m_listClips.size())
            break;
        if (!positionClip(m_nClip + 1, 0))
            return -1;
    }
    return 0;
}

bool Disc::seek(uint64_t nPos)
{
    if (nPos > m_nTitleSize || m_listClips.empty())
        return false;
    size_t nClip = static_cast<size_t>(
        std::upper_bound(m_listClipStarts.begin(), m_listClipStarts.end(), nPos) - m_listClipStarts.begin());
    nClip = nClip == 0 ? 0 : nClip - 1;
    return positionClip(nClip, nPos - m_listClipStarts[nClip]);
}

uint64_t Disc::tell() const
{
    return m_nPos;
}

uint64_t Disc::size() const
{
    return m_nTitleSize;
}

} // namespace kvbd
