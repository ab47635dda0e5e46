#include "BdmvCheck.h"

#include "ByteReader.h"

#include <string>

namespace kvbd {

namespace {

bool knownVersion(const std::string& strVersion)
{
    return strVersion == "0100" || strVersion == "0200" || strVersion == "0300";
}

} // namespace

bool isSafePlaylist(const uint8_t* pData, size_t nSize)
{
    ByteReader in(pData, nSize);
    std::string strType, strVersion;
    uint32_t nListStart = 0, nMarkStart = 0;
    if (!in.text(4, &strType) || strType != "MPLS" || !in.text(4, &strVersion) || !knownVersion(strVersion) ||
        !in.u32(&nListStart) || !in.u32(&nMarkStart))
        return false;
    uint32_t nLength = 0, nItems = 0, nSubPaths = 0;
    if (!in.seek(nListStart) || !in.u32(&nLength) || nLength > in.left() || !in.skip(2) || !in.u16(&nItems) ||
        !in.u16(&nSubPaths) || nItems == 0)
        return false;
    const size_t nListEnd = nListStart + 4 + size_t(nLength);
    for (uint32_t i = 0; i < nItems; ++i) {
        uint32_t nItemLength = 0;
        if (!in.u16(&nItemLength) || nItemLength < 18 || in.pos() + nItemLength > nListEnd ||
            !in.skip(nItemLength))
            return false;
    }
    uint32_t nMarksLength = 0, nMarks = 0;
    if (!in.seek(nMarkStart) || !in.u32(&nMarksLength) || nMarksLength > in.left() || nMarksLength < 2 ||
        !in.u16(&nMarks) || uint64_t(nMarks) * 14 > nMarksLength - 2u)
        return false;
    for (uint32_t i = 0; i < nMarks; ++i) {
        uint32_t nReserved = 0, nType = 0, nItem = 0;
        if (!in.u8(&nReserved) || !in.u8(&nType) || !in.u16(&nItem) || !in.skip(10) || nItem >= nItems)
            return false;
    }
    return true;
}

bool isSafeClipInfo(const uint8_t* pData, size_t nSize)
{
    ByteReader in(pData, nSize);
    std::string strType, strVersion;
    uint32_t nSequenceStart = 0, nProgramStart = 0, nCpiStart = 0;
    if (!in.text(4, &strType) || strType != "HDMV" || !in.text(4, &strVersion) || !knownVersion(strVersion) ||
        !in.u32(&nSequenceStart) || !in.u32(&nProgramStart) || !in.u32(&nCpiStart))
        return false;
    uint32_t nCpiLength = 0, nCpiType = 0;
    if (!in.seek(nCpiStart) || !in.u32(&nCpiLength) || nCpiLength > in.left() || nCpiLength < 4 ||
        !in.u16(&nCpiType) || (nCpiType & 0xF) != 1)
        return false;
    const size_t nCpiEnd = nCpiStart + 4 + size_t(nCpiLength);
    const size_t nMapStart = in.pos();
    uint32_t nReserved = 0, nPids = 0;
    if (!in.u8(&nReserved) || !in.u8(&nPids) || nPids == 0)
        return false;
    for (uint32_t p = 0; p < nPids; ++p) {
        uint32_t nPid = 0, nHigh = 0, nLow = 0, nStreamStart = 0;
        if (!in.u16(&nPid) || !in.u16(&nHigh) || !in.u32(&nLow) || !in.u32(&nStreamStart))
            return false;
        // reserved 10, EP_stream_type 4, coarse count 16, fine count 18 bits
        const uint64_t nBits = (uint64_t(nHigh) << 32) | nLow;
        const uint32_t nCoarse = uint32_t((nBits >> 18) & 0xFFFF);
        const uint32_t nFine = uint32_t(nBits & 0x3FFFF);
        if (nCoarse == 0 || nFine == 0)
            return false;
        const size_t nEntryEnd = in.pos();
        ByteReader map(pData, nCpiEnd);
        uint32_t nFineStart = 0;
        const size_t nStream = nMapStart + size_t(nStreamStart);
        if (!map.seek(nStream) || !map.u32(&nFineStart))
            return false;
        if (nStream + 4 + uint64_t(nCoarse) * 8 > nCpiEnd ||
            nStream + uint64_t(nFineStart) + uint64_t(nFine) * 4 > nCpiEnd)
            return false;
        uint32_t nLastRef = 0;
        for (uint32_t c = 0; c < nCoarse; ++c) {
            uint32_t nWord = 0, nSpn = 0;
            if (!map.u32(&nWord) || !map.u32(&nSpn))
                return false;
            const uint32_t nRef = nWord >> 14;
            if (nRef >= nFine || nRef < nLastRef)
                return false;
            nLastRef = nRef;
        }
        if (!in.seek(nEntryEnd))
            return false;
    }
    return true;
}

} // namespace kvbd
