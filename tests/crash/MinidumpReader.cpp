/*
 * Decodes a minidump held in memory into lists and fields that tests can compare. parse keeps the
 * bytes, walks the stream directory and hands the known stream types to the parse methods; the
 * first unsound size or offset ends it through fail. Offsets named Rva count from the start of the
 * file, while addresses belong to the dumped process. The lookups thread, moduleAt and memoryAt
 * answer from the filled lists, so parse must come first. The lists are appended to and not
 * cleared, so one reader takes one dump.
 */
#include "MinidumpReader.h"

#include <cstring>

namespace {
// Bytes of one thread entry, one module entry and one x64 register context. They are plain numbers
// because the entries follow a 4-byte count without padding, which a C++ struct with 64-bit fields
// would not mirror.
constexpr quint32 kThreadSize = 48;
constexpr quint32 kModuleSize = 108;
constexpr quint32 kContextSize = 1232;
} // namespace

// Returns false so that a check can store its reason and leave in one statement.
bool MinidumpReader::fail(const QString& strWhy)
{
    m_strError = strWhy;
    return false;
}

// The sum is made in 64 bits, so two 32-bit values from the file cannot wrap around. A range that
// ends exactly at the end of the data is accepted.
bool MinidumpReader::inRange(quint64 nRva, quint64 nSize) const
{
    return nRva + nSize <= quint64(m_data.size());
}

// Out of range gives zero and no error, so a caller that must tell the two apart checks inRange
// itself. The bytes are copied because fields may lie at unaligned offsets.
template <typename T> T MinidumpReader::read(quint64 nRva) const
{
    T value{};
    if (inRange(nRva, sizeof(T)))
        std::memcpy(&value, m_data.constData() + nRva, sizeof(T));
    return value;
}

// A string is a byte count, UTF-16 text and a 16-bit zero that the count leaves out. "ab" has the
// count 4, its text at offset 4 and the zero at offset 8.
bool MinidumpReader::readString(quint32 nRva, QString& strText)
{
    const quint32 nBytes = read<quint32>(nRva);
    // An odd count cannot be UTF-16. The extra 2 makes sure that the terminator is inside the file
    // too.
    if (nBytes % 2 != 0 || !inRange(quint64(nRva) + 4, quint64(nBytes) + 2))
        return fail(QStringLiteral("string at %1 out of the file").arg(nRva));
    strText =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(m_data.constData() + nRva + 4), int(nBytes / 2));
    if (read<quint16>(quint64(nRva) + 4 + nBytes) != 0)
        return fail(QStringLiteral("string at %1 not terminated").arg(nRva));
    return true;
}

bool MinidumpReader::parse(const QByteArray& data)
{
    m_data = data;
    if (!inRange(0, 32) || read<quint32>(0) != 0x504D444Du)
        return fail(QStringLiteral("no MDMP signature"));
    nVersion = read<quint32>(4);
    const quint32 nStreams = read<quint32>(8);
    const quint32 nDirectory = read<quint32>(12);
    // Each directory entry takes 12 bytes: type, size and offset. The product is widened first,
    // since a large count would wrap in 32 bits.
    if (!inRange(nDirectory, quint64(nStreams) * 12))
        return fail(QStringLiteral("directory out of the file"));
    for (quint32 i = 0; i < nStreams; ++i) {
        const quint32 nType = read<quint32>(nDirectory + i * 12);
        const quint32 nSize = read<quint32>(nDirectory + i * 12 + 4);
        const quint32 nRva = read<quint32>(nDirectory + i * 12 + 8);
        // Checked once for all streams, so the parse methods need to check only the places their
        // entries point to.
        if (!inRange(nRva, nSize))
            return fail(QStringLiteral("stream %1 out of the file").arg(nType));
        // Noted for unknown types as well, so a test can ask which streams are present.
        listStreamTypes.append(nType);
        bool bOk = true;
        switch (nType) {
        case 3:
            bOk = parseThreads(nRva, nSize);
            break;
        case 4:
            bOk = parseModules(nRva, nSize);
            break;
        case 5:
            bOk = parseMemory(nRva, nSize);
            break;
        case 6:
            bOk = parseException(nRva, nSize);
            break;
        case 7:
            bOk = parseSystem(nRva, nSize);
            break;
        case 15:
            // The lowest flag bit says that the process id is filled in. Without it, or in a
            // shorter stream, nProcessId stays 0 and parsing goes on.
            if (nSize >= 12 && (read<quint32>(nRva + 4) & 1u))
                nProcessId = read<quint32>(nRva + 8);
            break;
        default:
            break;
        }
        if (!bOk)
            return false;
    }
    return true;
}

bool MinidumpReader::parseThreads(quint32 nRva, quint32 nSize)
{
    const quint32 nCount = read<quint32>(nRva);
    // The size must fit exactly: two threads need 4 + 2 * 48 = 100 bytes.
    if (nSize != 4 + nCount * kThreadSize)
        return fail(QStringLiteral("thread list size %1 for %2 threads").arg(nSize).arg(nCount));
    for (quint32 i = 0; i < nCount; ++i) {
        const quint32 nAt = nRva + 4 + i * kThreadSize;
        DumpThreadRecord thread;
        thread.nThreadId = read<quint32>(nAt);
        thread.nStackStart = read<quint64>(nAt + 24);
        thread.nStackSize = read<quint32>(nAt + 32);
        thread.nStackRva = read<quint32>(nAt + 36);
        const quint32 nContextSize = read<quint32>(nAt + 40);
        const quint32 nContextRva = read<quint32>(nAt + 44);
        // A stack of size zero passes; it marks a thread whose stack was not stored.
        if (!inRange(thread.nStackRva, thread.nStackSize))
            return fail(QStringLiteral("stack of thread %1 out of the file").arg(thread.nThreadId));
        if (nContextSize != kContextSize || !inRange(nContextRva, nContextSize))
            return fail(QStringLiteral("context of thread %1 unsound").arg(thread.nThreadId));
        // Flags, stack pointer and instruction pointer at their places in the x64 context, read
        // after the range check because read would otherwise give zeros.
        thread.nContextFlags = read<quint32>(nContextRva + 0x30);
        thread.nRsp = read<quint64>(nContextRva + 0x98);
        thread.nRip = read<quint64>(nContextRva + 0xF8);
        listThreads.append(thread);
    }
    return true;
}

bool MinidumpReader::parseModules(quint32 nRva, quint32 nSize)
{
    const quint32 nCount = read<quint32>(nRva);
    if (nSize != 4 + nCount * kModuleSize)
        return fail(QStringLiteral("module list size %1 for %2 modules").arg(nSize).arg(nCount));
    for (quint32 i = 0; i < nCount; ++i) {
        const quint32 nAt = nRva + 4 + i * kModuleSize;
        DumpModuleRecord module;
        module.nBase = read<quint64>(nAt);
        module.nSize = read<quint32>(nAt + 8);
        // The entry holds just the offset of the name. readString has already stored the reason
        // when it fails.
        if (!readString(read<quint32>(nAt + 20), module.strName))
            return false;
        const quint32 nCvSize = read<quint32>(nAt + 76);
        const quint32 nCvRva = read<quint32>(nAt + 80);
        if (!inRange(nCvRva, nCvSize))
            return fail(QStringLiteral("code view record of %1 out of the file").arg(module.strName));
        module.cvRecord = m_data.mid(int(nCvRva), int(nCvSize));
        listModules.append(module);
    }
    return true;
}

bool MinidumpReader::parseMemory(quint32 nRva, quint32 nSize)
{
    const quint32 nCount = read<quint32>(nRva);
    // Entries are 16 bytes: a 64-bit start address, then size and file offset in 32 bits each.
    if (nSize != 4 + nCount * 16)
        return fail(QStringLiteral("memory list size %1 for %2 ranges").arg(nSize).arg(nCount));
    for (quint32 i = 0; i < nCount; ++i) {
        DumpMemoryRecord range;
        range.nStart = read<quint64>(nRva + 4 + i * 16);
        range.nSize = read<quint32>(nRva + 4 + i * 16 + 8);
        range.nRva = read<quint32>(nRva + 4 + i * 16 + 12);
        if (!inRange(range.nRva, range.nSize))
            return fail(QStringLiteral("memory range out of the file"));
        listMemory.append(range);
    }
    return true;
}

// The thread id and padding fill 8 bytes, and the exception record follows. Its 15 parameter slots
// start at 8 + 32 = 40 and end at 160, where the size and offset of the context complete the 168
// bytes.
bool MinidumpReader::parseException(quint32 nRva, quint32 nSize)
{
    if (nSize != 168)
        return fail(QStringLiteral("exception stream size %1").arg(nSize));
    nExceptionThreadId = read<quint32>(nRva);
    nExceptionCode = read<quint32>(nRva + 8);
    nExceptionAddress = read<quint64>(nRva + 8 + 16);
    const quint32 nParameters = read<quint32>(nRva + 8 + 24);
    // More than 15 would run on into the context's size and offset.
    if (nParameters > 15)
        return fail(QStringLiteral("%1 exception parameters").arg(nParameters));
    for (quint32 i = 0; i < nParameters; ++i)
        listExceptionParameters.append(read<quint64>(nRva + 8 + 32 + i * 8));
    nExceptionContextRva = read<quint32>(nRva + 160 + 4);
    return true;
}

bool MinidumpReader::parseSystem(quint32 nRva, quint32 nSize)
{
    if (nSize != 56)
        return fail(QStringLiteral("system information size %1").arg(nSize));
    nArchitecture = read<quint16>(nRva);
    nProcessors = read<quint8>(nRva + 6);
    nPlatformId = read<quint32>(nRva + 20);
    return readString(read<quint32>(nRva + 24), strSystem);
}

// The pointer leads into listThreads and lasts as long as that list is unchanged. An unknown id
// gives null.
const DumpThreadRecord* MinidumpReader::thread(quint32 nThreadId) const
{
    for (const DumpThreadRecord& thread : listThreads) {
        if (thread.nThreadId == nThreadId)
            return &thread;
    }
    return nullptr;
}

const DumpModuleRecord* MinidumpReader::moduleAt(quint64 nAddress) const
{
    for (const DumpModuleRecord& module : listModules) {
        // The end is exclusive, so an address where one module ends and the next begins belongs to
        // the next.
        if (nAddress >= module.nBase && nAddress < module.nBase + module.nSize)
            return &module;
    }
    return nullptr;
}

// The wanted bytes must lie inside one stored range; a request across two neighbours gives
// nothing. With a range at 0x1000 stored at offset 0x500, address 0x1010 is read from 0x510.
QByteArray MinidumpReader::memoryAt(quint64 nAddress, quint32 nSize) const
{
    for (const DumpMemoryRecord& range : listMemory) {
        if (nAddress >= range.nStart && nAddress + nSize <= range.nStart + range.nSize)
            return m_data.mid(int(range.nRva + (nAddress - range.nStart)), int(nSize));
    }
    return QByteArray();
}
