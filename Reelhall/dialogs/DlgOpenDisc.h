#pragma once

#include "NyDialogBase.h"

#include <QString>

#include <memory>

class QCloseEvent;
class QListWidgetItem;

namespace Ui {
class DlgOpenDisc;
}

// Lets the user pick a disc: one entry per optical drive that holds one,
// named by the disc's label, after a first entry that leads to the folder
// chooser. A drive is accepted only when it holds a disc the player plays.
class DlgOpenDisc : public NyDialogBase
{
    Q_OBJECT
public:
    explicit DlgOpenDisc(QWidget* pParent = nullptr);
    ~DlgOpenDisc() override;

    // The value of the accepted entry: a drive root, or "OpenFlder".
    QString selectedPath() const { return m_strSelected; }

    // True when strPath holds a DVD, Blu-ray, audio-CD or video-CD root;
    // otherwise says so in a message box.
    bool isValidDiscFolder(const QString& strPath);

public slots:
    void reLoadDiscList();
    void onItemSelectionChanged();
    void onItemDoubleClicked(QListWidgetItem* pItem);
    void accept() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    bool takeEntry(const QString& strValue);

    std::unique_ptr<Ui::DlgOpenDisc> m_pUi;
    QString m_strSelected;
};
