/*
 * Declares bare Qt widgets whose class names and properties give a style sheet something to match
 * and to fill in. Q_OBJECT puts each class name into the meta-object, where type selectors find
 * it, and a qproperty rule writes through the Q_PROPERTY declarations when the widget is polished.
 * Some properties go through a getter and a setter, others name a public field with MEMBER, so a
 * test reads the outcome by a call or straight from the field.
 */
#pragma once

// Stand-ins with the class names, object names and skin properties that the
// player's windows carry, so that the style sheet can be applied and checked
// without the whole player. Style sheet selectors match on class names only.

#include <QColor>
#include <QDialog>
#include <QFrame>
#include <QMainWindow>
#include <QSize>
#include <QSlider>
#include <QString>
#include <QWidget>

class NyPlaySeekingBar : public QSlider
{
    Q_OBJECT
public:
    explicit NyPlaySeekingBar(QWidget* pParent = nullptr)
        : QSlider(Qt::Horizontal, pParent)
    {
    }
};

class PlayListFrame : public QFrame
{
    Q_OBJECT
public:
    explicit PlayListFrame(QWidget* pParent = nullptr);
};

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* pParent = nullptr);
};

class FormControlPanel : public QWidget
{
    Q_OBJECT
public:
    explicit FormControlPanel(QWidget* pParent = nullptr);
};

class DlgOpenNetStream : public QDialog
{
    Q_OBJECT
public:
    explicit DlgOpenNetStream(QWidget* pParent = nullptr);
};

class AdjustDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AdjustDialog(QWidget* pParent = nullptr);
};

// The path stays empty until a rule or a caller sets it; the setter only stores the string and
// neither opens nor checks the file.
class FrmWaiting : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString waitingGif READ waitingGif WRITE setWaitingGif)
public:
    explicit FrmWaiting(QWidget* pParent = nullptr);
    QString waitingGif() const { return m_strWaitingGif; }
    void setWaitingGif(const QString& strPath) { m_strWaitingGif = strPath; }

private:
    QString m_strWaitingGif;
};

class FfAddFileProcessingDlg : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString progressGif READ progressGif WRITE setProgressGif)
public:
    explicit FfAddFileProcessingDlg(QWidget* pParent = nullptr);
    QString progressGif() const { return m_strProgressGif; }
    void setProgressGif(const QString& strPath) { m_strProgressGif = strPath; }

private:
    QString m_strProgressGif;
};

// MEMBER properties have no setter, so a value from the style sheet lands in the field directly
// and no repaint or signal follows from it.
class QBluRayMenu : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QColor menuItemFontColor MEMBER m_clrNormal)
    Q_PROPERTY(QColor menuItemFontColorH MEMBER m_clrHover)
    Q_PROPERTY(QColor menuItemFontColorS MEMBER m_clrSelected)
    Q_PROPERTY(QColor menuItemFontColorI MEMBER m_clrInactive)
    Q_PROPERTY(QString menuListBgImage MEMBER m_strBgImage)
    Q_PROPERTY(QString menuListBgImageBorder MEMBER m_strBgImageBorder)
public:
    explicit QBluRayMenu(QWidget* pParent = nullptr);

    // Defaults of the real view, which the skin is expected to replace.
    QColor m_clrNormal{255, 255, 255};
    // Hover, selected and inactive start as pure red, green and blue, so a colour the skin failed
    // to set is easy to tell apart.
    QColor m_clrHover{255, 0, 0};
    QColor m_clrSelected{0, 255, 0};
    QColor m_clrInactive{0, 0, 255};
    QString m_strBgImage;
    QString m_strBgImageBorder;
};

class IconShowDlg : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString pausegroundImge MEMBER m_strPause)
    Q_PROPERTY(QString backwardImge MEMBER m_strBackward)
    Q_PROPERTY(QString forwardImge MEMBER m_strForward)
    Q_PROPERTY(QString volumUpImge MEMBER m_strVolumeUp)
    Q_PROPERTY(QString volumDownImge MEMBER m_strVolumeDown)
    Q_PROPERTY(QString snapshotImge MEMBER m_strSnapshot)
    Q_PROPERTY(QSize pausegroundSize MEMBER m_sizePause)
    Q_PROPERTY(QSize backgroundSize MEMBER m_sizeBackground)
public:
    explicit IconShowDlg(QWidget* pParent = nullptr);

    QString m_strPause, m_strBackward, m_strForward, m_strVolumeUp, m_strVolumeDown, m_strSnapshot;
    // Both sizes start at 33 x 33; a test can take any other value as proof that the skin was
    // applied.
    QSize m_sizePause{33, 33};
    QSize m_sizeBackground{33, 33};
};
