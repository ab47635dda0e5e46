#pragma once

// One disc as the module plays it: its titles and the byte stream of the
// selected title. BDMV discs are navigated by libbluray (navigation files
// from a libbluray instance of their own): it gives the titles, their play
// items and the clips' key frame maps. BDAV recordings are parsed here. In
// both layouts the title's bytes are its clips' bytes, read in turn through
// the m2ts reader only, so that a seek lands exactly where it is asked.

#include "KvbdReader.h"
#include "KvbdTitles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct bluray;

namespace kvbd {

class Disc
{
public:
    // Consecutive failed reads after which the disc counts as unreadable.
    static constexpr int kMaxFailedReads = 500;

    Disc() = default;
    ~Disc();
    Disc(const Disc&) = delete;
    Disc& operator=(const Disc&) = delete;

    // strRoot: the disc folder or image, as given in the address.
    bool open(const std::string& strRoot, bool bBDAV, M2tsOpenFn pfnOpen, std::string* pstrWhy);
    const std::vector<TitleInfo>& titles() const { return m_listTitles; }
    int mainTitle() const { return m_nMainTitle; }

    // Leaves out the titles whose first packets cannot be read; the main
    // title becomes the first left when it is one of them. The names of the
    // titles left out.
    std::vector<std::string> dropUnplayableTitles();
    // Selects a title and finds its segments (one per clip played).
    bool selectTitle(int nIndex);
    const std::vector<Segment>& segments() const { return m_listSegments; }
    // Bytes of the selected title: >0 read, 0 at its end, <0 on failure.
    int read(uint8_t* pBuffer, int nSize);
    bool seek(uint64_t nPos);
    uint64_t tell() const;
    uint64_t size() const;
    // The reader kept failing: playback cannot go on.
    bool readerGaveUp() const { return m_bGaveUp; }

    // A read through the reader, retried until it succeeds, reaches the end
    // or fails kMaxFailedReads times in a row (counted across files).
    int readRetrying(ReaderFile& file, uint8_t* pBuffer, int nSize);
    M2tsOpenFn readerOpen() const { return m_pfnOpen; }
    const std::string& root() const { return m_strRoot; }
    struct bluray* navigation() const { return m_pNav; }

private:
    bool openBdmv(std::string* pstrWhy);
    bool openBdav(std::string* pstrWhy);
    bool titleStarts(int nIndex);
    void clearSelection();
    bool selectBdmv(int nIndex);
    bool selectBdav(int nIndex);
    // Adds a clip of the selected title: file bytes [nFrom, nTo), nTo 0
    // meaning the file's end.
    bool addClip(const std::string& strFile, uint64_t nFrom, uint64_t nTo, Segment segment);
    bool positionClip(size_t nClip, uint64_t nOffset);

    std::string m_strRoot;
    bool m_bBDAV = false;
    M2tsOpenFn m_pfnOpen = nullptr;
    struct bluray* m_pNav = nullptr;
    struct bluray* m_pPlay = nullptr;
    std::vector<TitleInfo> m_listTitles;
    std::vector<Segment> m_listSegments;
    int m_nMainTitle = 0;
    int m_nFailedReads = 0;
    bool m_bGaveUp = false;

    // The clips of the selected title, read through the reader: their files,
    // where their bytes start in the file and in the title, and the read
    // position in the title.
    std::vector<std::unique_ptr<ReaderFile>> m_listClips;
    std::vector<uint64_t> m_listClipOffsets;
    std::vector<uint64_t> m_listClipStarts;
    uint64_t m_nTitleSize = 0;
    size_t m_nClip = 0;
    uint64_t m_nPos = 0;
};

} // namespace kvbd
