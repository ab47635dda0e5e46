#pragma once

#include "NyDialogBase.h"

#include <QString>

#include <memory>

namespace Ui {
class DlgOpenNetStream;
}

// Asks for the address of a network stream. The text is handed on as typed;
// recognising addresses is the engine's business.
class DlgOpenNetStream : public NyDialogBase
{
    Q_OBJECT
public:
    explicit DlgOpenNetStream(QWidget* pParent = nullptr);
    ~DlgOpenNetStream() override;

    // The text of the address field as typed.
    QString url() const;

private slots:
    void onBtnPlayClicked();
    void onBtnCancelClicked();

protected:
    void changeEvent(QEvent* pEvent) override;

private:
    std::unique_ptr<Ui::DlgOpenNetStream> m_pUi;
};
