#pragma once

#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QWidget;

namespace Platform {

// SIGTERM and SIGINT end the player as a session manager expects, in every
// state: open dialogs, message boxes and menus are closed, then the window is
// closed as by its close button, but without the refusal the user's own click
// gets while a medium opens, so the close procedure stops the engine and
// saves the settings; the event loop then ends with 0. The handler only
// writes a byte to a pipe (async-signal-safe) and arms an alarm that ends the
// process should the GUI thread never get that far. One instance at a time;
// the destructor puts the default handlers back.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignals(QWidget* pWindow, QObject* pParent = nullptr);
    ~QuitSignals() override;

    bool isActive() const { return m_pNotifier != nullptr; }

    // Set on the window while a signal closes it: its closeEvent must not
    // refuse.
    static constexpr const char* kForcedCloseProperty = "rhForcedClose";
    // Seconds after the first signal at which the process ends in any case.
    static constexpr unsigned kGraceSeconds = 10;

private slots:
    void onNotifierActivated(int nSocket);
    void onCloseWindow();

private:
    void closeModalWindows();

    QPointer<QWidget> m_pWindow;
    QSocketNotifier* m_pNotifier = nullptr;
    bool m_bQuitting = false;
    int m_nCloseTries = 0;
};

} // namespace Platform
