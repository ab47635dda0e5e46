#pragma once

#include <QString>

struct libvlc_media_player_t;

// What the engine read from the tags of the media playing (FLAC and Ogg
// comments, ID3, MP4 and Matroska tags). The title falls back to the file
// name where the media has none.
struct MediaTags
{
    QString strTitle;
    QString strArtist;
    QString strAlbum;
    QString strArtUrl;

    static MediaTags read(libvlc_media_player_t* pPlayer);
};
