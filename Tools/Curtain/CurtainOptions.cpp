/*
 * Turns the splash's command line into a filled options structure. The parser walks the arguments
 * as option and value pairs, decodes each value, and writes a field only after decoding succeeds,
 * so the structure's initial values act as the defaults. Messages are gathered in numbered slots
 * first and then packed into a list that is never empty on return.
 */
#include "CurtainOptions.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cmath>

namespace {

// Leaves fResult untouched on failure, so callers can pass the default in directly. Both limits
// are inclusive, and NaN or infinity is refused.
bool decodeNumber(const QString& strValue, double fMin, double fMax, double& fResult)
{
    QString strText;
    if (!decodeCurtainValue(strValue, strText))
        return false;
    bool bOk = false;
    const double f = strText.trimmed().toDouble(&bOk);
    if (!bOk || !std::isfinite(f) || f < fMin || f > fMax)
        return false;
    fResult = f;
    return true;
}

} // namespace

bool decodeCurtainValue(const QString& strValue, QString& strDecoded)
{
    for (const QChar c : strValue) {
        if (c.unicode() > 0x7f)
            return false;
    }
    // Without the abort flag, Qt would skip invalid characters and decode the rest. An empty value
    // is valid and decodes to an empty string.
    const auto result =
        QByteArray::fromBase64Encoding(strValue.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    strDecoded = QString::fromUtf8(result.decoded);
    return true;
}

CurtainOptions parseCurtainOptions(const QStringList& listArgs)
{
    static const QStringList listKnown = {
        QStringLiteral("-l"),  QStringLiteral("-fsize"), QStringLiteral("-fdpi"), QStringLiteral("-f"),
        QStringLiteral("-v"),  QStringLiteral("-c"),     QStringLiteral("-m1"),   QStringLiteral("-m2"),
        QStringLiteral("-m3"), QStringLiteral("-m4")};

    CurtainOptions options;
    QString listMessages[4];

    int i = 0;
    while (i < listArgs.size()) {
        const QString& strOption = listArgs.at(i);
        // An unknown word is skipped alone, so that it cannot swallow a
        // known option standing after it.
        if (!listKnown.contains(strOption) || i + 1 >= listArgs.size()) {
            ++i;
            continue;
        }
        const QString& strValue = listArgs.at(i + 1);
        // The pair is consumed before decoding, so a bad value is dropped together with its
        // option.
        i += 2;

        if (strOption == QLatin1String("-fsize")) {
            decodeNumber(strValue, 1.0, 200.0, options.fFontSize);
            continue;
        }
        if (strOption == QLatin1String("-fdpi")) {
            decodeNumber(strValue, 0.25, 8.0, options.fZoom);
            continue;
        }
        QString strText;
        if (!decodeCurtainValue(strValue, strText))
            continue;
        if (strOption == QLatin1String("-l")) {
            if (!strText.trimmed().isEmpty())
                options.strLanguage = strText.trimmed();
        } else if (strOption == QLatin1String("-f")) {
            options.strFontFamily = strText.trimmed();
        } else if (strOption == QLatin1String("-v")) {
            options.strVersion = strText;
        } else if (strOption == QLatin1String("-c")) {
            options.strCopyright = strText;
        } else {
            // Only -m1 to -m4 get here: for "-m3", '3' - '1' gives slot 2.
            listMessages[strOption.at(2).unicode() - '1'] = strText;
        }
    }

    // Slot order decides, not argument order; blank slots leave no gap.
    for (const QString& strMessage : listMessages) {
        if (!strMessage.trimmed().isEmpty())
            options.listMessages.append(strMessage);
    }
    if (options.listMessages.isEmpty())
        options.listMessages.append(QCoreApplication::translate("Reelhall_Main", "Loading..."));
    return options;
}
