// Runs the session and the information wrapper against whatever disc library
// lies beside this program, and prints what they answered.
#include "Log.h"
#include "disc/LibBDComm.h"
#include "disc/QFFBDInfoWrapper.h"

#include <QCoreApplication>

#include <cstdio>

// Takes one LibBDComm through load, open, read, unload and a second load, then two
// QFFBDInfoWrapper objects, and prints the results as one line that starts with "load=". No
// failure stops the run: a null pFile goes on into readFile(), isFileEof() and closeFile(), so the
// line shows how later calls answer after an earlier one failed. The first argument is the log
// file, the second the disc root; with fewer the exit code is 2.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    SetLogfile(argv[1]);
    const QString strRoot = QString::fromLocal8Bit(argv[2]);

    LibBDComm session;
    const bool bLoad = session.load();
    const bool bOpen = session.open(strRoot);
    void* pFile = session.openFile(QStringLiteral("00000.m2ts"));
    char buffer[192];
    const int nRead = session.readFile(pFile, buffer, sizeof buffer);
    const bool bEof = session.isFileEof(pFile);
    session.closeFile(pFile);
    const bool bIsOpen = session.isOpen();
    session.unload();
    // Nothing unloads this second load, so it is left to the destructor. session is declared
    // before the wrappers and therefore goes after them.
    const bool bReload = session.load();

    QByteArray baData;
    QStringList listDirs, listFiles;
    QFFBDInfoWrapper first;
    const bool bInfoOpen = first.openDisc(strRoot);
    const qint64 nSize = first.fileSize(QStringLiteral("/BDMV/index.bdmv"));
    const bool bReadFile = first.readFile(QStringLiteral("/BDMV/index.bdmv"), baData);
    const bool bReadMissing = first.readFile(QStringLiteral("/BDMV/missing.bdmv"), baData);
    const bool bListDir = first.listDir(QStringLiteral("/BDMV"), listDirs, listFiles);
    first.driveInfo("0");
    QFFBDInfoWrapper second;
    const bool bSecondOpen = second.openDisc(strRoot);

    std::printf("load=%d open=%d isOpen=%d file=%d read=%d eof=%d reload=%d info=%d size=%lld readFile=%d "
                "readMissing=%d listDir=%d info2=%d\n",
                bLoad, bOpen, bIsOpen, pFile != nullptr, nRead, bEof, bReload, bInfoOpen,
                static_cast<long long>(nSize), bReadFile, bReadMissing, bListDir, bSecondOpen);
    std::fflush(stdout);
    SetLogfile("");
    return 0;
}
