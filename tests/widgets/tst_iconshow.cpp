/*
 * Drives IconShowDlg, a small symbol window that shows a picture for a kind of action around a
 * given centre point, and checks what it shows, how long it stays and how it answers input. Qt
 * Test runs initTestCase() first, which writes one picture per kind into a temporary directory.
 * The tests then build a fresh dialog each, most of them pointing it at those pictures through
 * setPictures(). The usual sequence is pictures and sizes first, then showIcon(), then show(),
 * because showIcon() prepares the symbol but leaves a hidden window hidden.
 */
#include "NyResourceMgr.h"
#include "NyResourceSkin.h"
#include "testenv.h"
#include "widgets/IconShowDlg.h"

#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// A round symbol on a transparent square, coloured by kind.
QString writeSymbol(const QTemporaryDir& dir, const QString& strName, const QSize& size, const QColor& color)
{
    // The ellipse touches all four edges and leaves the corners at alpha 0; the pixel and mask
    // checks in kinds() rely on both. A failed save gives an empty string, which initTestCase()
    // turns into a test failure.
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(QPoint(), size));
    painter.end();
    const QString strPath = dir.filePath(strName);
    return img.save(strPath) ? strPath : QString();
}

bool fullyTransparent(const QPixmap& pix)
{
    // The conversion guarantees an alpha channel to read. A null pixmap has no pixels and so
    // counts as transparent, which is why pictureThatDoesNotLoad() compares the size first.
    const QImage img = pix.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) != 0)
                return false;
    return true;
}

} // namespace

class TestIconShow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void kinds_data();
    void kinds();
    void snapshotSymbolInTheCorner();
    void secondSymbolRestartsTheTime();
    void pictureThatDoesNotLoad();
    void sameSizeChangesNothing();
    void input();
    void skinGivesEveryKindAPicture();

private:
    void setPictures(IconShowDlg& dlg) const;

    // Removed together with the test object, so the picture paths stay valid through every test.
    QTemporaryDir m_dir;
    QStringList m_listImages; // index = kind - 1
};

void TestIconShow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QList<QColor> listColors = {Qt::white, Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    for (int i = 0; i < listColors.size(); ++i) {
        // Not square, so that the scaling to the symbol's square shows.
        m_listImages << writeSymbol(m_dir, QStringLiteral("kind%1.png").arg(i + 1), QSize(120, 60),
                                    listColors.at(i));
        QVERIFY(!m_listImages.last().isEmpty());
    }
}

void TestIconShow::setPictures(IconShowDlg& dlg) const
{
    // The order must follow the kinds, since entry i receives the picture of kind i + 1.
    // setProperty() returns true only for a declared property, so a misspelt name fails here
    // instead of quietly creating a dynamic one.
    const char* const aNames[] = {"pausegroundImge", "backwardImge",  "forwardImge",
                                  "volumUpImge",     "volumDownImge", "snapshotImge"};
    for (int i = 0; i < 6; ++i)
        QVERIFY(dlg.setProperty(aNames[i], m_listImages.at(i)));
}

void TestIconShow::kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("image"); // kind whose picture shows
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("stays");

    // These must match the sizes that kinds() sets on the dialog. They differ from each other and
    // from the default 33 x 33, so a mixed-up or ignored size shows.
    const QSize sizePause(80, 80);
    const QSize sizeOther(56, 48);
    // clang-format off
    QTest::newRow("1 pause")        << 1 << 1 << sizePause << true;
    QTest::newRow("2 backward")     << 2 << 2 << sizeOther << false;
    QTest::newRow("3 forward")      << 3 << 3 << sizeOther << false;
    QTest::newRow("4 volume up")    << 4 << 4 << sizeOther << false;
    QTest::newRow("5 volume down")  << 5 << 5 << sizeOther << false;
    QTest::newRow("6 snapshot")     << 6 << 6 << sizeOther << false;
    // An unknown kind keeps the picture before it (here: forward).
    QTest::newRow("9 unknown")      << 9 << 3 << sizeOther << false;
    // clang-format on
}

void TestIconShow::kinds()
{
    QFETCH(int, kind);
    QFETCH(int, image);
    QFETCH(QSize, size);
    QFETCH(bool, stays);

    IconShowDlg dlg;
    setPictures(dlg);
    dlg.setPausegroundSize(QSize(80, 80));
    dlg.setBackgroundSize(QSize(56, 48));
    // Gives the dialog a forward picture to fall back on, which the row for kind 9 expects.
    // onStopTimeShow() then ends that display, so the kind under test starts from a hidden window.
    dlg.showIcon(IconShowDlg::KindForward, QPoint(100, 100));
    dlg.onStopTimeShow();

    const QPoint ptCentre(500, 400);
    dlg.showIcon(kind, ptCentre);
    QVERIFY(!dlg.isVisible());
    dlg.show();
    // An unknown kind is still recorded as given: kind() returns 9 while the picture is that of
    // kind 3.
    QCOMPARE(dlg.kind(), kind);
    QCOMPARE(dlg.currentImage(), m_listImages.at(image - 1));
    QCOMPARE(dlg.size(), size);
    // Integer halves: a 56 x 48 symbol centred on (500, 400) has its top left at (472, 376), the
    // 80 x 80 pause symbol at (460, 360).
    QCOMPARE(dlg.geometry().topLeft(), ptCentre - QPoint(size.width() / 2, size.height() / 2));
    // The picture fills the symbol, its aspect ratio given up.
    const QImage img = dlg.currentPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(img.size(), size);
    // With its ratio kept, the 120 x 60 picture would be only 56 x 28 in a 56 x 48 symbol, and row
    // 2 would be transparent if it were centred.
    QCOMPARE(qAlpha(img.pixel(size.width() / 2, 2)), 255);
    QCOMPARE(qAlpha(img.pixel(2, size.height() / 2)), 255);
    QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
    auto* pLabel = dlg.findChild<QLabel*>(QStringLiteral("label"));
    QVERIFY(pLabel);
    // Equal cache keys mean that the label holds the very same pixmap, not one scaled again.
    QCOMPARE(pLabel->pixmap(Qt::ReturnByValue).cacheKey(), dlg.currentPixmap().cacheKey());
    // Only the round picture takes clicks: the corners are cut away.
    QVERIFY(dlg.mask().contains(QPoint(size.width() / 2, size.height() / 2)));
    QVERIFY(!dlg.mask().contains(QPoint(0, 0)));

    auto* pTimer = dlg.findChild<QTimer*>();
    QVERIFY(pTimer);
    QCOMPARE(pTimer->isActive(), !stays);
    // Half a second, once.
    if (!stays) {
        QCOMPARE(pTimer->interval(), 500);
        QVERIFY(pTimer->isSingleShot());
    }
    if (!stays) {
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), 10000);
        QVERIFY(!pTimer->isActive());
    } else {
        // The pause symbol has no running timer, so it has to be taken down by hand.
        dlg.onStopTimeShow();
        QVERIFY(!dlg.isVisible());
    }
}

void TestIconShow::snapshotSymbolInTheCorner()
{
    QWidget video;
    video.setGeometry(120, 80, 800, 450);
    video.show();
    IconShowDlg dlg;
    setPictures(dlg);
    const QPoint ptCorner = IconShowDlg::cornerPoint(&video, dlg.backgroundSize());
    // The point is the symbol's centre, in global coordinates. With the default 33 x 33 size, half
    // is 16, so (754, 46) puts the top left at (738, 30).
    QCOMPARE(ptCorner, video.mapToGlobal(QPoint(754, 46)));
    dlg.showIcon(IconShowDlg::KindSnapshot, ptCorner);
    dlg.show();
    QCOMPARE(dlg.geometry(), QRect(video.mapToGlobal(QPoint(738, 30)), QSize(33, 33)));
    QCOMPARE(IconShowDlg::centrePoint(&video), video.mapToGlobal(QPoint(400, 225)));
}

void TestIconShow::secondSymbolRestartsTheTime()
{
    IconShowDlg dlg;
    setPictures(dlg);
    auto* pTimer = dlg.findChild<QTimer*>();
    QVERIFY(pTimer);
    dlg.showIcon(IconShowDlg::KindVolumeUp, QPoint(300, 300));
    dlg.show();
    // remainingTime() is -1 for an inactive timer, which would pass as well, so the next line
    // makes sure the symbol is still up.
    QTRY_VERIFY_WITH_TIMEOUT(pTimer->remainingTime() < 300, 10000);
    QVERIFY(dlg.isVisible());
    dlg.showIcon(IconShowDlg::KindVolumeUp, QPoint(300, 300));
    // Without a restart, less than 300 of the 500 ms would be left.
    QVERIFY(pTimer->remainingTime() > 400);
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), 10000);
}

void TestIconShow::pictureThatDoesNotLoad()
{
    IconShowDlg dlg;
    dlg.setProperty("backwardImge", m_dir.filePath(QStringLiteral("none.png")));
    dlg.showIcon(IconShowDlg::KindBackward, QPoint(200, 200));
    dlg.show();
    QCOMPARE(dlg.size(), QSize(33, 33));
    QCOMPARE(dlg.currentPixmap().size(), QSize(33, 33));
    QVERIFY(fullyTransparent(dlg.currentPixmap()));
    // Nothing of the window shows, not even a frame.
    QVERIFY(!dlg.mask().intersects(dlg.rect()));

    // An opaque picture shows whole.
    QImage imgOpaque(40, 40, QImage::Format_RGB32);
    imgOpaque.fill(Qt::darkGray);
    const QString strOpaque = m_dir.filePath(QStringLiteral("opaque.jpg"));
    QVERIFY(imgOpaque.save(strOpaque));
    dlg.setProperty("backwardImge", strOpaque);
    dlg.showIcon(IconShowDlg::KindBackward, QPoint(200, 200));
    // QWidget::mask() is empty when no mask is set, so the whole rectangle shows. The mask of the
    // failed picture must be gone by now.
    QVERIFY(dlg.mask().isEmpty());
    QVERIFY(!fullyTransparent(dlg.currentPixmap()));
}

void TestIconShow::sameSizeChangesNothing()
{
    IconShowDlg dlg;
    QSignalSpy spyBackground(&dlg, SIGNAL(backgroundSizeChanged(QSize)));
    QSignalSpy spyPause(&dlg, SIGNAL(pausegroundSizeChanged(QSize)));
    // Writing the default value succeeds but must not emit the change signal.
    QVERIFY(dlg.setProperty("backgroundSize", QSize(33, 33)));
    QVERIFY(dlg.setProperty("pausegroundSize", QSize(33, 33)));
    QCOMPARE(spyBackground.count(), 0);
    QCOMPARE(spyPause.count(), 0);
    QVERIFY(dlg.setProperty("backgroundSize", QSize(40, 40)));
    QCOMPARE(spyBackground.count(), 1);
    QCOMPARE(dlg.backgroundSize(), QSize(40, 40));
    QCOMPARE(spyPause.count(), 0);
}

void TestIconShow::input()
{
    IconShowDlg dlg;
    setPictures(dlg);
    dlg.showIcon(IconShowDlg::KindPause, QPoint(300, 300));
    dlg.show();
    QSignalSpy spyPlay(&dlg, SIGNAL(IconDlgPlayOrPause()));
    QSignalSpy spyOut(&dlg, SIGNAL(IconOutFullScreen()));

    // (16, 16) is the middle of the default 33 x 33 symbol. A full left click counts once, whether
    // the press or the release triggers it.
    QTest::mousePress(&dlg, Qt::LeftButton, Qt::NoModifier, QPoint(16, 16));
    QTest::mouseRelease(&dlg, Qt::LeftButton, Qt::NoModifier, QPoint(16, 16));
    QCOMPARE(spyPlay.count(), 1);
    QTest::mousePress(&dlg, Qt::RightButton, Qt::NoModifier, QPoint(16, 16));
    QCOMPARE(spyPlay.count(), 1);

    QTest::keyClick(&dlg, Qt::Key_Space);
    QCOMPARE(spyPlay.count(), 2);
    QCOMPARE(spyOut.count(), 0);

    // Esc asks to leave full screen; the pause symbol itself stays.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QCOMPARE(spyOut.count(), 1);
    // QDialog by default rejects on Esc, which would hide the window. Visibility is the telling
    // check, as result() is 0 both initially and after a rejection.
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.result(), 0);
    QCOMPARE(spyPlay.count(), 2);
}

void TestIconShow::skinGivesEveryKindAPicture()
{
    // The skin is chosen before the dialog is built, and setPictures() is left out, so pictures
    // and sizes have to come from the skin.
    QVERIFY(NyResourceSkin::setCurrentSkin(QStringLiteral("dark")));
    IconShowDlg dlg;
    // Relies on the kinds being consecutive numbers from pause to snapshot.
    for (int nKind = IconShowDlg::KindPause; nKind <= IconShowDlg::KindSnapshot; ++nKind) {
        dlg.showIcon(nKind, QPoint(400, 300));
        QVERIFY2(!dlg.currentImage().isEmpty(), qPrintable(QString::number(nKind)));
        QVERIFY2(!fullyTransparent(dlg.currentPixmap()), qPrintable(dlg.currentImage()));
        // The symbols are drawn larger than the bare default.
        QVERIFY(dlg.width() > 33);
    }
    dlg.showIcon(IconShowDlg::KindPause, QPoint(400, 300));
    const QSize sizePause = dlg.size();
    dlg.showIcon(IconShowDlg::KindForward, QPoint(400, 300));
    QVERIFY(sizePause.width() > dlg.width());
    dlg.onStopTimeShow();
}

// The .moc file is included below because the Q_OBJECT class is defined in a source file, not a
// header.
RH_TEST_MAIN(TestIconShow)
#include "tst_iconshow.moc"
