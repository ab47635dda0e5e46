// Shows the open-disc dialog on a fake machine with two discs (a DVD and a
// Blu-ray) and one empty drive, for the README's picture: prints the
// dialog's frame as "x y width height" once it is on screen, and quits when
// its standard input closes.
#include "DriveTree.h"
#include "NyResourceMgr.h"
#include "NyResourceSkin.h"
#include "dialogs/DlgOpenDisc.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    NyResourceSkin::setCurrentSkin(QStringLiteral("dark"));
    DriveTree tree;
    for (int n : {0, 1, 2})
        tree.addDrive(n);
    const QString strDvd = tree.path(QStringLiteral("/media/SUMMER_TRIP"));
    const QString strBluRay = tree.path(QStringLiteral("/media/NATURE DOCUMENTARY"));
    if (!tree.insert(0, "SUMMER_TRIP", strDvd) || !QDir().mkpath(strDvd + QStringLiteral("/VIDEO_TS")) ||
        !tree.insert(2, "NATURE_DOCUMENTARY", strBluRay) ||
        !QDir().mkpath(strBluRay + QStringLiteral("/BDMV")))
        return 1;

    DlgOpenDisc dlg;
    dlg.findChild<QListWidget*>(QStringLiteral("discListWidget"))->setCurrentRow(1);
    dlg.show();
    QTimer::singleShot(1500, &dlg, [&dlg]() {
        const QRect rect = dlg.frameGeometry();
        std::printf("%d %d %d %d\n", rect.x(), rect.y(), rect.width(), rect.height());
        std::fflush(stdout);
    });
    QSocketNotifier stdinClosed(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&stdinClosed, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    return app.exec();
}
