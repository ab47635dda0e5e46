/*
 * Turns any number of save failures into one message. A failure marks the message as due and posts
 * it to the event loop; showDue(), run from there or called directly, shows it and blocks later
 * ones.
 */
#include "SaveFailureNotice.h"

#include "Log.h"
#include "NyMessageBox.h"
#include "NyProductInfo.h"
#include "NySettings.h"

#include <QFile>
#include <QTimer>
#include <QWidget>

SaveFailureNotice::SaveFailureNotice(QWidget* pWindow) : QObject(pWindow), m_pWindow(pWindow)
{
    // Queued when a reader thread's write failed.
    connect(NySettings::instance(), &NySettings::writeFailed, this,
            &SaveFailureNotice::onSettingsWriteFailed);
}

QString SaveFailureNotice::text()
{
    return tr("Your settings, recent files and resume points could not be saved: the disk is full or "
              "cannot be written. Until they can be, they are kept for this session only.");
}

void SaveFailureNotice::onSettingsWriteFailed(const QString& strPath)
{
    Log("SaveFailureNotice", 2, "settings %s could not be written", QFile::encodeName(strPath).constData());
    report();
}

void SaveFailureNotice::report()
{
    // Further failures are dropped while a message is waiting or once it was shown.
    if (m_bShown || m_bDue)
        return;
    m_bDue = true;
    QTimer::singleShot(0, this, &SaveFailureNotice::showDue);
}

void SaveFailureNotice::showDue()
{
    // After a direct call, the posted one still arrives and ends here.
    if (!m_bDue || m_bShown)
        return;
    // Both flags change before the box opens, so a failure reported while it is up posts no second
    // one.
    m_bDue = false;
    m_bShown = true;
    NyMessageBox::information(m_pWindow, NyProductInfo::instance()->productNativeName(QString()), text(),
                              QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::Ok, false);
}
