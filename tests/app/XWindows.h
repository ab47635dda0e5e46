#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

// The X windows of the display in DISPLAY, as another X client sees them.
struct XWindowInfo
{
    unsigned long nId = 0;
    qint64 nPid = 0;        // _NET_WM_PID, 0 when not set
    QString strName;        // _NET_WM_NAME, else WM_NAME
    bool bViewable = false; // mapped and all its ancestors mapped
    QRect rcGeometry;       // relative to its parent
};

// The size of the default screen; empty without a display.
QSize screenSize();

// Every window of the tree that carries a process id. Empty without a display.
QList<XWindowInfo> listClientWindows();

// The viewable windows of one process.
QList<XWindowInfo> listViewable(qint64 nPid);
// The viewable windows of one process with the given name.
int countViewableWindows(qint64 nPid, const QString& strName);
