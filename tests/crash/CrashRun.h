#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// One crashing child: the crash helper copied into a folder of its own with
// the recording box beside it under the box program's name, run with its
// own home, and what came out of it.
class CrashRun
{
public:
    enum Options
    {
        Plain = 0,
        ReadOnlyProgramFolder = 1, // the helper's folder cannot be written by the child
        LogFilesFolder = 2,        // "Log Files" exists in the documents folder
        RealBox = 4,               // the product's own box program instead of the recorder
        NoBox = 8,                 // no box program at all
    };

    explicit CrashRun(int nOptions = Plain);
    ~CrashRun();

    bool isReady() const { return m_bReady; }
    // Why the run cannot be made on this machine (then it is skipped); empty
    // when it can.
    QString skipReason() const { return m_strSkipReason; }
    // Runs the helper with the arguments and waits for its end (at most nWaitMs).
    void run(const QStringList& listArguments, int nWaitMs = 60000);
    // The same in two steps.
    void start(const QStringList& listArguments);
    void finish(int nWaitMs = 60000);
    QProcess& process() { return m_process; }

    QString programPath() const;
    QString programFolder() const;
    QString documentsDumpPath() const;

    bool bFinished = false;
    int nExitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int nMainThreadId = 0;
    QList<int> listFaultThreadIds;
    QString strStandardOutput;
    QString strStandardError;
    QByteArray report;   // what the box was given; empty when it was not started
    QByteArray boxFiles; // the open file numbers the box started with

private:
    QString root() const;
    // Copies a program into the program folder, with the build's libraries
    // it needs when the child cannot reach the build folder.
    bool copyProgram(const QString& strFrom, const QString& strTo);

    std::unique_ptr<QTemporaryDir> m_pDir;
    QProcess m_process;
    bool m_bReady = false;
    bool m_bOtherUser = false;
    QString m_strSkipReason;
};

// The fields of the report's header.
struct ReportHeader
{
    bool bValid = false;
    QString strDumpPath;
    quint64 nAddress = 0;
    QString strModule;
    QString strCode;
    QString strText;
    int nThreadId = 0;
    int nMainThreadId = 0;
    QStringList listStackLines;
};

ReportHeader parseReport(const QByteArray& report);
