#pragma once

#include <QFrame>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QModelIndex;
class QPoint;
class QToolButton;
class QTreeView;

// The playlist panel beside the video area.
class PlayListFrame : public QFrame
{
    Q_OBJECT
public:
    explicit PlayListFrame(QWidget* pParent = nullptr);
    ~PlayListFrame() override;

    void setParentWidget(QWidget* pWidget);
    // Cycles order -> random -> single -> order; returns the new mode (0, 1, 2).
    int onPlayListPlayModeSwitch();
    int playMode() const;
    // Path nStep (-1 or 1) away from the current item, "" when there is none.
    // Random never repeats the current item while others exist; single
    // returns "".
    QString getNextPlayPath(int nStep, bool bUser);

    // Width the panel takes when it is shown.
    int rememberedWidth() const;

public slots:
    void slSplitterMoved(int nPos, int nIndex);
    void onShowPlayList(bool bShow);

signals:
    void signalOpenDisc();
    void stopDiscPlayList();
    // Emitted to ask the window to open a path; calling it selects the path.
    void playmedia(const QString& strPath);
    void playmediaTitle(const QString& strPath, int nTitleId, int nChapterId);

protected:
    void changeEvent(QEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private slots:
    void onBtnPlayListAddClicked();
    void onBtnPlayListRemoveClicked();
    void onBtnPlayListClearClicked();
    void onBtnPlayListOpenDiscClicked();
    void onBtnPlayListStopDiscClicked();
    void onActionPlayListPlayTriggered();
    void onTreePlayListActivated(const QModelIndex& index);
    void onTreePlayListCustomContextMenuRequested(const QPoint& pos);
    void onModelCurrentChanged(const QString& strPath);
    void onModelTitlesChanged(const QString& strRoot);
    void onPlaymedia(const QString& strPath);
    void updateControls();

private:
    void createChildren();
    void retranslateUi();
    void restoreWidth();
    QModelIndex selectedIndex() const;
    QModelIndex topIndexOfPath(const QString& strPath) const;
    QString mediaFilter() const;

    QWidget* m_pParentWidget = nullptr;
    QLabel* m_pLblTitle = nullptr;
    QTreeView* m_pTree = nullptr;
    QToolButton* m_pBtnAdd = nullptr;
    QToolButton* m_pBtnRemove = nullptr;
    QToolButton* m_pBtnClear = nullptr;
    QToolButton* m_pBtnOpenDisc = nullptr;
    QToolButton* m_pBtnStopDisc = nullptr;
    QMenu* m_pMenu = nullptr;
    QAction* m_pActionPlay = nullptr;
    QAction* m_pActionAdd = nullptr;
    QAction* m_pActionRemove = nullptr;
    QAction* m_pActionClear = nullptr;
    QAction* m_pActionOpenDisc = nullptr;
    QAction* m_pActionStopDisc = nullptr;
    int m_nWidth = 0;
};
