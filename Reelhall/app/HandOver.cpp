/*
 * Passes one string between processes through a shared memory block. Each access takes the
 * segment's lock, copies or decodes the stream data at the start of the block, and unlocks on
 * leaving the scope. HandOverSegment keeps its handle across calls, while read() and
 * readAndClear() attach by key for one call. A failed attach or lock shows up as 0 bytes or a null
 * string.
 */
#include "HandOver.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace HandOver {

namespace {

// Holds the segment's lock for one scope.
class SegmentLock
{
public:
    // The result of lock() is kept so that the destructor unlocks only what was really locked.
    // Callers must check isLocked() before they touch the data.
    explicit SegmentLock(QSharedMemory& segment) : m_segment(segment), m_bLocked(segment.lock()) {}
    ~SegmentLock()
    {
        if (m_bLocked)
            m_segment.unlock();
    }
    SegmentLock(const SegmentLock&) = delete;
    SegmentLock& operator=(const SegmentLock&) = delete;
    bool isLocked() const { return m_bLocked; }

private:
    QSharedMemory& m_segment;
    bool m_bLocked;
};

int copyIn(QSharedMemory& segment, const QByteArray& baData)
{
    // Bytes behind the copied part keep their old content; the length at the start of the stream
    // tells the reader where the string ends. With 4 bytes of length and 2 per UTF-16 unit, 10240
    // bytes hold 5118 units.
    const int nBytes = std::min(segment.size(), baData.size());
    if (nBytes > 0)
        std::memcpy(segment.data(), baData.constData(), static_cast<size_t>(nBytes));
    return nBytes;
}

QString readLocked(const QSharedMemory& segment)
{
    // fromRawData() wraps the shared memory without copying it, so decoding has to finish while
    // the caller still holds the lock. The returned string owns its text.
    const QByteArray baData =
        QByteArray::fromRawData(static_cast<const char*>(segment.constData()), segment.size());
    return deserialise(baData);
}

} // namespace

QString segmentKey(const QString& strGuid)
{
    return strGuid + QLatin1Char('-') + QString::number(::getuid());
}

QByteArray serialise(const QString& strText)
{
    QByteArray baData;
    QDataStream stream(&baData, QIODevice::WriteOnly);
    stream << strText;
    return baData;
}

QString deserialise(const QByteArray& baData)
{
    QDataStream stream(baData);
    QString strText;
    stream >> strText;
    if (stream.status() == QDataStream::ReadPastEnd)
        return QString();
    return strText;
}

QByteArray clearMarker()
{
    // An empty zero-terminated string in stream form: it reads back as "".
    QByteArray baData;
    QDataStream stream(&baData, QIODevice::WriteOnly);
    stream << "";
    return baData;
}

int writeSegment(QSharedMemory& segment, const QByteArray& baData)
{
    if (!segment.isAttached())
        return 0;
    SegmentLock lock(segment);
    if (!lock.isLocked())
        return 0;
    return copyIn(segment, baData);
}

QString read(const QString& strKey)
{
    QSharedMemory segment(strKey);
    if (!segment.attach(QSharedMemory::ReadWrite))
        return QString();
    SegmentLock lock(segment);
    if (!lock.isLocked())
        return QString();
    return readLocked(segment);
}

QString readAndClear(const QString& strKey, const std::function<bool(const QString&)>& fnAccept)
{
    QSharedMemory segment(strKey);
    if (!segment.attach(QSharedMemory::ReadWrite))
        return QString();
    // Declared after the segment, the lock is destroyed first, so it is released while the segment
    // is still attached.
    SegmentLock lock(segment);
    if (!lock.isLocked())
        return QString();
    const QString strText = readLocked(segment);
    // Blank text is neither offered to fnAccept nor cleared. The callback runs with the lock held,
    // so it keeps other instances waiting and must not take the same lock again.
    if (!strText.trimmed().isEmpty() && (!fnAccept || fnAccept(strText)))
        copyIn(segment, clearMarker());
    return strText;
}

} // namespace HandOver

HandOverSegment::HandOverSegment(const QString& strKey) : m_segment(strKey) {}

void HandOverSegment::open()
{
    // Any failure of create(), not only an existing segment, leads to the attach attempt, which
    // can fail too: isAttached() tells the outcome.
    m_bCreator = m_segment.create(HandOver::kSegmentSize, QSharedMemory::ReadWrite);
    if (!m_bCreator)
        m_segment.attach(QSharedMemory::ReadWrite);
}

bool HandOverSegment::write(const QString& strText)
{
    return HandOver::writeSegment(m_segment, HandOver::serialise(strText)) > 0;
}

void HandOverSegment::detach()
{
    if (m_segment.isAttached())
        m_segment.detach();
}
