#pragma once

#include <QImage>
#include <QString>
#include <QThread>

#include <functional>

class QFFBDInfoWrapper;
class QVlcPlayer;

// The Blu-ray preparation worker: opens the disc in the disc information
// library and the engine's disc library session, off the GUI thread. Its
// owner reads m_bResult once finished() has arrived.
class ReportThread : public QThread
{
    Q_OBJECT
public:
    explicit ReportThread(QObject* pParent = nullptr);

    QString m_strRoot;
    QVlcPlayer* m_pPlayer = nullptr;
    QFFBDInfoWrapper* m_pBDInfo = nullptr;
    bool m_bResult = false;
    // Set for an image file: true when the disc library found a Blu-ray
    // layout in it (otherwise it plays as a plain file and no session is
    // opened).
    bool m_bIsImage = false;
    bool m_bHoldsBluRay = false;
    // The disc's name from its META/DL description; empty when it has none.
    QString m_strDiscName;
    // The layout the disc library finds, and the lowercase hexadecimal SHA-1
    // of that layout's index file (empty when it cannot be read).
    bool m_bBDAV = false;
    QString m_strResumeKey;
    // The disc's thumbnail for the menu view; null when it has none.
    QImage m_imgThumbnail;

    // Replaces the session step (tests: a disc that is slow to read).
    using SessionOpener = std::function<bool(const QString&)>;
    static void setSessionOpener(SessionOpener fnOpener);

signals:
    void reportFinished();

protected:
    void run() override;
};

// The disc name of a META/DL description (bdmt_xxx.xml): the name of its
// discinfo title; empty when there is none or the text is not XML.
QString discNameFromMeta(const QByteArray& baXml);
// The description to take from the files of META/DL: English, else the first.
QString discMetaFile(const QStringList& listFiles);

// One character per optical drive for the disc library: the number of its
// device node ('0' for /dev/sr0).
QString opticalDriveLetters();

// Tries the device of the optical drive that holds strRoot (opened without
// waiting for a medium and closed again) and logs the outcome; a root that is
// not on an optical drive is not tried. True when the device opened.
bool testOpneBDDevice(const QString& strRoot);
