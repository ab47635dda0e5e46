/*
 * Builds the message box for a crash report and returns it unshown and without a parent, so the
 * caller must show and delete it.
 */
#include "FaultBox.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QStringList>

namespace FaultBox {

QMessageBox* create(const QString& strReport)
{
    QString strText = strReport;
    strText.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Trailing line ends would count as lines: 40 lines plus a final one would split into 41 and
    // be cut with "...".
    while (strText.endsWith(QLatin1Char('\n')))
        strText.chop(1);
    const QStringList listLines = strText.split(QLatin1Char('\n'));

    auto* pBox = new QMessageBox;
    pBox->setIcon(QMessageBox::Critical);
    pBox->setWindowTitle(QCoreApplication::translate("FaultBox", "Application Fault !!"));
    // Keeps Qt from taking angle brackets in the report for markup.
    pBox->setTextFormat(Qt::PlainText);
    pBox->setStandardButtons(QMessageBox::Ok);
    pBox->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (listLines.size() > kShownLines) {
        pBox->setText(listLines.mid(0, kShownLines).join(QLatin1Char('\n')) + QStringLiteral("\n..."));
        pBox->setDetailedText(strText);
    } else {
        pBox->setText(strText);
    }
    // Above every other window, as a system-modal box would be. The
    // modality comes first: setting it resets the window flags.
    pBox->setWindowModality(Qt::ApplicationModal);
    pBox->setWindowFlags(pBox->windowFlags() | Qt::WindowStaysOnTopHint);
    return pBox;
}

} // namespace FaultBox
