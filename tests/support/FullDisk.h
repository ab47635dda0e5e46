#pragma once

#include <QString>
#include <QTemporaryDir>

namespace rhtest {

// A small file system of the test's own that can be filled up: a tmpfs
// mounted on a temporary folder. Mounting takes root; without it (or where
// mounts are refused) isValid() is false and the test skips. The mount goes
// with the object.
class FullDisk
{
public:
    explicit FullDisk(int nKiB = 256);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool isValid() const { return m_bMounted; }
    // Why there is none, for QSKIP.
    QString reason() const { return m_strReason; }
    QString path() const { return m_dir.path() + QStringLiteral("/disk"); }

    // Takes all space but nBytesLeft (whole pages) with a filler file.
    bool fill(qint64 nBytesLeft = 0);
    // Removes the filler: writes succeed again.
    void release();

private:
    QTemporaryDir m_dir;
    bool m_bMounted = false;
    QString m_strReason;
};

} // namespace rhtest
