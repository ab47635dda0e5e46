#pragma once

#include <QList>
#include <QObject>
#include <QString>

class MainWindow;
class QActionGroup;
class QLabel;
class QMenu;
class QTimer;

// The playback rate: a ladder of steps that [ and ] walk, Backspace back to
// normal, a Speed submenu in Controls, and the rate shown where the action
// symbols appear over the video. The rate holds from one media to the next.
class PlaybackSpeed : public QObject
{
    Q_OBJECT
public:
    explicit PlaybackSpeed(MainWindow* pWindow);
    ~PlaybackSpeed() override;

    static const QList<double>& steps();
    static double minimum() { return steps().first(); }
    static double maximum() { return steps().last(); }
    // The step below (nDirection < 0) or above a rate; the rate itself at an end.
    static double stepFrom(double dRate, int nDirection);
    // "1.5×", as the menu and the video show it.
    static QString rateText(double dRate);

    double rate() const { return m_dRate; }
    QMenu* menu() const { return m_pMenu; }
    // The label over the video that shows a changed rate, for a moment.
    QLabel* rateBadge() const { return m_pBadge; }

public slots:
    // Clamped to the ladder's ends; the engine follows at once when it plays.
    void setRate(double dRate);
    void slower();
    void faster();
    void normal();

signals:
    void rateChanged(double dRate);

private slots:
    void onStateChanged(int nState);
    void onMenuAboutToShow();

private:
    void apply();
    void showBadge();

    MainWindow* m_pWindow;
    QMenu* m_pMenu;
    QActionGroup* m_pGroup;
    QLabel* m_pBadge;
    QTimer* m_pBadgeTimer;
    double m_dRate = 1.0;
};
