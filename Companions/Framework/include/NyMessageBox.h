#pragma once

#include <QMessageBox>

// Modal message boxes in the product's look. The text of every box shown is
// also written to the log.
class NyMessageBox
{
public:
    static QMessageBox::StandardButton
    information(QWidget* pParent, const QString& strTitle, const QString& strText,
                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                QMessageBox::StandardButton escapeButton = QMessageBox::Cancel, bool bRichText = false);

    static QMessageBox::StandardButton
    question(QWidget* pParent, const QString& strTitle, const QString& strText,
             QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
             QMessageBox::StandardButton escapeButton = QMessageBox::Cancel, bool bRichText = false);
};
