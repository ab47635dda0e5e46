#pragma once

#include <QStyledItemDelegate>

class QBluRayMenu;
class QListWidget;

// Paints the rows of a disc menu list: m_nRowsPerView rows fill the list's
// height, the text grows with the row and takes its colour from the view's
// properties (normal, under the mouse, selected, selected while inactive).
class QBluRayMenuItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    QBluRayMenuItemDelegate(QBluRayMenu* pMenu, QListWidget* pList, int nRowsPerView);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* pPainter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The font of a row: fFactor = 0.8 x row height / line spacing applied to
    // its pixel size, or else to its point size.
    static QFont scaledFont(const QFont& font, int nRowHeight);

private:
    QBluRayMenu* m_pMenu;
    QListWidget* m_pList;
    int m_nRowsPerView;
};
