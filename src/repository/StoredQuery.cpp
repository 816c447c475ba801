/*
 * Reads and writes a report's stored query through the designer statements. On save it splits a
 * long English text across SQLQuery and Reserved, and on load it joins the two back together.
 */
#include "repository/StoredQuery.h"

#include "platform/db/Connection.h"
#include "repository/DesignStatements.h"

namespace kelvo::repository {

namespace {

// An empty text becomes a null value of QString type, so the column is stored as NULL rather than
// as an empty string.
QVariant TextOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

} // namespace

StoredQuery LoadStoredQuery(db::Connection& db, qint32 reportID)
{
    StoredQuery q;
    db::Recordset rs = db.openRecordset(designer::ReportRow(), {reportID});
    if (rs.eof())
        return q;
    q.found = true;
    q.sqlsp = rs.text(QStringLiteral("SQLSP"));
    q.farsiSqlsp = rs.text(QStringLiteral("FarsiSQLSP"));
    // Reserved is appended only when the recordset has that column, so a schema without it still
    // loads.
    if (!rs.isNull(QStringLiteral("SQLQuery")))
        q.english = rs.text(QStringLiteral("SQLQuery")) +
                    (rs.hasField(QStringLiteral("Reserved")) ? rs.text(QStringLiteral("Reserved")) : QString());
    q.farsi = rs.text(QStringLiteral("FarsiSQLQuery"));
    return q;
}

QueryParts SplitStoredQuery(const QString& english)
{
    return {english.left(kQueryPartLength), english.mid(kQueryPartLength)};
}

// A text of 8003 characters stores 8000 in SQLQuery and 3 in Reserved; a 5-character one stores
// NULL in Reserved. All five updates share one transaction, committed after the last of them.
void SaveStoredQuery(db::Connection& db, qint32 reportID, const QueryToSave& query)
{
    const QueryParts parts = SplitStoredQuery(query.english);
    db::Transaction transaction(db);
    db.execute(designer::UpdateSqlQuery(), {TextOrNull(parts.first), reportID});
    db.execute(designer::UpdateFarsiSqlQuery(), {TextOrNull(query.farsi), reportID});
    db.execute(designer::UpdateReserved(), {TextOrNull(parts.rest), reportID});
    db.execute(designer::UpdateIsStoredProcedure(), {query.isProcedure ? 1 : 0, reportID});
    db.execute(designer::UpdateProcedureCall(),
               {TextOrNull(query.isProcedure ? query.sqlsp : QString()),
                TextOrNull(query.isProcedure ? query.farsiSqlsp : QString()), reportID});
    transaction.commit();
}

} // namespace kelvo::repository
