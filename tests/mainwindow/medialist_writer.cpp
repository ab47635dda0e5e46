// Writes the media list again and again, changing the first record's audio
// track each time, until it is killed. Arguments: list file, template.
#include "mainwindow/MediaList.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList listArgs = app.arguments();
    if (listArgs.size() != 3)
        return 2;
    MediaList list;
    if (!list.load(listArgs.at(1)) || list.isEmpty())
        return 3;
    const QString strFirst = list.at(0).m_strFile;
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (int nRound = 0;; ++nRound) {
        list.setAudioIndex(strFirst, nRound);
        if (!list.save(listArgs.at(1), listArgs.at(2)))
            return 4;
    }
}
