/*
 * Reads the dictionary tables for the designer's tree and the value picker. DictionaryChildren
 * turns a node key into the matching statement and builds the child nodes. The lookup helpers bind
 * names as like literals and return a flag, none or an empty text when no row matches.
 * LoadColumnValues combines these steps. It reads the column's dictionary row and relation and
 * finds which table and display column name its values. It then refuses any name that is not a
 * plain identifier, and reads and sorts the distinct values.
 */
#include "repository/Dictionary.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "repository/DesignStatements.h"
#include "sql/SqlDialect.h"
#include "text/Collation.h"
#include "text/TextPrimitives.h"

#include <QRegularExpression>

namespace kelvo::repository {

namespace {

// %1 receives the refused name, so the error shows it.
inline const QString kUnsafeNameMessage = QStringLiteral(
    "نام «%1» در فرهنگ داده‌ها نام معتبري براي جدول يا ستون نيست.");
inline const QString kTrueText = QStringLiteral("درست");
inline const QString kFalseText = QStringLiteral("نادرست");

// A name the dictionary gives that a statement must name: letters, digits
// and "_#@$", optionally qualified by dots. Anything else could change the
// statement, so it is refused.
void RequirePlainName(const QString& name)
{
    // Example: "dbo.tblA" and "#tmp" match, while "a b", "x;y", "[x]" and "a." do not. The
    // expression is compiled once, on first use.
    static const QRegularExpression plain(
        QStringLiteral("^[A-Za-z_#@][A-Za-z0-9_#@$]*(\\.[A-Za-z_#@][A-Za-z0-9_#@$]*)*$"));
    if (!plain.match(name).hasMatch())
        throw db::DbError(kUnsafeNameMessage.arg(name));
}

} // namespace

// ---------------------------------------------------------------- dictionary

QList<DictionaryNode> DictionaryChildren(db::Connection& db, const QString& key, int currentSystemID)
{
    const sql::Dialect dialect = db.dialect();
    QList<DictionaryNode> nodes;
    // A key starting with S reads a system's tables, and one starting with T reads a table's
    // columns. Any other key, the root key included, reads the root's systems.
    if (key.startsWith(u'S')) {
        db::Recordset rs =
            db.openRecordset(designer::SystemTables(dialect), {key.mid(1).toInt()}, db::CursorType::ForwardOnly);
        QList<std::pair<int, DictionaryNode>> tables; // by their sort key (Type)
        while (!rs.eof()) {
            const QString name = rs.text(QStringLiteral("Name"));
            tables.append({rs.value(QStringLiteral("Type")).toInt(),
                           {u'T' + name, rs.text(QStringLiteral("Description")), name,
                            rs.value(QStringLiteral("HasChildren")).toInt() != 0}});
            rs.moveNext();
        }
        // Tables of one Type in the Persian order of their descriptions.
        text::SortByText(tables, [](const auto& t) { return t.second.description; });
        std::stable_sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [type, node] : tables)
            nodes.append(std::move(node));
    } else if (key.startsWith(u'T')) {
        const QString table = key.mid(1);
        db::Recordset rs = db.openRecordset(designer::TableColumns(dialect), {table}, db::CursorType::ForwardOnly);
        while (!rs.eof()) {
            const QString name = rs.text(QStringLiteral("Name"));
            // Column nodes never have children. Their key is the table's key plus "#" and the
            // column name, the form ColumnKeyReference reads.
            nodes.append({u'T' + table + u'#' + name, rs.text(QStringLiteral("Description")), name, false});
            rs.moveNext();
        }
    } else {
        db::Recordset rs =
            db.openRecordset(designer::RootSystems(dialect, currentSystemID), {}, db::CursorType::ForwardOnly);
        while (!rs.eof()) {
            const QString id = rs.text(QStringLiteral("ID"));
            nodes.append({u'S' + id, rs.text(QStringLiteral("Description")), rs.text(QStringLiteral("Name")), false});
            rs.moveNext();
        }
        // Whether a system has visible tables (described or not: a system
        // whose tables all lack a description still shows its expand sign).
        for (DictionaryNode& node : nodes) {
            // This runs one query per system, and a system with no visible table gets no expand
            // sign.
            node.hasChildren =
                !db.openRecordset(designer::SystemHasTables(), {node.key.mid(1).toInt()}, db::CursorType::ForwardOnly)
                     .eof();
        }
    }
    return nodes;
}

std::optional<int> SystemOfTable(db::Connection& db, const QString& table)
{
    const sql::Dialect dialect = db.dialect();
    db::Recordset rs = db.openRecordset(designer::SystemOfTable(), {dialect.likeLiteral(table)});
    // A value that ValOrMinusOne turns into -1 ends as none, the same as the no-row case.
    const int id = rs.eof() ? -1 : text::ValOrMinusOne(rs.text(QStringLiteral("SystemID")));
    return id == -1 ? std::nullopt : std::optional<int>(id);
}

QString ColumnKeyReference(const QString& key)
{
    // Example: "TtblA#Col" gives "tblA.Col". A key without the leading T keeps its first
    // character, and every "#" becomes a dot.
    return QString(key).replace(u'#', u'.').mid(key.startsWith(u'T') ? 1 : 0);
}

DictionaryColumnRow LoadDictionaryColumn(db::Connection& db, const QString& table, const QString& column)
{
    const sql::Dialect dialect = db.dialect();
    DictionaryColumnRow row;
    db::Recordset rs =
        db.openRecordset(designer::DictionaryColumn(), {dialect.likeLiteral(table), dialect.likeLiteral(column)});
    // found stays false and every text stays empty when no row matches.
    if (rs.eof())
        return row;
    row.found = true;
    row.description = rs.text(QStringLiteral("Description"));
    row.type = rs.text(QStringLiteral("Type"));
    row.majorView = rs.text(QStringLiteral("MajorView"));
    row.minorView = rs.text(QStringLiteral("MinorView"));
    row.isPrimaryKey = rs.value(QStringLiteral("IsPrimaryKey")).toInt() != 0;
    return row;
}

QString TableDescription(db::Connection& db, const QString& table)
{
    const sql::Dialect dialect = db.dialect();
    db::Recordset rs = db.openRecordset(designer::TableDescription(), {dialect.likeLiteral(table)});
    return rs.eof() ? QString() : rs.text(QStringLiteral("Description"));
}

namespace {

Relation ReadRelation(const db::Recordset& rs)
{
    return {rs.text(QStringLiteral("ForeignKey")), rs.text(QStringLiteral("DependentTable")),
            rs.text(QStringLiteral("ReferenceKey")), rs.text(QStringLiteral("ReferenceTable"))};
}

} // namespace

std::optional<Relation> RelationOfColumn(db::Connection& db, const QString& table, const QString& column)
{
    const sql::Dialect dialect = db.dialect();
    // The bind order is column, then table, matching the statement's ForeignKey and
    // DependentTable.
    db::Recordset rs =
        db.openRecordset(designer::RelationOfColumn(), {dialect.likeLiteral(column), dialect.likeLiteral(table)});
    if (rs.eof())
        return std::nullopt;
    // Only the first matching row is read.
    return ReadRelation(rs);
}

QList<Relation> RelationsBetween(db::Connection& db, const QString& a, const QString& b)
{
    QList<Relation> relations;
    // a, b, b, a fill both directions of the statement's or.
    db::Recordset rs = db.openRecordset(designer::RelationsBetween(), {a, b, b, a}, db::CursorType::ForwardOnly);
    while (!rs.eof()) {
        relations.append(ReadRelation(rs));
        rs.moveNext();
    }
    return relations;
}

QString DisplayColumnOf(db::Connection& db, const QString& table)
{
    const db::ProcedureResult result =
        db.callProcedure(QStringLiteral("spKelvoGetTableAlternativeName"),
                         {{QStringLiteral("@Table"), table},
                          {QStringLiteral("@NameAlt"), {}, db::ParameterDirection::Output},
                          {QStringLiteral("@DifferentNameAlt"), {}, db::ParameterDirection::Output},
                          {QStringLiteral("@DoCombine"), {}, db::ParameterDirection::Output}});
    // Only @NameAlt is read; the other outputs are declared but not used here.
    return text::TrimBlanks(result.parameter(QStringLiteral("@NameAlt")).toString());
}

// ---------------------------------------------------------------- a column's values

ColumnValueSource LoadColumnValues(db::Connection& db, const QString& table, const QString& column)
{
    ColumnValueSource source;
    // Returns before any query, with an empty type and no values.
    if (table.isEmpty() || column.isEmpty())
        return source;
    const DictionaryColumnRow row = LoadDictionaryColumn(db, table, column);
    source.type = row.type;
    source.majorView = row.majorView;
    source.minorView = row.minorView;

    QString referredTable, referredKey;
    // A relation sends the values to the table they refer to. Without one, a primary-key column
    // names its own table's rows. Otherwise there is no referred table and the values stay plain.
    if (const std::optional<Relation> relation = RelationOfColumn(db, table, column)) {
        referredTable = relation->referenceTable;
        referredKey = relation->referenceKey;
    } else if (row.isPrimaryKey) {
        referredTable = table;
        referredKey = column;
    }
    QString nameColumn;
    // Names are read only when the referred key is ID, in any case, because the names sub-select
    // joins on tblAlias.ID.
    if (!referredTable.isEmpty() && referredKey.toUpper() == QLatin1String("ID")) {
        nameColumn = DisplayColumnOf(db, referredTable);
        // The views come from the procedure only when there is no display column and the
        // dictionary row gave no major view. The minor view is replaced along with it.
        if (nameColumn.isEmpty() && source.majorView.isEmpty()) {
            const db::ProcedureResult views =
                db.callProcedure(QStringLiteral("spKelvoGetMajorMinorViews"),
                                 {{QStringLiteral("@ReferenceTable"), referredTable},
                                  {QStringLiteral("@MajorView"), {}, db::ParameterDirection::Output},
                                  {QStringLiteral("@MinorView"), {}, db::ParameterDirection::Output}});
            source.majorView = text::TrimBlanks(views.parameter(QStringLiteral("@MajorView")).toString());
            source.minorView = text::TrimBlanks(views.parameter(QStringLiteral("@MinorView")).toString());
        }
    }

    // The checks run just before the names are pasted into the statement, after the dictionary
    // reads above. The referred table and name column are checked only when the statement uses
    // them.
    RequirePlainName(table);
    RequirePlainName(column);
    const sql::Dialect dialect = db.dialect();
    const bool named = !nameColumn.isEmpty();
    if (named) {
        RequirePlainName(referredTable);
        RequirePlainName(nameColumn);
    }
    const QString statement = named
                                  ? designer::DistinctValuesWithNames(dialect, table, column, referredTable, nameColumn)
                                  : designer::DistinctValues(dialect, table, column);
    // The comparison ignores case, so "Bit" and "BIT" also show as the two texts.
    const bool bit = source.type.compare(QLatin1String("bit"), Qt::CaseInsensitive) == 0;
    db::Recordset rs = db.openRecordset(statement, {}, db::CursorType::ForwardOnly);
    while (!rs.eof()) {
        const QVariant value = rs.value(QStringLiteral("ColVal"));
        const QString raw = value.toString();
        // A nonzero bit value shows kTrueText and zero shows kFalseText, while raw keeps the
        // stored value.
        QString shown = bit ? (value.toInt() != 0 ? kTrueText : kFalseText) : raw;
        const QString name = named ? rs.text(QStringLiteral("ColDesc")) : QString();
        // Example: value 5 with the name "North" shows "5", then U+200C, then " -- North". The
        // zero-width non-joiner sits between the value and the separator.
        if (named)
            shown += QChar(0x200C) + QStringLiteral(" -- ") + name;
        source.values.append({shown, raw, name});
        rs.moveNext();
    }
    // Values with names in the Persian order of their names; text values
    // largest first in Persian order, whatever the server's collation;
    // numbers and dates keep the statement's order.
    if (named)
        text::SortByText(source.values, [](const ColumnValue& v) { return v.name; });
    else if (db::ColumnTypeOfDeclared(source.type).kind == db::ColumnType::Text)
        text::SortByText(
            source.values, [](const ColumnValue& v) { return v.raw; }, true);
    return source;
}

} // namespace kelvo::repository
