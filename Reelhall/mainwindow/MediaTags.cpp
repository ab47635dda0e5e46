/*
 * Copies the title, artist, album and artwork address of the player's current media into plain
 * strings; without a player or media all four stay empty.
 */
#include "MediaTags.h"

#include <vlc/vlc.h>

namespace {

QString metaOf(libvlc_media_t* pMedia, libvlc_meta_t eMeta)
{
    char* pszValue = libvlc_media_get_meta(pMedia, eMeta);
    const QString strValue = QString::fromUtf8(pszValue ? pszValue : "").trimmed();
    libvlc_free(pszValue);
    return strValue;
}

} // namespace

MediaTags MediaTags::read(libvlc_media_player_t* pPlayer)
{
    MediaTags tags;
    libvlc_media_t* pMedia = pPlayer ? libvlc_media_player_get_media(pPlayer) : nullptr;
    if (!pMedia)
        return tags;
    tags.strTitle = metaOf(pMedia, libvlc_meta_Title);
    tags.strArtist = metaOf(pMedia, libvlc_meta_Artist);
    tags.strAlbum = metaOf(pMedia, libvlc_meta_Album);
    tags.strArtUrl = metaOf(pMedia, libvlc_meta_ArtworkURL);
    // The player handed out a reference of its own to the media, which has to be given back.
    libvlc_media_release(pMedia);
    return tags;
}
