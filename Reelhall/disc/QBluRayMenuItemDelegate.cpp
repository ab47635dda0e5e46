/*
 * Draws the menu's rows so that a set number of them fills the list's height. sizeHint shares out
 * the viewport's height, scaledFont fits the font to the resulting row, and paint has the style
 * draw the row before writing the text itself in the colour the menu holds for the row's state.
 */
#include "QBluRayMenuItemDelegate.h"

#include "disc/QBluRayMenu.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>

QBluRayMenuItemDelegate::QBluRayMenuItemDelegate(QBluRayMenu* pMenu, QListWidget* pList, int nRowsPerView)
    : QStyledItemDelegate(pMenu), m_pMenu(pMenu), m_pList(pList), m_nRowsPerView(nRowsPerView)
{
}

QSize QBluRayMenuItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_pList && m_nRowsPerView > 0 && m_pList->viewport())
        return QSize(0, m_pList->viewport()->height() / m_nRowsPerView);
    return QStyledItemDelegate::sizeHint(option, index);
}

// Scales the font so that a line takes up 80 percent of the row. With a row of 50, a line spacing
// of 20 and 16 pixels the factor is 2, giving 32 pixels. A font set in points reports no pixel
// size and is scaled in points.
QFont QBluRayMenuItemDelegate::scaledFont(const QFont& font, int nRowHeight)
{
    QFont scaled = font;
    const int nSpacing = QFontMetrics(font).lineSpacing();
    if (nSpacing <= 0 || nRowHeight <= 0)
        return scaled;
    const double fFactor = 0.8 * nRowHeight / nSpacing;
    if (font.pixelSize() > 0)
        scaled.setPixelSize(qMax(1, int(font.pixelSize() * fFactor)));
    else if (font.pointSizeF() > 0)
        scaled.setPointSizeF(qMax(1.0, font.pointSizeF() * fFactor));
    return scaled;
}

void QBluRayMenuItemDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const QStyle* pStyle = m_pList ? m_pList->style() : QApplication::style();
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QString strText = opt.text;
    // The style would otherwise draw the text too, beneath the one below.
    opt.text.clear();
    pStyle->drawControl(QStyle::CE_ItemViewItem, &opt, pPainter, m_pList);

    pPainter->save();
    pPainter->setFont(scaledFont(pPainter->font(), opt.rect.height()));
    // Room on the left for the row's marker.
    const QRect rcText = opt.rect.adjusted(opt.rect.height() / 3, 0, 0, 0);
    // Shortened only after the font is set, since the width depends on it.
    strText = QFontMetrics(pPainter->font()).elidedText(strText, Qt::ElideRight, rcText.width());
    QColor color = m_pMenu->menuItemFontColor();
    const bool bSelected = opt.state & QStyle::State_Selected;
    // Selection goes before hovering, so a selected row keeps its colour under the mouse.
    if (bSelected && (opt.state & QStyle::State_Active))
        color = m_pMenu->menuItemFontColorS();
    else if (bSelected)
        color = m_pMenu->menuItemFontColorI();
    else if (opt.state & QStyle::State_MouseOver)
        color = m_pMenu->menuItemFontColorH();
    pPainter->setPen(color);
    pPainter->drawText(rcText, Qt::AlignLeft | Qt::AlignVCenter, strText);
    pPainter->restore();
}
