// The fault box: started by the crash handler of a dying player with the
// report as its only argument; the player ends when the box is closed.
#include "FaultBox.h"

#include <QApplication>
#include <QMessageBox>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString strReport = argc > 1 ? QString::fromUtf8(argv[1]) : QString();
    std::unique_ptr<QMessageBox> pBox(FaultBox::create(strReport));
    return pBox->exec() == QMessageBox::Ok ? 0 : 1;
}
