#include "NySettings.h"

#include "Framework.h"
#include "FrameworkLog.h"
#include "NyResourceMgr.h"
#include "NySettingsFiles.h"
#include "platform/LockFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>
#include <QTextCodec>

#include <algorithm>
#include <new>

namespace {

// A live writer holds the settings lock for one short save.
constexpr int kLiveWriterWaitMs = 1000;

// These names are the on-disk format: renaming one makes the user's stored value read as the
// default. The part before the slash becomes the INI section.
const QString kKeyLanguage = QStringLiteral("Language");
const QString kKeySkin = QStringLiteral("Skin");
const QString kKeySnapshotDir = QStringLiteral("Snapshot/Folder");
const QString kKeySnapshotFormat = QStringLiteral("Snapshot/Format");
const QString kKeyAutoUpdate = QStringLiteral("Update/AutoUpdate");
const QString kKeyUpdateMode = QStringLiteral("Update/Mode");

// "/home/a//" becomes "/home/a", while the root "/" stays as it is.
QString withoutTrailingSeparator(QString strDir)
{
    strDir = QDir::fromNativeSeparators(strDir);
    while (strDir.size() > 1 && strDir.endsWith(QLatin1Char('/')))
        strDir.chop(1);
    return strDir;
}

// A stored value comes back in the type of the default, so that an INI text
// ("42", "true") reads as the int or bool that was written. A value that does
// not convert yields the default.
QVariant asTypeOf(const QVariant& vStored, const QVariant& vDefault)
{
    if (!vDefault.isValid() || vStored.userType() == vDefault.userType())
        return vStored;
    // QSettings writes an empty list as "@Invalid()" and a list of one
    // string as that string.
    const int nDefaultType = vDefault.userType();
    if (nDefaultType == QMetaType::QStringList || nDefaultType == QMetaType::QVariantList) {
        if (!vStored.isValid())
            return QVariant(nDefaultType, nullptr);
        if (vStored.userType() == QMetaType::QString) {
            QVariant vList(QStringList{vStored.toString()});
            vList.convert(nDefaultType);
            return vList;
        }
    }
    if (vStored.userType() == QMetaType::QString && vStored.toString().isEmpty() &&
        vDefault.userType() != QMetaType::QString)
        return vDefault;
    QVariant vConverted = vStored;
    if (!vConverted.convert(vDefault.userType()))
        return vDefault;
    return vConverted;
}

// QSettings waits half a minute on a lock it cannot tell is dead, and for
// ever on one that is no file: a lock no writer holds goes, anything else in
// its place is moved aside. False while a live writer holds it.
bool clearLockPath(const QString& strLock)
{
    if (Platform::lockFileState(strLock) == Platform::LockFileState::Refused) {
        for (int n = 1; n < 100; ++n) {
            const QString strAside = strLock + QStringLiteral(".refused.%1").arg(n);
            if (QFileInfo::exists(strAside) || QFileInfo(strAside).isSymLink())
                continue;
            const bool bMoved = QFile::rename(strLock, strAside);
            frameworkLog(QStringLiteral("settings: %1 is no lock file; %2")
                             .arg(strLock, bMoved ? QStringLiteral("moved aside to ") + strAside
                                                  : QStringLiteral("cannot be moved aside")));
            break;
        }
    }
    return Platform::removeDeadLockFile(strLock);
}

// A key read from a file that no key of the store reaches ("a/", "/a",
// "a//b": storeKey() drops empty parts). QSettings writes "a/" as a line of
// no name, which no INI reader takes back.
bool isUnreachableKey(const QString& strKey)
{
    return strKey.isEmpty() || strKey.startsWith(QLatin1Char('/')) || strKey.endsWith(QLatin1Char('/')) ||
           strKey.contains(QLatin1String("//"));
}

// The key as QSettings stores it: without empty parts ("/a//b/" is "a/b"),
// and a first part "general" in any case spelt "General", as QSettings
// writes each such section as "[%General]", which reads back as "General".
// Empty for a key of nothing (only slashes), which names no setting.
QString storeKey(const QString& strKey)
{
    if (!isUnreachableKey(strKey) && !strKey.startsWith(QLatin1String("general/"), Qt::CaseInsensitive))
        return strKey;
    QStringList listParts = strKey.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (listParts.size() > 1 && listParts.first().compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
        listParts.first() = QStringLiteral("General");
    return listParts.join(QLatin1Char('/'));
}

} // namespace

NySettings* NySettings::instance()
{
    static NySettings s_settings;
    return &s_settings;
}

NySettings::NySettings(QObject* parent) : QObject(parent), m_pStore(nullptr)
{
    reload();
}

NySettings::~NySettings()
{
    QMutexLocker lock(&m_mutex);
    delete m_pStore;
}

QString NySettings::defaultFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Reelhall/Reelhall.ini");
}

bool NySettings::reload(const QString& strIniPath)
{
    QMutexLocker lock(&m_mutex);
    if (m_pStore) {
        if (!m_mapPending.isEmpty())
            writeOut();
        m_pStore->sync();
        delete m_pStore;
        m_pStore = nullptr;
    }
    m_bWriteFailureLogged = false;
    m_mapPending.clear();

    const QString strPath = strIniPath.isEmpty() ? defaultFileName() : strIniPath;
    if (!NySettingsFiles::makePrivateFolder(QFileInfo(strPath).absolutePath()))
        logWriteFailure(strPath);
    clearDeadWriter(strPath);

    NySettingsFiles::TextKind nKind = NySettingsFiles::TextKind::Settings;
    if (QFileInfo::exists(strPath)) {
        NySettingsFiles::makePrivateFile(strPath);
        QFile file(strPath);
        if (file.open(QIODevice::ReadOnly))
            nKind = NySettingsFiles::settingsTextKind(file.readAll());
    }

    m_pStore = new QSettings(strPath, QSettings::IniFormat);
    if (m_pStore->status() == QSettings::FormatError && nKind == NySettingsFiles::TextKind::Settings)
        nKind = NySettingsFiles::TextKind::Malformed;
    // Every section of a file the check took is parsed here (QSettings
    // parses each when first asked), as the UTF-8 text the check took it
    // for; writes go without a codec, every character outside ASCII escaped,
    // as from a file without a byte order mark. After one, Qt would write
    // raw UTF-8, read back as Latin-1, and split characters outside the BMP.
    m_pStore->setIniCodec("UTF-8");
    QStringList listKeys;
    bool bParsed = nKind == NySettingsFiles::TextKind::Settings;
    try {
        if (bParsed)
            listKeys = m_pStore->allKeys();
    } catch (const std::bad_alloc&) {
        // Qt reads a binary value ("@Variant(...)") of a list by reserving
        // room for the count the value claims, and fails to when it is huge.
        bParsed = false;
    }
    m_pStore->setIniCodec(static_cast<QTextCodec*>(nullptr));
    if (nKind == NySettingsFiles::TextKind::Settings &&
        (!bParsed || std::any_of(listKeys.cbegin(), listKeys.cend(), isUnreachableKey)))
        nKind = NySettingsFiles::TextKind::Malformed;
    if (nKind != NySettingsFiles::TextKind::Settings) {
        // Keep the damaged file for the user and start from the defaults.
        delete m_pStore;
        const QString strAside = NySettingsFiles::setAsideName(strPath);
        const bool bMoved = QFile::rename(strPath, strAside);
        frameworkLog(QStringLiteral("settings: %1 is %2; %3, defaults in use")
                         .arg(strPath,
                              nKind == NySettingsFiles::TextKind::Malformed
                                  ? QStringLiteral("malformed")
                                  : QStringLiteral("no settings file"),
                              bMoved ? QStringLiteral("kept as ") + strAside
                                     : QStringLiteral("could not be moved aside")));
        m_pStore = new QSettings(strPath, QSettings::IniFormat);
        if (!bMoved)
            m_pStore->clear();
        return false;
    }
    if (!QFileInfo::exists(strPath))
        frameworkLog(QStringLiteral("settings: %1 does not exist yet; defaults in use").arg(strPath));
    return true;
}

// A writer killed during a save leaves its lock behind and its temporary
// file; while the lock is ours no save of another process runs.
void NySettings::clearDeadWriter(const QString& strPath)
{
    const QString strLock = strPath + QStringLiteral(".lock");
    if (!clearLockPath(strLock))
        return;
    QLockFile lock(strLock);
    if (!lock.tryLock(kLiveWriterWaitMs))
        return;
    const int nRemoved = NySettingsFiles::removeStaleTemporaries(strPath);
    if (nRemoved > 0)
        frameworkLog(QStringLiteral("settings: removed %1 temporary file(s) of an interrupted save of %2")
                         .arg(nRemoved)
                         .arg(strPath));
}

void NySettings::logWriteFailure(const QString& strPath)
{
    if (m_bWriteFailureLogged)
        return;
    m_bWriteFailureLogged = true;
    frameworkLog(QStringLiteral("settings: %1 cannot be written; changes are kept for this session only")
                     .arg(strPath));
    emit writeFailed(strPath);
}

QVariant NySettings::applicationParam(const QString& strAnyKey, const QVariant& vDefault) const
{
    const QString strKey = storeKey(strAnyKey);
    if (strKey.isEmpty())
        return vDefault;
    QMutexLocker lock(&m_mutex);
    const auto itPending = m_mapPending.constFind(strKey);
    if (itPending != m_mapPending.constEnd())
        return asTypeOf(itPending.value(), vDefault);
    if (!m_pStore->contains(strKey))
        return vDefault;
    return asTypeOf(m_pStore->value(strKey), vDefault);
}

void NySettings::setApplicationParam(const QString& strAnyKey, const QVariant& vValue)
{
    const QString strKey = storeKey(strAnyKey);
    if (strKey.isEmpty()) {
        frameworkLog(QStringLiteral("settings: a value without a key is not stored"));
        return;
    }
    QMutexLocker lock(&m_mutex);
    if (m_nBatchDepth > 0) {
        m_mapPending.insert(strKey, vValue);
        return;
    }
    m_pStore->setValue(strKey, vValue);
    // Written at once: a crash must not lose what the user set.
    writeOut();
}

// One sync is one replace of the whole file (QSettings writes a temporary
// file and renames it), created private before its first write.
void NySettings::writeOut()
{
    for (auto it = m_mapPending.constBegin(); it != m_mapPending.constEnd(); ++it)
        m_pStore->setValue(it.key(), it.value());
    m_mapPending.clear();
    const QString strPath = m_pStore->fileName();
    if (!QFileInfo::exists(strPath))
        NySettingsFiles::makePrivateFile(strPath);
    clearLockPath(strPath + QStringLiteral(".lock"));
    m_pStore->sync();
    if (m_pStore->status() == QSettings::AccessError)
        logWriteFailure(strPath);
}

void NySettings::beginBatch()
{
    QMutexLocker lock(&m_mutex);
    ++m_nBatchDepth;
}

void NySettings::endBatch()
{
    QMutexLocker lock(&m_mutex);
    // Batches nest: with depth 2, the first end only lowers it to 1 and the second writes. An end
    // without a matching begin is ignored, and a batch that set nothing writes nothing.
    if (m_nBatchDepth > 0 && --m_nBatchDepth == 0 && !m_mapPending.isEmpty())
        writeOut();
}

// Ties a batch to a scope: the destructor ends it on every way out, including an early return or
// an exception.
NySettingsBatch::NySettingsBatch()
{
    NySettings::instance()->beginBatch();
}

NySettingsBatch::~NySettingsBatch()
{
    NySettings::instance()->endBatch();
}

QString NySettings::currentLanguage(const QString& strDefault) const
{
    const QString strOverride = Framework::commandLineLanguage();
    if (!strOverride.isEmpty())
        return strOverride;
    // No choice stored follows the desktop, as "system" does; the default
    // serves a desktop whose languages the product has none of.
    const QString strLanguage = applicationParam(kKeyLanguage, QString()).toString();
    if (strLanguage.isEmpty() || strLanguage == QLatin1String("system"))
        return NyResourceMgr::instance()->systemLanguage(strDefault);
    return strLanguage;
}

void NySettings::setCurrentLanguage(const QString& strLanguage)
{
    setApplicationParam(kKeyLanguage, strLanguage);
}

QString NySettings::currentSkin(const QString& strDefault) const
{
    const QString strOverride = Framework::commandLineSkin();
    if (!strOverride.isEmpty())
        return strOverride;
    const QString strSkin = applicationParam(kKeySkin, QString()).toString();
    return strSkin.isEmpty() ? strDefault : strSkin;
}

void NySettings::setCurrentSkin(const QString& strSkin)
{
    setApplicationParam(kKeySkin, strSkin);
}

QString NySettings::snapshotDir() const
{
    const QString strDir = applicationParam(kKeySnapshotDir, QString()).toString();
    // Normalised on reading as well, since the text in the INI file need not have come through
    // setSnapshotDir(). Storing an empty folder brings back the default.
    return strDir.isEmpty() ? defaultSnapshotDir() : withoutTrailingSeparator(strDir);
}

void NySettings::setSnapshotDir(const QString& strDir)
{
    setApplicationParam(kKeySnapshotDir, withoutTrailingSeparator(strDir));
}

QString NySettings::defaultSnapshotDir() const
{
    QString strDir = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (strDir.isEmpty())
        strDir = QDir::homePath();
    return withoutTrailingSeparator(strDir);
}

QString NySettings::snapshotFormat() const
{
    const QString strFormat = applicationParam(kKeySnapshotFormat, QString()).toString();
    return strFormat.isEmpty() ? defaultSnapshotFormat() : strFormat;
}

void NySettings::setSnapshotFormat(const QString& strFormat)
{
    setApplicationParam(kKeySnapshotFormat, strFormat);
}

QString NySettings::defaultSnapshotFormat() const
{
    return QStringLiteral("JPEG");
}

bool NySettings::isAutoUpdate() const
{
    // The bool default also fixes the type: the text "false" reads as false, while an empty text
    // yields true.
    return applicationParam(kKeyAutoUpdate, true).toBool();
}

void NySettings::setAutoUpdate(bool bOn)
{
    setApplicationParam(kKeyAutoUpdate, bOn);
}

int NySettings::updateMode() const
{
    // A missing, empty or non-numeric value gives 1. The range is not checked, so a caller may get
    // any stored integer.
    return applicationParam(kKeyUpdateMode, 1).toInt();
}

void NySettings::setUpdateMode(int nMode)
{
    setApplicationParam(kKeyUpdateMode, nMode);
}

QString NySettings::outputTempDir() const
{
    const QString strDir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                           QStringLiteral("/Reelhall/temp");
    // The outcome is not examined; the path is returned even when the folder could not be made.
    NySettingsFiles::makePrivateFolder(strDir);
    return strDir;
}

QString NySettings::fileName() const
{
    // The lock matters even for this short read, because reload() deletes and replaces the store.
    QMutexLocker lock(&m_mutex);
    return m_pStore->fileName();
}

void NySettings::sync()
{
    QMutexLocker lock(&m_mutex);
    // Keeps a batch whole: writing here would put part of its values on disk early.
    if (m_nBatchDepth > 0)
        return; // the batch's end writes
    writeOut();
}
