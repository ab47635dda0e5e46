#include "NyCurtain.h"

// Colours of the splash text on the dark skin's background.
NyCurtain::NyCurtain(QObject* parent) : QObject(parent) {}

QString NyCurtain::MessageColor() const
{
    return QStringLiteral("#c9d1dc");
}

QString NyCurtain::CopyRightColor() const
{
    return QStringLiteral("#8b95a5");
}

QString NyCurtain::VersionColor() const
{
    return QStringLiteral("#e8ecf2");
}
