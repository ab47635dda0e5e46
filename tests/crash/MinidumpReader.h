#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// Reads a minidump back from its public layout, independently of the
// writer's own declarations: every offset here comes from the format.
struct DumpThreadRecord
{
    quint32 nThreadId = 0;
    quint64 nStackStart = 0;
    quint32 nStackSize = 0;
    quint32 nStackRva = 0;
    quint32 nContextFlags = 0;
    quint64 nRsp = 0;
    quint64 nRip = 0;
};

struct DumpModuleRecord
{
    quint64 nBase = 0;
    quint32 nSize = 0;
    QString strName;
    QByteArray cvRecord;
};

struct DumpMemoryRecord
{
    quint64 nStart = 0;
    quint32 nSize = 0;
    quint32 nRva = 0;
};

class MinidumpReader
{
public:
    // False, with error() telling why, when the bytes are not a sound dump.
    bool parse(const QByteArray& data);
    QString error() const { return m_strError; }

    quint32 nVersion = 0;
    QVector<quint32> listStreamTypes;
    QVector<DumpThreadRecord> listThreads;
    QVector<DumpModuleRecord> listModules;
    QVector<DumpMemoryRecord> listMemory;
    quint32 nExceptionThreadId = 0;
    quint32 nExceptionCode = 0;
    quint64 nExceptionAddress = 0;
    QVector<quint64> listExceptionParameters;
    quint32 nExceptionContextRva = 0;
    quint16 nArchitecture = 0;
    quint32 nPlatformId = 0;
    int nProcessors = 0;
    QString strSystem;
    quint32 nProcessId = 0;

    const DumpThreadRecord* thread(quint32 nThreadId) const;
    // The module holding nAddress, or null.
    const DumpModuleRecord* moduleAt(quint64 nAddress) const;
    // Bytes of the stored memory at nAddress, empty when not stored.
    QByteArray memoryAt(quint64 nAddress, quint32 nSize) const;

private:
    bool fail(const QString& strWhy);
    bool inRange(quint64 nRva, quint64 nSize) const;
    template <typename T> T read(quint64 nRva) const;
    bool readString(quint32 nRva, QString& strText);
    bool parseThreads(quint32 nRva, quint32 nSize);
    bool parseModules(quint32 nRva, quint32 nSize);
    bool parseMemory(quint32 nRva, quint32 nSize);
    bool parseException(quint32 nRva, quint32 nSize);
    bool parseSystem(quint32 nRva, quint32 nSize);

    QByteArray m_data;
    QString m_strError;
};
