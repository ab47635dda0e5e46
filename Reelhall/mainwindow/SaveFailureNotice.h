#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Tells the user, once a session, that what the player keeps between
// sessions (settings, recent files, resume points, the media list) could not
// be written. What was set stays in force in memory until the player closes.
class SaveFailureNotice : public QObject
{
    Q_OBJECT
public:
    // Listens to the settings store's write failures.
    explicit SaveFailureNotice(QWidget* pWindow);

    // A save failed: the message is posted, never shown inside the write
    // (which may run in a stop, a close or on another thread).
    void report();
    // Shows a posted message now: at close no event loop follows.
    void showDue();
    bool wasShown() const { return m_bShown; }

    static QString text();

private:
    void onSettingsWriteFailed(const QString& strPath);

    QWidget* m_pWindow;
    bool m_bDue = false;
    bool m_bShown = false;
};
