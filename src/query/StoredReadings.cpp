#include "query/StoredReadings.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "query/FarsiReading.h"
#include "sql/SqlDialect.h"
#include "text/TextPrimitives.h"

namespace kelvo::query {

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

namespace {

// A long English query is stored in two parts, SQLQuery and the rest in Reserved.
QString WholeQuery(const db::Recordset& rs)
{
    return rs.text(QStringLiteral("SQLQuery")) + rs.text(QStringLiteral("Reserved"));
}

} // namespace

QString StoredReportReading(db::Connection& db, qint32 reportID)
{
    db::Recordset rs =
        db.openRecordset(QStringLiteral("Select SQLQuery, Reserved From tblKelvoReport Where ID = ?"), {reportID});
    const QString english = rs.eof() ? QString() : WholeQuery(rs);
    if (text::TrimBlanks(english).isEmpty())
        return {};
    return FarsiReader(db, reportID).query(english);
}

QList<FilledReading> FillMissingReadings(db::Connection& db, const QString& listCondition,
                                         const std::function<QString(qint32)>& refusal)
{
    const sql::Dialect dialect = sql::Dialect::Of(db);
    QList<FilledReading> missing;
    QStringList queries;
    for (db::Recordset rs =
             db.openRecordset(MissingReadingsStatement(dialect, listCondition), {}, db::CursorType::ForwardOnly);
         !rs.eof(); rs.moveNext()) {
        missing.append({rs.value(QStringLiteral("ID")).toInt(), rs.text(QStringLiteral("Title")), {}, {}});
        queries << WholeQuery(rs);
    }
    for (qsizetype i = 0; i < missing.size(); ++i) {
        FilledReading& report = missing[i];
        try {
            if (refusal) {
                report.error = refusal(report.reportID);
                if (!report.error.isEmpty())
                    continue;
            }
            const QString reading = FarsiReader(db, report.reportID).query(queries[i]);
            db::Transaction transaction(db);
            const qint64 written = db.execute(WriteReadingStatement(dialect), {reading, report.reportID}).rowsAffected;
            transaction.commit();
            report.kept = written == 0;
            if (!report.kept)
                report.reading = reading;
        } catch (const db::DbError& e) {
            report.error = e.fullText();
        }
    }
    return missing;
}

} // namespace kelvo::query
