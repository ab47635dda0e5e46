#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QVlcPlayer;
class QWidget;

// Diagnostic log collection for one run (Tools > Log Output): a new folder
// "MyPlayerLog<N>" in a folder the user picks receives the engine's log while
// collection is on, and the program log, the Blu-ray log and the navigation
// files of the last opened disc folder when the window goes. Never saved:
// every run starts with collection off.
class DiagnosticLogs : public QObject
{
    Q_OBJECT
public:
    // Asks for the folder to create the log folder in; empty when cancelled.
    using FolderChooser = std::function<QString(QWidget* pParent)>;

    explicit DiagnosticLogs(QObject* pParent = nullptr);

    bool isOn() const { return m_bLogOutput; }
    QString logFolder() const { return m_strLogFolder; }
    void setFolderChooser(FolderChooser chooser);

    // The dialog and what its answer does: Turn On asks for a folder, makes
    // the next free log folder in it and starts the engine log there; Turn
    // Off stops the engine log and keeps the folder.
    void showDialog(QWidget* pParent, QVlcPlayer* pPlayer);

    // The first strChosen + "/MyPlayerLog<i>" (i = 0, 1, ...) that is no folder yet.
    static QString nextLogFolder(const QString& strChosen);
    static QString programLogPath();
    static QString blurayLogPath();

    // The copies at the end of the run (nothing while collection is off):
    // existing targets are kept, missing sources skipped. strPendingPath is
    // the last path asked to open; a folder there holding a Blu-ray layout
    // gives its navigation files.
    void collect(const QString& strPendingPath) const;

private:
    FolderChooser m_chooser;
    bool m_bLogOutput = false;
    QString m_strLogFolder;
};
