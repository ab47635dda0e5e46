/*
 * Fills a list with a folder entry and the labelled optical drives, and closes with the value of
 * the entry picked. Each item carries its value in Qt::UserRole; the OK button and a double click
 * both pass it to takeEntry, which stores it and lets the dialog close only for the folder marker
 * or a playable disc. Every way of cancelling goes through reject, which empties the stored value,
 * so selectedPath is meaningful only after an accepted dialog.
 */
#include "DlgOpenDisc.h"

#include "FrameworkStyle.h"
#include "NYGA.h"
#include "NyFileUtils.h"
#include "NyMessageBox.h"
#include "NyProductInfo.h"
#include "NyResourceMgr.h"
#include "disc/CompactDisc.h"
#include "disc/DiscRoot.h"
#include "ui_DlgOpenDisc.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QPushButton>
#include <QStyle>

namespace {

// Stands in the place of a drive path. selectedPath hands it out unchanged, so callers that
// compare with it depend on this exact spelling.
const char* const kOpenFolder = "OpenFlder";

void sendEvent(const char* pszAction)
{
    NYGA::instance()->CEIP(QStringLiteral("playbehavior"), QLatin1String(pszAction), 0, QString(), 0);
}

} // namespace

DlgOpenDisc::DlgOpenDisc(QWidget* pParent)
    : NyDialogBase(pParent, Qt::WindowFlags()), m_pUi(new Ui::DlgOpenDisc)
{
    m_pUi->setupUi(this);
    QListWidget* pList = m_pUi->discListWidget;
    pList->setSpacing(3);
    // The fraction is cut off: a zoom of 1.5 gives 48 pixels, 1.1 gives 35.
    const int nIcon = int(32 * NyResourceMgr::instance()->getZoomDPI());
    pList->setIconSize(QSize(nIcon, nIcon));
    // Nothing is selected yet; onItemSelectionChanged enables the button with the first selection.
    m_pUi->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    FrameworkStyle::customStyleNoEtchWin8(m_pUi->nyDialogExClient);
    reLoadDiscList();
    connect(m_pUi->buttonBox, &QDialogButtonBox::accepted, this, &DlgOpenDisc::accept);
    connect(m_pUi->buttonBox, &QDialogButtonBox::rejected, this, &DlgOpenDisc::reject);
    connect(pList, &QListWidget::itemDoubleClicked, this, &DlgOpenDisc::onItemDoubleClicked);
    connect(pList, &QListWidget::itemSelectionChanged, this, &DlgOpenDisc::onItemSelectionChanged);
    postCreateDerivedDialog(true, false, nullptr);
}

DlgOpenDisc::~DlgOpenDisc() = default;

void DlgOpenDisc::reLoadDiscList()
{
    QListWidget* pList = m_pUi->discListWidget;
    pList->clear();
    const QFileIconProvider icons;
    auto* pFolder = new QListWidgetItem(icons.icon(QFileInfo(QCoreApplication::applicationDirPath())),
                                        tr("Open Folder..."), pList);
    pFolder->setData(Qt::UserRole, QLatin1String(kOpenFolder));
    pFolder->setData(Qt::AccessibleTextRole, pFolder->text());
    QStringList listDrives;
    NyFileUtils::getCDDrivers(listDrives);
    for (const QString& strDrive : qAsConst(listDrives)) {
        // A drive without a label gets no entry.
        const QString strLabel = NyFileUtils::getCDVolumeName(strDrive);
        if (strLabel.isEmpty())
            continue;
        // A mounted disc is a plain folder to the file icons: the drive's
        // look comes from the icon theme, else the style.
        const bool bAudio = !QFileInfo(strDrive).isDir();
        // A path that is not a directory, such as a device node, takes the audio look.
        const QIcon icon = bAudio ? QIcon::fromTheme(QStringLiteral("media-optical-audio"),
                                                     style()->standardIcon(QStyle::SP_DriveCDIcon))
                                  : QIcon::fromTheme(QStringLiteral("media-optical"),
                                                     style()->standardIcon(QStyle::SP_DriveDVDIcon));
        auto* pItem = new QListWidgetItem(icon, strLabel, pList);
        pItem->setData(Qt::UserRole, strDrive);
        pItem->setData(Qt::AccessibleTextRole, tr("Disc %1").arg(strLabel));
        pItem->setToolTip(QDir::toNativeSeparators(strDrive));
    }
}

void DlgOpenDisc::onItemSelectionChanged()
{
    m_pUi->buttonBox->button(QDialogButtonBox::Ok)
        ->setEnabled(!m_pUi->discListWidget->selectedItems().isEmpty());
}

// The value is stored before it is checked, so a refused drive stays in m_strSelected while the
// dialog remains open, until another entry is taken or reject clears it. The folder marker skips
// the disc check.
bool DlgOpenDisc::takeEntry(const QString& strValue)
{
    m_strSelected = strValue;
    return m_strSelected == QLatin1String(kOpenFolder) || isValidDiscFolder(m_strSelected);
}

void DlgOpenDisc::accept()
{
    const QList<QListWidgetItem*> listSelected = m_pUi->discListWidget->selectedItems();
    if (listSelected.isEmpty())
        return;
    if (!takeEntry(listSelected.first()->data(Qt::UserRole).toString()))
        return;
    sendEvent("opendisc_okclicked");
    QDialog::accept();
}

// Ends in QDialog::accept and not in this class's accept, which would check the disc a second time
// and send the OK button's event as well.
void DlgOpenDisc::onItemDoubleClicked(QListWidgetItem* pItem)
{
    if (!pItem || !takeEntry(pItem->data(Qt::UserRole).toString()))
        return;
    sendEvent("opendisc_doubleclicked");
    QDialog::accept();
}

void DlgOpenDisc::reject()
{
    m_strSelected.clear();
    QDialog::reject();
}

// The close button is turned into a reject, so the stored value is cleared on this way out too.
void DlgOpenDisc::closeEvent(QCloseEvent* pEvent)
{
    pEvent->ignore();
    reject();
}

void DlgOpenDisc::changeEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::LanguageChange)
        m_pUi->retranslateUi(this);
    NyDialogBase::changeEvent(pEvent);
}

// The DVD, Blu-ray and CD root lookups need a directory. A device node fails that test and goes
// straight to compactDiscAt, which is also tried for a directory without any of those roots.
bool DlgOpenDisc::isValidDiscFolder(const QString& strPath)
{
    bool bValid = false;
    if (QFileInfo(strPath).isDir())
        bValid = !getDVDRootPath(strPath).isEmpty() || !getBDRootPath(strPath).isEmpty() ||
                 !getCDRootPath(strPath).isEmpty();
    // Compact discs play from the drive itself.
    if (!bValid)
        bValid = compactDiscAt(strPath).eKind != CompactDisc::None;
    if (!bValid)
        NyMessageBox::information(this, NyProductInfo::instance()->productNativeName(QString()),
                                  tr("Invalid Blu-ray file."), QMessageBox::Ok, QMessageBox::NoButton,
                                  QMessageBox::Cancel, false);
    return bValid;
}
