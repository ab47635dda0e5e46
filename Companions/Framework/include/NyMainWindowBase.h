#pragma once

#include <QWidget>

class QAction;
class QMenu;
class QMenuBar;
class NyMainWindowBase;

// Hooks through which the frame asks its owner; the defaults keep the
// frame's own behaviour.
class NyCommonMainWindowInt
{
public:
    NyCommonMainWindowInt(NyMainWindowBase* pWindow, QObject* pDelegate);
    virtual ~NyCommonMainWindowInt();
    NyCommonMainWindowInt(const NyCommonMainWindowInt&) = delete;
    NyCommonMainWindowInt& operator=(const NyCommonMainWindowInt&) = delete;

    virtual void showAbout(QWidget* pParent);

protected:
    NyMainWindowBase* m_pWindow;
    QObject* m_pDelegate;
};

// Top-level window base: holds the client frame "nyMainWindowClient" of the
// derived form, the standard menus and the remembered window geometry.
class NyMainWindowBase : public QWidget
{
    Q_OBJECT
public:
    explicit NyMainWindowBase(QWidget* pParent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~NyMainWindowBase() override;

    void setLargeIcon(const QString& strPath);
    // Restores the saved geometry; without one uses w x h (or the size hint
    // when 0) centred on the screen when bCenter is set.
    void loadDefaultWindowPos(int nWidth, int nHeight, bool bCenter);
    void saveWindowPos();
    void setAppEventLoopStarted();
    bool isAppEventLoopStarted() const;

    // Adds the standard menus (Help with About) at the end of the menu bar.
    void appendStandardMenus(QMenuBar* pMenuBar);
    void postCreateDerivedMainWindow(bool bHasTitle, bool bResizable, QMenuBar* pMenuBar);
    // The hooks object is not owned.
    void setNyCommonMainWindowInt(NyCommonMainWindowInt* pInt);
    NyCommonMainWindowInt* nyCommonMainWindowInt() const;

    // The product's About box (what NyCommonMainWindowInt::showAbout shows).
    static void showAboutBox(QWidget* pParent);

protected:
    bool event(QEvent* pEvent) override;
    void moveEvent(QMoveEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private slots:
    void onAboutTriggered();

private:
    QString geometryKey() const;
    void retranslateStandardMenus();

    NyCommonMainWindowInt* m_pInt = nullptr;
    QMenu* m_pMenuHelp = nullptr;
    QAction* m_pActionAbout = nullptr;
    bool m_bLoopStarted = false;
    bool m_bPosLoaded = false;
};
