/*
 * Reads and writes a caller report's drill-down links, using statements from the parameters
 * statement set on the given connection. A dialog lists the called report's parameters with
 * ParametersByNumber and finds the called report with LinkedReport. LoadLinkMapping then takes
 * that parameter list and returns one entry per element, filled from the stored links. SaveLinks
 * writes the edited entries back in one transaction. None of the functions keeps state between
 * calls.
 */
#include "repository/ReportLinks.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "repository/ParameterStatements.h"
#include "sql/SqlDialect.h"

namespace kelvo::repository {

QList<NumberedParameter> ParametersByNumber(db::Connection& db, qint32 reportID)
{
    QList<NumberedParameter> parameters;
    for (db::Recordset rs =
             db.openRecordset(repository::parameters::ParametersByNumber(), {reportID}, db::CursorType::ForwardOnly);
         !rs.eof(); rs.moveNext())
        parameters.append({rs.value(QStringLiteral("ParameterID")).toInt(), rs.text(QStringLiteral("Name"))});
    return parameters;
}

// Only the first row is read, so a caller whose links name several reports gets whichever one the
// statement returns first.
std::optional<qint32> LinkedReport(db::Connection& db, qint32 callerID)
{
    db::Recordset rs =
        db.openRecordset(repository::parameters::LinksOfCaller(), {callerID}, db::CursorType::ForwardOnly);
    if (rs.eof())
        return std::nullopt;
    return rs.value(QStringLiteral("CalledReportID")).toInt();
}

QList<LinkMapping> LoadLinkMapping(db::Connection& db, qint32 callerID, qint32 calledID,
                                   const QList<NumberedParameter>& calledParameters)
{
    // Pre-sized with default entries (calledParameterID -1, no source), so the result always has
    // calledParameters.size() entries and parameters without a stored link stay unset.
    QList<LinkMapping> mapping(calledParameters.size());
    for (db::Recordset rs = db.openRecordset(repository::parameters::LinksBetween(), {callerID, calledID},
                                             db::CursorType::ForwardOnly);
         !rs.eof(); rs.moveNext()) {
        const qint32 fed = rs.value(QStringLiteral("CalledParameterID")).toInt();
        // Linear scan for the parameter with the same ID. A link whose parameter is not in the
        // list is dropped, and when two rows feed the same parameter, the later row overwrites the
        // entry.
        for (qsizetype i = 0; i < calledParameters.size(); ++i) {
            if (calledParameters[i].parameterID != fed)
                continue;
            LinkMapping& entry = mapping[i];
            entry.calledParameterID = fed;
            entry.callerReportColumn = rs.text(QStringLiteral("CallerReportColumn"));
            const QVariant parameter = rs.value(QStringLiteral("CallerParameterID"));
            // NULL or blank becomes -1, the marker for "not fed by a parameter". For example, a
            // row with column "Total" and a NULL parameter gives callerReportColumn "Total" and
            // callerParameterID -1.
            entry.callerParameterID =
                parameter.isNull() || parameter.toString().trimmed().isEmpty() ? -1 : parameter.toInt();
            break;
        }
    }
    return mapping;
}

void SaveLinks(db::Connection& db, qint32 callerID, std::optional<qint32> calledID, const QList<LinkMapping>& mapping)
{
    db::Transaction transaction(db);
    // The old links are deleted inside the transaction, so a failure before commit keeps them.
    // Without a calledID, this delete is the whole effect.
    db.execute(repository::parameters::DeletePrimaryLinks(db.dialect()), {callerID});
    if (calledID) {
        for (const LinkMapping& entry : mapping) {
            // Only entries with a chosen source and a known called parameter are stored. An empty
            // column and a -1 parameter are bound as NULL.
            if (!entry.hasSource() || entry.calledParameterID == -1)
                continue;
            db.execute(repository::parameters::InsertLink(),
                       {callerID, *calledID, entry.calledParameterID,
                        entry.callerReportColumn.isEmpty() ? QVariant() : QVariant(entry.callerReportColumn),
                        entry.callerParameterID == -1 ? QVariant() : QVariant(entry.callerParameterID)});
        }
    }
    transaction.commit();
}

void DeleteLinks(db::Connection& db, qint32 callerID)
{
    // A single statement with no transaction of its own.
    db.execute(repository::parameters::DeleteAllLinks(), {callerID});
}

} // namespace kelvo::repository
