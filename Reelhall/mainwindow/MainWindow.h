#pragma once

#include <QMainWindow>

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

protected:
    void changeEvent(QEvent* pEvent) override;

private:
    Ui::MainWindow* ui;
    QWidget* m_pBaseWindow = nullptr;
    bool m_bStartedWithFile = false;
};
