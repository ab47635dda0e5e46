#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QStandardItem;
class QStandardItemModel;
class QVlcTitleInfo;

// The playlist's items: files, and discs with their titles and chapters.
// Items and the play mode are kept across runs in the settings store.
class PlayListModelManage : public QObject
{
    Q_OBJECT
public:
    enum PlayMode
    {
        ModeOrder = 0,
        ModeRandom = 1,
        ModeSingle = 2
    };
    enum ItemState
    {
        StateNone = 0,
        StatePlaying,
        StatePaused,
        StateStopped
    };
    // Item data roles.
    enum Role
    {
        PathRole = Qt::UserRole + 1,
        KindRole,
        TitleIdRole,
        ChapterIdRole,
        StateRole
    };
    enum Kind
    {
        KindFile = 0,
        KindDisc,
        KindTitle,
        KindChapter
    };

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
    // Makes the listed file or disc current; "" leaves no current item and
    // an unlisted path changes nothing.
    void setCurrentPath(const QString& strPath);
    QStringList paths() const;
    void removePath(const QString& strPath);
    void clear();
    // Path of the item nStep away from the current one in the play mode's
    // order, or "" when there is none. The answer becomes the current item.
    QString nextPath(int nStep, bool bUser);

    // Appends files that are not listed yet, leaving the current item alone.
    void addFiles(const QStringList& listPaths);
    // Puts the files at the end of the list in the given order, moving the
    // ones already listed (a folder opened as a playlist plays in its order).
    void placeFiles(const QStringList& listPaths);
    // Kind of the listed file or disc with that path, -1 when not listed.
    int kindOfPath(const QString& strPath) const;
    // State shown on the current item.
    int currentState() const;
    // Replaces the items and the play mode with those in the settings store.
    void reloadFromSettings();
    // The form in which disc roots are listed: forward slashes, trailing "/".
    static QString normalizedDiscRoot(const QString& strRoot);

public slots:
    void onTitlePlayChange(int nTitle);
    void onChapterPlayChange(int nChapter);

signals:
    void currentChanged(const QString& strPath);
    // Titles and chapters were put under the disc item with that root.
    void titlesChanged(const QString& strRoot);

private:
    explicit PlayListModelManage(QObject* parent = nullptr);
    ~PlayListModelManage() override;
    void load();
    void save() const;

    QStandardItem* findItem(const QString& strPath) const;
    QStandardItem* currentItem() const;
    QStandardItem* appendItem(const QString& strPath, int nKind, bool bAskDrive);
    void makeCurrent(QStandardItem* pItem);
    void setState(int nState);
    void refreshMarks();
    void addFileChapters(QStandardItem* pFile, const QList<QVlcTitleInfo*>& listTitles);
    QString titleText(const QVlcTitleInfo* pTitle, int nRow) const;
    static QString chapterText(const QString& strName, int nRow);
    // bAskDrive: use the volume label when the disc sits in an optical drive.
    static QString displayName(const QString& strPath, int nKind, bool bAskDrive);

    QStandardItemModel* m_pModel;
    QString m_strCurrent;
    QString m_strPendingNext; // chosen by nextPath, not opened yet
    int m_nPlayMode = ModeOrder;
    int m_nState = StateNone;
    int m_nPlayingTitle = -1;
    int m_nPlayingChapter = -1;
};
