// Connections and calls by name that Qt refuses at run time, each with its own
// warning.
#include <QCoreApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTimer timer;
    // A misspelt slot, a misspelt signal, and arguments that do not fit.
    QObject::connect(&timer, SIGNAL(timeout()), &app, SLOT(quitt()));
    QObject::connect(&timer, SIGNAL(timeoutt()), &app, SLOT(quit()));
    QObject::connect(&timer, SIGNAL(timeout()), &timer, SLOT(start(int)));
    // A call by a name that does not exist.
    QMetaObject::invokeMethod(&timer, "startt");
    return 0;
}
