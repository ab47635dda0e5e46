#pragma once

#include <QByteArray>
#include <QSharedMemory>
#include <QString>

#include <functional>

// The segment through which a second instance hands its command-line file to
// the running one: a fixed-size block keyed by the product GUID holding one
// QDataStream string. Every access holds the segment's lock.
namespace HandOver {

constexpr int kSegmentSize = 10240;

// The key of the segment for the product GUID. Per user: the key names a
// file in the shared temporary folder, and a segment created by another
// user's player could be neither attached nor replaced.
QString segmentKey(const QString& strGuid);

QByteArray serialise(const QString& strText);
// A null string when the data holds no complete string.
QString deserialise(const QByteArray& baData);
// What a reader leaves behind once it has taken the string.
QByteArray clearMarker();

// Copies min(segment size, data size) bytes to the start of an attached
// segment under its lock. Returns the number of bytes copied.
int writeSegment(QSharedMemory& segment, const QByteArray& baData);

// Reads the string in the segment without changing it; null when the
// segment cannot be attached.
QString read(const QString& strKey);

// Reads the string and, when fnAccept is empty or accepts it, clears the
// segment, both under one hold of the lock: a string written by another
// instance is taken exactly once and never wiped unread.
QString readAndClear(const QString& strKey, const std::function<bool(const QString&)>& fnAccept = {});

} // namespace HandOver

// The start-up's handle on the segment: created by the first instance and kept
// for its whole life, attached by any later one.
class HandOverSegment
{
public:
    explicit HandOverSegment(const QString& strKey);
    HandOverSegment(const HandOverSegment&) = delete;
    HandOverSegment& operator=(const HandOverSegment&) = delete;

    // Creates the segment read-write, or attaches when it exists already.
    void open();
    bool isCreator() const { return m_bCreator; }
    bool isAttached() const { return m_segment.isAttached(); }
    // Writes the string (cut to the segment size); false when nothing was written.
    bool write(const QString& strText);
    void detach();

private:
    QSharedMemory m_segment;
    bool m_bCreator = false;
};
