#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace desktop {

// A session bus of the test's own (dbus-daemon), so that no name is shared
// with tests running beside it. DBUS_SESSION_BUS_ADDRESS points at it once
// start() succeeded; the daemon ends with the object.
class PrivateBus
{
public:
    PrivateBus() = default;
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    bool start();
    QString address() const { return m_strAddress; }

private:
    QProcess m_daemon;
    QString m_strAddress;
};

// Media made with ffmpeg once per build into the shared test data folder;
// empty (with a warning) when ffmpeg failed.
// 150 s of 160x120 H.264 at 5 fps with a tone, in MP4.
QString longClip();
// 20 s of 160x120 H.264 in Matroska with four chapters ("Intro", "Middle",
// "Late", "Last") starting at 0, 5, 10 and 15 s.
QString chapteredMkv();
// 30 s of a tone with the tags title, artist and album ("Live im Saal"),
// in FLAC, Ogg Vorbis or
// Ogg Opus ("flac", "ogg", "opus").
QString taggedAudio(const QString& strKind, const QString& strTitle, const QString& strArtist);
// 2 s of 160x120 H.264 in MP4 showing nNumber, for telling clips apart.
QString numberedClip(int nNumber);

// Runs playerctl with the arguments; its standard output (trimmed) in
// pOutput. False when it did not end well within 15 s.
bool playerctl(const QStringList& listArgs, QString* pOutput = nullptr);

} // namespace desktop
