/*
 * Handles optical discs for the main window: the open-disc dialog, auto-play, ejecting, and
 * playing audio and video CDs. The dialog and an auto-play pass both start with
 * OpticalMedia::prepare() and continue in its callback; until then m_bDialogPending keeps a second
 * dialog out and m_bPassRunning turns further pass requests into a single repeat. The "DiscDis"
 * setting links opening with ejecting: openCompactDisc() stores the drive's root there, and
 * ejectTarget() looks it up among the listed drives to decide whether the eject buttons are
 * enabled. Several steps go through one-millisecond timers, so that the event loop runs before
 * they do.
 */
#include "DiscLifecycle.h"

#include "Log.h"
#include "NYGA.h"
#include "NyFileUtils.h"
#include "NySettings.h"
#include "dialogs/DlgOpenDisc.h"
#include "disc/CompactDisc.h"
#include "engine/PlayerState.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MediaSession.h"
#include "mainwindow/OpenFlow.h"
#include "mainwindow/Overlays.h"
#include "platform/Eject.h"
#include "platform/OpticalDrives.h"
#include "platform/OpticalMedia.h"
#include "ui_MainWindow.h"
#include "widgets/FormControlPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

namespace {

// Stands in for a path when the dialog's choice is to open a folder. The comparison is exact, so
// the spelling must stay the same as the one the dialog returns.
const char* const kOpenFolder = "OpenFlder";

QString discDis()
{
    return NySettings::instance()->applicationParam(QStringLiteral("DiscDis"), QString()).toString();
}

bool autoRunOn()
{
    return NySettings::instance()->applicationParam(QStringLiteral("AutoRun"), false).toBool();
}

// Every listed drive that holds a disc, in list order.
QStringList drivesWithDisc()
{
    QStringList listDrives;
    NyFileUtils::getCDDrivers(listDrives);
    QStringList listWithDisc;
    // A drive counts as loaded when its volume name is not empty.
    for (const QString& strDrive : qAsConst(listDrives)) {
        if (!NyFileUtils::getCDVolumeName(strDrive).isEmpty())
            listWithDisc.append(strDrive);
    }
    return listWithDisc;
}

} // namespace

DiscLifecycle::DiscLifecycle(MainWindow* pWindow)
    : QObject(pWindow), m_pWindow(pWindow), ui(pWindow->form()), m_pPlayer(pWindow->player()),
      m_media(pWindow->media())
{
    connect(m_pPlayer, &QVlcPlayer::stateChanged, this, &DiscLifecycle::updateEjectEnabled);
    connect(Platform::OpticalMedia::instance(), &Platform::OpticalMedia::mediaChanged, this,
            &DiscLifecycle::onMediaChanged);
    updateEjectEnabled();
}

DiscLifecycle::~DiscLifecycle()
{
    // Gone while the media were being prepared for the dialog.
    if (m_bDialogPending && m_bBusyCursor)
        QApplication::restoreOverrideCursor();
}

// ---- Open disc ----

void DiscLifecycle::openDisc()
{
    NYGA::instance()->CEIP(QStringLiteral("playbehavior"), QStringLiteral("opendisc_clicked"), 0, QString(),
                           0);
    if (m_bDialogPending)
        return;
    // Stays set until the dialog has closed, so further clicks are ignored both during the
    // preparation and while the dialog is open.
    m_bDialogPending = true;
    // Media nobody mounted yet get their folders first; the window keeps
    // working meanwhile (the wait is bounded by udisks2's time-out).
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Tells the destructor whether the cursor still has to be restored. Qt keeps override cursors
    // on a stack, so each one set needs exactly one restore.
    m_bBusyCursor = true;
    Platform::OpticalMedia::instance()->prepare(this, [this]() {
        QApplication::restoreOverrideCursor();
        m_bBusyCursor = false;
        DlgOpenDisc dlg(m_pWindow->window());
        const bool bAccepted = dlg.exec() == QDialog::Accepted;
        m_bDialogPending = false;
        const QString strSelected = bAccepted ? dlg.selectedPath() : QString();
        Log("OpenDis Select", 1, "fileOpen:%s", strSelected.toUtf8().constData());
        // Deferred so that the folder dialog opens after this callback has returned and the disc
        // dialog is destroyed.
        if (strSelected == QLatin1String(kOpenFolder))
            QTimer::singleShot(1, m_pWindow, &MainWindow::openFolder);
        else if (!strSelected.isEmpty())
            m_pWindow->openFileByName(strSelected);
    });
}

// ---- Auto-play ----

void DiscLifecycle::autoPlayPass(QTimer* pTimer)
{
    // Remembered because runPass() starts it again at the end of the pass; with a null timer the
    // pass runs once and nothing is restarted.
    m_pAutoPlayTimer = pTimer;
    // A reason already set by onMediaChanged() is kept for the log.
    if (m_strPassReason.isEmpty())
        m_strPassReason = QStringLiteral("timer");
    if (pTimer)
        pTimer->stop();
    if (m_bPassRunning) {
        // However many requests arrive during a pass, one repeat follows, and it looks at the
        // drives afresh.
        m_bPassAgain = true;
        return;
    }
    m_bPassRunning = true;
    Platform::OpticalMedia::instance()->prepare(this, [this]() { runPass(); });
}

void DiscLifecycle::runPass()
{
    const QStringList listWithDisc = drivesWithDisc();
    Log("autoPlay", 1, "pass (%s): %d drive(s) with a disc", qUtf8Printable(m_strPassReason),
        int(listWithDisc.size()));
    m_strPassReason.clear();
    // A reference, so the changes below go straight into the open flow's own list.
    QStringList& listSeen = m_pWindow->openFlow()->seenDiscDrives();
    // The mark is used up by the first pass: discs present then are only noted as seen, and later
    // passes take the other branch.
    if (m_pWindow->isStartedWithFile()) {
        // A disc already in a drive is not started on top of the file.
        m_pWindow->setStartedWithFile(false);
        listSeen = listWithDisc;
    } else {
        for (const QString& strDrive : listWithDisc) {
            if (m_pWindow->openAutoPlayPath(strDrive)) {
                // The first drive that opens ends the search, but all loaded drives are noted as
                // seen, not just that one.
                listSeen = listWithDisc;
                break;
            }
        }
    }
    // A drive whose disc was taken out is forgotten: its next disc plays.
    for (int i = listSeen.size() - 1; i >= 0; --i) {
        // Going from the back keeps the remaining indexes valid after a removal. With drives A and
        // B seen and only B loaded, A is dropped.
        if (!listWithDisc.contains(listSeen.at(i), Qt::CaseSensitive))
            listSeen.removeAt(i);
    }
    // Must be cleared before autoPlayPass() is called below; it would otherwise only ask for
    // another repeat and return, and no pass would be left to carry it out.
    m_bPassRunning = false;
    updateEjectEnabled();
    if (m_bPassAgain) {
        m_bPassAgain = false;
        autoPlayPass(m_pAutoPlayTimer);
        return;
    }
    // With "AutoRun" off the timer stays stopped, and onMediaChanged() then starts no pass either,
    // as it needs an active timer or a running pass.
    if (m_pAutoPlayTimer && autoRunOn())
        m_pAutoPlayTimer->start();
}

void DiscLifecycle::onMediaChanged()
{
    updateEjectEnabled();
    // udisks2 tells at once; the timer is only the fallback.
    if (m_pAutoPlayTimer && (m_pAutoPlayTimer->isActive() || m_bPassRunning)) {
        // Set before the call, since autoPlayPass() fills in "timer" when it finds no reason.
        m_strPassReason = QStringLiteral("udisks2");
        autoPlayPass(m_pAutoPlayTimer);
    }
}

// ---- Eject ----

QString DiscLifecycle::ejectTarget()
{
    // The setting must equal a listed drive exactly. When it is empty, or names something that is
    // no longer listed, the result is empty and ejecting is off.
    const QString strDisc = discDis();
    if (strDisc.isEmpty())
        return QString();
    QStringList listDrives;
    NyFileUtils::getCDDrivers(listDrives);
    for (const QString& strDrive : qAsConst(listDrives)) {
        if (strDrive == strDisc && NyFileUtils::isCDDriver(strDrive))
            return strDrive;
    }
    return QString();
}

void DiscLifecycle::updateEjectEnabled()
{
    const bool bEnabled = !ejectTarget().isEmpty();
    ui->btnEject->setEnabled(bEnabled);
    if (QAbstractButton* pPanelEject = m_pWindow->overlays()->panel()->button("btnEject"))
        pPanelEject->setEnabled(bEnabled);
}

void DiscLifecycle::ejectClicked()
{
    // Disabled at once so that a second click cannot slip in before the timer fires;
    // ejectDiscClicked() sets the button's state again.
    ui->btnEject->setEnabled(false);
    QTimer::singleShot(1, m_pWindow, &MainWindow::onEjectDiscClicked);
}

void DiscLifecycle::ejectDiscClicked()
{
    // While the engine is busy, the eject waits for a later turn of the event loop, after the stop
    // has been requested. An idle engine lets it happen directly.
    if (m_pWindow->engineState() != PlayerState::Idle) {
        m_pWindow->onBtnStopClicked();
        QTimer::singleShot(1, m_pWindow, &MainWindow::onEjectDisc);
    } else {
        m_pPlayer->stop();
        ejectDisc();
    }
    ui->btnEject->setEnabled(true);
    updateEjectEnabled();
}

void DiscLifecycle::ejectDisc()
{
    // Looked up again here, because the drive list may have changed since the button was enabled.
    const QString strTarget = ejectTarget();
    if (strTarget.isEmpty())
        return;
    Platform::OpticalDrive drive;
    if (!Platform::findOpticalDrive(strTarget, &drive))
        return;
    // The target is the drive's root as listed, whereas ejecting needs the device, which
    // findOpticalDrive() supplies.
    Log("onEjectDisc", 1, "%s (%s)", qUtf8Printable(strTarget), qUtf8Printable(drive.strDevice));
    Platform::ejectDrive(drive.strDevice);
}

void DiscLifecycle::stopAndEject()
{
    m_pWindow->onBtnStopClicked();
    QTimer::singleShot(1, m_pWindow, &MainWindow::onEjectDisc);
}

void DiscLifecycle::stopDiscPlaylist()
{
    // The buttons' state decides what is done: a hidden or disabled one skips its step.
    // isVisible() is also false while the window containing the button is hidden.
    if (ui->btnStop->isVisible() && ui->btnStop->isEnabled())
        m_pWindow->onBtnStopClicked();
    if (ui->btnEject->isVisible() && ui->btnEject->isEnabled()) {
        ui->btnEject->setEnabled(false);
        QTimer::singleShot(1, m_pWindow, &MainWindow::onEjectDiscClicked);
    }
}

// ---- Compact discs and the device test ----

bool DiscLifecycle::openCompactDisc(const QString& strPath, const QString& strDeinterlace)
{
    const CompactDisc disc = compactDiscAt(strPath);
    // Returns before anything in the session is changed, so the caller can still open the path in
    // another way.
    if (disc.eKind == CompactDisc::None)
        return false;
    // The drive's root as listed, the form an eject compares with.
    Platform::OpticalDrive drive;
    Platform::findOpticalDrive(strPath, &drive);
    const QString strRoot = Platform::opticalDriveRoot(drive);
    Log("onOpenFile", 1, "%s CD on %s", disc.eKind == CompactDisc::Audio ? "audio" : "video",
        qUtf8Printable(disc.strDevice));
    // The session is described anew as a disc on an optical drive that is neither DVD nor image;
    // the empty resume key and zero length clear what the previous media left.
    m_media.m_bLoadReported = false;
    m_media.m_bIsoFile = false;
    m_media.m_bDvd = false;
    m_media.m_bDiscOpened = true;
    m_media.m_bOnOpticalDrive = true;
    m_media.m_strResumeKey.clear();
    m_media.m_fLength = 0.0f;
    ui->btnNavPanel->hide();
    if (QAbstractButton* pPanelNav = m_pWindow->overlays()->panel()->button("btnNavPanel"))
        pPanelNav->hide();
    m_pPlayer->setResumePending(false);
    if (disc.eKind == CompactDisc::Audio)
        m_pPlayer->openCD(disc.strDevice);
    else
        m_pPlayer->openVCD(disc.strDevice);
    m_pPlayer->setDeinterlace(true, strDeinterlace);
    NySettings::instance()->setApplicationParam(QStringLiteral("DiscDis"), strRoot);
    m_media.m_strCurMediaPath = strRoot;
    ui->btnEject->hide();
    // Needed here because "DiscDis" is written after the player was told to open, so a state
    // change handled earlier could not yet see this drive.
    updateEjectEnabled();
    return true;
}

bool DiscLifecycle::testOpneBDDevice(const QString& strRoot)
{
    Log("testOpneBDDevice", 1, "begin");
    Platform::OpticalDrive drive;
    // False means that strRoot is not a known optical drive. The outcome of opening the device
    // goes to the log only.
    if (!NyFileUtils::isCDDriver(strRoot) || !Platform::findOpticalDrive(strRoot, &drive))
        return false;
    int nError = 0;
    if (!Platform::testOpenDevice(drive.strDevice, &nError)) {
        Log("testOpneBDDevice", 2, "open %s. error: %d", qUtf8Printable(drive.strDevice), nError);
        return true;
    }
    Log("testOpneBDDevice", 1, "CloseHandle");
    return true;
}
