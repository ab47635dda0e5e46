#include "DlgOpenNetStream.h"

#include "FrameworkStyle.h"
#include "ui_DlgOpenNetStream.h"

#include <QEvent>

DlgOpenNetStream::DlgOpenNetStream(QWidget* pParent)
    : NyDialogBase(pParent, Qt::WindowFlags(), false), m_pUi(new Ui::DlgOpenNetStream)
{
    m_pUi->setupUi(this);
    FrameworkStyle::customStyleNoEtchWin8(m_pUi->nyDialogExClient);
    connect(m_pUi->btnPlay, &QToolButton::clicked, this, &DlgOpenNetStream::onBtnPlayClicked);
    connect(m_pUi->btnCancel, &QToolButton::clicked, this, &DlgOpenNetStream::onBtnCancelClicked);
    // Enter in the address field plays, as the Play button does.
    connect(m_pUi->editUrl, &QLineEdit::returnPressed, this, &DlgOpenNetStream::onBtnPlayClicked);
    postCreateDerivedDialog(true, false, nullptr);
}

DlgOpenNetStream::~DlgOpenNetStream() = default;

QString DlgOpenNetStream::url() const
{
    return m_pUi->editUrl->text();
}

void DlgOpenNetStream::onBtnPlayClicked()
{
    accept();
}

void DlgOpenNetStream::onBtnCancelClicked()
{
    reject();
}

void DlgOpenNetStream::changeEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::LanguageChange)
        m_pUi->retranslateUi(this);
    NyDialogBase::changeEvent(pEvent);
}
