#pragma once

// What the module knows of one title of a disc.

#include <cstdint>
#include <string>
#include <vector>

namespace kvbd {

struct TitleInfo
{
    std::string strName;
    // Microseconds; 0 when the navigation files do not say.
    int64_t nLengthUs = 0;
    // Chapter starts in microseconds from the title's start, ascending.
    std::vector<int64_t> listChapterUs;
    // BDMV: index in libbluray's title list.
    uint32_t nBdTitle = 0;
    // BDAV: the stream files played in turn (bare names) and, when the
    // playlist says, their lengths in microseconds.
    std::vector<std::string> listClips;
    std::vector<int64_t> listClipUs;
};

// A stretch of a title's byte stream that plays one clip: its bytes
// [nStart, nEnd) and where it sits on the title's clock.
struct Segment
{
    uint64_t nStart = 0;
    uint64_t nEnd = 0;
    int64_t nTimeUs = 0;
    int64_t nLengthUs = 0;
    // The clip's bytes start at the key frame at or before the playlist's IN
    // time: what plays before the IN time, in microseconds.
    int64_t nLeadUs = 0;
};

// Index of the segment that plays at nUs: the last one starting at or
// before it; 0 when none does.
int segmentAt(const std::vector<Segment>& listSegments, int64_t nUs);

// Index of the chapter that plays at nUs: the last one starting at or
// before it; 0 before the first; -1 without chapters.
int chapterAt(const std::vector<int64_t>& listStarts, int64_t nUs);

} // namespace kvbd
