#pragma once

#include <QObject>
#include <QString>

// The splash screen's colours in the current skin.
class NyCurtain : public QObject
{
    Q_OBJECT
public:
    explicit NyCurtain(QObject* parent = nullptr);
    QString MessageColor() const;
    QString CopyRightColor() const;
    QString VersionColor() const;
};
