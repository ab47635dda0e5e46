// The overlays over a full-screen window under a real window manager: an X
// server and Openbox of the test's own, so that stacking and focus are the
// manager's and no other test shares the display.
#include "testenv.h"
#include "widgets/FormControlPanel.h"
#include "widgets/IconShowDlg.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// A manager that follows the EWMH standard stores a window id under this property of the root
// window, so finding one item there means that a manager has announced itself.
bool windowManagerRunning(Display* pDisplay)
{
    // With False, the atom is created if nobody has used the name yet, so a valid atom comes back
    // even before the manager has started.
    const Atom nCheck = XInternAtom(pDisplay, "_NET_SUPPORTING_WM_CHECK", False);
    Atom nType = 0;
    int nFormat = 0;
    unsigned long nItems = 0;
    unsigned long nAfter = 0;
    unsigned char* pData = nullptr;
    // Asks for a single item of type WINDOW. A missing property still returns Success, with zero
    // items, which is why the item count is tested too.
    const int nResult = XGetWindowProperty(pDisplay, DefaultRootWindow(pDisplay), nCheck, 0, 1, False,
                                           XA_WINDOW, &nType, &nFormat, &nItems, &nAfter, &pData);
    // Xlib allocates the buffer and the caller has to release it, even when it holds no items.
    if (pData)
        XFree(pData);
    return nResult == Success && nItems == 1;
}

// Share of the pixels of rc (global) that the screen shows in rgb.
double screenShare(const QRect& rc, QRgb rgb)
{
    // Window 0 stands for the whole screen, so the grab shows what is really on top at that place,
    // whichever window it belongs to.
    const QImage img =
        QGuiApplication::primaryScreen()->grabWindow(0, rc.x(), rc.y(), rc.width(), rc.height()).toImage();
    // A failed grab counts as no match, which also keeps the division below away from an empty
    // image.
    if (img.isNull())
        return 0.0;
    int nHits = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            // Each channel may be off by up to 11: for a red of 230, values from 219 to 241 match.
            if (qAbs(qRed(px) - qRed(rgb)) < 12 && qAbs(qGreen(px) - qGreen(rgb)) < 12 &&
                qAbs(qBlue(px) - qBlue(rgb)) < 12)
                ++nHits;
        }
    }
    return double(nHits) / (img.width() * img.height());
}

// Both colours are far from each other and from the black of the full-screen window, so the
// tolerance cannot confuse them. kPanel is the #14c83c of the panel's style sheet: 0x14 is 20,
// 0xc8 is 200, 0x3c is 60.
const QRgb kSymbol = qRgb(230, 20, 20);
const QRgb kPanel = qRgb(20, 200, 60);

} // namespace

// Both tests run over one black full-screen window that stays up for the whole class. They need it
// to be the active window when they start, so a test that takes the focus has to give it back.
class TestOverlaysWm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void symbolsShowOverFullScreen();
    void panelShowsOverFullScreenAndGoes();

private:
    Display* m_pDisplay = nullptr;
    QWidget* m_pFullScreen = nullptr;
    QTemporaryDir m_dir;
};

void TestOverlaysWm::initTestCase()
{
    // A connection of the test's own, next to Qt's, to the display named by the environment.
    m_pDisplay = XOpenDisplay(nullptr);
    QVERIFY(m_pDisplay);
    // The manager may still be starting. Going full screen before it runs would leave nobody to
    // handle the request or the focus.
    QTRY_VERIFY_WITH_TIMEOUT(windowManagerRunning(m_pDisplay), 20000);

    m_pFullScreen = new QWidget;
    QPalette palette = m_pFullScreen->palette();
    palette.setColor(QPalette::Window, Qt::black);
    m_pFullScreen->setPalette(palette);
    // Without this the palette's black would not be painted for a plain top-level widget by the
    // widget itself.
    m_pFullScreen->setAutoFillBackground(true);
    m_pFullScreen->showFullScreen();
    QVERIFY(QTest::qWaitForWindowActive(m_pFullScreen, 20000));
    QTRY_COMPARE_WITH_TIMEOUT(m_pFullScreen->geometry(), m_pFullScreen->screen()->geometry(), 10000);
}

void TestOverlaysWm::cleanupTestCase()
{
    // Either pointer can still be null if initTestCase stopped early; deleting null does nothing,
    // but closing a null display is not allowed.
    delete m_pFullScreen;
    if (m_pDisplay)
        XCloseDisplay(m_pDisplay);
}

void TestOverlaysWm::symbolsShowOverFullScreen()
{
    QImage img(64, 64, QImage::Format_ARGB32);
    img.fill(kSymbol);
    const QString strSymbol = m_dir.filePath(QStringLiteral("symbol.png"));
    QVERIFY(img.save(strSymbol));

    // One kind that stays and one that goes by itself, the first in the centre and the second in
    // the corner.
    for (int nKind : {int(IconShowDlg::KindPause), int(IconShowDlg::KindForward)}) {
        IconShowDlg dlg;
        dlg.setProperty("pausegroundImge", strSymbol);
        dlg.setProperty("forwardImge", strSymbol);
        dlg.setPausegroundSize(QSize(80, 80));
        dlg.setBackgroundSize(QSize(56, 56));
        const QPoint ptCentre = nKind == IconShowDlg::KindPause
                                    ? IconShowDlg::centrePoint(m_pFullScreen)
                                    : IconShowDlg::cornerPoint(m_pFullScreen, dlg.backgroundSize());
        dlg.showIcon(nKind, ptCentre);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg, 10000));
        // A 20 x 20 patch around the centre lies well inside both the 80 and the 56 pixel symbol,
        // so their edges do not lower the share.
        const QRect rcSymbol(ptCentre - QPoint(10, 10), QSize(20, 20));
        // Above the full-screen window, where the user looks.
        QTRY_VERIFY2_WITH_TIMEOUT(screenShare(rcSymbol, kSymbol) > 0.95, qPrintable(QString::number(nKind)),
                                  10000);
        // And the keyboard stays with the player.
        XSync(m_pDisplay, False);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), m_pFullScreen);
        // The timed symbol must leave the black window behind it visible again. The pause symbol
        // goes with dlg at the end of the round.
        if (nKind != IconShowDlg::KindPause)
            QTRY_VERIFY_WITH_TIMEOUT(screenShare(rcSymbol, qRgb(0, 0, 0)) > 0.95, 10000);
    }
}

void TestOverlaysWm::panelShowsOverFullScreenAndGoes()
{
    FormControlPanel panel;
    panel.setStyleSheet(QStringLiteral("FormControlPanel { background-color: #14c83c; }"));
    const QRect rcVideo = m_pFullScreen->geometry();
    const QRect rcStrip = FormControlPanel::stripRect(rcVideo, panel.sizeHint().height());
    // Set up before showAt, so that the end of the slide cannot be missed.
    QSignalSpy spySlide(&panel, SIGNAL(slideFinished(bool)));

    panel.showAt(rcVideo);
    QVERIFY(spySlide.wait(10000));
    QTRY_COMPARE_WITH_TIMEOUT(panel.geometry(), rcStrip, 10000);
    // A share of 0.3 is enough, since the panel's contents may cover much of its background.
    QTRY_VERIFY_WITH_TIMEOUT(screenShare(rcStrip, kPanel) > 0.3, 10000);
    // It has the keys now (Esc leaves full screen through it).
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(&panel), 10000);

    panel.hidePanel();
    QVERIFY(spySlide.wait(10000));
    // Checked without polling: the panel must already be hidden when the slide reports its end.
    QVERIFY(!panel.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(screenShare(rcStrip, kPanel) < 0.01, 10000);
    // Hands the focus back to the shared window, as the class needs between its tests.
    m_pFullScreen->activateWindow();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), m_pFullScreen, 10000);
}

int main(int argc, char** argv)
{
    // Lives until main returns and so spans the whole run.
    rhtest::IsolatedHome home;
    return rhtest::runUnderWindowManager<TestOverlaysWm>(argc, argv);
}

#include "tst_overlays_wm.moc"
