#pragma once

#include <QObject>

class QSocketNotifier;

namespace Platform {

// SIGTERM and SIGINT as a Qt signal on the GUI thread: the handler only
// writes a byte to a pipe (async-signal-safe) and arms an alarm that ends the
// process should the GUI thread never read it. quitRequested() comes once,
// for the first signal. One instance at a time; the destructor puts the
// default handlers back.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignals(QObject* pParent = nullptr);
    ~QuitSignals() override;

    bool isActive() const { return m_pNotifier != nullptr; }

    // Seconds after the first signal at which the process ends in any case.
    static constexpr unsigned kGraceSeconds = 10;

signals:
    void quitRequested();

private slots:
    void onNotifierActivated(int nSocket);

private:
    QSocketNotifier* m_pNotifier = nullptr;
    bool m_bQuitting = false;
};

} // namespace Platform
