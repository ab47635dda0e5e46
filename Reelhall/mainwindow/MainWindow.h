#pragma once

#include <QMainWindow>
#include <QString>

class QAction;

namespace Ui {
class MainWindow;
}

// The player's working window, embedded in the top-level MainWindowBase.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* pParent = nullptr);
    ~MainWindow() override;

    void setBaseWindow(QWidget* pBaseWindow);
    void setStartedWithFile(bool bStartedWithFile);

    // Close procedure of the top-level window: saves what must survive.
    void procWindowClose();

    // Engine state as the top-level window needs it.
    bool isEngineOpening() const;
    bool isEnginePaused() const;

    // Pause icon upkeep for window-level events.
    void setPauseIconVisible(bool bVisible);
    void movePauseIcon();

    // The generated form: every widget, action and menu by its object name.
    Ui::MainWindow* form() const { return ui; }
    // The window action on Escape that leaves full screen.
    QAction* escapeAction() const { return m_pEscapeAction; }

    // Start page image and its link, for the current language and skin.
    void updateStartPage();
    // Non-zero when the start image links to the product's home page.
    int homePageControlState() const;

    // Folder of the start page images of the current skin.
    static QString startImageDir();
    // "blu_<lang>.png" when that file exists in strImageDir, else "blu.png".
    static QString startImageName(const QString& strImageDir, const QString& strLanguage);

protected:
    void changeEvent(QEvent* pEvent) override;

private:
    void applyInitialStates();
    void applyProductInputs();

    Ui::MainWindow* ui;
    QWidget* m_pBaseWindow = nullptr;
    bool m_bStartedWithFile = false;
    QAction* m_pEscapeAction = nullptr;
};
