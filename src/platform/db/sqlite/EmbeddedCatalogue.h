#pragma once

#include "platform/db/sqlite/EmbeddedDialect.h"

#include <QHash>
#include <QMutex>
#include <QString>

struct sqlite3;

namespace kelvo::db {

class SqliteSession;

// The SQL Server type a declared column or parameter type stands for:
// "nvarchar(100)" is xtype 231 of length 200 (bytes, as syscolumns gives it).
struct SqlServerType {
    QString name;   // lower case, without size ("nvarchar")
    int xtype = 0;  // systypes.xtype
    int length = 0; // syscolumns.length; -1 for (max)
};
SqlServerType MapDeclaredType(const QString& declared);

// Installs the catalogue views sysobjects, syscolumns and systypes (views of
// the catalogue over its own schema, so they always show it as it is; made
// when missing or outdated). Tables and views are listed with xtype 'U' and
// 'V', stored procedures with 'P'; syscolumns lists the columns of tables
// and the parameters ("@name") of procedures.
void InstallCatalogueViews(SqliteSession& backend);

// The declared types of the catalogue's columns, as the dialect layer asks
// for them: read per table when first asked, and again after the schema
// changed (a table made, altered or dropped, a temporary one included).
class DeclaredColumnTypes final : public ColumnTypes {
public:
    explicit DeclaredColumnTypes(sqlite3* db) : m_db(db) {}
    bool isDateColumn(const QString& table, const QString& column) override;

private:
    sqlite3* m_db;
    QMutex m_mutex;
    qint64 m_schemaVersion = -1;
    QHash<QString, QHash<QString, bool>> m_dateColumns; // folded table → folded column → holds dates
};

// Object id of a stored procedure in sysobjects.
qint64 ProcedureObjectId(qint64 procedureId);

} // namespace kelvo::db
