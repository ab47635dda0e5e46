/*
 * Keeps the chosen playback rate and hands it to the engine, both when it changes and when
 * playback starts. The menu, slower(), faster() and normal() all end in setRate(), which clamps
 * and stores the rate, applies it, shows the badge and then signals the change. The stored rate is
 * the reference: the menu marks and the badge are drawn from it, not from the engine.
 */
#include "PlaybackSpeed.h"

#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "ui_MainWindow.h"
#include "widgets/IconShowDlg.h"
#include "widgets/VlcVideoWidget.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTimer>

#include <vlc/vlc.h>

#include <cmath>

namespace {

const int kBadgeMs = 1000;
// Tolerance for comparing rates. Neighbouring steps are at least 0.25 apart, so it cannot confuse
// two of them.
const double kSame = 0.001;

} // namespace

// The badge is a top-level tool-tip window without a parent, so the destructor has to delete it;
// the menu belongs to the window, the group and the timer to this object.
PlaybackSpeed::PlaybackSpeed(MainWindow* pWindow)
    : QObject(pWindow), m_pWindow(pWindow), m_pMenu(new QMenu(pWindow)), m_pGroup(new QActionGroup(this)),
      m_pBadge(new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)), m_pBadgeTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("playbackSpeed"));
    Ui::MainWindow* ui = pWindow->form();
    m_pMenu->setObjectName(QStringLiteral("menuSpeed"));
    m_pMenu->setTitle(MainWindow::tr("Speed"));
    m_pGroup->setExclusive(true);
    for (double dStep : steps()) {
        QAction* pAction = m_pMenu->addAction(rateText(dStep));
        pAction->setCheckable(true);
        pAction->setData(dStep);
        m_pGroup->addAction(pAction);
        connect(pAction, &QAction::triggered, this, [this, dStep]() { setRate(dStep); });
    }
    // After the chapter entries, before the playlist's.
    ui->menuControls->insertMenu(ui->actionShow_Playlist, m_pMenu);
    connect(m_pMenu, &QMenu::aboutToShow, this, &PlaybackSpeed::onMenuAboutToShow);

    m_pBadge->setObjectName(QStringLiteral("lblRateBadge"));
    // Without this the badge could take the keyboard focus from the player window each time it
    // appears.
    m_pBadge->setAttribute(Qt::WA_ShowWithoutActivating);
    m_pBadge->setAlignment(Qt::AlignCenter);
    m_pBadge->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(0, 0, 0, 170); color: white; padding: 4px 10px;"
                       " border-radius: 4px; font-weight: bold; }"));
    m_pBadgeTimer->setSingleShot(true);
    m_pBadgeTimer->setInterval(kBadgeMs);
    connect(m_pBadgeTimer, &QTimer::timeout, m_pBadge, &QWidget::hide);

    connect(pWindow->player(), &QVlcPlayer::stateChanged, this, &PlaybackSpeed::onStateChanged);
}

PlaybackSpeed::~PlaybackSpeed()
{
    delete m_pBadge;
}

const QList<double>& PlaybackSpeed::steps()
{
    static const QList<double> s_listSteps = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 3.0, 4.0};
    return s_listSteps;
}

// A rate between steps moves to the nearest one in the direction asked: 1.1 goes up to 1.25 or
// down to 1.0. A direction of 0 counts as down.
double PlaybackSpeed::stepFrom(double dRate, int nDirection)
{
    const QList<double>& listSteps = steps();
    if (nDirection > 0) {
        for (double dStep : listSteps) {
            // The margin keeps a rate that is already on a step from returning that same step.
            if (dStep > dRate + kSame)
                return dStep;
        }
        return listSteps.last();
    }
    for (int i = listSteps.size() - 1; i >= 0; --i) {
        if (listSteps.at(i) < dRate - kSame)
            return listSteps.at(i);
    }
    return listSteps.first();
}

// Three significant digits without trailing zeros, so 2.0 reads "2×" and 0.25 keeps both decimals;
// the decimal sign follows the locale.
QString PlaybackSpeed::rateText(double dRate)
{
    return QLocale().toString(dRate, 'g', 3) + QChar(0x00D7);
}

void PlaybackSpeed::setRate(double dRate)
{
    // NaN must stop here, as qBound() could not put it in range. Positive values outside the
    // ladder are clamped instead, 5.0 to 4.0.
    if (!std::isfinite(dRate) || dRate <= 0.0)
        return;
    const double dClamped = qBound(minimum(), dRate, maximum());
    const bool bChanged = std::fabs(dClamped - m_dRate) > kSame;
    m_dRate = dClamped;
    // Done even when the rate is unchanged, so pressing faster at the top step still shows the
    // badge.
    apply();
    showBadge();
    if (bChanged)
        emit rateChanged(m_dRate);
}

void PlaybackSpeed::slower()
{
    setRate(stepFrom(m_dRate, -1));
}

void PlaybackSpeed::faster()
{
    setRate(stepFrom(m_dRate, 1));
}

void PlaybackSpeed::normal()
{
    setRate(1.0);
}

// Without a media player the rate just stays in m_dRate until onStateChanged() applies it.
void PlaybackSpeed::apply()
{
    if (libvlc_media_player_t* pPlayer = m_pWindow->player()->mediaPlayer())
        libvlc_media_player_set_rate(pPlayer, float(m_dRate));
}

// A new media starts at the rate chosen.
void PlaybackSpeed::onStateChanged(int nState)
{
    const PlayerState eState = static_cast<PlayerState>(nState);
    if (eState == PlayerState::Playing || eState == PlayerState::Started)
        apply();
}

// A rate off the ladder, such as 1.1, leaves no entry checked.
void PlaybackSpeed::onMenuAboutToShow()
{
    for (QAction* pAction : m_pGroup->actions())
        pAction->setChecked(std::fabs(pAction->data().toDouble() - m_dRate) < kSame);
}

void PlaybackSpeed::showBadge()
{
    if (!m_pWindow->player()->isActive())
        return;
    QWidget* pVideo = m_pWindow->form()->videoWidget;
    m_pBadge->setText(rateText(m_dRate));
    m_pBadge->adjustSize();
    // The point is used as the badge's centre while move() wants its top-left corner, hence the
    // half size taken off. adjustSize() must come first, since both depend on the size.
    const QPoint ptCentre = IconShowDlg::cornerPoint(pVideo, m_pBadge->size());
    m_pBadge->move(ptCentre - QPoint(m_pBadge->width() / 2, m_pBadge->height() / 2));
    m_pBadge->show();
    m_pBadge->raise();
    // Starting a running timer restarts it, so after quick steps the badge stays for a full second
    // after the last.
    m_pBadgeTimer->start();
}
