/*
 * Builds the fixed choice menus and moves values between them and the player in both directions.
 * Opening a menu asks the player for the value in force and checks the entry whose data matches
 * it; choosing an entry sends its data back to the player. An empty string stands for the default
 * or switched-off choice on both paths. The signals go to slots of the main window rather than to
 * this object, so the window has to pass them on to the methods here.
 */
#include "PictureMenus.h"

#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "ui_MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

// The form and the player are fetched from the window right here, so both must exist before this
// object is built. The window is also the parent and deletes it.
PictureMenus::PictureMenus(MainWindow* pWindow)
    : QObject(pWindow), m_pWindow(pWindow), ui(pWindow->form()), m_pPlayer(pWindow->player())
{
    const QString strEmpty;
    // checkValue() compares these strings with the mode the player reports, so each must keep the
    // engine's exact spelling.
    buildGroup(ui->menuDeinterlace_Mode,
               {{ui->actionDisable, strEmpty},
                {ui->actionDiscard, QStringLiteral("discard")},
                {ui->actionBlend, QStringLiteral("blend")},
                {ui->actionMean, QStringLiteral("mean")},
                {ui->actionBob, QStringLiteral("bob")},
                {ui->actionLinear, QStringLiteral("linear")},
                {ui->actionX, QStringLiteral("x")},
                {ui->actionYadif, QStringLiteral("yadif")},
                {ui->actionYadif_2X, QStringLiteral("yadif2x")},
                {ui->actionPhosphor, QStringLiteral("phosphor")},
                {ui->actionFilm_NTSC_IVTC, QStringLiteral("ivtc")}},
               &MainWindow::onSetDeinterlace, &MainWindow::onmenuDeinterlace_ModeAboutToShow);
    // Ratios with decimals are written in whole numbers, 221:100 for 2.21 to 1. A ratio the player
    // reports in another form, even an equal one, would match no entry.
    buildGroup(ui->menuAspect_Ratio,
               {{ui->actionAS_Default, strEmpty},
                {ui->actionAS_16_9, QStringLiteral("16:9")},
                {ui->actionAS_4_3, QStringLiteral("4:3")},
                {ui->actionAS_1_1, QStringLiteral("1:1")},
                {ui->actionAS_16_10, QStringLiteral("16:10")},
                {ui->actionAS_221_1, QStringLiteral("221:100")},
                {ui->actionAS_235_1, QStringLiteral("235:100")},
                {ui->actionAS_239_1, QStringLiteral("239:100")},
                {ui->actionAS_5_4, QStringLiteral("5:4")}},
               &MainWindow::onSetAspectRatio, &MainWindow::onmenuAspect_RatioAboutToShow);
    buildGroup(ui->menuCrop,
               {{ui->actionCp_Default, strEmpty},
                {ui->actionCp_16_10, QStringLiteral("16:10")},
                {ui->actionCp_16_9, QStringLiteral("16:9")},
                {ui->actionCp_4_3, QStringLiteral("4:3")},
                {ui->actionCp_185_1, QStringLiteral("185:100")},
                {ui->actionCp_221_1, QStringLiteral("221:100")},
                {ui->actionCp_235_1, QStringLiteral("235:100")},
                {ui->actionCp_239_1, QStringLiteral("239:100")},
                {ui->actionCp_5_3, QStringLiteral("5:3")},
                {ui->actionCp_5_4, QStringLiteral("5:4")},
                {ui->actionCp_1_1, QStringLiteral("1:1")}},
               &MainWindow::onSetCrop, &MainWindow::onmenuCropAboutToShow);
    // The engine's own list replaces these once a media plays.
    buildGroup(ui->menuAudio_Channel,
               {{ui->actionStereo, 1},
                {ui->actionReverse_Stereo, 2},
                {ui->actionLeft, 3},
                {ui->actionRight, 4},
                {ui->actionDolbys, 5}},
               &MainWindow::onSetAudioChannel, &MainWindow::onmenuAudio_ChannelAboutToShow);
    // These entries get no data, group or slot here, so they are hidden.
    for (QAction* pAction : {ui->action5_1, ui->action2_Front_2_Rear, ui->actionStereo_2, ui->actionMono,
                             ui->actionA_52_over_S_PDIF})
        pAction->setVisible(false);
    // Connected to the opening of the whole Audio menu, although the slot is named after the
    // device menu.
    connect(ui->menuAudio, &QMenu::aboutToShow, pWindow, &MainWindow::onmenuAudio_DeviceAboutToShow);
}

// The group is a child of the menu and goes with it. WindowSlot takes no arguments, so all entries
// of a menu share one slot, which has to find out by itself which action was triggered.
void PictureMenus::buildGroup(QMenu* pMenu, const QList<QPair<QAction*, QVariant>>& listEntries,
                              WindowSlot pfnSet, WindowSlot pfnCheck)
{
    auto* pGroup = new QActionGroup(pMenu);
    // Checking one entry unchecks the others, which is why the check methods never clear a mark
    // themselves.
    pGroup->setExclusive(true);
    for (const auto& entry : listEntries) {
        entry.first->setCheckable(true);
        entry.first->setData(entry.second);
        pGroup->addAction(entry.first);
        // setChecked() does not emit triggered, so marking an entry while the menu opens sends
        // nothing back to the player.
        connect(entry.first, &QAction::triggered, m_pWindow, pfnSet);
    }
    connect(pMenu, &QMenu::aboutToShow, m_pWindow, pfnCheck);
}

// Data is compared as text, so the number 1 matches "1". An entry without data also reads as
// empty, and the first match in menu order wins.
void PictureMenus::checkValue(QMenu* pMenu, const QString& strValue)
{
    const QList<QAction*> listActions = pMenu->actions();
    for (QAction* pAction : listActions) {
        if (pAction->isCheckable() && pAction->data().toString() == strValue) {
            pAction->setChecked(true);
            return;
        }
    }
}

// When the player cannot tell the mode, the marks stay as they were.
void PictureMenus::deinterlaceAboutToShow()
{
    bool bEnabled = false;
    QString strMode;
    if (!m_pPlayer->deinterlace(&bEnabled, &strMode))
        return;
    // Enabled with an empty mode changes no mark: passed to checkValue(), the empty text would
    // check the Disable entry.
    if (!bEnabled)
        ui->actionDisable->setChecked(true);
    else if (!strMode.isEmpty())
        checkValue(ui->menuDeinterlace_Mode, strMode);
}

void PictureMenus::aspectRatioAboutToShow()
{
    bool bDefault = true;
    QString strRatio;
    // The default is looked up as an empty string, whatever text came with it.
    if (m_pPlayer->aspectRatio(&bDefault, &strRatio))
        checkValue(ui->menuAspect_Ratio, bDefault ? QString() : strRatio);
}

void PictureMenus::cropAboutToShow()
{
    bool bDefault = true;
    QString strGeometry;
    if (m_pPlayer->cropGeometry(&bDefault, &strGeometry))
        checkValue(ui->menuCrop, bDefault ? QString() : strGeometry);
}

// "yadif" is sent as (true, "yadif"), the Disable entry as (false, ""). A null action is ignored.
void PictureMenus::selectDeinterlace(const QAction* pAction)
{
    if (!pAction)
        return;
    const QString strMode = pAction->data().toString();
    m_pPlayer->setDeinterlace(!strMode.isEmpty(), strMode);
}

// The flag means "default" here, the reverse of deinterlacing: "16:9" is sent as (false, "16:9"),
// the default entry as (true, "").
void PictureMenus::selectAspectRatio(const QAction* pAction)
{
    if (!pAction)
        return;
    const QString strRatio = pAction->data().toString();
    m_pPlayer->setAspectRatio(strRatio.isEmpty(), strRatio);
}

// Same flag sense as for the aspect ratio: true returns to the uncropped default.
void PictureMenus::selectCrop(const QAction* pAction)
{
    if (!pAction)
        return;
    const QString strGeometry = pAction->data().toString();
    m_pPlayer->setCropGeometry(strGeometry.isEmpty(), strGeometry);
}
