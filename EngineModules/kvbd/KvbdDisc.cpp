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

// libbluray seeks and plays through a clip's EP map without checking that
// it has one (a damaged CPI section leaves it empty and crashes it): every
// clip of a title must have a usable map before the title is touched.
bool hasUsableEpMap(BLURAY* pBluray, unsigned nClip)
{
    struct clpi_cl* pClip = bd_get_clpi(pBluray, nClip);
    if (!pClip)
        return false;
    bool bUsable = pClip->cpi.num_stream_pid > 0 && pClip->cpi.entry;
    for (unsigned i = 0; bUsable && i < pClip->cpi.num_stream_pid; ++i) {
        const CLPI_EP_MAP_ENTRY& entry = pClip->cpi.entry[i];
        bUsable = entry.num_ep_coarse > 0 && entry.num_ep_fine > 0 && entry.coarse && entry.fine;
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
    m_listSegments.clear();
    return m_bBDAV ? selectBdav(nIndex) : selectBdmv(nIndex);
}

bool Disc::selectBdmv(int nIndex)
{
    const uint32_t nBdTitle = m_listTitles[static_cast<size_t>(nIndex)].nBdTitle;
    if (bd_select_title(m_pPlay, nBdTitle) != 1)
        return false;
    BLURAY_TITLE_INFO* pInfo = bd_get_title_info(m_pPlay, nBdTitle, 0);
    if (!pInfo)
        return false;
    for (uint32_t i = 0; i < pInfo->clip_count; ++i) {
        if (!hasUsableEpMap(m_pPlay, i)) {
            bd_free_title_info(pInfo);
            return false;
        }
    }
    const uint64_t nSize = bd_get_title_size(m_pPlay);
    for (uint32_t i = 0; i < pInfo->clip_count && pInfo->clips; ++i) {
        const BLURAY_CLIP_INFO& clip = pInfo->clips[i];
        const int64_t nStart = bd_seek_playitem(m_pPlay, i);
        if (nStart < 0 || static_cast<uint64_t>(nStart) > nSize ||
            (!m_listSegments.empty() && static_cast<uint64_t>(nStart) < m_listSegments.back().nStart))
            break;
        Segment segment;
        segment.nStart = static_cast<uint64_t>(nStart);
        segment.nTimeUs = ticksToUs(clip.start_time);
        segment.nLengthUs = clip.out_time > clip.in_time ? ticksToUs(clip.out_time - clip.in_time) : 0;
        if (!m_listSegments.empty())
            m_listSegments.back().nEnd = segment.nStart;
        m_listSegments.push_back(segment);
    }
    bd_free_title_info(pInfo);
    if (m_listSegments.empty())
        return false;
    m_listSegments.front().nStart = 0;
    m_listSegments.back().nEnd = nSize;
    return bd_seek(m_pPlay, 0) >= 0;
}

bool Disc::selectBdav(int nIndex)
{
    m_listClips.clear();
    m_listClipStarts.clear();
    m_nTitleSize = 0;
    m_nClip = 0;
    m_nPos = 0;
    const TitleInfo& title = m_listTitles[static_cast<size_t>(nIndex)];
    int64_t nTimeUs = 0;
    for (size_t i = 0; i < title.listClips.size(); ++i) {
        std::unique_ptr<ReaderFile> pFile(new (std::nothrow) ReaderFile());
        if (!pFile || !pFile->open(m_pfnOpen, m_strRoot + "BDAV/STREAM/" + title.listClips[i]))
            return false;
        const int64_t nSize = pFile->size();
        if (nSize < 0)
            return false;
        Segment segment;
        segment.nStart = m_nTitleSize;
        segment.nEnd = m_nTitleSize + static_cast<uint64_t>(nSize);
        segment.nTimeUs = nTimeUs;
        segment.nLengthUs = i < title.listClipUs.size() ? title.listClipUs[i] : 0;
        nTimeUs += segment.nLengthUs;
        m_listSegments.push_back(segment);
        m_listClipStarts.push_back(m_nTitleSize);
        m_nTitleSize += static_cast<uint64_t>(nSize);
        m_listClips.push_back(std::move(pFile));
    }
    return !m_listClips.empty() && m_listClips.front()->seek(0, M2TS_SEEK_SET) == 0;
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
    if (!m_bBDAV)
        return bd_read(m_pPlay, pBuffer, nSize);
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
        if (++m_nClip < m_listClips.size() && m_listClips[m_nClip]->seek(0, M2TS_SEEK_SET) != 0)
            return -1;
    }
    return 0;
}

bool Disc::seek(uint64_t nPos)
{
    if (!m_bBDAV)
        return bd_seek(m_pPlay, nPos) >= 0;
    if (nPos > m_nTitleSize || m_listClips.empty())
        return false;
    size_t nClip = static_cast<size_t>(
        std::upper_bound(m_listClipStarts.begin(), m_listClipStarts.end(), nPos) - m_listClipStarts.begin());
    nClip = nClip == 0 ? 0 : nClip - 1;
    const int64_t nOffset = static_cast<int64_t>(nPos - m_listClipStarts[nClip]);
    if (m_listClips[nClip]->seek(nOffset, M2TS_SEEK_SET) != nOffset)
        return false;
    m_nClip = nClip;
    m_nPos = nPos;
    return true;
}

uint64_t Disc::tell() const
{
    return m_bBDAV ? m_nPos : bd_tell(m_pPlay);
}

uint64_t Disc::size() const
{
    return m_bBDAV ? m_nTitleSize : bd_get_title_size(m_pPlay);
}

} // namespace kvbd
