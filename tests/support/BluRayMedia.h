#pragma once

#include <QJsonObject>
#include <QString>

namespace rhtest {

// Blu-ray discs made by tests/fixtures/make_bluray.py, once per build, into
// testDataDir() (shared, read-only for tests).
//
// "bdmv": BDMV folder; clip 00000 (6 s), clip 00001 (4 s), each H.264
//   320x240 25 fps with two AC-3 tracks (eng, deu) and a PGS subtitle track
//   (eng: a bar from 0.5 to 2 s and from 3 to 4 s of each clip), 192-byte
//   packets;
//   playlists 00000.mpls (both clips, 10 s, chapters 0, 3, 6 s and one
//   non-chapter mark), 00001.mpls (clip 00001, 4 s, chapters 0, 2 s) and
//   00002.mpls (clip 00000 from 1 s to 5 s, chapters 0, 2 s);
//   BDMV/META/DL with thumb_large.jpg (640x360) and thumb_small.jpg (160x90).
// "bdav": BDAV folder with two recordings: 00001.rpls (clip 00001, 5 s,
//   chapters 0, 2.5 s, "Recording 1") and 00002.rpls (clip 00002, 3 s,
//   "Recording 2"), listed in that order by info.bdav.
// "both": one folder holding both layouts.
// "iso": a UDF image (genisoimage) of a "bdmv" folder.
// "longbdmv": BDMV folder with one title, 00010.mpls (34 s): clip 00010 whole
//   (20 s) and clip 00011 (16 s) from 2 s in; chapters at 0, 7.4, 25.2 and
//   31 s, the last two inside the second clip.
// "longbdav": BDAV folder with one recording, 00010.rpls (36 s): the same
//   two clips whole; chapters at 0, 7.4, 25.2 and 31 s.
//
// Each root holds "fixture.json" (the iso: the image's path + ".json"): titles
// with durations and chapter times, clips with packet counts and sizes, and
// the offset, size and name of every header field of every navigation file.
class BluRayMedia
{
public:
    // Path of the shared disc of that kind, or empty when the tools failed.
    static QString disc(const QString& strKind);
    // Makes a private copy of that kind at strPath (a folder, or an image
    // file for "iso") for tests that change it. False when anything failed.
    static bool makeBluRayFolder(const QString& strPath, const QString& strKind);
    // The fixture description of a disc made here (root folder or image).
    static QJsonObject manifest(const QString& strDisc);
};

} // namespace rhtest
