// Constructs the engine and reports through its exit code: 0 when the engine
// came up, otherwise the code the engine ends the process with.
#include "Log.h"
#include "engine/QVlcPlayer.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1)
        SetLogfile(argv[1]);
    QVlcPlayer player;
    return 0;
}
