#pragma once

#include <QString>

namespace Platform {

// The volume identifier of a medium read straight from its device (or an
// image file): the ISO 9660 primary volume identifier, else the UDF logical
// volume identifier (the label), else the UDF primary volume's. Empty when
// the device cannot be read or holds neither file system.
QString readVolumeId(const QString& strDevice);

// True when the drive at strDevice holds an audio (or mixed) CD: a disc
// without a file system that still counts as a medium.
bool holdsAudioDisc(const QString& strDevice);

} // namespace Platform
