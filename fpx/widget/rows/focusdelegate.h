#pragma once
// The item delegate of the option pop-ups' tables: a cell is painted as the standard styled delegate paints it,
// but never with the keyboard-focus rectangle, so that the highlighted option shows only the selection colours.

#include <QStyledItemDelegate>

class FocusDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
