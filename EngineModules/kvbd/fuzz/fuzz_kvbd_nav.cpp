// libFuzzer target for the module's own navigation parsing: BDAV info.bdav
// and .rpls playlists, and the checks of BDMV playlists and clip
// information. Built with -DRH_FUZZ=ON and clang; run by "./dev.sh fuzz".
#include "BdavNav.h"
#include "BdmvCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    std::vector<std::string> listNames;
    if (kvbd::parseInfoBdav(pData, nSize, &listNames)) {
        for (const std::string& strName : listNames) {
            if (strName.size() != 10)
                __builtin_trap();
        }
    }
    kvbd::TitleInfo title;
    if (kvbd::parseRpls(pData, nSize, &title)) {
        if (title.listClips.empty() || title.listClips.size() != title.listClipUs.size() ||
            title.nLengthUs < 0)
            __builtin_trap();
        int64_t nLast = -1;
        for (int64_t nStart : title.listChapterUs) {
            if (nStart < nLast || nStart > title.nLengthUs)
                __builtin_trap();
            nLast = nStart;
        }
    }
    kvbd::isSafePlaylist(pData, nSize);
    kvbd::isSafeClipInfo(pData, nSize);
    return 0;
}
