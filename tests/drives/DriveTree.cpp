/*
 * Fakes a machine with disc drives inside a temporary folder: a block device tree, device files
 * and a mount table, with NyFileUtils pointed at them from the constructor on. The map of mounts
 * is the state behind the table: mount() and remove() change it, then have the whole table written
 * anew. insert() fills the device file first and mounts afterwards.
 */
#include "DriveTree.h"

#include "DiscImages.h"
#include "NyFileUtils.h"
#include "TestMedia.h"

#include <QDir>
#include <QFile>

namespace {

// The kernel writes blanks, tabs, newlines and backslashes as octal escapes.
QByteArray escaped(const QString& strPath)
{
    // Works on the encoded bytes, so a blank (32, octal 40) is padded to three digits and becomes
    // \040, while the bytes of a letter such as ä pass unchanged.
    QByteArray out;
    for (const char c : QFile::encodeName(strPath)) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\')
            out += '\\' + QByteArray::number(static_cast<unsigned char>(c), 8).rightJustified(3, '0');
        else
            out += c;
    }
    return out;
}

bool writeText(const QString& strPath, const QByteArray& text)
{
    return rhtest::writeFile(strPath, text);
}

} // namespace

// The blanks and umlauts in the folder name make the paths below it exercise the escaping and the
// file name encoding.
DriveTree::DriveTree() : m_dir(QDir::tempPath() + QStringLiteral("/drives äß XXXXXX"))
{
    QDir().mkpath(path(QStringLiteral("/sys/class/block")));
    QDir().mkpath(path(QStringLiteral("/dev")));
    writeMounts();
    NyFileUtils::setSystemPaths(path(QStringLiteral("/sys/class/block")), path(QStringLiteral("/mounts")),
                                path(QStringLiteral("/dev")));
}

DriveTree::~DriveTree()
{
    // Runs before m_dir is destroyed, so the folder still exists during this call.
    NyFileUtils::setSystemPaths(QString(), QString());
}

QString DriveTree::path(const QString& strRelative) const
{
    return m_dir.path() + strRelative;
}

QString DriveTree::device(int nDrive) const
{
    return path(QStringLiteral("/dev/sr%1").arg(nDrive));
}

bool DriveTree::addDrive(int nDrive)
{
    const QString strDir = path(QStringLiteral("/sys/class/block/sr%1").arg(nDrive));
    return writeText(strDir + QStringLiteral("/device/type"), "5\n") &&
           writeText(strDir + QStringLiteral("/removable"), "1\n") && writeText(device(nDrive), QByteArray());
}

bool DriveTree::addDisk(const QString& strName)
{
    const QString strDir = path(QStringLiteral("/sys/class/block/") + strName);
    return writeText(strDir + QStringLiteral("/device/type"), "0\n") &&
           writeText(strDir + QStringLiteral("/removable"), "0\n");
}

bool DriveTree::insert(int nDrive, const QByteArray& label, const QString& strMountPoint)
{
    // With an empty mount point the disc is in the drive but the mount table stays as it was.
    if (!rhtest::writeFile(device(nDrive), rhtest::isoImage(label)))
        return false;
    return strMountPoint.isEmpty() || mount(nDrive, strMountPoint);
}

bool DriveTree::mount(int nDrive, const QString& strMountPoint)
{
    if (!QDir().mkpath(strMountPoint))
        return false;
    m_mapMounts[nDrive] = strMountPoint;
    return writeMounts();
}

bool DriveTree::remove(int nDrive)
{
    // Only the table entry and the image go; the mount point folder keeps its files for a later
    // mount().
    m_mapMounts.remove(nDrive);
    return writeText(device(nDrive), QByteArray()) && writeMounts();
}

QString DriveTree::root(int nDrive) const
{
    const QString strMount = m_mapMounts.value(nDrive);
    return strMount.isEmpty() ? device(nDrive) : QDir::toNativeSeparators(strMount) + QDir::separator();
}

bool DriveTree::writeMounts() const
{
    QByteArray table = "/dev/vda1 / ext4 rw 0 0\n";
    for (auto it = m_mapMounts.cbegin(); it != m_mapMounts.cend(); ++it)
        table += escaped(device(it.key())) + ' ' + escaped(it.value()) + " udf ro,nosuid 0 0\n";
    return writeText(path(QStringLiteral("/mounts")), table);
}

bool copyDvdTo(const QString& strTarget)
{
    const QString strDvd = rhtest::TestMedia::dvdFolder();
    if (strDvd.isEmpty())
        return false;
    const QDir source(strDvd + QStringLiteral("/VIDEO_TS"));
    const QString strVideoTs = strTarget + QStringLiteral("/VIDEO_TS");
    if (!QDir().mkpath(strVideoTs))
        return false;
    const QStringList listFiles = source.entryList(QDir::Files);
    for (const QString& strFile : listFiles) {
        const QString strTo = strVideoTs + QLatin1Char('/') + strFile;
        // QFile::copy() fails on an existing target, so files already there are skipped and a
        // repeated call succeeds.
        if (!QFile::exists(strTo) && !QFile::copy(source.filePath(strFile), strTo))
            return false;
    }
    return !listFiles.isEmpty();
}
