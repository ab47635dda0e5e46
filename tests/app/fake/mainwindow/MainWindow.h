#pragma once

// Test double of the player's working window: the part of its interface the
// top-level window uses, with the calls recorded and the engine state set by
// the test.
#include <QList>
#include <QMainWindow>

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* pParent = nullptr);
    ~MainWindow() override;

    void setBaseWindow(QWidget* pBaseWindow) { m_pBaseWindow = pBaseWindow; }
    void setStartedWithFile(bool bStartedWithFile) { m_bStartedWithFile = bStartedWithFile; }
    void procWindowClose() { ++m_nCloseProcedures; }
    bool isEngineOpening() const { return m_nEngineState == 1; }
    bool isEnginePaused() const { return m_nEngineState == 3; }
    void setPauseIconVisible(bool bVisible) { m_listPauseIcon.append(bVisible); }
    void movePauseIcon() { ++m_nPauseIconMoves; }

    QWidget* m_pBaseWindow = nullptr;
    bool m_bStartedWithFile = false;
    int m_nEngineState = 0;
    int m_nCloseProcedures = 0;
    int m_nPauseIconMoves = 0;
    QList<bool> m_listPauseIcon;
};
