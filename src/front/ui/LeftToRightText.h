#pragma once

#include <QString>
#include <QStyledItemDelegate>

namespace kelvo::front {

// Left-to-right text (an SQL expression, a table or column name, a path)
// set apart inside right-to-left text, so that its parentheses and
// punctuation stay where they are: "COUNT(tblInvoice.ID)" never shows as
// "(COUNT(tblInvoice.ID". For showing only: the marks are no part of data.
QString LeftToRightText(const QString& text);

// Shows a column's or a list's cells as left-to-right text in a
// right-to-left view, the data left as it is.
class LeftToRightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace kelvo::front
