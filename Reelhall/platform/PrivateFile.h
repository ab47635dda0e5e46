#pragma once

#include <QByteArray>
#include <QString>

namespace Platform {

// A small file only this user may read, opened, checked and locked
// (flock, exclusive) for one scope. A symbolic link, a folder, a file of
// another user, one others may read or one with more than one name is
// refused. Closing the descriptor drops the lock, also when the process is
// killed. A holder that keeps the lock longer than a second is not waited for.
class PrivateFile
{
public:
    // bCreate makes the file (mode 0600) when it does not exist.
    PrivateFile(const QString& strPath, bool bCreate);
    ~PrivateFile();
    PrivateFile(const PrivateFile&) = delete;
    PrivateFile& operator=(const PrivateFile&) = delete;

    bool isLocked() const { return m_bLocked; }
    // Something other than such a file is in its place.
    bool isRefused() const { return m_bRefused; }

    // At most nMaxBytes from the start.
    QByteArray readAll(int nMaxBytes) const;
    // The file holds baData (cut to nMaxBytes) and nothing after it; the
    // number of bytes written, -1 on failure.
    int replace(const QByteArray& baData, int nMaxBytes) const;

    // Removes whatever is at strPath (a file, a link or an empty folder).
    static void removeEntry(const QString& strPath);
    // Moves whatever is at strFrom to strTo; false when it could not.
    static bool renameEntry(const QString& strFrom, const QString& strTo);

private:
    int m_nFd = -1;
    bool m_bLocked = false;
    bool m_bRefused = false;
};

} // namespace Platform
