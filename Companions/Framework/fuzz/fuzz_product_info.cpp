// libFuzzer target for the product.ini reader: the input is the file.
// Whatever it holds, every fact has a value (the built-in one where the file
// has none), and a file the INI check refuses changes nothing.
#include "NyProductInfo.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

// Set once at start-up and reused, so each input overwrites the same file.
QString g_strIni;

} // namespace

// HOME is redirected before the application object and the first use of the singleton, so paths
// derived from it land in the temporary folder. The application is static because it must outlive
// this call.
extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    // mkdtemp overwrites the six X's in place, so this must be a writable array; afterwards it
    // holds the real folder name.
    char strTemplate[] = "/tmp/fuzz_product_info.XXXXXX";
    if (!::mkdtemp(strTemplate))
        std::abort();
    ::setenv("HOME", strTemplate, 1);
    static QCoreApplication app(*pArgc, *pArgv);
    g_strIni = QString::fromLocal8Bit(strTemplate) + QStringLiteral("/product.ini");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    {
        // The inner block closes the file, which flushes it before load reads it; Truncate drops
        // the tail of a longer earlier input. A failed write aborts, as it is a set-up fault and
        // not a finding.
        QFile file(g_strIni);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(pData), qint64(nSize)) != qint64(nSize))
            std::abort();
    }
    NyProductInfo* pInfo = NyProductInfo::instance();
    const bool bRead = pInfo->load(g_strIni);
    // The first five bytes at most also serve as the language, enough for "de_DE"; a file starting
    // "de_DE=x" asks for exactly that.
    const QString strLang =
        QString::fromUtf8(reinterpret_cast<const char*>(pData), int(qMin<size_t>(nSize, 5)));
    const QString listFacts[] = {pInfo->GUID(strLang),
                                 pInfo->brand(),
                                 pInfo->productName(strLang),
                                 pInfo->productNativeName(QString()),
                                 pInfo->productVersion(strLang),
                                 pInfo->programVersion(),
                                 pInfo->foundToYear(),
                                 pInfo->companyFullName(),
                                 pInfo->homePage(),
                                 pInfo->defaultLanguage(),
                                 pInfo->defaultSkin(),
                                 pInfo->extendParam(QStringLiteral("fontFamily"), strLang)};
    pInfo->isSupportAutoUpdate();
    pInfo->isUpdateEnabled();
    // The singleton outlives each input, so this also catches values left over from an earlier
    // accepted file.
    if (!bRead) {
        // Refused: the built-in identity holds.
        if (pInfo->brand() != QLatin1String("Reelhall") || pInfo->defaultSkin() != QLatin1String("dark"))
            __builtin_trap();
    }
    // Only a null string fails; an empty value that is not null passes.
    for (const QString& strFact : listFacts) {
        if (strFact.isNull())
            __builtin_trap();
    }
    return 0;
}
