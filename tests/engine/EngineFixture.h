#pragma once

#include <QObject>
#include <QSize>
#include <QString>

class QVlcPlayer;
class VlcVideoWidget;

namespace enginetest {

// The engine suites' shared start: a shown video area and the engine bound
// to it, as the main window has them. A suite derives from it, calls
// setUpEngine in initTestCase and uses m_pPlayer and m_pVideo.
class EngineFixture : public QObject
{
    Q_OBJECT
public:
    ~EngineFixture() override;

protected:
    // Quiet engine options with strAudio as the audio output (see
    // useQuietEngine), the video area of szVideo shown and exposed, then the
    // engine. False when the area never became exposed.
    bool setUpEngine(const QString& strAudio, const QSize& szVideo = QSize(320, 240));
    // The engine goes first: it drops its surface while the area exists.
    void tearDownEngine();

    VlcVideoWidget* m_pVideo = nullptr;
    QVlcPlayer* m_pPlayer = nullptr;
};

} // namespace enginetest
