#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class MainWindow;
class PlaybackSpeed;
class QAction;
class QDialog;
class QMenu;

// The keys users of other players reach for, beside the window's own: F11
// and F full screen, M mute, Shift+Left/Right 5 s, Ctrl+Left/Right 60 s,
// Home and End, "." one frame while paused, [ ] and Backspace the speed,
// Page Up/Down the chapters. They work in full screen too (the picture is a
// window of its own there). Also here: File > Open Folder..., Help >
// Keyboard Shortcuts, and the window title naming the media playing.
class KeyboardShortcuts : public QObject
{
    Q_OBJECT
public:
    explicit KeyboardShortcuts(MainWindow* pWindow);
    ~KeyboardShortcuts() override;

    PlaybackSpeed* speed() const { return m_pSpeed; }
    // Every shortcut of the window and its top-level window with what it
    // does, one row per key, in menu order.
    QList<QPair<QString, QKeySequence>> shortcutRows() const;
    // "name – Reelhall" while media is open, the product's name otherwise.
    static QString windowTitleFor(const QString& strMediaName, const QString& strProduct);

public slots:
    void showShortcutsPage();
    // Seeks by nSeconds from the position playing, within the media.
    void seekBy(int nSeconds);
    void seekToStart();
    void seekToEnd();
    void frameStep();
    void toggleMute();
    void updateWindowTitle();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QAction* addKeyAction(const char* pszName, std::initializer_list<QKeySequence> listKeys);
    void retranslate();
    void joinHelpMenu(QMenu* pMenu);
    void seekTo(double dSeconds, bool bForward);

    MainWindow* m_pWindow;
    PlaybackSpeed* m_pSpeed;
    QMenu* m_pMenuHelp = nullptr;
    bool m_bOwnHelpMenu = true;
    QAction* m_pActionShortcuts = nullptr;
    QAction* m_pActionOpenFolder = nullptr;
    QList<QAction*> m_listKeyActions;
    QDialog* m_pPage = nullptr;
};
