/*
 * Builds a window with five named, empty menus and a blank central widget for tests.
 */
#include "mainwindow/MainWindow.h"

#include <QMenuBar>

MainWindow::MainWindow(QWidget* pParent) : QMainWindow(pParent)
{
    for (const char* strMenu : {"File", "Controls", "Audio", "Video", "Tools"})
        menuBar()->addMenu(QString::fromLatin1(strMenu));
    setCentralWidget(new QWidget(this));
}

MainWindow::~MainWindow() = default;
