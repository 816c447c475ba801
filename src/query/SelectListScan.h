#pragma once

#include <QList>
#include <QString>

namespace kelvo::query {

// One item as the select-list reader finds it in the text.
struct ScannedSelectItem {
    QString expression;
    int captionNumber = -1; // the number of a "~N" alias, -1 for a quoted caption
    QString caption;        // a quoted caption without its quotes
    qsizetype aliasEnd = 0; // 1-based position in the scanned text of the alias's last character
};

// Reads the items of a query text's select list. The first six characters
// (the word "select") are dropped; each item is the text before " as "
// (lower case only). A quoted alias is one token up to its closing quote (a
// doubled quote stands for one), whatever it holds; any other alias runs to
// the next comma and is cut before "from" in any case. Only items whose alias
// is quoted or a number are returned. Pure.
QList<ScannedSelectItem> ScanSelectList(const QString& queryText);

} // namespace kelvo::query
