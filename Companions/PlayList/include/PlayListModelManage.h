#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QStandardItem;
class QStandardItemModel;
class QVlcTitleInfo;

// The playlist's items: files, and discs with their titles and chapters.
// Items and the play mode are kept across runs in the settings store.
class PlayListModelManage : public QObject
{
    Q_OBJECT
public:
    enum PlayMode { ModeOrder = 0, ModeRandom = 1, ModeSingle = 2 };
    enum ItemState { StateNone = 0, StatePlaying, StatePaused, StateStopped };
    // Item data roles.
    enum Role { PathRole = Qt::UserRole + 1, KindRole, TitleIdRole, ChapterIdRole, StateRole };
    enum Kind { KindFile = 0, KindDisc, KindTitle, KindChapter };

    static PlayListModelManage* instance();

    QStandardItemModel* model() const;

    // Records an opened file; bFromOutside: it was not started from the list.
    void onAddRecentPlayListMediaData(const QString& strPath, bool bFromOutside);
    void onAddDiscPlaylistData(const QString& strRoot);
    void onTitleInfoChanged(const QList<QVlcTitleInfo*>& listTitles);
    void onTitleInfoReTranslate(const QList<QVlcTitleInfo*>& listTitles);
    void onPlayingItem();
    void onPausePlayItem();
    void onStopPlayItem();
    void onRemoveCurChildItem();

    int playMode() const;
    void setPlayMode(int nMode);
    QString currentPath() const;
    void setCurrentPath(const QString& strPath);
    QStringList paths() const;
    void removePath(const QString& strPath);
    void clear();
    // Path of the item nStep away from the current one in the play mode's
    // order, or "" when there is none.
    QString nextPath(int nStep, bool bUser);

public slots:
    void onTitlePlayChange(int nTitle);
    void onChapterPlayChange(int nChapter);

signals:
    void currentChanged(const QString& strPath);

private:
    explicit PlayListModelManage(QObject* parent = nullptr);
    ~PlayListModelManage() override;
    void load();
    void save() const;

    QStandardItemModel* m_pModel;
    QString m_strCurrent;
    int m_nPlayMode = ModeOrder;
};
