#pragma once

#include "query/SelectListScan.h"

#include <QList>
#include <QString>

namespace kelvo::db {
class Connection;
}

// The output columns of the report being designed, and how they are read
// from a select list: "expression as 'Caption'" or "expression as ~N" (N a
// caption number), items separated by commas.
namespace kelvo::query {

struct SelectItem {
    QString FarsiText;
    QString EnglishText;    // the expression before " as "
    int CaptionNumber = -1; // -1 when the caption is given as text
    QString Caption;
    int Width = 1000;
    qint16 Alignment = 4;
    qint16 Merge = 0;
    qint16 TextFlag = 0;
};

struct SelectItemList {
    static constexpr int kCapacity = 1000;
    QList<SelectItem> items; // entry n of the list is items[n - 1]
    int count() const { return int(items.size()); }
};

// Count := 0.
void ClearSelectItems(SelectItemList& list);

// Fills the list from the stored query of report reportId, or from text
// when reportId is -1. Each item's Farsi text is its Persian reading
// (FarsiReader: column references, aggregates and subqueries in the
// dictionary's words); a "~N" alias takes caption N's text.
// On failure the list is left as it was.
void ParseSelectItems(SelectItemList& list, db::Connection& db, const QString& reportId, const QString& text);

// Appends one item; throws StoreFullError when the list holds 1000.
void AddSelectItem(SelectItemList& list, db::Connection& db, const QString& expression, int captionNumber,
                   const QString& caption);

// The select list with every "~N" alias shown as the matching item's
// caption in quotes, its apostrophes doubled (an empty caption when no item
// has that number).
QString MakeSelectDisplayText(const SelectItemList& list, const QString& selectText);

} // namespace kelvo::query
