/*
 * Produces Persian readings of stored reports through FarsiReader. StoredReportReading reads one
 * report's stored English query. FillMissingReadings first reads the whole list of reports that
 * lack a reading. It then reads and writes each one separately, recording per report whether the
 * write went through, was skipped, or failed.
 */
#include "query/StoredReadings.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "query/FarsiReading.h"
#include "repository/ReadingStatements.h"
#include "repository/StoredQuery.h"
#include "sql/SqlDialect.h"
#include "text/TextPrimitives.h"

namespace kelvo::query {

namespace {

// A long English query is stored in two parts, SQLQuery and the rest in Reserved.
QString WholeQuery(const db::Recordset& rs)
{
    return rs.text(QStringLiteral("SQLQuery")) + rs.text(QStringLiteral("Reserved"));
}

} // namespace

QString StoredReportReading(db::Connection& db, qint32 reportID)
{
    const QString english = repository::LoadStoredQuery(db, reportID).english;
    if (text::TrimBlanks(english).isEmpty())
        return {};
    return FarsiReader(db, reportID).query(english);
}

QList<FilledReading> FillMissingReadings(db::Connection& db, const QString& listCondition,
                                         const std::function<QString(qint32)>& refusal)
{
    const sql::Dialect dialect = db.dialect();
    QList<FilledReading> missing;
    QStringList queries;
    for (db::Recordset rs = db.openRecordset(repository::readings::MissingReadingsStatement(dialect, listCondition), {},
                                             db::CursorType::ForwardOnly);
         !rs.eof(); rs.moveNext()) {
        // missing and queries are parallel lists indexed alike, and both are filled before any
        // write begins.
        missing.append({rs.value(QStringLiteral("ID")).toInt(), rs.text(QStringLiteral("Title")), {}, {}});
        queries << WholeQuery(rs);
    }
    for (qsizetype i = 0; i < missing.size(); ++i) {
        FilledReading& report = missing[i];
        try {
            if (refusal) {
                // A non-empty reason from the refusal callback becomes the report's error, and the
                // report is skipped without a reading.
                report.error = refusal(report.reportID);
                if (!report.error.isEmpty())
                    continue;
            }
            const QString reading = FarsiReader(db, report.reportID).query(queries[i]);
            db::Transaction transaction(db);
            const qint64 written =
                db.execute(repository::readings::WriteReadingStatement(dialect), {reading, report.reportID})
                    .rowsAffected;
            transaction.commit();
            // Zero rows written means another reading is already stored; it is kept, and reading
            // stays empty.
            report.kept = written == 0;
            if (!report.kept)
                report.reading = reading;
        } catch (const db::DbError& e) {
            // Only database errors are caught per report; any other exception ends the whole call.
            report.error = e.fullText();
        }
    }
    return missing;
}

} // namespace kelvo::query
