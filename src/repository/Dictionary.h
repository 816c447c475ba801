#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace kelvo::db {
class Connection;
}

// What the dictionary says of the host's systems, tables, columns and
// relations, and the distinct values of a column, as the query designer and
// the value picker read them.
namespace kelvo::repository {

// One child of a tree node, as the dictionary lists it.
struct DictionaryNode {
    QString key;         // "S"+ID, "T"+table, "T"+table+"#"+column
    QString description; // the Farsi description (for systems, the name)
    QString name;        // the database name
    bool hasChildren = false;
};
inline const QString kRootKey = QStringLiteral("n001");
// The children of the node with this key: the systems under the root, the
// visible described tables of a system, the described columns of a table.
QList<DictionaryNode> DictionaryChildren(db::Connection& db, const QString& key, int currentSystemID);
// The system of a table; none when the table is unknown or has none.
std::optional<int> SystemOfTable(db::Connection& db, const QString& table);
// "table.column" of a column node's key ("Ttable#column").
QString ColumnKeyReference(const QString& key);

struct DictionaryColumnRow {
    bool found = false;
    QString description, type, majorView, minorView;
    bool isPrimaryKey = false;
};
DictionaryColumnRow LoadDictionaryColumn(db::Connection& db, const QString& table, const QString& column);
QString TableDescription(db::Connection& db, const QString& table);

struct Relation {
    QString foreignKey, dependentTable, referenceKey, referenceTable;
};
std::optional<Relation> RelationOfColumn(db::Connection& db, const QString& table, const QString& column);
QList<Relation> RelationsBetween(db::Connection& db, const QString& a, const QString& b);
// The column that names a row of the table; empty when it has none.
QString DisplayColumnOf(db::Connection& db, const QString& table);

struct ColumnValue {
    QString shown; // the value, or the value and the name it refers to
    QString raw;
    QString name; // the name it refers to, if any
};
struct ColumnValueSource {
    QString type;
    QString majorView, minorView; // the selector's views, when known
    QList<ColumnValue> values;    // at most 32000 distinct values: by name, else largest first
};
// What the value picker offers for a column; an empty table or column gives
// an empty source. A name that is not a plain identifier is refused with a
// DbError (it would be pasted into the statement).
ColumnValueSource LoadColumnValues(db::Connection& db, const QString& table, const QString& column);

} // namespace kelvo::repository
