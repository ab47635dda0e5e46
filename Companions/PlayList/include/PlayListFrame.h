#pragma once

#include <QFrame>
#include <QString>

class QTreeView;
class QModelIndex;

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

public slots:
    void slSplitterMoved(int nPos, int nIndex);
    void onShowPlayList(bool bShow);

signals:
    void signalOpenDisc();
    void stopDiscPlayList();
    // Emitted to ask the window to open a path; calling it selects the path.
    void playmedia(const QString& strPath);
    void playmediaTitle(const QString& strPath, int nTitleId, int nChapterId);
};
