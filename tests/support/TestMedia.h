#pragma once

#include <QString>

namespace rhtest {

// Media generated with ffmpeg (and dvdauthor) into testDataDir(), once per
// build: the first caller makes a file under a temporary name and renames it,
// so several test programs may ask at the same time. Every function returns
// the absolute path, or an empty string when the tools failed (the reason is
// printed with qWarning).
class TestMedia
{
public:
    // 4 s, 320x240 at 25 fps, H.264 + AAC stereo, in MP4.
    static QString h264Mp4();
    // 4 s, 320x240: H.264, two AAC tracks ("eng" 440 Hz, "deu" 660 Hz) and one
    // SubRip track, in Matroska.
    static QString multiTrackMkv();
    // 12 s, 320x240: H.264, two AAC tracks ("eng" 440 Hz, "deu" 660 Hz), two
    // SubRip tracks ("eng", "fra") and chapters at 0, 4 and 8 s, in Matroska.
    static QString chapteredTracksMkv();
    // 3 s stereo FLAC, audio only.
    static QString flacAudio();
    // 2 s, 320x240 at 10 fps, animated GIF.
    static QString animatedGif();
    // 4 s, 320x240, H.264 + MP2, in an MPEG transport stream.
    static QString mpegTs();
    // 6 s, 320x240 at 25 fps, interlaced MPEG-2 (top field first) + MP2, in
    // an MPEG transport stream.
    static QString interlacedTs();
    // DVD-Video folder (holding VIDEO_TS) made by dvdauthor: title 1 lasts 6 s
    // with chapters at 0, 2 and 4 s; title 2 lasts 3 s. 352x240 NTSC.
    static QString dvdFolder();
    // 4 s, 320x240 H.264 in an MPEG transport stream whose programme gains
    // an MP2 audio stream after 2 s (new table version): a stream that
    // appears after the start.
    static QString tsWithLateAudio();
    // HLS: a folder with "index.m3u8" (VOD, 1 s segments) for 4 s of H.264 + AAC.
    static QString hlsFolder();
    // A SubRip file with two cues, for adding as an external subtitle.
    static QString subtitleSrt();
    // 4 s of stereo FLAC in Matroska at 880 Hz, for adding as an external audio file.
    static QString audioSlave();

    // As h264Mp4(), with its index before the media data, as files meant
    // for progressive download are made (playable without seeking).
    static QString h264Mp4FastStart();
    // 10 s, 1920x1080 at 5 fps, H.264 only, in MP4: larger than a small screen.
    static QString fullHdMp4();
    // 4 s, 320x240 at 25 fps, VP8 + Vorbis, in WebM.
    static QString webmVideo();
    // 3 s of raw H.264 (Annex B elementary stream, no container, no timestamps).
    static QString rawH264();
    // 0.2 s of AAC in ADTS frames, no container.
    static QString adtsAac();

    // Broken input.
    static QString emptyFile();    // 0 bytes, named ".mp4"
    static QString truncatedMp4(); // the first third of h264Mp4()
    static QString randomMkv();    // 64 KiB of fixed pseudo-random bytes, named ".mkv"
};

} // namespace rhtest
