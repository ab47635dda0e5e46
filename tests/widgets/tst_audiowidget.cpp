/*
 * Checks an audio view from the outside: each test sets up a fresh widget, then renders it to an
 * image or sends it mouse events. Pictures are flat colours, so the bounding box of one colour
 * tells where the view drew what. initTestCase() writes the two image files that the later tests
 * load, and signal spies count what the view emits or forwards. Cover art given by address is read
 * in the background, so those tests wait for a signal or drain the thread pool before they judge
 * the result.
 */
#include "NyResourceMgr.h"
#include "NyResourceSkin.h"
#include "testenv.h"
#include "widgets/VlcAudioWidget.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

namespace {

// Stands in for the player: the two signals the view forwards to.
class FakePlayer : public QObject
{
    Q_OBJECT
signals:
    void toggleFullscreen();
    void popupContextMenu(bool bShow);
};

// The two colours differ from each other and from black by far more than the tolerance in
// areaOf(), so one is not taken for another.
const QRgb kPicture = qRgb(200, 30, 40);
const QRgb kCover = qRgb(30, 160, 70);

// Returns an empty string when saving fails, which initTestCase() checks. The suffix of strName
// selects the file format.
QString writeImage(const QTemporaryDir& dir, const QString& strName, const QSize& size, QRgb rgb)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(rgb);
    const QString strPath = dir.filePath(strName);
    return img.save(strPath) ? strPath : QString();
}

// The bounding box of the pixels close to rgb.
QRect areaOf(const QImage& img, QRgb rgb)
{
    // Starts null, and uniting a null rectangle with a pixel gives just that pixel. Without a
    // match it stays null, which the tests read as "colour not present".
    QRect rc;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            // Each channel may be off by up to 7, so a red of 200 matches 193 to 207. This absorbs
            // small changes from JPEG compression and scaling.
            if (qAbs(qRed(px) - qRed(rgb)) < 8 && qAbs(qGreen(px) - qGreen(rgb)) < 8 &&
                qAbs(qBlue(px) - qBlue(rgb)) < 8)
                rc |= QRect(x, y, 1, 1);
        }
    }
    return rc;
}

// grab() also paints a widget that was never shown, so most tests need no show().
QImage render(VlcAudioWidget& view)
{
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// sendEvent() delivers before it returns, so the spies can be read right after the call. The point
// (10, 10) has to lie inside the widget.
void sendMouse(QWidget* pWidget, QEvent::Type type, Qt::MouseButton button)
{
    QMouseEvent event(type, QPointF(10, 10), pWidget->mapToGlobal(QPoint(10, 10)), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(pWidget, &event);
}

} // namespace

class TestAudioWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pictureFitsTheView_data();
    void pictureFitsTheView();
    void missingPictureLeavesBlack();
    void mouseForwardsToThePlayer();
    void coverArtReplacesThePicture();
    void coverArtFromAddress_data();
    void coverArtFromAddress();
    void slowCoverReadLosesToLaterChoice();
    void skinGivesThePicture();

private:
    QTemporaryDir m_dir;
    QString m_strPicture;
    QString m_strCover;
};

// A failed check here makes Qt Test skip the remaining tests, so they can rely on both files being
// present.
void TestAudioWidget::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_strPicture = writeImage(m_dir, QStringLiteral("picture.png"), QSize(400, 300), kPicture);
    m_strCover = writeImage(m_dir, QStringLiteral("cover art.jpg"), QSize(300, 300), kCover);
    QVERIFY(!m_strPicture.isEmpty() && !m_strCover.isEmpty());
}

void TestAudioWidget::pictureFitsTheView_data()
{
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QRect>("drawn");

    // clang-format off
    QTest::newRow("wide view keeps the height")  << QSize(800, 300) << QRect(200, 0, 400, 300);
    // The 400x300 picture grows by the smaller of 800/400 = 2 and 900/300 = 3, giving 800x600. The
    // 300 rows left over are split, so it starts at y = 150.
    QTest::newRow("tall view fills the width")   << QSize(800, 900) << QRect(0, 150, 800, 600);
    QTest::newRow("same aspect fills")           << QSize(200, 150) << QRect(0, 0, 200, 150);
    // The width limits the scale: 401/400 * 300 = 300.75, cut to 300 rows. The spare row halves to
    // 0, so the picture stays at the top and one black row remains below.
    QTest::newRow("odd pixels truncate")         << QSize(401, 301) << QRect(0, 0, 401, 300);
    // clang-format on
}

void TestAudioWidget::pictureFitsTheView()
{
    QFETCH(QSize, view);
    QFETCH(QRect, drawn);

    VlcAudioWidget audio;
    audio.setAudioPicture(m_strPicture);
    audio.resize(view);
    const QImage img = render(audio);
    QCOMPARE(areaOf(img, kPicture), drawn);
    // Outside the picture the view is black.
    const QRect rcBlack = areaOf(img, qRgb(0, 0, 0));
    // Black may be missing only when the picture fills the whole view.
    QCOMPARE(rcBlack.isNull(), drawn.size() == view);
    // With bars on both sides the black box spans the entire view, picture included, so only its
    // top left corner can be tested against the picture.
    if (drawn.size() != view)
        QVERIFY(!drawn.contains(rcBlack.topLeft()));
}

void TestAudioWidget::missingPictureLeavesBlack()
{
    VlcAudioWidget audio;
    audio.setAudioPicture(m_dir.filePath(QStringLiteral("none.png")));
    audio.resize(320, 200);
    QCOMPARE(areaOf(render(audio), qRgb(0, 0, 0)), QRect(0, 0, 320, 200));
}

void TestAudioWidget::mouseForwardsToThePlayer()
{
    VlcAudioWidget audio;
    audio.resize(200, 100);
    FakePlayer first;
    FakePlayer second;
    QSignalSpy firstFull(&first, SIGNAL(toggleFullscreen()));
    QSignalSpy firstMenu(&first, SIGNAL(popupContextMenu(bool)));
    QSignalSpy secondFull(&second, SIGNAL(toggleFullscreen()));
    QSignalSpy secondMenu(&second, SIGNAL(popupContextMenu(bool)));

    // Bound twice: still one forward each.
    audio.setPlayer(&first);
    audio.setPlayer(&first);
    sendMouse(&audio, QEvent::MouseButtonDblClick, Qt::LeftButton);
    // The menu comes with the normal pointer, not a waiting one.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    sendMouse(&audio, QEvent::MouseButtonPress, Qt::RightButton);
    // The state is saved and the cursor stack emptied before the check, because a failing QVERIFY
    // returns at once and would leave the application-wide wait cursor to later tests.
    const bool bCursorRestored = !QGuiApplication::overrideCursor();
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    QVERIFY(bCursorRestored);
    // A left press is no request.
    sendMouse(&audio, QEvent::MouseButtonPress, Qt::LeftButton);
    // A second connection from the repeated setPlayer() would make these counts 2, and so would a
    // left press that was forwarded.
    QCOMPARE(firstFull.count(), 1);
    QCOMPARE(firstMenu.count(), 1);
    QCOMPARE(firstMenu.at(0).at(0).toBool(), true);

    // Another player takes both forwards.
    audio.setPlayer(&second);
    sendMouse(&audio, QEvent::MouseButtonDblClick, Qt::LeftButton);
    sendMouse(&audio, QEvent::MouseButtonPress, Qt::RightButton);
    // The first player's counts must stay at 1, which shows that binding the second one released
    // it.
    QCOMPARE(firstFull.count(), 1);
    QCOMPARE(firstMenu.count(), 1);
    QCOMPARE(secondFull.count(), 1);
    QCOMPARE(secondMenu.count(), 1);

    // Unbound: the view's own signals only.
    audio.setPlayer(nullptr);
    QSignalSpy ownFull(&audio, SIGNAL(fullscreen()));
    sendMouse(&audio, QEvent::MouseButtonDblClick, Qt::LeftButton);
    QCOMPARE(ownFull.count(), 1);
    QCOMPARE(secondFull.count(), 1);
}

void TestAudioWidget::coverArtReplacesThePicture()
{
    VlcAudioWidget audio;
    audio.setAudioPicture(m_strPicture);
    audio.resize(800, 600);
    // isVisible() on the labels is true only when their window is shown too, so this test needs
    // show().
    audio.show();
    audio.setCoverArt(QImage(m_strCover), QStringLiteral("Night Drive"), QStringLiteral("The Examples"));
    QVERIFY(audio.hasCoverArt());

    const QImage img = render(audio);
    QVERIFY(areaOf(img, kPicture).isNull());
    const QRect rcCover = areaOf(img, kCover);
    // Square, centred across, and well inside the view.
    QCOMPARE(rcCover.width(), rcCover.height());
    QVERIFY(rcCover.width() >= 300);
    // QRect::right() is left + width - 1. A centred square 360 wide would span 220 to 579, and 220
    // + 579 + 1 = 800.
    QCOMPARE(rcCover.left() + rcCover.right() + 1, 800);
    QVERIFY(rcCover.top() > 0);

    // Title and artist under it, in that order, inside the view.
    auto* pTitle = audio.findChild<QLabel*>(QStringLiteral("lblCoverTitle"));
    auto* pArtist = audio.findChild<QLabel*>(QStringLiteral("lblCoverArtist"));
    QVERIFY(pTitle && pArtist);
    QVERIFY(pTitle->isVisible() && pArtist->isVisible());
    QCOMPARE(pTitle->text(), QStringLiteral("Night Drive"));
    QCOMPARE(pArtist->text(), QStringLiteral("The Examples"));
    QVERIFY(pTitle->geometry().top() > rcCover.bottom());
    QVERIFY(pArtist->geometry().top() >= pTitle->geometry().bottom());
    QVERIFY(audio.rect().contains(pArtist->geometry()));

    // A long title is cut to the view, with its whole text as tool tip.
    const QString strLong = QString(QStringLiteral("Very long title ")).repeated(30);
    audio.setCoverArt(QImage(m_strCover), strLong, QString());
    // U+2026 is the ellipsis that marks the cut. The tool tip is expected without the trailing
    // space that repeated() leaves.
    QVERIFY(pTitle->text().endsWith(QChar(0x2026)));
    QCOMPARE(pTitle->toolTip(), strLong.trimmed());
    QVERIFY(!pArtist->isVisible());
    QVERIFY(audio.rect().contains(pTitle->geometry()));

    // Cleared: the audio picture again, no text.
    audio.clearCoverArt();
    QVERIFY(!pTitle->isVisible());
    QVERIFY(areaOf(render(audio), kCover).isNull());
    QVERIFY(!areaOf(render(audio), kPicture).isNull());
}

void TestAudioWidget::coverArtFromAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("loaded");

    // The space in the file name matters: the encoded URL carries it as %20 and must be decoded,
    // while the plain path holds it as it is.
    const QString strCover = QDir(m_dir.path()).filePath(QStringLiteral("cover art.jpg"));
    // clang-format off
    QTest::newRow("file url")           << QUrl::fromLocalFile(strCover).toString(QUrl::FullyEncoded) << true;
    QTest::newRow("plain path")         << strCover                                                   << true;
    QTest::newRow("missing file")       << QUrl::fromLocalFile(strCover + "x").toString()             << false;
    QTest::newRow("not an image")       << QUrl::fromLocalFile(m_dir.path()).toString()               << false;
    QTest::newRow("remote address")     << QStringLiteral("http://example.org/cover.jpg")             << false;
    QTest::newRow("empty")              << QString()                                                  << false;
    // clang-format on
}

void TestAudioWidget::coverArtFromAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, loaded);

    VlcAudioWidget audio;
    audio.setAudioPicture(m_strPicture);
    audio.resize(400, 300);
    QSignalSpy spyLoaded(&audio, SIGNAL(coverArtLoaded(bool)));
    audio.setCoverArtUrl(address, QStringLiteral("Title"), QStringLiteral("Artist"));
    // The signal may already have come during setCoverArtUrl(), and wait() only notices a later
    // one, so the count is looked at first. Failures must report as well, exactly once.
    QVERIFY(spyLoaded.count() == 1 || spyLoaded.wait(10000));
    QCOMPARE(spyLoaded.count(), 1);
    QCOMPARE(spyLoaded.at(0).at(0).toBool(), loaded);
    QCOMPARE(audio.hasCoverArt(), loaded);
    const QImage img = render(audio);
    // Exactly one of the two is drawn: the cover after a successful load, otherwise the audio
    // picture.
    QCOMPARE(areaOf(img, kCover).isNull(), !loaded);
    QCOMPARE(areaOf(img, kPicture).isNull(), loaded);
}

void TestAudioWidget::slowCoverReadLosesToLaterChoice()
{
    // The next media without cover art arrives before the read has ended.
    VlcAudioWidget audio;
    audio.setAudioPicture(m_strPicture);
    audio.resize(400, 300);
    QSignalSpy spyLoaded(&audio, SIGNAL(coverArtLoaded(bool)));
    audio.setCoverArtUrl(m_strCover, QStringLiteral("Title"), QString());
    // No events are processed between these two calls, so a result queued by the read cannot be
    // delivered before the choice is withdrawn.
    audio.clearCoverArt();
    // Every read has ended and handed its result back.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(spyLoaded.count(), 0);
    QVERIFY(!audio.hasCoverArt());
    QVERIFY(areaOf(render(audio), kCover).isNull());

    // A view deleted while its read runs is not touched afterwards.
    auto* pGone = new VlcAudioWidget;
    pGone->setCoverArtUrl(m_strCover, QString(), QString());
    delete pGone;
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
}

// No picture is set by hand, so whatever is drawn comes from the skin. A black bounding box as
// large as the view means that black reaches all four edges, while the middle may hold other
// colours.
void TestAudioWidget::skinGivesThePicture()
{
    QVERIFY(NyResourceSkin::setCurrentSkin(QStringLiteral("dark")));
    VlcAudioWidget audio;
    audio.resize(640, 360);
    const QImage img = render(audio);
    // The style sheet is application-wide. It is cleared after the image is taken, but before the
    // checks that could return early.
    qApp->setStyleSheet(QString());
    QVERIFY(QFileInfo::exists(audio.audioPicture()));
    // Something is drawn in the middle; the edges stay black.
    QVERIFY(areaOf(img, qRgb(0, 0, 0)).contains(QRect(0, 0, 640, 360)));
    // A 120x120 box around the centre (320, 180), covering x 260 to 379 and y 120 to 239. One
    // pixel with a grey value above 128 is enough.
    const QRect rcMiddle(320 - 60, 180 - 60, 120, 120);
    bool bDrawn = false;
    for (int y = rcMiddle.top(); y <= rcMiddle.bottom() && !bDrawn; ++y)
        for (int x = rcMiddle.left(); x <= rcMiddle.right() && !bDrawn; ++x)
            bDrawn = qGray(img.pixel(x, y)) > 128;
    QVERIFY(bDrawn);
}

// The .moc file included below holds the meta-object code for both Q_OBJECT classes, which are
// declared in this source and not in a header.
RH_TEST_MAIN(TestAudioWidget)
#include "tst_audiowidget.moc"
