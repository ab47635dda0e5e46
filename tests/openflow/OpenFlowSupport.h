#pragma once

#include "engine/PlayerState.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class MainWindow;
class QTimer;

namespace openflow {

// Quiet, repeatable engine options; audio goes nowhere.
void useQuietEngine();

// Closes every modal window that comes up (message boxes answer OK, file
// dialogs are cancelled) and records what was shown.
class ModalCloser : public QObject
{
    Q_OBJECT
public:
    explicit ModalCloser(QObject* pParent = nullptr);
    QStringList boxes() const { return m_listBoxes; }
    int fileDialogs() const { return m_nFileDialogs; }
    void clear();

private slots:
    void onTick();

private:
    QTimer* m_pTimer;
    QStringList m_listBoxes;
    int m_nFileDialogs = 0;
};

// The program log, written to a file of the test's own: what the window did
// is read back from its lines.
class ProgramLog
{
public:
    ProgramLog();
    // Lines of a module ("onOpenFile") written since the last mark.
    QStringList lines(const QString& strModule) const;
    int count(const QString& strModule, const QString& strText) const;
    // Later reads start here.
    void mark();

private:
    QString text() const;

    QString m_strPath;
    qint64 m_nMark = 0;
};

// Waits until the window's engine reports eState (generous, for a loaded machine).
bool waitForState(MainWindow* pWindow, PlayerState eState, int nTimeoutMs = 20000);

QVariant setting(const QString& strKey);
// "action label" of every "playbehavior" usage event written so far.
QStringList playEvents();
QVariantMap resumePoints();

// 60 s of small H.264 + AAC in MP4, long enough for resume points; made once
// per build. Empty when ffmpeg failed.
QString longClip();
// 60 s of Vorbis sound in Ogg, where libVLC fails a seek to 16 s by ending
// the media. Empty when ffmpeg failed.
QString vorbisOgg();

// A copy of strSource under strDir with the file name strName.
QString copyAs(const QString& strSource, const QString& strDir, const QString& strName);

} // namespace openflow
