#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The channel through which a second instance hands its command-line file to
// the running one: one QDataStream string of at most 10240 bytes, written by
// the second instance and read and cleared by the running window.
//
// On Linux the channel is a file in the user's session folder (the folder of
// the single-instance guard, mode 0700), read and written under an advisory
// lock (flock). Shared memory keys live in a machine-wide namespace under
// predictable names, where another user could create the block first, fill
// it or hold its lock; a file in a private folder is out of their reach, and
// it cannot be left in a state that blocks the next session: a killed
// process takes its lock with it and the first instance clears what an
// earlier session left. A channel that does not belong to the user or that
// others may read or write is refused (and replaced by the first instance).
namespace HandOver {

constexpr int kSegmentSize = 10240;

// The channel's file in strFolder for the product GUID; empty without a folder.
QString channelPath(const QString& strFolder, const QString& strGuid);

QByteArray serialise(const QString& strText);
// A null string when the data holds no complete string.
QString deserialise(const QByteArray& baData);
// What a reader leaves behind once it has taken the string.
QByteArray clearMarker();

// Writes the string (cut to kSegmentSize bytes), making the channel when it
// does not exist. Returns the number of bytes written; 0 when the channel is
// refused or cannot be locked.
int write(const QString& strPath, const QString& strText);

// Reads the string in the channel without changing it; null when there is
// no usable channel.
QString read(const QString& strPath);

// Reads the string and, when fnAccept is empty or accepts it, clears the
// channel, both under one hold of the lock: a string written by another
// instance is taken exactly once and never wiped unread.
QString readAndClear(const QString& strPath, const std::function<bool(const QString&)>& fnAccept = {});

} // namespace HandOver

// The start-up's side of the channel: the running instance prepares it,
// a later one writes its file into it.
class HandOverChannel
{
public:
    explicit HandOverChannel(const QString& strPath);
    HandOverChannel(const HandOverChannel&) = delete;
    HandOverChannel& operator=(const HandOverChannel&) = delete;

    // For the running instance: a channel as a new session needs it, private
    // and empty (a string left by a killed player is not opened unasked; a
    // refused file is replaced). False when no channel can be made.
    bool prepare();
    // Writes the string (cut to the channel size); false when nothing was written.
    bool write(const QString& strText);
    QString path() const { return m_strPath; }

private:
    QString m_strPath;
};
