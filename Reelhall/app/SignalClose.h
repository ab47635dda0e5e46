#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace Platform {
class QuitSignals;
}

// SIGTERM and SIGINT end the player as a session manager expects, in every
// state: open dialogs, message boxes and menus are closed, then the window is
// closed as by its close button, but without the refusal the user's own click
// gets while a medium opens, so the close procedure stops the engine and
// saves the settings; the event loop then ends with 0.
class SignalClose : public QObject
{
    Q_OBJECT
public:
    explicit SignalClose(QWidget* pWindow, QObject* pParent = nullptr);

    // The signals are taken (false when another instance holds them).
    bool isActive() const;

    // Set on the window while a signal closes it: its closeEvent must not
    // refuse.
    static constexpr const char* kForcedCloseProperty = "rhForcedClose";

private slots:
    void onQuitRequested();
    void onCloseWindow();

private:
    void closeModalWindows();

    QPointer<QWidget> m_pWindow;
    Platform::QuitSignals* m_pSignals = nullptr;
    int m_nCloseTries = 0;
};
