/*
 * Makes a simple SQLite view accept UPDATE and DELETE after SQLite has refused to modify it. The
 * view's name comes from the connection's last error message. Its definition is read from
 * sqlite_master and tokenized with SqlTokens into one table, an optional alias, an optional WHERE
 * and the select items. Each item is either a table column or an expression. Temporary INSTEAD OF
 * triggers are then built that apply the change to the matching rows of that table. Joins,
 * DISTINCT, TOP, GROUP BY, UNION, LIMIT and aggregates make the parse throw DbError 4405 instead.
 */
#include "platform/db/sqlite/EmbeddedViews.h"

#include "platform/db/DbError.h"
#include "sql/SqlTokens.h"

#include <QStringList>

#include <sqlite3.h>

namespace kelvo::db {

using sql::NameValue;
using sql::ObjectName;
using sql::SqlToken;
using sql::SqlTokens;

namespace {

// One item of a view's select list: the view's column name, and the table
// column it shows (empty for an expression, which cannot be changed; its
// text is kept to find the row by).
struct ViewColumn {
    QString name;
    QString tableColumn;
    QString expression;
};

// The parsed view that readView builds and that rowCondition and triggersFor read.
struct SimpleView {
    QString table;
    QString qualifier; // the table's alias in the view, else its name
    QString where;     // empty: every row
    std::vector<ViewColumn> columns;
    QStringList keyColumns; // the table's primary key
};

struct TableColumn {
    QString name;
    bool key = false;
};

// Marked noreturn, so the parse can refuse at any point without a value to return.
[[noreturn]] void refuse(const QString& view, const QString& statement)
{
    throw DbError(QStringLiteral("The embedded store changes rows through a view only when the view reads one table "
                                 "without grouping, DISTINCT or TOP: view '%1' does not.")
                      .arg(view),
                  4405, statement);
}

// Ordering by pk puts non-key columns (pk 0) first and key columns in key order, so keyColumns
// lists a composite key in its own order. If prepare fails, the result is empty.
std::vector<TableColumn> tableColumns(sqlite3* db, const QString& table)
{
    std::vector<TableColumn> columns;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info(?1) ORDER BY pk", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            columns.push_back({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))),
                               sqlite3_column_int(stmt, 1) > 0});
    }
    // sqlite3_finalize accepts a null statement, so this also runs when prepare failed.
    sqlite3_finalize(stmt);
    return columns;
}

// Empty when no view has this name, which MakeViewWritable takes as "not about a view".
QString viewDefinition(sqlite3* db, const QString& view)
{
    QString text;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?1", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        const QByteArray name = view.toUtf8();
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    return text;
}

// Reads "CREATE VIEW v AS SELECT items FROM table [[AS] alias] [WHERE …]".
SimpleView readView(sqlite3* db, const QString& view, const QString& definition, const QString& statement)
{
    const SqlTokens t(definition);
    // Walks from the first token to the first "as" or "(". In "CREATE VIEW v AS SELECT …" this
    // stops at AS. A column list such as "v(a, b)" stops at "(" and is refused below.
    qsizetype k = t.next(-1);
    while (k >= 0 && !t.is(k, QLatin1String("as")) && !t.is(k, QLatin1String("(")))
        k = t.next(k);
    const qsizetype select = t.next(k);
    if (!t.is(k, QLatin1String("as")) || !t.is(select, QLatin1String("select")))
        refuse(view, statement);
    // The select list's items and the FROM, at the outer level.
    std::vector<std::pair<qsizetype, qsizetype>> items;
    qsizetype itemFrom = t.next(select), from = -1;
    // Splits the select list at outer-level commas and at FROM. Parentheses are jumped over with
    // closing(), so "SELECT a, f(b, c) x FROM t" gives two items: [a] and [f ( b , c ) x].
    for (k = itemFrom; k >= 0; k = t.next(k)) {
        if (t.is(k, QLatin1String("(")))
            k = t.closing(k);
        // closing() gives a negative index for an unbalanced parenthesis.
        if (k < 0)
            refuse(view, statement);
        const qsizetype n = t.next(k);
        if (t.is(n, QLatin1String(",")) || t.is(n, QLatin1String("from"))) {
            items.emplace_back(itemFrom, k);
            itemFrom = t.next(n);
            if (t.is(n, QLatin1String("from"))) {
                from = n;
                break;
            }
            k = n;
        }
    }
    // A select without FROM, such as "SELECT 1", is refused here, and so is one that starts with
    // DISTINCT or TOP.
    if (from < 0 || items.empty() || t.is(items.front().first, QLatin1String("distinct")) ||
        t.is(items.front().first, QLatin1String("top")))
        refuse(view, statement);
    SimpleView v;
    qsizetype last = -1;
    // ObjectName may read a qualified name; last receives its final token, where the alias search
    // starts.
    v.table = ObjectName(t, t.next(from), &last);
    v.qualifier = v.table;
    k = t.next(last);
    if (t.is(k, QLatin1String("as")))
        k = t.next(k);
    // Any name after the table that is not WHERE is taken as its alias, with or without AS.
    if (k >= 0 && (t[k].kind == SqlToken::Word || t[k].kind == SqlToken::QuotedName) &&
        !t.is(k, QLatin1String("where"))) {
        v.qualifier = NameValue(t, k);
        k = t.next(k);
    }
    if (t.is(k, QLatin1String("where"))) {
        // GROUP, ORDER, UNION and LIMIT are refused only at the outer level. Parenthesized
        // subqueries are skipped, so they may use these words.
        for (qsizetype w = t.next(k); w >= 0; w = t.next(w)) {
            if (t.is(w, QLatin1String("(")))
                w = t.closing(w);
            if (w < 0 || t.is(w, QLatin1String("group")) || t.is(w, QLatin1String("order")) ||
                t.is(w, QLatin1String("union")) || t.is(w, QLatin1String("limit")))
                refuse(view, statement);
        }
        v.where = t.span(t.next(k), t.previous(t.size()));
    } else if (k >= 0) {
        refuse(view, statement); // a join, a second table, GROUP BY, …
    }
    for (const auto& [first, end] : items) {
        const qsizetype beforeEnd = t.previous(end);
        // A bare "*" and a "q.*" both expand to every column of the table.
        if (first == end && t.is(first, QLatin1String("*"))) {
            for (const TableColumn& c : tableColumns(db, v.table))
                v.columns.push_back({c.name, c.name, QString()});
            continue;
        }
        if (t.is(end, QLatin1String("*")) && t.is(beforeEnd, QLatin1String("."))) {
            for (const TableColumn& c : tableColumns(db, v.table))
                v.columns.push_back({c.name, c.name, QString()});
            continue;
        }
        // The expression's last token, and the name the view gives it.
        qsizetype exprEnd = end;
        QString name;
        // The last token is an alias when it is a name, is not the c of "q.c", and follows a
        // non-punctuation token or ")". "price AS cost" and "f(x) cost" both name cost; "a + b"
        // has no alias because "+" precedes b.
        if (end != first && t[end].kind != SqlToken::Punct && t[end].kind != SqlToken::String &&
            t[end].kind != SqlToken::Number && !t.is(beforeEnd, QLatin1String(".")) &&
            (t[beforeEnd].kind != SqlToken::Punct || t.is(beforeEnd, QLatin1String(")")))) {
            name = NameValue(t, end);
            exprEnd = t.is(beforeEnd, QLatin1String("as")) ? t.previous(beforeEnd) : beforeEnd;
        }
        // An item is a plain column when it is a single non-literal token, or exactly three tokens
        // "q . c".
        const bool column = exprEnd == first ? t[first].kind != SqlToken::Punct && t[first].kind != SqlToken::Number &&
                                                   t[first].kind != SqlToken::String
                                             : t.is(t.previous(exprEnd), QLatin1String(".")) &&
                                                   t.previous(t.previous(exprEnd)) == first;
        // Rejects the item when one of its tokens is an aggregate name directly followed by "(".
        // The parenthesis test avoids the token scan for items that contain no "(" at all.
        if (!column && t.span(first, exprEnd).contains(u'('))
            for (const char* aggregate : {"count", "sum", "avg", "min", "max", "group_concat", "total"})
                for (qsizetype a = first; a <= exprEnd; a = t.next(a))
                    if (t.is(a, QLatin1String(aggregate)) && t.is(t.next(a), QLatin1String("(")))
                        refuse(view, statement);
        const QString tableColumn = column ? NameValue(t, exprEnd) : QString();
        // The view's name for the column is its alias, else the table column, else the expression
        // text.
        v.columns.push_back({name.isEmpty() ? (column ? tableColumn : t.span(first, exprEnd)) : name, tableColumn,
                             column ? QString() : t.span(first, exprEnd)});
    }
    for (const TableColumn& c : tableColumns(db, v.table))
        if (c.key)
            v.keyColumns << c.name;
    return v;
}

// The condition that finds, in the table as q, the row an OLD row of the
// view stands for: by the table's primary key when the view shows all of
// it (the key's index finds the row), else by every column and expression
// the view shows.
QString rowCondition(const SimpleView& v, const QString& q)
{
    QStringList match;
    if (!v.where.isEmpty())
        match << u'(' + v.where + u')';
    QStringList byKey;
    for (const QString& key : v.keyColumns)
        for (const ViewColumn& c : v.columns)
            if (c.tableColumn.compare(key, Qt::CaseInsensitive) == 0) {
                // IS rather than = lets a NULL in OLD match a NULL in the table.
                byKey << QStringLiteral("%1.%2 IS OLD.%3")
                             .arg(q, sql::DoubleQuoted(c.tableColumn), sql::DoubleQuoted(c.name));
                break;
            }
    // The key is used only when the view shows every key column. For a key (A, B) and a view
    // showing only A, rows are matched by all shown columns instead.
    if (!v.keyColumns.isEmpty() && byKey.size() == v.keyColumns.size())
        return (match + byKey).join(QStringLiteral(" AND "));
    for (const ViewColumn& c : v.columns)
        match << (c.tableColumn.isEmpty()
                      ? QStringLiteral("(%1) IS OLD.%2").arg(c.expression, sql::DoubleQuoted(c.name))
                      : QStringLiteral("%1.%2 IS OLD.%3")
                            .arg(q, sql::DoubleQuoted(c.tableColumn), sql::DoubleQuoted(c.name)));
    // "1" matches every row; this is reached only when the view has neither a WHERE nor any
    // column.
    return match.isEmpty() ? QStringLiteral("1") : match.join(QStringLiteral(" AND "));
}

QString triggersFor(const QString& view, const SimpleView& v)
{
    const QString q = sql::DoubleQuoted(v.qualifier);
    QStringList set, refusals;
    for (const ViewColumn& c : v.columns) {
        // An expression column cannot be written. Its RAISE aborts an UPDATE only when NEW differs
        // from OLD, so an update that leaves it unchanged still succeeds.
        if (c.tableColumn.isEmpty()) {
            refusals << QStringLiteral("SELECT RAISE(ABORT, 'Update or insert of view or function ''%1'' failed "
                                       "because it contains a derived or constant field.') WHERE NEW.%2 IS NOT OLD.%2;")
                            .arg(QString(view).replace(u'\'', QStringLiteral("''")), sql::DoubleQuoted(c.name));
            continue;
        }
        set << QStringLiteral("%1 = NEW.%2").arg(sql::DoubleQuoted(c.tableColumn), sql::DoubleQuoted(c.name));
    }
    // The table is aliased as the view's qualifier, so the WHERE text and the generated
    // conditions, which use that name, resolve inside the subquery.
    const QString rows = QStringLiteral("rowid IN (SELECT %1.rowid FROM %2 AS %1 WHERE %3)")
                             .arg(q, sql::DoubleQuoted(v.table), rowCondition(v, q));
    const QString prefix = QStringLiteral("kv_view_") + view;
    // TEMP triggers belong to this connection only. IF NOT EXISTS lets a second call for the same
    // view succeed without error.
    QString sql = QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 INSTEAD OF DELETE ON main.%2 BEGIN DELETE FROM "
                                 "%3 WHERE %4; END;")
                      .arg(sql::DoubleQuoted(prefix + QStringLiteral("_delete")), sql::DoubleQuoted(view),
                           sql::DoubleQuoted(v.table), rows);
    // The UPDATE trigger is made only when at least one column maps to a table column; otherwise
    // the view takes only DELETE.
    if (!set.isEmpty())
        sql += QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 INSTEAD OF UPDATE ON main.%2 BEGIN %3 UPDATE %4 "
                              "SET %5 WHERE %6; END;")
                   .arg(sql::DoubleQuoted(prefix + QStringLiteral("_update")), sql::DoubleQuoted(view),
                        refusals.join(u' '), sql::DoubleQuoted(v.table), set.join(QStringLiteral(", ")), rows);
    return sql;
}

} // namespace

bool MakeViewWritable(sqlite3* db, const QString& statement)
{
    static const QString head = QStringLiteral("cannot modify ");
    static const QString tail = QStringLiteral(" because it is a view");
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    if (!message.startsWith(head) || !message.endsWith(tail))
        return false;
    // Cuts the view's name out of the message: "cannot modify v because it is a view" gives v.
    const QString view = message.mid(head.size(), message.size() - head.size() - tail.size());
    const QString definition = viewDefinition(db, view);
    if (definition.isEmpty())
        return false;
    // readView throws DbError for a view that is not simple; the triggers are then never created.
    const QByteArray sql = triggersFor(view, readView(db, view, definition, statement)).toUtf8();
    char* error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // sqlite3_exec may leave error null, so an empty text is used in that case.
        const QString text = QString::fromUtf8(error ? error : "");
        sqlite3_free(error);
        throw DbError(QStringLiteral("Could not change rows through view '%1': %2").arg(view, text), 0, statement);
    }
    return true;
}

} // namespace kelvo::db
