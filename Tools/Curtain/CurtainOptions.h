#pragma once

#include <QString>
#include <QStringList>

// What the splash shows, decoded from its command line. Every value comes as
// Base64 of UTF-8 text; a missing or undecodable value keeps its default.
struct CurtainOptions
{
    QString strLanguage = QStringLiteral("en");
    double fFontSize = 10.0;  // point size of the text
    double fZoom = 1.0;       // scale of the panel's pixel sizes
    QString strFontFamily;    // empty: the application default
    QStringList listMessages; // shown in turn, rich text
    QString strVersion;       // rich text
    QString strCopyright;     // rich text
};

// Parses the arguments after the program name.
CurtainOptions parseCurtainOptions(const QStringList& listArgs);

// The Base64 value of one option; false when it is not valid Base64.
bool decodeCurtainValue(const QString& strValue, QString& strDecoded);
