#pragma once

// Navigation files of the BDAV layout (recordings): BDAV/info.bdav lists the
// playlists, each PLAYLIST/*.rpls lists the clips a recording plays. Parsed
// from bytes read elsewhere; every length and count is checked against the
// data, nothing is trusted.

#include "KvbdTitles.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kvbd {

// Playlist file names ("01001.rpls") in the order info.bdav lists them.
// False when the data is not a usable info.bdav.
bool parseInfoBdav(const uint8_t* pData, size_t nSize, std::vector<std::string>* pListNames);

// A recording: its clips as stream file names ("01000.m2ts"), its length from
// the play items' IN and OUT times. False when the data is not a usable
// playlist or names no clip.
bool parseRpls(const uint8_t* pData, size_t nSize, TitleInfo* pTitle);

// The recordings of a BDAV folder ("<root>/BDAV/"), falling back to the
// playlist files in name order when info.bdav cannot be used, and to the
// stream files in name order when no playlist can.
std::vector<TitleInfo> bdavTitles(const std::string& strBdavDir);

} // namespace kvbd
