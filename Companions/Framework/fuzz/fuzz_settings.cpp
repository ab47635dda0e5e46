// libFuzzer target for the settings store on a hostile INI file: the input
// is the file. Whatever it holds, every accessor answers in the type of its
// default, a damaged file is set aside, and a value written afterwards reads
// back unchanged, also after the file was read again from disk; the store
// takes the file it wrote, and writes it again the same.
#include "NySettings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSize>
#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QString g_strFolder;
int g_nRun = 0;

// Keys as the player reads them, and a few shapes QSettings treats apart.
const char* const g_listKeys[] = {"Language",
                                  "Skin",
                                  "Snapshot/Folder",
                                  "Snapshot/Format",
                                  "Update/Mode",
                                  "Update/AutoUpdate",
                                  "AutoRun",
                                  "Preview/volume",
                                  "Video/Output",
                                  "PlayList/Items",
                                  "MainWindow/geometry",
                                  "General/Language",
                                  "a%20b/c",
                                  "%U4E2D",
                                  "Recent/File0"};

QList<QVariant> defaults()
{
    return {QVariant(),
            QVariant(QString()),
            QVariant(0),
            QVariant(true),
            QVariant(0.5f),
            QVariant(qlonglong(1)),
            QVariant(QByteArray()),
            QVariant(QStringList()),
            QVariant(QSize(1, 1))};
}

QByteArray contentOf(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

void clearFolder()
{
    QDir dir(g_strFolder);
    const QStringList listNames = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& strName : listNames)
        dir.remove(strName);
}

} // namespace

// Qt reads a binary value of a list by reserving room for the count it
// claims; a huge one fails as a null allocation, which Qt turns into the
// std::bad_alloc that the store takes as a damaged file, as in the player.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    char strTemplate[] = "/tmp/fuzz_settings.XXXXXX";
    if (!::mkdtemp(strTemplate))
        std::abort();
    const QByteArray baRoot(strTemplate);
    ::setenv("HOME", baRoot.constData(), 1);
    ::setenv("XDG_CONFIG_HOME", QByteArray(baRoot + "/config").constData(), 1);
    ::setenv("XDG_CACHE_HOME", QByteArray(baRoot + "/cache").constData(), 1);
    ::setenv("XDG_DATA_HOME", QByteArray(baRoot + "/data").constData(), 1);
    static QCoreApplication app(*pArgc, *pArgv);
    g_strFolder = QString::fromLocal8Bit(baRoot) + QStringLiteral("/ini");
    QDir().mkpath(g_strFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    clearFolder();
    // A new name each run: QSettings keeps a file it read in memory while
    // its size and time stamp stay the same.
    ++g_nRun;
    const QString strIni = g_strFolder + QStringLiteral("/Reelhall%1.ini").arg(g_nRun);
    {
        QFile file(strIni);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(pData), qint64(nSize)) != qint64(nSize))
            std::abort();
    }
    NySettings* pSettings = NySettings::instance();
    const bool bRead = pSettings->reload(strIni);
    if (!bRead && !QFile::exists(strIni + QStringLiteral(".broken.1")))
        __builtin_trap(); // a refused file is kept for the user

    const QList<QVariant> listDefaults = defaults();
    for (const char* pszKey : g_listKeys) {
        for (const QVariant& vDefault : listDefaults) {
            const QVariant vValue = pSettings->applicationParam(QLatin1String(pszKey), vDefault);
            if (vDefault.isValid() && vValue.userType() != vDefault.userType())
                __builtin_trap();
        }
    }
    pSettings->currentLanguage(QStringLiteral("en"));
    pSettings->currentSkin(QStringLiteral("dark"));
    pSettings->snapshotDir();
    pSettings->isAutoUpdate();
    pSettings->updateMode();
    const QString strFormat = pSettings->snapshotFormat();
    if (strFormat.isEmpty())
        __builtin_trap();

    // A value written reads back as written, now and from the file.
    const QString strValue =
        QString::fromUtf8(reinterpret_cast<const char*>(pData), int(qMin<size_t>(nSize, 48)));
    pSettings->setApplicationParam(QStringLiteral("Fuzz/Value"), strValue);
    if (pSettings->applicationParam(QStringLiteral("Fuzz/Value"), QString()).toString() != strValue)
        __builtin_trap();
    pSettings->sync();
    const QString strCopy = g_strFolder + QStringLiteral("/copy%1.ini").arg(g_nRun);
    if (!QFile::copy(strIni, strCopy))
        std::abort();
    const QByteArray baWritten = contentOf(strCopy);
    if (!pSettings->reload(strCopy))
        __builtin_trap(); // the store refused its own file
    if (pSettings->applicationParam(QStringLiteral("Fuzz/Value"), QString()).toString() != strValue)
        __builtin_trap();
    pSettings->setApplicationParam(QStringLiteral("Fuzz/Value"), strValue);
    if (contentOf(strCopy) != baWritten)
        __builtin_trap(); // a key or value changed on the way through the file
    return 0;
}
