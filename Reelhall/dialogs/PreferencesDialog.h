#pragma once

#include "NyDialogBase.h"

#include <QString>

#include <functional>
#include <memory>

class QAbstractButton;
class QComboBox;

namespace Ui {
class PreferencesDialog;
}

// The settings a user may change: snapshot folder and format, hardware
// decoding, audio pass-through, file caching, the update switches, disc
// auto-play and the language. OK saves; closing any other way asks first
// when something differs from what the dialog showed, and always ends the
// dialog as rejected.
class PreferencesDialog : public NyDialogBase
{
    Q_OBJECT
public:
    // Asks for a folder (caption, starting folder); empty when cancelled.
    using FolderChooser =
        std::function<QString(QWidget* pParent, const QString& strCaption, const QString& strStart)>;

    explicit PreferencesDialog(QWidget* pParent = nullptr);
    ~PreferencesDialog() override;

    // Fills the controls from the settings and records what they show.
    void loadSettings();
    void setFolderChooser(FolderChooser chooser);

    // The stored language in force: "system" stands for the desktop's.
    static QString shownLanguage();

public slots:
    void accept() override;
    void reject() override;

private slots:
    void onSnapshotFolderBrowseClicked();
    void onSnapshotFolderOpenClicked();
    void onButtonBoxClicked(QAbstractButton* pButton);
    void onChkAutoUpdateStateChanged(int nState);

protected:
    void changeEvent(QEvent* pEvent) override;

private:
    // What the controls showed when they were filled.
    struct Shown
    {
        QString strFolder;
        int nFormat = -1;
        bool bAutoUpdate = false;
        bool bUpdateOnExit = false;
        int nHwDecode = 0;
        int nPassthrough = 0;
        bool bAutoPlay = false;
        int nFileCaching = 300;
        QString strLanguage;
    };

    void fillChoices();
    void retranslateChoices();
    bool isChanged() const;
    void saveSettings();
    static int selectedData(const QComboBox* pCombo);
    static void selectByData(QComboBox* pCombo, const QVariant& vData);
    bool storedUpdateOnExit() const;

    std::unique_ptr<Ui::PreferencesDialog> m_pUi;
    FolderChooser m_chooser;
    Shown m_shown;
};
