#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The channel through which second instances hand their command-line files
// to the running one: a queue of records, each one QDataStream string of at
// most 10240 bytes, appended by second instances and taken in order by the
// running window, so that instances started together all arrive.
//
// On Linux the channel is a file in the user's session folder (the folder of
// the single-instance guard, mode 0700), read and written under an advisory
// lock (flock). Shared memory keys live in a machine-wide namespace under
// predictable names, where another user could create the block first, fill
// it or hold its lock; a file in a private folder is out of their reach, and
// it cannot be left in a state that blocks the next session: a killed
// process takes its lock with it and the first instance clears what an
// earlier session left. A channel that does not belong to the user, that
// others may read or write, or that is no plain file is refused (and
// replaced by the first instance).
namespace HandOver {

// The most one record takes, as the stream form of one string.
constexpr int kSegmentSize = 10240;
// The most records the queue holds; a later writer is refused.
constexpr int kMaxRecords = 64;

// The channel's file in strFolder for the product GUID; empty without a folder.
QString channelPath(const QString& strFolder, const QString& strGuid);

QByteArray serialise(const QString& strText);
// The first string of the data; a null string when it holds no complete one.
QString deserialise(const QByteArray& baData);
// Every complete record of the data, in order; what follows a damaged one
// is no record.
QStringList records(const QByteArray& baData);

// Appends the string as one record (cut so that its record fits
// kSegmentSize bytes), making the channel when it does not exist. Returns
// the number of bytes of the record; 0 when the channel is refused, cannot
// be locked or holds kMaxRecords already.
int write(const QString& strPath, const QString& strText);

// The records waiting, without changing the channel; empty when none wait
// or when there is no usable channel.
QStringList pending(const QString& strPath);

// The first record waiting, without changing the channel: "" when none
// waits, null when there is no usable channel.
QString read(const QString& strPath);

// Takes records from the front in order, under one hold of the lock: each
// one fnAccept refuses is dropped, the first it accepts is taken and
// returned; the rest stay for later. "" when none was accepted, null when
// there is no usable channel. A record is taken exactly once.
QString takeNext(const QString& strPath, const std::function<bool(const QString&)>& fnAccept = {});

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
    // and empty (records left by a killed player are not opened unasked; a
    // refused entry is removed, or moved aside when it is a folder that holds
    // something). False when no channel can be made.
    bool prepare();
    // Appends the string (cut to the record size); false when nothing was written.
    bool write(const QString& strText);
    QString path() const { return m_strPath; }

private:
    QString m_strPath;
};
