/*
 * Reads the host catalogue's stored procedures and their parameters, choosing SQL Server's
 * sysobjects/syscolumns or Oracle's ALL_PROCEDURES/ALL_ARGUMENTS by dialect. Names are passed as
 * the dialect's like literal with the escape clause appended, so wildcard characters in a name
 * match only themselves. ProcedureParameters turns the rows into ProcedureParameterInfo values,
 * and ProcedureSignature formats such a list as call text.
 */
#include "repository/Procedures.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "sql/SqlDialect.h"

#include <QStringList>

namespace kelvo::repository {

QString statements::ProcedureExists(const sql::Dialect& dialect)
{
    // Oracle compares upper() of both sides, so the lookup there ignores case.
    if (dialect.isOracle())
        return QStringLiteral("Select OBJECT_NAME from ALL_PROCEDURES where OBJECT_TYPE = 'PROCEDURE' and "
                              "upper(OBJECT_NAME) like upper(?)") +
               sql::Dialect::likeEscape();
    return QStringLiteral("Select ID from sysobjects where xtype = 'P' and name like ?") + sql::Dialect::likeEscape();
}

QString statements::ProcedureParameters(const sql::Dialect& dialect)
{
    // Lowercase quoted aliases keep the column names the reader asks for. The filters keep
    // standalone procedures, named top-level arguments only. Any direction other than IN,
    // including IN OUT, maps to 1, an output.
    if (dialect.isOracle())
        return QStringLiteral("Select ARGUMENT_NAME as \"name\", DATA_TYPE as \"type\", DATA_LENGTH as \"length\", "
                              "case when IN_OUT = 'IN' then 0 else 1 end as \"isOutParam\" from ALL_ARGUMENTS "
                              "where PACKAGE_NAME is null and ARGUMENT_NAME is not null and DATA_LEVEL = 0 and "
                              "upper(OBJECT_NAME) like upper(?)") +
               sql::Dialect::likeEscape() + QStringLiteral(" Order by POSITION");
    return QStringLiteral(
               "Select syscolumns.name, systypes.name as type, syscolumns.length, syscolumns.isOutParam "
               "from sysobjects inner join syscolumns on syscolumns.id = sysobjects.id "
               "inner join systypes on syscolumns.xusertype = systypes.xusertype where sysobjects.name like ?") +
           sql::Dialect::likeEscape() + QStringLiteral(" Order by ColOrder");
}

bool ProcedureExists(db::Connection& db, const QString& name)
{
    const sql::Dialect dialect = db.dialect();
    // Existence is just whether the query returned at least one row.
    return !db.openRecordset(statements::ProcedureExists(dialect), {dialect.likeLiteral(name)}).eof();
}

QList<ProcedureParameterInfo> ProcedureParameters(db::Connection& db, const QString& name)
{
    const sql::Dialect dialect = db.dialect();
    QList<ProcedureParameterInfo> parameters;
    db::Recordset rs = db.openRecordset(statements::ProcedureParameters(dialect), {dialect.likeLiteral(name)},
                                        db::CursorType::ForwardOnly);
    while (!rs.eof()) {
        parameters.append({rs.text(QStringLiteral("name")), rs.text(QStringLiteral("type")),
                           rs.value(QStringLiteral("length")).toInt(),
                           rs.value(QStringLiteral("isOutParam")).toInt() != 0});
        rs.moveNext();
    }
    return parameters;
}

// With parameters @a int and @b varchar (output) this yields "spX @a int, @b varchar OUTPUT"; an
// empty list still leaves a trailing space after the name.
QString ProcedureSignature(const QString& procedure, const QList<ProcedureParameterInfo>& parameters)
{
    QStringList items;
    for (const ProcedureParameterInfo& p : parameters)
        items << p.name + u' ' + p.type + (p.isOutput ? QStringLiteral(" OUTPUT") : QString());
    return procedure + u' ' + items.join(QStringLiteral(", "));
}

} // namespace kelvo::repository
