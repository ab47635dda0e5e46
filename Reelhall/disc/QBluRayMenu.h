#pragma once

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

class QBluRayMenuItemDelegate;
class QListWidget;
class QListWidgetItem;
class QVBoxLayout;
class QVlcPlayer;
class QVlcTitleInfo;

// The player's own Blu-ray menu, laid over the paused video: the disc's
// thumbnail (or the skin's picture) as background, a catalog in the lower
// left ("Play Movie", "Chapter", "Audio", "Subtitle", "Other Titles") and
// beside it the choices of the catalog entry picked. Works with the mouse
// and the keyboard (arrows, Enter, Escape).
class QBluRayMenu : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QColor menuItemFontColor READ menuItemFontColor WRITE setMenuItemFontColor)
    Q_PROPERTY(QColor menuItemFontColorH READ menuItemFontColorH WRITE setMenuItemFontColorH)
    Q_PROPERTY(QColor menuItemFontColorS READ menuItemFontColorS WRITE setMenuItemFontColorS)
    Q_PROPERTY(QColor menuItemFontColorI READ menuItemFontColorI WRITE setMenuItemFontColorI)
    Q_PROPERTY(QString menuListBgImage READ menuListBgImage WRITE setMenuListBgImage)
    Q_PROPERTY(QString menuListBgImageBorder READ menuListBgImageBorder WRITE setMenuListBgImageBorder)
public:
    // Item types: the catalog's entries, then the kinds of choices.
    enum ItemType
    {
        PlayMovie = 10001,
        Chapter = 10002,
        Audio = 10003,
        Subtitle = 10004,
        OtherTitles = 10005,
        ChapterItem = 20001,
        AudioItem = 20002,
        SubtitleItem = 20003,
        TitleItem = 20004
    };

    explicit QBluRayMenu(QWidget* pParent = nullptr);
    ~QBluRayMenu() override;

    void setPlayer(QVlcPlayer* pPlayer);
    QVlcPlayer* player() const { return m_pPlayer; }
    void clearCatalogSelection();
    // Focus on the catalog's first entry, for the keyboard.
    void focusCatalog();

    QColor menuItemFontColor() const { return m_colorItem; }
    void setMenuItemFontColor(const QColor& color) { m_colorItem = color; }
    QColor menuItemFontColorH() const { return m_colorItemH; }
    void setMenuItemFontColorH(const QColor& color) { m_colorItemH = color; }
    QColor menuItemFontColorS() const { return m_colorItemS; }
    void setMenuItemFontColorS(const QColor& color) { m_colorItemS = color; }
    QColor menuItemFontColorI() const { return m_colorItemI; }
    void setMenuItemFontColorI(const QColor& color) { m_colorItemI = color; }
    QString menuListBgImage() const { return m_strBgImage; }
    void setMenuListBgImage(const QString& strPath);
    // "top,right,bottom,left".
    QString menuListBgImageBorder() const;
    void setMenuListBgImageBorder(const QString& strBorder);
    QRect bgImageBorder() const { return m_rcBgImageBorder; }

    QListWidget* catalogList() const { return m_pCatalog; }
    QListWidget* subItemsList() const { return m_pSubItems; }
    QFrame* catalogFrame() const { return m_pCatalogFrame; }
    QFrame* subItemsFrame() const { return m_pSubItemsFrame; }

    // The built-in background: "bd_menu_bg.png" under the product resources,
    // else the same picture in the current skin's images.
    static QImage builtInBackground();

signals:
    void fullscreen();
    void popupContextMenu(bool bShow);

public slots:
    void onTitleInfoChanged();
    // An open track list follows the engine's streams, which a seek may make anew.
    void onTrackInfoChanged();
    void onCatalogItemClicked(QListWidgetItem* pItem);
    void onSubItemsItemClicked(QListWidgetItem* pItem);
    void paintMenuBackground(QPainter* pPainter, QRect rcRect);
    void paintRectBackground(QPainter* pPainter, QRect rcOutput, QImage imgBgImage, QRect rcBgImageBorder);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void fillCatalog();
    void retranslateCatalog();
    void fillSubItems(int nType);
    void releaseTitles();
    bool handleKey(QListWidget* pList, QKeyEvent* pEvent);
    static QString catalogText(int nType);

    QVlcPlayer* m_pPlayer = nullptr;
    QList<QVlcTitleInfo*> m_listTitles;
    int m_nSubItemsType = 0;
    QFrame* m_pCatalogFrame;
    QFrame* m_pSubItemsFrame;
    QListWidget* m_pCatalog;
    QListWidget* m_pSubItems;
    QBluRayMenuItemDelegate* m_pCatalogDelegate;
    QBluRayMenuItemDelegate* m_pSubItemsDelegate;

    QColor m_colorItem{255, 255, 255};
    QColor m_colorItemH{255, 0, 0};
    QColor m_colorItemS{0, 255, 0};
    QColor m_colorItemI{0, 0, 255};
    QString m_strBgImage;
    QImage m_imgBgImage;
    QRect m_rcBgImageBorder{0, 0, -1, -1};
    QImage m_imgBuiltIn;
};
