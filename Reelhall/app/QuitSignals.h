#pragma once

#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QWidget;

// SIGTERM and SIGINT close the window as its close button does, so the close
// procedure runs and the settings are saved. The handler only writes a byte
// to a pipe (async-signal-safe); a notifier on the GUI thread reads it and
// closes the window. One instance at a time; the destructor puts the default
// handlers back.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignals(QWidget* pWindow, QObject* pParent = nullptr);
    ~QuitSignals() override;

    bool isActive() const { return m_pNotifier != nullptr; }

private slots:
    void onNotifierActivated(int nSocket);

private:
    QPointer<QWidget> m_pWindow;
    QSocketNotifier* m_pNotifier = nullptr;
    bool m_bClosing = false;
};
