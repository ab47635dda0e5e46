// The View menu's window sizes, on a fake window and screen.
#include "mainwindow/WindowSizeRules.h"
#include "testenv.h"

using windowsize::SizeAction;

// QTest keeps column values in QVariants, so the enum needs a metatype before
// addColumn<SizeAction>() and QFETCH can use it. The macro has to stand at global scope.
Q_DECLARE_METATYPE(windowsize::SizeAction)

class TestWindowSize : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the two slots by name: the _data slot fills the table, then targetGeometry()
    // runs once for each row.
    void targetGeometry_data();
    void targetGeometry();
};

void TestWindowSize::targetGeometry_data()
{
    // Rows are streamed in the order of these columns and QFETCH looks them up by name and type,
    // so a changed column has to be changed in each row and in targetGeometry() too.
    QTest::addColumn<SizeAction>("nAction");
    QTest::addColumn<QSize>("szVideo");
    QTest::addColumn<QSize>("szVideoArea"); // of the 800 x 600 client area
    QTest::addColumn<QRect>("rcFrame");
    QTest::addColumn<QRect>("rcAvailable");
    QTest::addColumn<QRect>("rcExpected");

    // Client area at (100, 130); the frame adds 5 px at the sides and the
    // bottom and a 30 px title bar. A video area of 800 x 480 leaves a
    // chrome of 0 x 120 (menu, seek bar and control bar).
    const QSize szBars(800, 480);
    const QSize szWithPanel(700, 480); // chrome 100 x 120
    // The client area grown by the frame: 100 - 5, 130 - 30, 800 + 2 * 5 and 600 + 30 + 5. On
    // rcScreen this leaves at most QRect(5, 30, 1590, 825) for the client area.
    const QRect rcFrame(95, 100, 810, 635);
    // Equal to the client area, so the margins come out as 0 and a held window may take the whole
    // available area.
    const QRect rcNoFrame(100, 130, 800, 600); // not managed (yet)
    const QRect rcScreen(0, 0, 1600, 860);
    const QRect rcRightScreen(1600, 24, 1280, 1000);

    // clang-format off
    QTest::newRow("normal: fits")
        << SizeAction::Normal << QSize(640, 360) << szBars << rcFrame << rcScreen << QRect(100, 130, 640, 480);
    QTest::newRow("normal: chrome on both axes")
        << SizeAction::Normal << QSize(640, 360) << szWithPanel << rcFrame << rcScreen << QRect(100, 130, 740, 480);
    // Held so that the frame, title bar included, stays on the screen.
    QTest::newRow("normal: 1920x1080 on 1600x1000, frame kept on screen")
        << SizeAction::Normal << QSize(1920, 1080) << szBars << rcFrame << QRect(0, 0, 1600, 1000)
        << QRect(5, 30, 1590, 965);
    QTest::newRow("normal: 1920x1080 held to the screen")
        << SizeAction::Normal << QSize(1920, 1080) << szBars << rcFrame << rcScreen << QRect(5, 30, 1590, 825);
    QTest::newRow("normal: 1920x1080 without a known frame: the table's size")
        << SizeAction::Normal << QSize(1920, 1080) << szBars << rcNoFrame << rcScreen << QRect(0, 0, 1600, 860);
    // 1080 + 120 = 1200 is held to 825 and y moves from 130 to 30. The x of 100 stays, since the
    // frame ends at 95 + 1290 = 1385, inside 1600.
    QTest::newRow("normal: only the height held, moved up")
        << SizeAction::Normal << QSize(1280, 1080) << szBars << rcFrame << rcScreen << QRect(100, 30, 1280, 825);
    QTest::newRow("half: 1920x1080 held to a small screen")
        << SizeAction::Half << QSize(1920, 1080) << szBars << rcFrame << QRect(0, 0, 800, 500)
        << QRect(5, 30, 790, 465);
    QTest::newRow("half: odd sizes round down")
        << SizeAction::Half << QSize(321, 241) << szBars << rcFrame << rcScreen << QRect(100, 130, 160, 240);
    // Double starts the client area at the old frame corner, (95, 100), where the Normal and Half
    // rows that fit keep (100, 130). The height is 2 * 240 + 120.
    QTest::newRow("double: from the frame corner")
        << SizeAction::Double << QSize(320, 240) << szBars << rcFrame << rcScreen << QRect(95, 100, 640, 600);
    // 2000 is held to 1590, but 2 * 300 + 120 = 720 fits: with the bottom border the frame ends at
    // 100 + 720 + 5 = 825, within 860.
    QTest::newRow("double: width held, height not")
        << SizeAction::Double << QSize(1000, 300) << szBars << rcFrame << rcScreen << QRect(5, 100, 1590, 720);
    // 1600 x 860 would match the available area exactly, yet the frame has to fit as well, which
    // takes 10 px and 35 px off.
    QTest::newRow("double: exactly the screen")
        << SizeAction::Double << QSize(800, 370) << szBars << rcFrame << rcScreen << QRect(5, 30, 1590, 825);
    QTest::newRow("double: one pixel over")
        << SizeAction::Double << QSize(801, 371) << szBars << rcFrame << rcScreen << QRect(5, 30, 1590, 825);
    QTest::newRow("fit: the frame fills the screen")
        << SizeAction::FitToScreen << QSize(320, 240) << szBars << rcFrame << rcScreen << QRect(5, 30, 1590, 825);
    QTest::newRow("fit: a second screen below a panel")
        << SizeAction::FitToScreen << QSize(1920, 1080) << szBars << rcFrame << rcRightScreen
        << QRect(1605, 54, 1270, 965);
    QTest::newRow("fit: without a known frame")
        << SizeAction::FitToScreen << QSize(320, 240) << szBars << rcNoFrame << rcScreen << QRect(0, 0, 1600, 860);
    QTest::newRow("normal: no video, chrome only")
        << SizeAction::Normal << QSize(0, 0) << szWithPanel << rcFrame << rcScreen << QRect(100, 130, 100, 120);
    QTest::newRow("half: no video, chrome only")
        << SizeAction::Half << QSize(0, 0) << szBars << rcFrame << rcScreen << QRect(100, 130, 0, 120);
    QTest::newRow("double: no video, chrome only")
        << SizeAction::Double << QSize(0, 0) << szBars << rcFrame << rcScreen << QRect(95, 100, 0, 120);
    // clang-format on
}

void TestWindowSize::targetGeometry()
{
    QFETCH(SizeAction, nAction);
    QFETCH(QSize, szVideo);
    QFETCH(QSize, szVideoArea);
    QFETCH(QRect, rcFrame);
    QFETCH(QRect, rcAvailable);
    QFETCH(QRect, rcExpected);
    windowsize::WindowGeometry geometry;
    geometry.m_rcClient = QRect(100, 130, 800, 600);
    geometry.m_rcFrame = rcFrame;
    geometry.m_szVideoArea = szVideoArea;
    geometry.m_rcAvailable = rcAvailable;
    // The same point as the top left of m_rcClient; the two have to be changed together.
    geometry.m_ptClientOrigin = QPoint(100, 130);
    QCOMPARE(windowsize::targetGeometry(nAction, geometry, szVideo), rcExpected);
}

RH_TEST_MAIN(TestWindowSize)
#include "tst_windowsize.moc"
