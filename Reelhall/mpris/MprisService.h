#pragma once

#include "mainwindow/MainWindow.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <memory>

class MprisPlayerAdaptor;
class MprisRootAdaptor;
class QTimer;
class QVlcPlayer;
class QWidget;

// The player on the session bus as an MPRIS2 media player
// (org.mpris.MediaPlayer2.reelhall at /org/mpris/MediaPlayer2). What the bus
// asks goes to the window's own slots; what the window and the engine do
// comes back as PropertiesChanged and Seeked.
class MprisService : public QObject, public QDBusContext
{
    Q_OBJECT
public:
    static const char* const kServiceName;
    static const char* const kObjectPath;

    // pTop: the top-level window that Raise brings up and Quit closes.
    MprisService(MainWindow* pWindow, QWidget* pTop, const QDBusConnection& connection,
                 QObject* pParent = nullptr);
    ~MprisService() override;

    // The service on the session bus, or null (with one log line) when
    // there is no session bus.
    static std::unique_ptr<MprisService> start(MainWindow* pWindow, QWidget* pTop);

    // The bus name taken: the well-known one, or a per-instance one when
    // another player holds it; empty when registration failed.
    QString serviceName() const { return m_strServiceName; }

    MainWindow* window() const { return m_pWindow; }
    QWidget* topWindow() const;
    QVlcPlayer* player() const;

    // Values as the bus reads them.
    QString playbackStatus() const;
    QVariantMap metadata() const;
    qlonglong positionUs() const;
    double volume() const;
    double rate() const;
    bool shuffle() const;
    bool isFullScreen() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canPlay() const;
    bool canPause() const;
    bool canSeek() const;
    QString trackId() const;

    // Requests from the bus.
    void raise();
    void quit();
    void setFullScreen(bool bFullScreen);
    void play();
    void pause();
    void playPause();
    void stop();
    void next();
    void previous();
    void seekBy(qlonglong nOffsetUs);
    void setPosition(const QString& strTrackId, qlonglong nPositionUs);
    // False when the address is of a kind the player does not open.
    bool openUri(const QString& strUri);
    void setVolume(double dVolume);
    void setRate(double dRate);
    void setShuffle(bool bShuffle);

    // Answers the bus call being served with an error (nothing outside one).
    void failCall(const QString& strName, const QString& strMessage);

    // Schemes OpenUri accepts.
    static QStringList uriSchemes();

public slots:
    // Compares every property with what was last announced and sends
    // PropertiesChanged for those that changed.
    void refresh();

private slots:
    void onTimeChanged(float fTime);
    void onStateChanged(int nState);

private:
    QVariantMap rootProperties() const;
    QVariantMap playerProperties() const;
    void announce(const QString& strInterface, const QVariantMap& mapNow, QVariantMap& mapLast);
    void emitSeeked(qlonglong nPositionUs);
    QString artUrl() const;

    QPointer<MainWindow> m_pWindow;
    QPointer<QWidget> m_pTop;
    QDBusConnection m_connection;
    MprisRootAdaptor* m_pRoot = nullptr;
    MprisPlayerAdaptor* m_pPlayerAdaptor = nullptr;
    QString m_strServiceName;
    QVariantMap m_mapRootLast;
    QVariantMap m_mapPlayerLast;
    QTimer* m_pRefreshTimer = nullptr;
    // Track ids change with every media opened.
    QString m_strTrackMrl;
    int m_nTrackNumber = 0;
    // Where the position should be now if nothing jumped: a position that
    // is elsewhere was a seek.
    qint64 m_nLastTimeMs = -1;
    QElapsedTimer m_sinceLastTime;
    QString m_strArtFile;
};
