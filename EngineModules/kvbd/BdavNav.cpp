#include "BdavNav.h"

#include "ByteReader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace kvbd {

namespace {

bool isDigits(const std::string& str, size_t nCount)
{
    if (str.size() < nCount)
        return false;
    return std::all_of(str.begin(), str.begin() + static_cast<std::ptrdiff_t>(nCount),
                       [](char c) { return c >= '0' && c <= '9'; });
}

bool knownVersion(const std::string& strVersion)
{
    return strVersion == "0100" || strVersion == "0200" || strVersion == "0300";
}

std::vector<uint8_t> readWholeFile(const std::filesystem::path& path)
{
    // Navigation files are small; anything large is not one.
    constexpr std::uintmax_t kMaxNavigationFile = 4u << 20;
    std::error_code ec;
    const std::uintmax_t nSize = std::filesystem::file_size(path, ec);
    if (ec || nSize == 0 || nSize > kMaxNavigationFile)
        return {};
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> listData((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return listData;
}

// Entries of a folder whose lower-case name ends with strSuffix, sorted.
std::vector<std::string> namesEndingWith(const std::filesystem::path& dir, const char* strSuffix)
{
    std::vector<std::string> listNames;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec)
        return listNames;
    const size_t nSuffix = std::strlen(strSuffix);
    for (const auto& entry : it) {
        std::string strName = entry.path().filename().string();
        std::string strLower = strName;
        std::transform(strLower.begin(), strLower.end(), strLower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::error_code ecFile;
        if (strLower.size() > nSuffix &&
            strLower.compare(strLower.size() - nSuffix, nSuffix, strSuffix) == 0 &&
            entry.is_regular_file(ecFile))
            listNames.push_back(strName);
    }
    std::sort(listNames.begin(), listNames.end());
    return listNames;
}

} // namespace

bool parseInfoBdav(const uint8_t* pData, size_t nSize, std::vector<std::string>* pListNames)
{
    pListNames->clear();
    ByteReader in(pData, nSize);
    std::string strType, strVersion;
    uint32_t nTableStart = 0;
    if (!in.text(4, &strType) || strType != "BDAV" || !in.text(4, &strVersion) || !knownVersion(strVersion) ||
        !in.u32(&nTableStart))
        return false;
    uint32_t nLength = 0, nCount = 0;
    if (!in.seek(nTableStart) || !in.u32(&nLength) || nLength > in.left() || !in.u16(&nCount))
        return false;
    // Each entry is a ten-byte file name; the count must fit the table.
    if (nLength < 2 || static_cast<uint64_t>(nCount) * 10 > nLength - 2u)
        return false;
    for (uint32_t i = 0; i < nCount; ++i) {
        std::string strName;
        if (!in.text(10, &strName))
            return false;
        if (!isDigits(strName, 5))
            continue;
        pListNames->push_back(strName.substr(0, 5) + ".rpls");
    }
    return !pListNames->empty();
}

bool parseRpls(const uint8_t* pData, size_t nSize, TitleInfo* pTitle)
{
    ByteReader in(pData, nSize);
    std::string strType, strVersion;
    uint32_t nListStart = 0, nMarkStart = 0;
    if (!in.text(4, &strType) || (strType != "PLST" && strType != "MPLS") || !in.text(4, &strVersion) ||
        !knownVersion(strVersion) || !in.u32(&nListStart) || !in.u32(&nMarkStart))
        return false;
    uint32_t nLength = 0, nItems = 0, nSubItems = 0;
    if (!in.seek(nListStart) || !in.u32(&nLength) || nLength > in.left() || !in.skip(2) || !in.u16(&nItems) ||
        !in.u16(&nSubItems))
        return false;
    const size_t nListEnd = in.pos() - 6 + nLength;
    std::vector<std::string> listClips;
    std::vector<uint32_t> listIn;
    std::vector<uint64_t> listOffsets;
    std::vector<int64_t> listClipUs;
    uint64_t nTicks = 0;
    for (uint32_t i = 0; i < nItems; ++i) {
        uint32_t nItemLength = 0;
        if (!in.u16(&nItemLength))
            return false;
        const size_t nItemEnd = in.pos() + nItemLength;
        // Clip name (5), codec (4), flags (2), STC id (1), IN and OUT times.
        if (nItemLength < 20 || nItemEnd > nListEnd)
            return false;
        std::string strClip, strCodec;
        uint32_t nFlags = 0, nStc = 0, nIn = 0, nOut = 0;
        if (!in.text(5, &strClip) || !in.text(4, &strCodec) || !in.u16(&nFlags) || !in.u8(&nStc) ||
            !in.u32(&nIn) || !in.u32(&nOut))
            return false;
        if (!isDigits(strClip, 5) || nOut < nIn)
            return false;
        listClips.push_back(strClip + ".m2ts");
        listIn.push_back(nIn);
        listOffsets.push_back(nTicks);
        listClipUs.push_back(static_cast<int64_t>(uint64_t(nOut - nIn) * 1000000 / 45000));
        nTicks += nOut - nIn;
        if (!in.seek(nItemEnd))
            return false;
    }
    if (listClips.empty())
        return false;
    pTitle->listClips = std::move(listClips);
    pTitle->listClipUs = std::move(listClipUs);
    // The playlist clock runs at 45 kHz.
    pTitle->nLengthUs = static_cast<int64_t>(nTicks * 1000000 / 45000);
    pTitle->listChapterUs.clear();
    // Chapters are the entry marks; a damaged mark list only loses them.
    uint32_t nMarksLength = 0, nMarks = 0;
    if (nMarkStart == 0 || !in.seek(nMarkStart) || !in.u32(&nMarksLength) || nMarksLength > in.left() ||
        !in.u16(&nMarks) || nMarksLength < 2 || static_cast<uint64_t>(nMarks) * 14 > nMarksLength - 2u)
        return true;
    for (uint32_t i = 0; i < nMarks; ++i) {
        uint32_t nReserved = 0, nType = 0, nItem = 0, nTime = 0;
        if (!in.u8(&nReserved) || !in.u8(&nType) || !in.u16(&nItem) || !in.u32(&nTime) || !in.skip(6))
            break;
        if (nType != 1 || nItem >= listIn.size() || nTime < listIn[nItem])
            continue;
        const uint64_t nAt = listOffsets[nItem] + (nTime - listIn[nItem]);
        if (nAt <= nTicks)
            pTitle->listChapterUs.push_back(static_cast<int64_t>(nAt * 1000000 / 45000));
    }
    std::sort(pTitle->listChapterUs.begin(), pTitle->listChapterUs.end());
    return true;
}

std::vector<TitleInfo> bdavTitles(const std::string& strBdavDir)
{
    const std::filesystem::path dir(strBdavDir);
    std::vector<std::string> listPlaylists;
    const std::vector<uint8_t> listInfo = readWholeFile(dir / "info.bdav");
    if (!parseInfoBdav(listInfo.data(), listInfo.size(), &listPlaylists))
        listPlaylists = namesEndingWith(dir / "PLAYLIST", ".rpls");

    std::vector<TitleInfo> listTitles;
    for (const std::string& strPlaylist : listPlaylists) {
        const std::vector<uint8_t> listData = readWholeFile(dir / "PLAYLIST" / strPlaylist);
        TitleInfo title;
        if (!parseRpls(listData.data(), listData.size(), &title))
            continue;
        title.strName = strPlaylist;
        listTitles.push_back(std::move(title));
    }
    if (!listTitles.empty())
        return listTitles;
    for (const std::string& strStream : namesEndingWith(dir / "STREAM", ".m2ts")) {
        TitleInfo title;
        title.strName = strStream;
        title.listClips.push_back(strStream);
        listTitles.push_back(std::move(title));
    }
    return listTitles;
}

int segmentAt(const std::vector<Segment>& listSegments, int64_t nUs)
{
    int nIndex = 0;
    for (size_t i = 0; i < listSegments.size(); ++i) {
        if (listSegments[i].nTimeUs <= nUs)
            nIndex = static_cast<int>(i);
    }
    return nIndex;
}

int chapterAt(const std::vector<int64_t>& listStarts, int64_t nUs)
{
    if (listStarts.empty())
        return -1;
    const auto it = std::upper_bound(listStarts.begin(), listStarts.end(), nUs);
    if (it == listStarts.begin())
        return 0;
    return static_cast<int>(it - listStarts.begin()) - 1;
}

} // namespace kvbd
