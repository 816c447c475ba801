#include "repository/ReadingStatements.h"

#include "sql/SqlDialect.h"

namespace kelvo::repository::readings {

namespace {

// A long text column that holds no text: NULL, or (on SQL Server, whose
// ntext takes no "=") of no length. Oracle keeps an empty text as NULL.
QString Empty(const sql::Dialect& dialect, const QString& column)
{
    if (dialect.isOracle())
        return column + QStringLiteral(" Is Null");
    return QStringLiteral("(") + column + QStringLiteral(" Is Null Or DataLength(") + column + QStringLiteral(") = 0)");
}

} // namespace

QString MissingReadingsStatement(const sql::Dialect& dialect, const QString& listCondition)
{
    return QStringLiteral("Select ID, Title, SQLQuery, Reserved From tblKelvoReport Where Not ") +
           Empty(dialect, QStringLiteral("SQLQuery")) + QStringLiteral(" And ") +
           Empty(dialect, QStringLiteral("FarsiSQLQuery")) + listCondition + QStringLiteral(" Order By ID");
}

QString WriteReadingStatement(const sql::Dialect& dialect)
{
    return QStringLiteral("Update tblKelvoReport Set FarsiSQLQuery = ? Where ID = ? And ") +
           Empty(dialect, QStringLiteral("FarsiSQLQuery"));
}

} // namespace kelvo::repository::readings
