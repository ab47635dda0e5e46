// The open-disc dialog on a fake machine: sysfs, device nodes and mount
// table in a temporary tree, udisks2 as the tests' own service on the
// test's bus; and once on this machine's real drives.
#include "DriveTree.h"
#include "FakeUdisks.h"
#include "NYGA.h"
#include "NyFileUtils.h"
#include "OpenFlowSupport.h"
#include "PrivateBus.h"
#include "dialogs/DlgOpenDisc.h"
#include "platform/OpticalDrives.h"
#include "platform/OpticalMedia.h"
#include "testenv.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <memory>
#include <unistd.h>

namespace {

// Answers every message box that comes up and keeps its text.
class BoxAnswerer : public QObject
{
public:
    BoxAnswerer()
    {
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                m_listTexts << pBox->text();
                pBox->accept();
            }
        });
        m_timer.start(20);
    }
    QStringList m_listTexts;

private:
    QTimer m_timer;
};

QListWidget* listOf(DlgOpenDisc& dlg)
{
    return dlg.findChild<QListWidget*>(QStringLiteral("discListWidget"));
}

QPushButton* okOf(DlgOpenDisc& dlg)
{
    return dlg.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
}

QStringList column(QListWidget* pList, int nRole)
{
    QStringList listValues;
    for (int i = 0; i < pList->count(); ++i)
        listValues << pList->item(i)->data(nRole).toString();
    return listValues;
}

// Runs the media preparation the open-disc command runs before its dialog.
bool prepareMedia()
{
    bool bDone = false;
    QObject context;
    Platform::OpticalMedia::instance()->prepare(&context, [&bDone]() { bDone = true; });
    return QTest::qWaitFor([&bDone]() { return bDone; }, 20000);
}

} // namespace

class TestDrivesDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DriveTree> m_pTree;
    std::unique_ptr<FakeUdisks> m_pUdisks;
    std::unique_ptr<PrivateBus> m_pBus;

    bool haveBus() const { return m_pBus && m_pBus->isRunning(); }

    // sr0: a DVD mounted at a folder whose name the mount table escapes;
    // sr1: empty; sr2: an audio CD; sr3: a data disc nobody has mounted
    // (udisks2 mounts it when asked); sr10: a video CD; sda: a hard disk.
    void buildMachine()
    {
        m_pTree = std::make_unique<DriveTree>();
        QVERIFY(m_pTree->isValid());
        for (int n : {0, 1, 2, 3, 10})
            QVERIFY(m_pTree->addDrive(n));
        QVERIFY(m_pTree->addDisk(QStringLiteral("sda")));
        const QString strDvd = m_pTree->path(QStringLiteral("/media/MOVIE 1\tÜ\\x"));
        QVERIFY(m_pTree->insert(0, "MOVIE_1", strDvd));
        QVERIFY(copyDvdTo(strDvd));
        QVERIFY(m_pTree->insert(3, "DATA_3"));
        // A video CD as an ISO 9660 mount shows it: lower-case names.
        const QString strVcd = m_pTree->path(QStringLiteral("/media/vcd"));
        QVERIFY(m_pTree->insert(10, "VCD_10", strVcd));
        QVERIFY(QDir().mkpath(strVcd + QStringLiteral("/vcd")) &&
                QDir().mkpath(strVcd + QStringLiteral("/mpegav")));
        if (!haveBus())
            return;
        m_pUdisks = std::make_unique<FakeUdisks>(m_pBus->address());
        QVERIFY(m_pUdisks->isRegistered());
        FakeUdisks::Medium dvd{m_pTree->device(0), true, true, QStringLiteral("MOVIE_1"), 0, strDvd,
                               QString()};
        m_pUdisks->setMedium(0, dvd);
        m_pUdisks->setMedium(1, {m_pTree->device(1), false, false, QString(), 0, QString(), QString()});
        m_pUdisks->setMedium(2, {m_pTree->device(2), true, false, QString(), 12, QString(), QString()});
        m_pUdisks->setMedium(3, {m_pTree->device(3), true, true, QStringLiteral("DATA_3"), 0, QString(),
                                 m_pTree->path(QStringLiteral("/media/DATA 3"))});
        m_pUdisks->setMedium(
            10, {m_pTree->device(10), true, true, QStringLiteral("VCD_10"), 0, strVcd, QString()});
        DriveTree* pTree = m_pTree.get();
        m_pUdisks->setMountHandler(
            [pTree](int nDrive, const QString& strTarget) { return pTree->mount(nDrive, strTarget); });
        Platform::OpticalMedia::setBus(m_pBus->connect(QStringLiteral("player")));
    }

private slots:
    void initTestCase()
    {
        NYGA::instance()->startService(0);
        Platform::OpticalMedia::setCallTimeout(500);
        m_pBus = std::make_unique<PrivateBus>();
    }

    void cleanupTestCase() { m_pBus.reset(); }

    void init() { buildMachine(); }

    void cleanup()
    {
        Platform::OpticalMedia::setBus(QDBusConnection(QStringLiteral("none")));
        m_pUdisks.reset();
        m_pTree.reset();
    }

    // What the dialog lists: drives that hold a disc, by label, with their
    // roots; an unmounted data disc once udisks2 has mounted it.
    void listedDrives()
    {
        if (!haveBus())
            QSKIP("no D-Bus daemon for the fake udisks2");
        QVERIFY(prepareMedia());
        QVERIFY(m_pUdisks->calls().contains(QStringLiteral("sr3 Mount")));
        DlgOpenDisc dlg;
        QListWidget* pList = listOf(dlg);
        QCOMPARE(column(pList, Qt::DisplayRole),
                 (QStringList{"Open Folder...", "MOVIE_1", "Audio CD", "DATA_3", "VCD_10"}));
        QCOMPARE(column(pList, Qt::UserRole), (QStringList{"OpenFlder", m_pTree->root(0), m_pTree->device(2),
                                                           m_pTree->root(3), m_pTree->root(10)}));
        QVERIFY(m_pTree->root(3).endsWith(QStringLiteral("/media/DATA 3/")));
        QCOMPARE(
            column(pList, Qt::AccessibleTextRole),
            (QStringList{"Open Folder...", "Disc MOVIE_1", "Disc Audio CD", "Disc DATA_3", "Disc VCD_10"}));
        QVERIFY(!pList->accessibleName().isEmpty());
        QVERIFY(!dlg.accessibleName().isEmpty());
        QVERIFY(!okOf(dlg)->isEnabled());
        pList->setCurrentRow(1);
        QVERIFY(okOf(dlg)->isEnabled());
        pList->clearSelection();
        QVERIFY(!okOf(dlg)->isEnabled());
    }

    // Without udisks2 nothing is mounted: the unmounted data disc stays out
    // of the list, and the audio CD is known only from the drive's own
    // report (a plain file here answers none).
    void withoutUdisks()
    {
        Platform::OpticalMedia::setBus(QDBusConnection(QStringLiteral("none")));
        QVERIFY(prepareMedia());
        DlgOpenDisc dlg;
        QCOMPARE(column(listOf(dlg), Qt::DisplayRole), (QStringList{"Open Folder...", "MOVIE_1", "VCD_10"}));
    }

    void choices_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("event");

        QTest::newRow("open folder") << 0 << false << QString() << true << "opendisc_okclicked";
        QTest::newRow("dvd by double click") << 1 << true << QString() << true << "opendisc_doubleclicked";
        QTest::newRow("dvd by OK") << 1 << false << QString() << true << "opendisc_okclicked";
        QTest::newRow("audio cd") << 2 << false << QString() << true << "opendisc_okclicked";
        QTest::newRow("video cd") << 4 << true << QString() << true << "opendisc_doubleclicked";
        QTest::newRow("data disc without a disc root") << 3 << false << QString() << false << QString();
        QTest::newRow("drive gone after listing") << 1 << false << "remove" << false << QString();
        QTest::newRow("unreadable folder") << 1 << true << "unreadable" << false << QString();
    }

    // Accepting an entry: the value handed back, or the refusal with its
    // message while the dialog stays open.
    void choices()
    {
        QFETCH(int, row);
        QFETCH(bool, doubleClick);
        QFETCH(QString, change);
        QFETCH(bool, accepted);
        QFETCH(QString, event);
        if (!haveBus())
            QSKIP("no D-Bus daemon for the fake udisks2");
        if (change == QLatin1String("unreadable") && ::geteuid() == 0)
            QSKIP("root reads every folder");
        QVERIFY(prepareMedia());
        DlgOpenDisc dlg;
        QListWidget* pList = listOf(dlg);
        QVERIFY(pList->count() > row);
        QListWidgetItem* pItem = pList->item(row);
        const QString strValue = pItem->data(Qt::UserRole).toString();
        if (change == QLatin1String("remove")) {
            QVERIFY(m_pTree->remove(0));
            QVERIFY(QDir(m_pTree->path(QStringLiteral("/media/MOVIE 1\tÜ\\x"))).removeRecursively());
        } else if (change == QLatin1String("unreadable")) {
            QVERIFY(QFile::setPermissions(m_pTree->mountPoint(0), QFileDevice::Permissions()));
        }
        const int nEvents = openflow::playEvents().size();
        BoxAnswerer answerer;
        QSignalSpy spyFinished(&dlg, &QDialog::finished);
        dlg.show();
        if (doubleClick) {
            dlg.onItemDoubleClicked(pItem);
        } else {
            pList->setCurrentItem(pItem);
            QTest::mouseClick(okOf(dlg), Qt::LeftButton);
        }
        if (change == QLatin1String("unreadable"))
            QFile::setPermissions(m_pTree->mountPoint(0),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(spyFinished.count(), accepted ? 1 : 0);
        const QStringList listEvents = openflow::playEvents().mid(nEvents);
        if (accepted) {
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(dlg.selectedPath(), strValue);
            QCOMPARE(listEvents, QStringList{event + QLatin1Char(' ')});
            QVERIFY(answerer.m_listTexts.isEmpty());
        } else {
            QVERIFY(dlg.isVisible());
            QCOMPARE(answerer.m_listTexts, QStringList{"Invalid Blu-ray file."});
            QVERIFY(listEvents.isEmpty());
        }
    }

    void refusals_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close button") << 2;
    }

    // Every way out but OK returns nothing, even after a refused choice.
    void refusals()
    {
        QFETCH(int, way);
        DlgOpenDisc dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        listOf(dlg)->setCurrentRow(0);
        if (way == 0)
            QTest::mouseClick(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                              Qt::LeftButton);
        else if (way == 1)
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else
            dlg.close();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(dlg.selectedPath().isEmpty());
        QVERIFY(!dlg.isVisible());
    }

    // The real layer on this machine: its drives as sysfs has them (none on
    // a machine without an optical drive), the system bus asked and answered
    // or missing, and a dialog that lists exactly those drives with discs.
    void realMachine()
    {
        m_pTree.reset();
        int nOptical = 0;
        const QStringList listBlocks = QDir(QStringLiteral("/sys/class/block"))
                                           .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        for (const QString& strName : listBlocks) {
            QFile type(QStringLiteral("/sys/class/block/%1/device/type").arg(strName));
            if (type.open(QIODevice::ReadOnly) && type.readAll().trimmed() == "5")
                ++nOptical;
        }
        QCOMPARE(Platform::opticalDrives().size(), nOptical);
        QStringList listDrives;
        NyFileUtils::getCDDrivers(listDrives);
        QCOMPARE(listDrives.size(), nOptical);
        Platform::OpticalMedia::setBus(QDBusConnection::systemBus());
        QVERIFY(prepareMedia());
        DlgOpenDisc dlg;
        int nWithDisc = 0;
        for (const QString& strDrive : qAsConst(listDrives))
            nWithDisc += NyFileUtils::getCDVolumeName(strDrive).isEmpty() ? 0 : 1;
        QCOMPARE(listOf(dlg)->count(), 1 + nWithDisc);
    }
};

RH_TEST_MAIN(TestDrivesDialog)
#include "tst_drives_dialog.moc"
