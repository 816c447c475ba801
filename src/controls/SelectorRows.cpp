/*
 * Builds and runs the listing statement for a selector's view, turns each record into a
 * SelectorRow, sorts the rows by name in text order, and gives linear, case-insensitive searches
 * over the loaded list that return row positions.
 */
#include "controls/SelectorRows.h"

#include "platform/db/Connection.h"
#include "text/Collation.h"

namespace kelvo::controls {

QString SelectorStatement(const QString& view, const QString& filter)
{
    QString sql = QStringLiteral("Select * From ") + view;
    // A filter of only blanks adds no Where clause, so the statement stays "Select * From V Order
    // By Name".
    if (!filter.trimmed().isEmpty())
        sql += QStringLiteral(" Where ") + filter;
    return sql + QStringLiteral(" Order By Name");
}

QList<SelectorRow> LoadSelectorRows(db::Connection& connection, const QString& view, const QString& filter)
{
    QList<SelectorRow> rows;
    if (view.trimmed().isEmpty())
        return rows;
    db::Recordset rs = connection.openRecordset(SelectorStatement(view, filter), {}, db::CursorType::ForwardOnly);
    // Checked once before the loop; in views without a Value column, row.value stays null and no
    // missing field is read.
    const bool hasValue = rs.hasField(QStringLiteral("Value"));
    while (!rs.eof()) {
        SelectorRow row;
        row.id = rs.value(QStringLiteral("ID")).toInt();
        row.code = rs.text(QStringLiteral("Code"));
        row.name = rs.text(QStringLiteral("Name"));
        if (hasValue)
            row.value = rs.value(QStringLiteral("Value"));
        rows.append(row);
        rs.moveNext();
    }
    // In Persian order whatever the server's collation.
    text::SortByText(rows, [](const SelectorRow& r) { return r.name; });
    return rows;
}

int FindRowByCode(const QList<SelectorRow>& rows, const QString& code)
{
    // The first match wins, so with duplicate codes the earlier row in name order is returned.
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].code.compare(code, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int FindRowById(const QList<SelectorRow>& rows, int id)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].id == id)
            return i;
    return -1;
}

QList<int> RowsWithCodePrefix(const QList<SelectorRow>& rows, const QString& prefix)
{
    QList<int> found;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].code.startsWith(prefix, Qt::CaseInsensitive))
            found.append(i);
    return found;
}

QList<int> RowsWithNameContaining(const QList<SelectorRow>& rows, const QString& part)
{
    QList<int> found;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].name.contains(part, Qt::CaseInsensitive))
            found.append(i);
    return found;
}

} // namespace kelvo::controls
