#pragma once

#include "DriveWatch.h"

#include <QHash>
#include <QObject>
#include <QStringList>

class QTimer;

// Polls the drives and starts the player with a disc put into a drive while
// the player is not running. A disc already in a drive when watching starts,
// or inserted while the player runs, is the player's business: only a new
// insertion seen while no player runs starts one. Ends when auto-play is
// switched off.
class DiscWatcher : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString strProgram; // the player's launcher
        int nIntervalMs = 2000;
    };

    explicit DiscWatcher(const Options& options, QObject* pParent = nullptr);

    void start();
    // True while the player's single-instance guard is held by a live process.
    static bool isPlayerRunning();

signals:
    void finished();

private slots:
    void onPoll();

private:
    static QString discKey(const DriveWatch::Drive& drive);
    static bool isAutoPlayOn();

    Options m_options;
    QTimer* m_pTimer;
    QHash<QString, QString> m_hashSeen; // device -> key of the disc seen in it
};
