/*
 * Maps query columns to numeric ids, loads dictionary tables into the query model, and reads the
 * current clause texts back into that model. RebuildQueryModel rebuilds the tables named in the
 * FROM clause and marks each column as selected, grouped or aggregated from the select and
 * group-by texts. It then refreshes the expression list of select items that hold arithmetic.
 * RegenerateClauses goes the other way, writing the select, from and group-by clauses from the
 * model and the select items. ApplyAggregatesToSelectItems relies on the tables and expressions
 * built earlier, and expands select items into one item per recorded aggregate.
 */
#include "query/QueryModel.h"

#include "platform/db/Connection.h"
#include "query/StoreFullError.h"
#include "query/Vocabulary.h"
#include "repository/DictionaryStatements.h"
#include "sql/SqlDialect.h"
#include "text/TextPrimitives.h"

#include <cmath>

namespace kelvo::query {

using namespace text;

// Tables and columns are both 1-based, with a block of 1000 ids per table: table 2, column 5 gives
// 1005.
ColumnId MakeColumnId(int tableIndex, int columnIndex)
{
    return (tableIndex - 1) * 1000 + columnIndex;
}

// Undoes MakeColumnId: floor(1005 / 1000) + 1 = 2.
int ColumnIdTable(ColumnId id)
{
    return int(std::floor(id / 1000.0)) + 1;
}

// The column part of the id: 1005 % 1000 = 5.
int ColumnIdColumn(ColumnId id)
{
    return id % 1000;
}

// Returns null unless both the table and the column decoded from the id fall inside the model's
// 1-based ranges.
const QueryColumn* FindColumn(const QueryTableList& model, ColumnId id)
{
    const int table = ColumnIdTable(id);
    const int column = ColumnIdColumn(id);
    if (table < 1 || table > model.count())
        return nullptr;
    const QueryTable& t = model.tables[table - 1];
    if (column < 1 || column > t.ColumnCount())
        return nullptr;
    return &t.Columns[column - 1];
}

// The cast only removes the const that the shared lookup added, because the model passed here is
// itself mutable.
QueryColumn* FindColumn(QueryTableList& model, ColumnId id)
{
    return const_cast<QueryColumn*>(FindColumn(std::as_const(model), id));
}

QString ColumnName(const QueryTableList& model, ColumnId id)
{
    const QueryColumn* c = FindColumn(model, id);
    return c ? c->Name : QString();
}

QString ColumnType(const QueryTableList& model, ColumnId id)
{
    const QueryColumn* c = FindColumn(model, id);
    return c ? c->Type : QString();
}

QString ColumnMajorView(const QueryTableList& model, ColumnId id)
{
    const QueryColumn* c = FindColumn(model, id);
    return c ? c->MajorView : QString();
}

QString ColumnMinorView(const QueryTableList& model, ColumnId id)
{
    const QueryColumn* c = FindColumn(model, id);
    return c ? c->MinorView : QString();
}

// Checks the whole id first, so an id with a valid table but a bad column still gives an empty
// name.
QString ColumnTableName(const QueryTableList& model, ColumnId id)
{
    return FindColumn(model, id) ? model.tables[ColumnIdTable(id) - 1].Name : QString();
}

QString ColumnReference(const QueryTableList& model, ColumnId id)
{
    const QueryColumn* c = FindColumn(model, id);
    return c ? model.tables[ColumnIdTable(id) - 1].Name + u'.' + c->Name : QString();
}

namespace {

// Counts by stepping a forward-only cursor to its end, so the count needs no record-count support
// from the recordset.
int CountRows(db::Connection& db, const QString& statement)
{
    db::Recordset rs = db.openRecordset(statement, {}, db::CursorType::ForwardOnly);
    int rows = 0;
    while (!rs.eof()) {
        ++rows;
        rs.moveNext();
    }
    return rows;
}

// Gives an empty text when the recordset lacks the field, so those column properties stay empty
// rather than failing the load.
QString OptionalText(const db::Recordset& rs, const QString& field)
{
    return rs.hasField(field) ? rs.text(field) : QString();
}

// The select list as the column tests read it: every "DISTINCT " removed,
// trimmed, and case-folded once so that each column's tests are plain
// substring searches.
struct SelectListForTests {
    QString folded;    // ESelect without DISTINCT, case-folded
    QString original;  // ESelect as it stands, for the aggregate scan
    QString foldedAll; // ESelect case-folded, to skip the scan for columns not in parentheses
    QString groupBy;   // EGroupBy case-folded
};

// Takes the select text by value because each occurrence found is cut out of the copy. The loop
// ends once no "(ref)" is left in it.
void RecordAggregates(QueryColumn& column, QString w, const QString& ref)
{
    const QString inParentheses = u'(' + ref + u')';
    while (true) {
        const qsizetype at = w.indexOf(inParentheses, 0, Qt::CaseInsensitive);
        if (at < 0)
            break;
        // Takes up to three characters before the parenthesis, fewer near the start of the text,
        // and compares them exactly with each aggregate's marker.
        const QStringView before = QStringView(w).mid(std::max<qsizetype>(0, at - 3), std::min<qsizetype>(3, at));
        QString aggregate;
        for (const AggregateWord& word : Aggregates()) {
            if (before == QStringView(word.marker)) {
                aggregate = QString::fromUtf16(word.sql);
                break;
            }
        }
        // An occurrence whose marker matches nothing still fills a slot, with an empty name.
        // Occurrences beyond kMaxAggregates are scanned and removed but not recorded.
        if (column.AggregateCount < kMaxAggregates)
            column.Aggregates[size_t(column.AggregateCount++)] = aggregate;
        const qsizetype sizeBefore = w.size();
        // When the name is empty, this removes every "(ref)" at once, so only one unnamed slot is
        // recorded.
        w.replace(aggregate + inParentheses, QString(), Qt::CaseInsensitive);
        // Letters that only look like an aggregate's ending ("XUNT(a.x)") are
        // not removed by the name: drop this occurrence so the scan moves on.
        if (w.size() == sizeBefore)
            w.remove(at, inParentheses.size());
    }
}

// Marks a column as selected only where its reference is followed by " as ". A bare reference with
// no alias is never counted.
void ReadColumn(QueryColumn& column, const QString& tableName, const SelectListForTests& select)
{
    const QString ref = QString(tableName + u'.' + column.Name).toCaseFolded();
    const QString& s = select.folded;
    const QString startAs = ref + u" as ";
    const QString commaBlankAs = u", " + startAs;
    const QString commaAs = u',' + startAs;
    const QString parenAs = u'(' + ref + u") as ";

    // Matching at the very start makes the column the first item without counting commas.
    if (s.startsWith(startAs)) {
        column.Selected = true;
        column.Position = 1;
    } else {
        qsizetype at = s.indexOf(commaBlankAs);
        if (at < 0)
            at = s.indexOf(commaAs);
        if (at < 0)
            at = s.indexOf(parenAs);
        // Example: in "t.a as 'x', t.b as 'y'" the text ", t.b as " starts at 10, and left(11)
        // holds one comma, so the position is 2.
        if (at >= 0) {
            column.Selected = true;
            // Commas up to and including the match's first character: the
            // comma that opens ", R as " counts.
            column.Position = 1 + int(QStringView(s).left(at + 1).count(u','));
        }
    }
    // A plain substring test on the folded GROUP BY text.
    column.Grouped = select.groupBy.contains(ref);
    // The aggregate scan uses the unfolded text with case-insensitive search, so the recorded
    // names keep the case they have in the aggregate table.
    if (select.foldedAll.contains(u'(' + ref + u')'))
        RecordAggregates(column, select.original, tableName + u'.' + column.Name);
}

} // namespace

// Empty when the dictionary has no rows for the name. The table name and description come from the
// first row, and every row adds one column in cursor order.
std::optional<QueryTable> LoadDictionaryTable(db::Connection& db, const QString& name)
{
    db::Recordset rs = db.openRecordset(repository::dictionary::DictionaryColumnsStatement(db.isOracle()), {name});
    if (rs.eof())
        return std::nullopt;
    QueryTable table;
    table.Name = rs.text(QStringLiteral("TableName"));
    table.Description = rs.text(QStringLiteral("TableDesc"));
    table.Columns.reserve(rs.recordCount() + 1);
    while (!rs.eof()) {
        QueryColumn column;
        column.Name = rs.text(QStringLiteral("ColumnName"));
        column.Description = rs.text(QStringLiteral("ColumnDesc"));
        column.Type = OptionalText(rs, QStringLiteral("ColumnType"));
        column.MajorView = OptionalText(rs, QStringLiteral("MajorView"));
        column.MinorView = OptionalText(rs, QStringLiteral("MinorView"));
        table.Columns.append(std::move(column));
        rs.moveNext();
    }
    return table;
}

// The capacity is the number of rows the dictionary statement returns, plus 2.
void InitQueryModel(QueryTableList& model, db::Connection& db)
{
    model.capacity = CountRows(db, repository::dictionary::DescribedTablesStatement(db.dialect(), true)) + 2;
}

// Builds the model in a local list and assigns it only at the end, so a failing dictionary query
// leaves the previous model untouched.
void RebuildQueryModel(QueryStores& stores, db::Connection& db)
{
    const QueryClauses& c = stores.clauses;
    QueryTableList model;
    model.capacity = CountRows(db, repository::dictionary::DescribedTablesStatement(db.dialect(), false)) + 2;
    SelectListForTests select;
    select.original = c.ESelect;
    select.foldedAll = c.ESelect.toCaseFolded();
    select.folded =
        TrimBlanks(QString(c.ESelect).remove(QStringLiteral("DISTINCT "), Qt::CaseInsensitive)).toCaseFolded();
    select.groupBy = c.EGroupBy.toCaseFolded();

    // Splits the FROM text on commas. The tables are appended in FROM order, which fixes the table
    // part of each ColumnId.
    QString rest = c.EFrom;
    while (!TrimBlanksView(rest).isEmpty()) {
        QString name;
        if (const qsizetype comma = rest.indexOf(u','); comma >= 0) {
            name = TrimBlanks(QStringView(rest).left(comma));
            rest = rest.mid(comma + 1);
        } else {
            name = TrimBlanks(rest);
            rest.clear();
        }
        std::optional<QueryTable> table = LoadDictionaryTable(db, name);
        // A name with no dictionary rows is skipped, so the following tables take lower table
        // indexes.
        if (!table)
            continue;
        for (QueryColumn& column : table->Columns)
            ReadColumn(column, table->Name, select);
        model.tables.append(std::move(*table));
    }
    stores.tables = std::move(model);
    // Rebuilt from the same clause texts, so the expressions stay in step with the new model.
    CollectExpressions(stores);
}

namespace {

// Accepts + - * / % only when the characters two places before and two places after are letters or
// digits. "a * 2" qualifies, but "a*2" and an operator at either edge of the text do not.
bool IsQualifyingOperator(QStringView s, qsizetype i) // i 0-based
{
    const QChar c = s[i];
    if (c != u'+' && c != u'-' && c != u'*' && c != u'/' && c != u'%')
        return false;
    return i >= 2 && i + 2 < s.size() && IsAlphaNumChar(s[i - 2]) && IsAlphaNumChar(s[i + 2]);
}

// Splits on the Farsi comma and returns the nth item (1-based), or empty when out of range.
QString FarsiItem(const QString& farsiSelect, int n)
{
    const QList<QStringView> parts = QStringView(farsiSelect).split(kFarsiComma);
    return n >= 1 && n <= parts.size() ? parts[n - 1].toString() : QString();
}

// Ignores an aggregate already held, and drops new ones once kMaxAggregates is reached.
void AddAggregate(std::array<QString, kMaxAggregates>& slots, int& count, const QString& aggregate)
{
    for (int i = 0; i < count; ++i) {
        if (slots[size_t(i)] == aggregate)
            return;
    }
    if (count < kMaxAggregates)
        slots[size_t(count++)] = aggregate;
}

} // namespace

// Walks the select list character by character. Each qualifying operator makes its whole
// comma-delimited item an expression, with the alias and aggregate calls stripped.
void CollectExpressions(QueryStores& stores)
{
    const QString& s = stores.clauses.ESelect;
    ExpressionList list;
    // Counts every comma, including those inside parentheses, so n matches the item index that
    // FarsiItem finds by splitting on Farsi commas.
    int n = 1;
    qsizetype b = 0; // 1-based position of the comma before the current item
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u',') {
            b = i + 1;
            ++n;
            continue;
        }
        if (!IsQualifyingOperator(s, i))
            continue;
        const qsizetype nextComma = Find(s, u",", Qt::CaseSensitive, i + 1);
        // With a 1-based span, b + 1 is the first character after the previous comma. When no
        // later comma exists, the item runs to the end of the text.
        QString item = TrimBlanks(Span(s, b + 1, nextComma > 0 ? nextComma : s.size() + 1));
        if (const qsizetype as = FindNoCase(item, u" as "); as > 0)
            item = TrimBlanks(Left(item, as - 1));
        QString aggregate;
        // "SUM(a.x * 2)" becomes "a.x * 2" with aggregate SUM: the call prefix is removed and the
        // last character chopped. If several aggregates match, the last one wins.
        for (const AggregateWord& word : Aggregates()) {
            const QString call = QStringView(word.sql) + u'(';
            if (item.contains(call, Qt::CaseInsensitive)) {
                aggregate = QString::fromUtf16(word.sql);
                item.remove(call, Qt::CaseInsensitive);
                item.chop(1);
            }
        }
        // One entry per item: a further operator of the same item only adds
        // its aggregate.
        auto found = std::find_if(list.items.begin(), list.items.end(),
                                  [&](const ExpressionItem& e) { return e.EnglishText == item; });
        // "SUM(a.x + 1)" and "MAX(a.x + 1)" reduce to the same text, so they share one entry
        // holding both aggregates.
        if (found != list.items.end()) {
            if (!aggregate.isEmpty())
                AddAggregate(found->Aggregates, found->AggregateCount, aggregate);
            continue;
        }
        // The list is local until the final assignment, so this throw leaves the previous
        // expression list in place.
        if (list.count() >= ExpressionList::kCapacity)
            throw StoreFullError(QStringLiteral("expression list"), ExpressionList::kCapacity);
        ExpressionItem entry;
        entry.EnglishText = item;
        if (!aggregate.isEmpty())
            AddAggregate(entry.Aggregates, entry.AggregateCount, aggregate);
        // Takes the Farsi item with the same index. This assumes both select lists are separated
        // at the same places.
        entry.FarsiOriginal = FarsiItem(stores.clauses.FSelect, n);
        QString farsi = entry.FarsiOriginal;
        for (const AggregateWord& word : Aggregates()) {
            const QString call = QStringView(word.farsi) + u'(';
            if (farsi.contains(call)) {
                farsi.remove(call);
                farsi.chop(1);
            }
        }
        farsi.remove(QStringLiteral("_)"));
        entry.FarsiText = TrimBlanks(farsi);
        list.items.append(std::move(entry));
    }
    stores.expressions = std::move(list);
}

// Writes the select, from and group-by clauses of both languages from the model and the select
// items. The WHERE and ORDER BY clauses are left as they are. No DISTINCT prefix is written.
void RegenerateClauses(QueryStores& stores)
{
    QueryClauses& c = stores.clauses;
    QString eSelect, fSelect, eFrom, fFrom, eGroupBy, fGroupBy;
    const auto join = [](QString& list, const QString& item, QStringView separator) {
        if (!list.isEmpty())
            list += separator;
        list += item;
    };
    for (const QueryTable& table : stores.tables.tables) {
        // A table without columns is left out of FROM, and its columns cannot be grouped.
        if (table.ColumnCount() < 1)
            continue;
        join(eFrom, table.Name, u", ");
        join(fFrom, table.Description, kFarsiListSeparator);
        for (const QueryColumn& column : table.Columns) {
            if (!column.Grouped)
                continue;
            join(eGroupBy, table.Name + u'.' + column.Name, u", ");
            join(fGroupBy, table.Description + u'_' + column.Description, kFarsiListSeparator);
        }
    }
    for (SelectItem& item : stores.selectItems.items) {
        // Resets the -1 marker that ApplyAggregatesToSelectItems puts on added captions.
        if (item.CaptionNumber == -1)
            item.CaptionNumber = 0;
        join(eSelect, item.EnglishText + u" as '" + QuoteEscape(TrimBlanks(item.Caption)) + u'\'', u", ");
        join(fSelect, item.FarsiText, kFarsiListSeparator);
    }
    c.ESelect = TrimBlanks(eSelect);
    c.FSelect = TrimBlanks(fSelect);
    c.EFrom = TrimBlanks(eFrom);
    c.FFrom = TrimBlanks(fFrom);
    c.EGroupBy = TrimBlanks(eGroupBy);
    c.FGroupBy = TrimBlanks(fGroupBy);
}

// Splits at the first dot and looks up the table and column as LIKE literals. Returns
// "TableDesc_ColumnDesc", falling back to the names where a description is null. Text without a
// dot, or with no match, is returned unchanged.
QString TranslateColumnRef(db::Connection& db, const QString& expression)
{
    const qsizetype dot = expression.indexOf(u'.');
    if (dot < 0)
        return expression;
    const QString table = TrimBlanks(QStringView(expression).left(dot));
    const QString column = TrimBlanks(QStringView(expression).mid(dot + 1));
    const sql::Dialect dialect = db.dialect();
    db::Recordset rs = db.openRecordset(repository::dictionary::ColumnReferenceStatement(),
                                        {dialect.likeLiteral(table), dialect.likeLiteral(column)});
    if (rs.eof())
        return expression;
    const QString tableText = rs.isNull(QStringLiteral("TableDesc")) ? rs.text(QStringLiteral("TableName"))
                                                                     : rs.text(QStringLiteral("TableDesc"));
    const QString columnText = rs.isNull(QStringLiteral("ColumnDesc")) ? rs.text(QStringLiteral("Name"))
                                                                       : rs.text(QStringLiteral("ColumnDesc"));
    return tableText + u'_' + columnText;
}

// True for a model of one table, and also for an empty one. Otherwise every table needs at least
// one "Table.Column" appearing case-insensitively in the WHERE text.
bool AllTablesConstrained(const QueryTableList& model, const QString& eWhere)
{
    if (model.count() == 1)
        return true;
    for (const QueryTable& table : model.tables) {
        const bool named = std::any_of(table.Columns.begin(), table.Columns.end(), [&](const QueryColumn& c) {
            return eWhere.contains(table.Name + u'.' + c.Name, Qt::CaseInsensitive);
        });
        if (!named)
            return false;
    }
    return true;
}

// Select items are parsed only when both SELECT and FROM were found. Otherwise they keep their
// previous contents.
bool SplitEnglishQuery(QueryStores& stores, db::Connection& db)
{
    const bool missing = SplitEnglishQuery(stores.clauses);
    if (!missing) {
        // The DISTINCT prefix belongs to the query, not to its first item.
        QString text = stores.clauses.EQuery;
        if (IsDistinctSelect(stores.clauses.ESelect)) {
            const qsizetype at = text.indexOf(QStringLiteral("DISTINCT "), 0, Qt::CaseInsensitive);
            if (at >= 0)
                text.remove(at, 9);
        }
        ParseSelectItems(stores.selectItems, db, QStringLiteral("-1"), text);
    }
    return missing;
}

} // namespace kelvo::query

namespace kelvo::query {

namespace {

// The text inside one aggregate call ("SUM(x)" → "x", with its function),
// or the text itself.
std::pair<QString, QString> WithoutAggregate(const QString& english)
{
    // Unwraps only when the whole trimmed text is a single call ending in ")"; "SUM(a.x) + 1"
    // stays whole.
    const QString t = TrimBlanks(english);
    for (const AggregateWord& word : Aggregates()) {
        const QString call = QStringView(word.sql) + u'(';
        if (t.startsWith(call, Qt::CaseInsensitive) && t.endsWith(u')'))
            return {TrimBlanks(QStringView(t).mid(call.size(), t.size() - call.size() - 1)),
                    QString::fromUtf16(word.sql)};
    }
    return {t, QString()};
}

// Points into a column or expression of the stores. This stays valid only while the tables and
// expressions are not rebuilt.
struct AggregatedTarget {
    const std::array<QString, kMaxAggregates>* aggregates = nullptr;
    int count = 0;
    QString farsi; // the Farsi name without aggregate
};

// Selected columns are matched first, case-insensitively on "Table.Column". Expressions are
// matched after them, by exact text.
std::optional<AggregatedTarget> TargetOf(const QueryStores& stores, const QString& base)
{
    for (const QueryTable& table : stores.tables.tables) {
        for (const QueryColumn& column : table.Columns) {
            if (!column.Selected)
                continue;
            if (base.compare(table.Name + u'.' + column.Name, Qt::CaseInsensitive) == 0)
                return AggregatedTarget{&column.Aggregates, column.AggregateCount,
                                        table.Description + u'_' + column.Description};
        }
    }
    for (const ExpressionItem& e : stores.expressions.items) {
        if (TrimBlanks(e.EnglishText) == base)
            return AggregatedTarget{&e.Aggregates, e.AggregateCount, e.FarsiText};
    }
    return std::nullopt;
}

} // namespace

// Builds the new list locally and replaces the select items only after the capacity check.
void ApplyAggregatesToSelectItems(QueryStores& stores)
{
    QList<SelectItem> items;
    QStringList done; // bases already written
    for (const SelectItem& item : stores.selectItems.items) {
        const auto [base, aggregate] = WithoutAggregate(item.EnglishText);
        const std::optional<AggregatedTarget> target = TargetOf(stores, base);
        // Items that name no known column or expression are copied unchanged.
        if (!target) {
            items.append(item);
            continue;
        }
        const QString folded = base.toCaseFolded();
        if (target->count == 0) {
            // Shown plainly; a second copy that only differed by its function goes.
            if (!aggregate.isEmpty() && done.contains(folded))
                continue;
            SelectItem plain = item;
            if (!aggregate.isEmpty()) {
                plain.EnglishText = base;
                plain.FarsiText = target->farsi;
            }
            done << folded;
            items.append(plain);
            continue;
        }
        // Only the first item of an aggregated base expands, and later items with the same base
        // are dropped.
        if (done.contains(folded))
            continue;
        done << folded;
        // With aggregates {SUM, MAX} and caption "Total", this yields SUM(base) captioned "Total"
        // and MAX(base) captioned "Total (w)", where w is MAX's Farsi word.
        for (int slot = 0; slot < target->count; ++slot) {
            const QString sqlName = (*target->aggregates)[size_t(slot)];
            // An empty slot comes from an occurrence whose marker matched no aggregate, and it
            // yields no item.
            if (sqlName.isEmpty())
                continue;
            SelectItem wrapped = item;
            wrapped.EnglishText = sqlName + u'(' + base + u')';
            const QString word = AggregateToFarsi(sqlName);
            wrapped.FarsiText = word + u'(' + target->farsi + u')';
            if (slot > 0) {
                wrapped.Caption = TrimBlanks(item.Caption) + QStringLiteral(" (") + word + u')';
                wrapped.CaptionNumber = -1;
            }
            items.append(wrapped);
        }
    }
    // The throw happens before assignment, so the previous select items remain.
    if (items.size() > SelectItemList::kCapacity)
        throw StoreFullError(QStringLiteral("select list"), SelectItemList::kCapacity);
    stores.selectItems.items = std::move(items);
}

} // namespace kelvo::query
