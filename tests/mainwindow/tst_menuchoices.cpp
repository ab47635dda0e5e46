// The texts of the track entries and the check rule of the fixed choice
// menus, without an engine.
#include "mainwindow/PictureMenus.h"
#include "mainwindow/TrackMenus.h"
#include "testenv.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QtTest>

// Runs small rules of the track and picture menus against tables of rows, with no player involved.
// Each slot ending in _data declares typed columns and fills in named rows; Qt Test then calls the
// slot of the same name without that ending once for each row. There QFETCH reads the cells by
// column name, so the names and types in both slots must agree. The check rule works on a real
// menu, which is built anew for each row so that no check carries over to the next.
class TestMenuChoices : public QObject
{
    Q_OBJECT

private slots:
    void trackEntryText_data();
    void trackEntryText();
    void checkValue_data();
    void checkValue();
    void videoWindowInput_data();
    void videoWindowInput();
};

void TestMenuChoices::trackEntryText_data()
{
    QTest::addColumn<QString>("strName");
    QTest::addColumn<int>("nIndex");
    QTest::addColumn<bool>("bDisc");
    QTest::addColumn<QString>("strText");

    // Positions count in the engine's list, its no-track entry included.
    QTest::newRow("no-track entry") << "Disable" << 0 << false << "Disable";
    // Outside a disc, position 0 alone decides: the entry reads "Disable" and the name "Off" is
    // dropped.
    QTest::newRow("no-track entry of another name") << "Off" << 0 << false << "Disable";
    QTest::newRow("label and language") << "Track 1 - [English]" << 1 << false << "Track 1 - [English]";
    // The number shown is nIndex, and just the part behind " - " is taken from the name, so 7
    // gives way to 2.
    QTest::newRow("position, not the engine's number")
        << "Track 7 - [German]" << 2 << false << "Track 2 - [German]";
    // With no " - " in the name there is no second part to keep, and nothing of "Stereo AAC"
    // remains.
    QTest::newRow("no separator") << "Stereo AAC" << 2 << false << "Track 2";
    QTest::newRow("separator without blanks") << "Track 1-[English]" << 1 << false << "Track 1";
    // Split at " - ", this name gives "Track 3", an empty part and "[French]". The empty second
    // part is still appended, so the text ends in the separator.
    QTest::newRow("empty part kept") << "Track 3 -  - [French]" << 3 << false << "Track 3 - ";
    QTest::newRow("only the second part") << "A - B - C" << 1 << false << "Track 1 - B";
    // For a disc the name passes through whole, although it contains the separator that would
    // otherwise cut it.
    QTest::newRow("disc: as named") << "Audio 2: AC-3 - [Japanese]" << 2 << true
                                    << "Audio 2: AC-3 - [Japanese]";
    QTest::newRow("disc: first entry as named") << "Disable" << 0 << true << "Disable";
}

void TestMenuChoices::trackEntryText()
{
    QFETCH(QString, strName);
    QFETCH(int, nIndex);
    QFETCH(bool, bDisc);
    QFETCH(QString, strText);
    QCOMPARE(TrackMenus::trackEntryText(strName, nIndex, bDisc), strText);
}

void TestMenuChoices::checkValue_data()
{
    QTest::addColumn<QString>("strValue");
    QTest::addColumn<QString>("strChecked");

    QTest::newRow("engine default") << ""
                                    << "Default";
    QTest::newRow("a listed value") << "4:3"
                                    << "4:3";
    // The value is matched against the data of an action, not its text: "221:100" checks the entry
    // that reads "2.21:1".
    QTest::newRow("a stored form") << "221:100"
                                   << "2.21:1";
    // Set by other means: the previous check stays.
    QTest::newRow("unlisted value") << "5:4"
                                    << "16:9";
    QTest::newRow("compared exactly") << "16:9 "
                                      << "16:9";
}

void TestMenuChoices::checkValue()
{
    QFETCH(QString, strValue);
    QFETCH(QString, strChecked);

    QMenu menu;
    // An action group is exclusive by default, so checking one entry unchecks the one before.
    QActionGroup group(&menu);
    const QList<QPair<QString, QString>> listEntries = {
        {"Default", ""}, {"16:9", "16:9"}, {"4:3", "4:3"}, {"2.21:1", "221:100"}};
    for (const auto& entry : listEntries) {
        QAction* pAction = menu.addAction(entry.first);
        pAction->setCheckable(true);
        pAction->setData(entry.second);
        group.addAction(pAction);
    }
    // Starts from "16:9", so that a value without an entry, such as "5:4", has an earlier check to
    // leave in place.
    menu.actions().at(1)->setChecked(true);

    PictureMenus::checkValue(&menu, strValue);
    // Collects the texts of all checked entries, so a missing check or a second one fails the
    // comparison as well.
    QStringList listChecked;
    for (const QAction* pAction : menu.actions()) {
        if (pAction->isChecked())
            listChecked.append(pAction->text());
    }
    QCOMPARE(listChecked, QStringList{strChecked});
}

// The answer is true just for a DVD at title 0 with more than one title. The rows expecting false
// start from the first row and break one of these conditions: one title instead of two, title 1
// instead of 0, or a medium that is not a DVD.
void TestMenuChoices::videoWindowInput_data()
{
    QTest::addColumn<bool>("bDisc");
    QTest::addColumn<bool>("bDvd");
    QTest::addColumn<int>("nTitle");
    QTest::addColumn<int>("nTitleCount");
    QTest::addColumn<bool>("bInput");

    // clang-format off
    QTest::newRow("DVD menu, two titles")   << true  << true  << 0 << 2 << true;
    QTest::newRow("DVD menu, many titles")  << true  << true  << 0 << 9 << true;
    QTest::newRow("DVD with one title")     << true  << true  << 0 << 1 << false;
    QTest::newRow("DVD playing title 1")    << true  << true  << 1 << 2 << false;
    QTest::newRow("Blu-ray, title 0")       << true  << false << 0 << 2 << false;
    QTest::newRow("a file")                 << false << false << 0 << 2 << false;
    // clang-format on
}

void TestMenuChoices::videoWindowInput()
{
    QFETCH(bool, bDisc);
    QFETCH(bool, bDvd);
    QFETCH(int, nTitle);
    QFETCH(int, nTitleCount);
    QFETCH(bool, bInput);
    QCOMPARE(TrackMenus::videoWindowTakesInput(bDisc, bDvd, nTitle, nTitleCount), bInput);
}

RH_TEST_MAIN(TestMenuChoices)
#include "tst_menuchoices.moc"
