#pragma once

#include "NyDialogBase.h"

#include <memory>

namespace Ui {
class LogOutputDlg;
}

// Asks whether to collect diagnostic logs in this run: only the button that
// changes the current state is shown.
class LogOutputDlg : public NyDialogBase
{
    Q_OBJECT
public:
    LogOutputDlg(bool bLogOutput, QWidget* pParent = nullptr);
    ~LogOutputDlg() override;

    // The button pressed: true for Turn On; false until one is pressed.
    bool turnOnChosen() const { return m_bTurnOn; }

private slots:
    void onBtnTurnOnlicked();
    void onBtnTurnOfflicked();

protected:
    void changeEvent(QEvent* pEvent) override;

private:
    std::unique_ptr<Ui::LogOutputDlg> m_pUi;
    bool m_bTurnOn = false;
};
