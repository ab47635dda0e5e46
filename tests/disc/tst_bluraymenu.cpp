// The Blu-ray menu view as a widget: where its lists stand for a video area,
// its skin properties, the nine-piece list panel, the row font, and the
// mouse and keyboard rules of its two lists.
#include "NyResourceSkin.h"
#include "disc/QBluRayMenu.h"
#include "disc/QBluRayMenuItemDelegate.h"
#include "testenv.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

class TestBluRayMenu : public QObject
{
    Q_OBJECT

private slots:
    void geometry_data();
    void geometry();
    void borderProperty_data();
    void borderProperty();
    void ninePiecePanel();
    void rowFontFillsTheRow();
    void catalogAndKeys();
    void mouseRules();
    void backgroundWithoutThumbnail();
};

void TestBluRayMenu::geometry_data()
{
    QTest::addColumn<QSize>("szView");
    QTest::addColumn<QRect>("rcCatalog");
    QTest::addColumn<QRect>("rcSubItems");
    // b = W / 3 limited to 5 x (H / 12); 25 px from the left, 26 above the
    // bottom, 10 px apart; the choices twice as wide where there is room.
    QTest::newRow("1280x720") << QSize(1280, 720) << QRect(25, 334, 300, 360) << QRect(335, 94, 600, 600);
    QTest::newRow("very wide") << QSize(1920, 400) << QRect(25, 176, 165, 198) << QRect(200, 44, 330, 330);
    QTest::newRow("narrow") << QSize(600, 720) << QRect(25, 334, 200, 360) << QRect(235, 94, 340, 600);
    QTest::newRow("tiny") << QSize(300, 200) << QRect(25, 78, 80, 96) << QRect(115, 14, 160, 160);
}

void TestBluRayMenu::geometry()
{
    QFETCH(QSize, szView);
    QFETCH(QRect, rcCatalog);
    QFETCH(QRect, rcSubItems);
    QBluRayMenu menu;
    menu.resize(szView);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QCOMPARE(menu.catalogFrame()->geometry(), rcCatalog);
    QCOMPARE(menu.subItemsFrame()->geometry(), rcSubItems);
    // Six catalog rows and ten choice rows fill their lists.
    const int nRow = menu.catalogList()->visualItemRect(menu.catalogList()->item(0)).height();
    QCOMPARE(nRow, menu.catalogList()->viewport()->height() / 6);
}

void TestBluRayMenu::borderProperty_data()
{
    QTest::addColumn<QString>("strWritten");
    QTest::addColumn<QString>("strRead");
    QTest::newRow("four values") << "1,2,3,4"
                                 << "1,2,3,4";
    QTest::newRow("three values keep the last") << "3,4,5"
                                                << "1,2,3,4";
    QTest::newRow("empty keeps the last") << ""
                                          << "1,2,3,4";
    QTest::newRow("not a number is 0") << "x,6,7,8"
                                       << "0,6,7,8";
    QTest::newRow("empty part is 0") << "9,,9,9"
                                     << "9,0,9,9";
}

void TestBluRayMenu::borderProperty()
{
    QFETCH(QString, strWritten);
    QFETCH(QString, strRead);
    QBluRayMenu menu;
    QCOMPARE(menu.bgImageBorder(), QRect(0, 0, -1, -1));
    QVERIFY(menu.setProperty("menuListBgImageBorder", QStringLiteral("1,2,3,4")));
    QCOMPARE(menu.bgImageBorder().top(), 1);
    QCOMPARE(menu.bgImageBorder().right(), 2);
    QCOMPARE(menu.bgImageBorder().bottom(), 3);
    QCOMPARE(menu.bgImageBorder().left(), 4);
    menu.setProperty("menuListBgImageBorder", strWritten);
    QCOMPARE(menu.property("menuListBgImageBorder").toString(), strRead);
}

void TestBluRayMenu::ninePiecePanel()
{
    // A 30x30 picture: 10 px corners in four colours, edges grey, centre blue.
    QImage img(30, 30, QImage::Format_ARGB32);
    img.fill(Qt::blue);
    QPainter paintSource(&img);
    paintSource.fillRect(10, 0, 10, 30, Qt::gray);
    paintSource.fillRect(0, 10, 30, 10, Qt::gray);
    paintSource.fillRect(10, 10, 10, 10, Qt::blue);
    paintSource.fillRect(0, 0, 10, 10, Qt::red);
    paintSource.fillRect(20, 0, 10, 10, Qt::green);
    paintSource.fillRect(0, 20, 10, 10, Qt::yellow);
    paintSource.fillRect(20, 20, 10, 10, Qt::magenta);
    paintSource.end();

    QImage out(200, 120, QImage::Format_ARGB32);
    out.fill(Qt::black);
    QPainter painter(&out);
    QBluRayMenu menu;
    QRect rcBorder;
    rcBorder.setCoords(10, 10, 10, 10); // left, top, right, bottom
    menu.paintRectBackground(&painter, QRect(0, 0, 200, 120), img, rcBorder);
    // Nothing for a null picture.
    menu.paintRectBackground(&painter, QRect(0, 0, 200, 120), QImage(), rcBorder);
    painter.end();

    const QList<QPair<QPoint, QColor>> listProbes = {
        {{5, 5}, Qt::red},     {{194, 5}, Qt::green}, {{5, 114}, Qt::yellow}, {{194, 114}, Qt::magenta},
        {{100, 5}, Qt::gray},  {{5, 60}, Qt::gray},   {{194, 60}, Qt::gray},  {{100, 114}, Qt::gray},
        {{100, 60}, Qt::blue}, {{11, 11}, Qt::blue},  {{188, 108}, Qt::blue},
    };
    for (const auto& probe : listProbes)
        QVERIFY2(out.pixelColor(probe.first) == probe.second,
                 qPrintable(QStringLiteral("%1,%2").arg(probe.first.x()).arg(probe.first.y())));
}

void TestBluRayMenu::rowFontFillsTheRow()
{
    // Pixel and point sized fonts are scaled so that a line takes 80 % of the row.
    for (int nRow : {30, 50, 90}) {
        QFont pixel;
        pixel.setPixelSize(20);
        QFont point;
        point.setPointSize(12);
        for (const QFont& font : {pixel, point}) {
            const QFont scaled = QBluRayMenuItemDelegate::scaledFont(font, nRow);
            const double fSpacing = QFontMetrics(scaled).lineSpacing();
            QVERIFY2(qAbs(fSpacing - 0.8 * nRow) <= 0.1 * nRow + 2,
                     qPrintable(QStringLiteral("row %1 spacing %2").arg(nRow).arg(fSpacing)));
        }
    }
    QFont pixel;
    pixel.setPixelSize(20);
    QVERIFY(QBluRayMenuItemDelegate::scaledFont(pixel, 50).pixelSize() > 20);
}

void TestBluRayMenu::catalogAndKeys()
{
    QBluRayMenu menu;
    menu.resize(1280, 720);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QListWidget* pCatalog = menu.catalogList();
    QStringList listTexts;
    for (int i = 0; i < pCatalog->count(); ++i) {
        QListWidgetItem* pItem = pCatalog->item(i);
        listTexts << pItem->text();
        QCOMPARE(pItem->type(), QBluRayMenu::PlayMovie + i);
        QCOMPARE(pItem->data(Qt::AccessibleTextRole).toString(), pItem->text());
    }
    QCOMPARE(listTexts, QStringList({"Play Movie", "Chapter", "Audio", "Subtitle", "Other Titles"}));
    QVERIFY(!menu.subItemsFrame()->isVisible());

    // Arrows move, Enter opens the choices, Escape closes them, back on the catalog.
    menu.focusCatalog();
    QCOMPARE(pCatalog->currentRow(), 0);
    QTest::keyClick(pCatalog, Qt::Key_Down);
    QTest::keyClick(pCatalog, Qt::Key_Down);
    QCOMPARE(pCatalog->currentRow(), 2);
    QTest::keyClick(pCatalog, Qt::Key_Return);
    QVERIFY(menu.subItemsFrame()->isVisible());
    QTest::keyClick(menu.subItemsList(), Qt::Key_Escape);
    QVERIFY(!menu.subItemsFrame()->isVisible());
    QTRY_VERIFY(pCatalog->hasFocus());
    // Escape on the catalog with the choices open closes them too.
    QTest::keyClick(pCatalog, Qt::Key_Enter);
    QVERIFY(menu.subItemsFrame()->isVisible());
    QTest::keyClick(pCatalog, Qt::Key_Escape);
    QVERIFY(!menu.subItemsFrame()->isVisible());
    // "Play Movie" never opens a list.
    pCatalog->setCurrentRow(0);
    QTest::keyClick(pCatalog, Qt::Key_Return);
    QVERIFY(!menu.subItemsFrame()->isVisible());
}

void TestBluRayMenu::mouseRules()
{
    QBluRayMenu menu;
    menu.resize(800, 450);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QSignalSpy spyContext(&menu, &QBluRayMenu::popupContextMenu);
    QSignalSpy spyFull(&menu, &QBluRayMenu::fullscreen);
    const QPoint ptEmpty(700, 20);

    menu.onCatalogItemClicked(menu.catalogList()->item(1));
    menu.catalogList()->item(1)->setSelected(true);
    QVERIFY(menu.subItemsFrame()->isVisible());
    // A left click closes the choices only.
    QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, ptEmpty);
    QVERIFY(!menu.subItemsFrame()->isVisible());
    QVERIFY(menu.catalogList()->selectedItems().isEmpty());
    QCOMPARE(spyContext.count(), 0);
    // A right click closes them and asks for the context menu.
    menu.onCatalogItemClicked(menu.catalogList()->item(2));
    QTest::mouseClick(&menu, Qt::RightButton, Qt::NoModifier, ptEmpty);
    QVERIFY(!menu.subItemsFrame()->isVisible());
    QCOMPARE(spyContext.count(), 1);
    QCOMPARE(spyContext.at(0).at(0).toBool(), true);
    QTest::mouseDClick(&menu, Qt::LeftButton, Qt::NoModifier, ptEmpty);
    QCOMPARE(spyFull.count(), 1);
    // Without an engine a choice does nothing and nothing breaks.
    menu.onCatalogItemClicked(nullptr);
    menu.onSubItemsItemClicked(nullptr);
}

void TestBluRayMenu::backgroundWithoutThumbnail()
{
    QVERIFY(NyResourceSkin::setCurrentSkin(QStringLiteral("dark")));
    const QImage imgBuiltIn = QBluRayMenu::builtInBackground();
    QVERIFY(!imgBuiltIn.isNull());
    QBluRayMenu menu;
    menu.resize(640, 480);
    QImage out(640, 480, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    menu.paintMenuBackground(&painter, QRect(0, 0, 640, 480));
    painter.end();
    // The 16:9 picture is fitted in the width, centred on black.
    const int nHeight = 640 * imgBuiltIn.height() / imgBuiltIn.width();
    const int nTop = (480 - nHeight) / 2;
    QCOMPARE(out.pixelColor(320, nTop / 2), QColor(Qt::black));
    QCOMPARE(out.pixelColor(320, 480 - nTop / 2), QColor(Qt::black));
    QVERIFY(out.pixelColor(320, 240) != QColor(Qt::black));
    QVERIFY(out.pixelColor(320, 240) != QColor(Qt::white));
}

RH_TEST_MAIN(TestBluRayMenu)
#include "tst_bluraymenu.moc"
