/*
 * Builds the video area before the engine and deletes them in the reverse order; both pointers go
 * back to null, so teardown may run twice, once from a suite and once from the destructor.
 */
#include "EngineFixture.h"

#include "EngineTestUtil.h"
#include "engine/QVlcPlayer.h"
#include "widgets/VlcVideoWidget.h"

#include <QtTest>

namespace enginetest {

EngineFixture::~EngineFixture()
{
    tearDownEngine();
}

bool EngineFixture::setUpEngine(const QString& strAudio, const QSize& szVideo)
{
    useQuietEngine(strAudio);
    m_pVideo = new VlcVideoWidget;
    m_pVideo->resize(szVideo);
    m_pVideo->show();
    // On a false return the widget stays for tearDownEngine to delete, and no player exists.
    if (!QTest::qWaitForWindowExposed(m_pVideo))
        return false;
    m_pPlayer = new QVlcPlayer;
    m_pPlayer->setVideoWidget(m_pVideo);
    return m_pPlayer->videoWidget() == m_pVideo;
}

void EngineFixture::tearDownEngine()
{
    delete m_pPlayer;
    m_pPlayer = nullptr;
    delete m_pVideo;
    m_pVideo = nullptr;
}

} // namespace enginetest
