// Runs the window's close-time save over and over until it is killed.
// Generation g leaves the same ten files in the order rotated by g % 10 and
// the volume at g % 120, so a file that mixes two saves shows at once.
#include "mainwindow/MainWindow.h"
#include "ui_MainWindow.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    MainWindow window;
    for (int nGeneration = 1;; ++nGeneration) {
        const int nRotation = nGeneration % 10;
        for (int i = 9; i >= 0; --i)
            window.rememberOpenedMedia(QStringLiteral("/media/clip%1.mp4").arg((i + nRotation) % 10));
        window.form()->previewVolume->setValue(nGeneration % 120);
        window.procWindowClose();
        if (nGeneration == 1) {
            std::printf("saved\n");
            std::fflush(stdout);
        }
    }
}
