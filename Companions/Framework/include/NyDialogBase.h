#pragma once

#include <QDialog>

class QMenuBar;

// Base of every dialog: a window-manager-decorated dialog whose form holds
// the client frame "nyDialogExClient".
class NyDialogBase : public QDialog
{
    Q_OBJECT
public:
    explicit NyDialogBase(QWidget* pParent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                          bool bResizable = false);
    ~NyDialogBase() override;

    // Finishes the frame once the derived form is built.
    void postCreateDerivedDialog(bool bHasTitle, bool bResizable, QMenuBar* pMenuBar);
    // Sizes the dialog to its content and centres it over pReference (or its parent).
    void adjuestDlgSizeAndShow(QWidget* pReference);

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    // A dialog that is not resizable is fixed at its content's size.
    void fitToContent();
    bool m_bResizable;
};
