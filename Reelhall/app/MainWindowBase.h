#pragma once

#include "NyMainWindowBase.h"

class MainWindow;
class QShortcut;

namespace Ui {
class MainWindowBase;
}

// Keeps the frame's default behaviour.
class MainWindowBaseControl : public NyCommonMainWindowInt
{
public:
    MainWindowBaseControl(NyMainWindowBase* pWindow, QObject* pDelegate);
};

// The top-level window: embeds MainWindow in its client frame and passes
// window-level events on to it. Ctrl+Q closes it as the close button does.
class MainWindowBase : public NyMainWindowBase
{
    Q_OBJECT
public:
    explicit MainWindowBase(QWidget* pParent = nullptr);
    // Embeds pMainWindow (which it then owns) instead of a new one.
    MainWindowBase(MainWindow* pMainWindow, QWidget* pParent);
    ~MainWindowBase() override;

    void setStartedWithFile(bool bStartedWithFile);
    MainWindow* mainWindow() const { return m_pMainWindow; }

public slots:
    void onShowMainwindow(QWidget* pWidget);

protected:
    bool event(QEvent* pEvent) override;
    void moveEvent(QMoveEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    Ui::MainWindowBase* ui;
    MainWindow* m_pMainWindow = nullptr;
    MainWindowBaseControl* m_pControl = nullptr;
    QShortcut* m_pQuitShortcut = nullptr;
};
