/*
 * Offers one button that flips the logging state and records which one was pressed. turnOnChosen
 * is false after Turn Off and also after a cancelled dialog, so a caller has to look at the
 * dialog's result first.
 */
#include "LogOutputDlg.h"

#include "ui_LogOutputDlg.h"

#include <QEvent>

LogOutputDlg::LogOutputDlg(bool bLogOutput, QWidget* pParent)
    : NyDialogBase(pParent), m_pUi(new Ui::LogOutputDlg)
{
    m_pUi->setupUi(this);
    setWindowTitle(QString());
    m_pUi->btnTurnOn->setVisible(!bLogOutput);
    m_pUi->btnTurnOff->setVisible(bLogOutput);
    connect(m_pUi->btnTurnOn, &QToolButton::clicked, this, &LogOutputDlg::onBtnTurnOnlicked);
    connect(m_pUi->btnTurnOff, &QToolButton::clicked, this, &LogOutputDlg::onBtnTurnOfflicked);
    postCreateDerivedDialog(true, false, nullptr);
}

LogOutputDlg::~LogOutputDlg() = default;

void LogOutputDlg::onBtnTurnOnlicked()
{
    m_bTurnOn = true;
    accept();
}

void LogOutputDlg::onBtnTurnOfflicked()
{
    m_bTurnOn = false;
    accept();
}

void LogOutputDlg::changeEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::LanguageChange) {
        m_pUi->retranslateUi(this);
        // retranslateUi can bring back the form's own title, so it is emptied again.
        setWindowTitle(QString());
    }
    NyDialogBase::changeEvent(pEvent);
}
