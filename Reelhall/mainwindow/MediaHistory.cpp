/*
 * Stores recent files, resume points, dialog folders and the deinterlace mode in the application
 * settings, and carries out the seek to a resume point. The recent list is held in memory between
 * loadRecentFiles() and saveRecentFiles(), while each new resume point is written at once. For an
 * opened file, rememberOpenedMedia() resets the resume state, applyStartPoint() seeks and notes
 * where, and restartFailedResume() later compares that note with the seek bar. The state of the
 * current media is shared with the window through m_media, and PlaybackRules decides how lists and
 * points change.
 */
#include "MediaHistory.h"

#include "Log.h"
#include "NyResourceMgr.h"
#include "NySettings.h"
#include "PlayListModelManage.h"
#include "engine/QVlcPlayer.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MediaSession.h"
#include "mainwindow/PlaybackRules.h"
#include "ui_MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QStandardPaths>

namespace {

const int kRecentNameWidth = 250;
// "RecentFile/Count" is the user's to edit: far more entries than any menu
// shows would only make every start and close slow.
const int kMaxRecentCount = 100;

QVariant setting(const char* pszKey, const QVariant& vDefault)
{
    return NySettings::instance()->applicationParam(QLatin1String(pszKey), vDefault);
}

void setSetting(const char* pszKey, const QVariant& vValue)
{
    NySettings::instance()->setApplicationParam(QLatin1String(pszKey), vValue);
}

QString recentKey(int nIndex)
{
    return QStringLiteral("RecentFile/strFile_%1").arg(nIndex);
}

// A menu text shows "&" as it is, not as a mnemonic.
QString menuText(const QString& strText)
{
    QString strResult = strText;
    return strResult.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// The form, player and media are taken from the window here, so it must have them before it
// creates this object. As the parent, it also deletes it.
MediaHistory::MediaHistory(MainWindow* pWindow)
    : QObject(pWindow), ui(pWindow->form()), m_pPlayer(pWindow->player()), m_media(pWindow->media()),
      m_pWindow(pWindow)
{
}

// A stored folder is returned without a check that it still exists; the disc path below is
// checked.
QString MediaHistory::lastSelectedVideoFilePath() const
{
    const QString strPath = setting("Edit/LastVideoFilePath", QString()).toString();
    if (!strPath.isEmpty())
        return strPath;
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + QLatin1Char('/');
}

void MediaHistory::setLastSelectedVideoFilePath(const QString& strFilePath)
{
    setSetting("Edit/LastVideoFilePath", strFilePath);
}

QString MediaHistory::lastSelectedDiscFilePath() const
{
    const QString strPath = setting("Edit/LastDiscFilePath", QString()).toString();
    // A disc path often vanishes with the disc, so a missing one falls back to the root folder.
    if (!strPath.isEmpty() && QFileInfo::exists(strPath))
        return strPath;
    return QDir::rootPath();
}

void MediaHistory::setLastSelectedDiscFilePath(const QString& strFilePath)
{
    setSetting("Edit/LastDiscFilePath", strFilePath);
}

void MediaHistory::loadRecentFiles()
{
    m_listRecentFiles.clear();
    // Held within 0 and 100: a stored 500 becomes 100, while -3 or text that is no number becomes
    // 0 and gives an empty list.
    m_nRecentCount = qBound(0, setting("RecentFile/Count", 10).toInt(), kMaxRecentCount);
    // Unset keys are added as empty strings, so the list has exactly m_nRecentCount items after
    // loading.
    for (int i = 0; i < m_nRecentCount; ++i)
        m_listRecentFiles.append(
            NySettings::instance()->applicationParam(recentKey(i), QString()).toString());
}

bool MediaHistory::hasRecentHead() const
{
    return PlaybackRules::hasRecentHead(m_listRecentFiles);
}

void MediaHistory::fillRecentMenu()
{
    ui->menuRecent_File->clear();
    const QFontMetrics metrics(QApplication::font());
    // At a zoom of 1.5 the limit is 375 pixels.
    const int nWidth = int(kRecentNameWidth * NyResourceMgr::instance()->getZoomDPI());
    const QStringList listEntries = PlaybackRules::recentMenuEntries(m_listRecentFiles, m_nRecentCount);
    for (const QString& strEntry : listEntries) {
        // Eliding on the left keeps the file name at the end of the path. It comes before "&" is
        // doubled, so the text is measured as it will be shown. The tooltip keeps the full path.
        QAction* pAction =
            ui->menuRecent_File->addAction(menuText(metrics.elidedText(strEntry, Qt::ElideLeft, nWidth)));
        pAction->setToolTip(strEntry);
        connect(pAction, &QAction::triggered, m_pWindow, &MainWindow::actionOpenRecFile);
    }
    if (hasRecentHead()) {
        ui->menuRecent_File->addSeparator();
        QAction* pClear = ui->menuRecent_File->addAction(MainWindow::tr("Clear"));
        connect(pClear, &QAction::triggered, m_pWindow, &MainWindow::actionClear);
    }
}

void MediaHistory::clearRecentFiles()
{
    ui->menuRecent_File->clear();
    {
        // The inner block ends the batch before the list is emptied.
        NySettingsBatch batch;
        for (int i = 0; i < m_nRecentCount; ++i)
            NySettings::instance()->setApplicationParam(recentKey(i), QString());
    }
    m_listRecentFiles.clear();
    ui->menuRecent_File->setEnabled(false);
}

void MediaHistory::rememberOpenedMedia(const QString& strPath)
{
    // Opening a media ends any earlier resume. Clearing m_strRestartPath also ends the wait begun
    // in restartFailedResume(), so a later failure is judged anew.
    m_listRecentFiles = PlaybackRules::withRecentHead(m_listRecentFiles, strPath);
    m_media.m_strCurMediaPath = strPath;
    forgetResume();
    m_strRestartPath.clear();
    PlayListModelManage::instance()->onAddRecentPlayListMediaData(strPath, !m_media.m_bFromPlaylist);
}

void MediaHistory::saveRecentFiles()
{
    // The list is one change: a kill leaves the old list or the new one.
    NySettingsBatch batch;
    // Both bounds are needed: with a count of 10, a list of 11 writes 10 entries, and a list of 3
    // writes 3 and leaves the other keys untouched.
    for (int i = 0; i < m_nRecentCount && i < m_listRecentFiles.size(); ++i)
        NySettings::instance()->setApplicationParam(recentKey(i), m_listRecentFiles.at(i));
}

void MediaHistory::loadResumePoints()
{
    // Read on first use; as long as the map is empty, each call looks in the settings again.
    if (m_mapResumePoints.isEmpty())
        m_mapResumePoints = setting("Continue/Points", m_mapResumePoints).toMap();
}

float MediaHistory::resumePoint(const QString& strKey)
{
    loadResumePoints();
    return m_mapResumePoints.value(strKey, 0.0f).toFloat();
}

void MediaHistory::saveResumePoint(const QString& strKey, float fSeconds)
{
    if (strKey.isEmpty())
        return;
    // The whole map is written: it must hold the stored points first.
    loadResumePoints();
    m_mapResumePoints = PlaybackRules::withResumePoint(m_mapResumePoints, strKey, fSeconds);
    setSetting("Continue/Points", m_mapResumePoints);
}

void MediaHistory::applyStartPoint()
{
    const float fPoint = resumePoint(m_media.m_strResumeKey);
    if (fPoint <= 0.0f)
        return;
    // Without the length the point cannot be judged; the Started report
    // asks again once it is known.
    if (m_media.m_fLength <= 0.0f)
        return;
    // A seek would end a stream the engine cannot seek in: it plays from
    // where it starts.
    if (!m_pPlayer->isSeekable())
        return;
    // The point is spent before the seek, so a later Started report does not seek a second time.
    saveResumePoint(m_media.m_strResumeKey, 0.0f);
    const float fStart = PlaybackRules::startPointFor(fPoint, ui->playSeekingBar->value(), m_media.m_fLength);
    Log("onInitStartPoint", 1, "resume at %.0f of %.0f", double(fStart), double(m_media.m_fLength));
    // Only media whose resume key is its own path is noted, because a restart opens it again by
    // that path.
    if (fStart > 0.0f && m_media.m_strResumeKey == m_media.m_strCurMediaPath) {
        m_strResumedPath = m_media.m_strCurMediaPath;
        m_fResumedAt = fStart;
    }
    m_pPlayer->seek(fStart);
}

bool MediaHistory::restartFailedResume()
{
    if (!m_strRestartPath.isEmpty())
        return true;
    // A point lies at least two seconds before the end (startPointFor):
    // ending within a second of it means the seek failed.
    if (m_strResumedPath.isEmpty() || m_strResumedPath != m_media.m_strCurMediaPath ||
        float(ui->playSeekingBar->value()) > m_fResumedAt + 1.0f)
        return false;
    Log("onInitStartPoint", 1, "resume at %.0f failed; playing from the start", double(m_fResumedAt));
    // Copied before forgetResume() clears the source, and set before the open, so further failure
    // reports meanwhile return true at the top.
    m_strRestartPath = m_strResumedPath;
    forgetResume();
    m_pWindow->openFileByName(m_strRestartPath);
    return true;
}

void MediaHistory::forgetResume()
{
    m_strResumedPath.clear();
    m_fResumedAt = 0.0f;
}

void MediaHistory::restoreDeinterlaceMode()
{
    const QString strMode = setting("Preview/DeinterlaceMode", QStringLiteral("blend")).toString();
    if (strMode == QLatin1String("disable"))
        m_pPlayer->setDeinterlace(false, QString());
    else
        m_pPlayer->setDeinterlace(true, strMode);
}

void MediaHistory::saveDeinterlaceMode()
{
    bool bEnabled = false;
    QString strMode;
    // If the engine cannot tell its mode, the stored one is kept.
    if (!m_pPlayer->deinterlace(&bEnabled, &strMode))
        return;
    // "disable" is the stored word for off, which restoreDeinterlaceMode() looks for; an enabled
    // filter without a mode name is stored as off too.
    setSetting("Preview/DeinterlaceMode",
               bEnabled && !strMode.isEmpty() ? strMode : QStringLiteral("disable"));
}
