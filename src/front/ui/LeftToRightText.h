#pragma once

#include <QString>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace kelvo::front {

// Left-to-right text (an SQL expression, a table or column name, a path)
// set apart inside right-to-left text, so that its parentheses and
// punctuation stay where they are: "COUNT(tblInvoice.ID)" never shows as
// "(COUNT(tblInvoice.ID". For showing only: the marks are no part of data.
QString LeftToRightText(const QString& text);

// Shows the cells of a column or a list that begin left to right (an SQL
// expression, an English name, "@Name") as left-to-right text in a
// right-to-left view; Persian cells as they are; the data left as it is.
class LeftToRightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Gives a view (a list, a tree, a table, a combo box's list) the delegate.
void ShowLeftToRightItems(QAbstractItemView& view);

} // namespace kelvo::front
