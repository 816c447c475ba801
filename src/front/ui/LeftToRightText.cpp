/*
 * Wraps left-to-right text in Unicode isolate marks so it shows intact inside right-to-left
 * windows. A delegate applies the same wrapping to view items, changing only the drawn text.
 */
#include "front/ui/LeftToRightText.h"

#include <QAbstractItemView>

namespace kelvo::front {

QString LeftToRightText(const QString& text)
{
    // LEFT-TO-RIGHT ISOLATE … POP DIRECTIONAL ISOLATE.
    return text.isEmpty() ? text : QChar(0x2066) + text + QChar(0x2069);
}

void LeftToRightDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Text whose first strong letter is right to left, such as Persian, is drawn as it is.
    if (!option->text.isRightToLeft())
        option->text = LeftToRightText(option->text);
}

void ShowLeftToRightItems(QAbstractItemView& view)
{
    view.setItemDelegate(new LeftToRightDelegate(&view));
}

} // namespace kelvo::front
