// The fault box: started by the crash handler of a dying player with the
// report as its only argument; the player ends when the box is closed.
#include "FaultBox.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The dying player's language arrives in LANGUAGE, which its engine set.
    QTranslator translator;
    if (translator.load(QLocale::system(), QStringLiteral("reelhall"), QStringLiteral("_"),
                        QApplication::applicationDirPath() + QStringLiteral("/resources/translations")))
        QApplication::installTranslator(&translator);
    const QString strReport = argc > 1 ? QString::fromUtf8(argv[1]) : QString();
    std::unique_ptr<QMessageBox> pBox(FaultBox::create(strReport));
    return pBox->exec() == QMessageBox::Ok ? 0 : 1;
}
