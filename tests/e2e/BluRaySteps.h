#pragma once

// Steps of the Blu-ray end-to-end tests: the menu view's lists read and
// clicked through the inspection hook.
#include "E2eSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace e2e {

inline QString inWindow(const char* strName)
{
    return QStringLiteral("MainWindow/") + QLatin1String(strName);
}

inline QString inMenu(const char* strName)
{
    return QStringLiteral("QBluRayMenu/") + QLatin1String(strName);
}

// The texts of a menu view list, empty when it is not on screen.
inline QStringList menuRows(rhtest::PlayerProcess& player, const char* strList, int* pCurrent = nullptr)
{
    const QJsonObject answer = player.request({{"op", "items"}, {"name", inMenu(strList)}});
    if (pCurrent)
        *pCurrent = answer.value("currentRow").toInt(-2);
    QStringList listRows;
    if (!answer.value("visible").toBool())
        return listRows;
    const QJsonArray arrRows = answer.value("rows").toArray();
    for (const QJsonValue& row : arrRows)
        listRows << row.toObject().value("text").toString();
    return listRows;
}

inline bool clickMenuRow(rhtest::PlayerProcess& player, const char* strList, int nRow)
{
    return player.request({{"op", "clickRow"}, {"name", inMenu(strList)}, {"row", nRow}})
        .value("ok")
        .toBool();
}

inline bool isMenuShown(rhtest::PlayerProcess& player)
{
    return isVisible(player, QStringLiteral("QBluRayMenu"));
}

} // namespace e2e
