/*
 * Reads a report's header and a few single values from the report tables, and runs the maintenance
 * refills. Each reader opens a statement from ReportStatements and reads only the first row. It
 * gives none or an empty text when there is no row. Ids and dates are converted on the way, so a
 * null stays distinguishable from 0 or a date.
 */
#include "repository/ManagerRecords.h"

#include "platform/db/Connection.h"
#include "repository/ReportStatements.h"
#include "sql/SqlDialect.h"

namespace kelvo::repository {

namespace {

std::optional<qint32> OptionalId(const QVariant& v)
{
    // A null id becomes none, not 0; any other value goes through QVariant::toInt.
    return v.isNull() ? std::nullopt : std::optional<qint32>(v.toInt());
}

// A stored date: a date value, or text that begins with yyyy-MM-dd (as a
// save writes it) or is yyyy/MM/dd; null when it is neither.
QDate StoredDate(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    // Only the first ten characters are tried with each format, so "2021-03-05 10:20:00" gives 5
    // March 2021. The last try is an ISO parse of the whole text, and text that fails it gives an
    // invalid date.
    for (const char* format : {"yyyy-MM-dd", "yyyy/MM/dd", "M/d/yyyy"}) {
        const QDate date = QDate::fromString(text.left(10), QLatin1String(format));
        if (date.isValid())
            return date;
    }
    return QDate::fromString(text, Qt::ISODate);
}

// The first field of the first row; empty without a row.
QString FirstText(db::Connection& db, const QString& statement, const QString& field)
{
    db::Recordset rs = db.openRecordset(statement);
    // Rows after the first are ignored.
    return rs.eof() ? QString() : rs.text(field);
}

} // namespace

std::optional<ReportHeader> LoadReportHeader(db::Connection& db, qint32 reportID)
{
    ReportHeader h;
    {
        db::Recordset rs = db.openRecordset(reports::ReportRow(), {reportID});
        if (rs.eof())
            return std::nullopt;
        h.id = rs.value(QStringLiteral("ID")).toInt();
        h.notes = rs.text(QStringLiteral("Notes"));
        h.title = rs.text(QStringLiteral("Title"));
        h.alias = rs.text(QStringLiteral("Alias"));
        h.isGeneral = rs.isSet(QStringLiteral("IsGeneral"));
        h.makeSecure = rs.isSet(QStringLiteral("MakeSecure"));
        h.mediaVisible = rs.isSet(QStringLiteral("MediaVisible"));
        h.makeTree = rs.isSet(QStringLiteral("MakeTree"));
        h.showFlatternParameters = rs.isSet(QStringLiteral("ShowFlatternParameters"));
        h.creatorID = OptionalId(rs.value(QStringLiteral("CreatorID")));
        h.createDate = StoredDate(rs.value(QStringLiteral("CreateDate")));
        h.systemID = OptionalId(rs.value(QStringLiteral("SystemID")));
        h.formTypeID = OptionalId(rs.value(QStringLiteral("FormTypeID")));
        h.groupID = OptionalId(rs.value(QStringLiteral("GroupID")));
        // treeFlag is set only for a stored 1, while makeTree follows isSet.
        const QVariant makeTree = rs.value(QStringLiteral("MakeTree"));
        h.treeFlag = !makeTree.isNull() && makeTree.toInt() == 1;
    }
    // A report without a creator shows no name (there is no row to read).
    if (h.creatorID)
        h.creatorName = FirstText(db, reports::CreatorName(db.dialect(), *h.creatorID), reports::kCreatorNameField);
    return h;
}

QString UserFullName(db::Connection& db, qint32 userID)
{
    return FirstText(db, reports::UserFullName(db.dialect(), userID), QStringLiteral("FullName"));
}

std::optional<QString> ReadBasePath(db::Connection& db)
{
    db::Recordset rs = db.openRecordset(reports::BasePathView());
    if (rs.eof())
        return std::nullopt;
    return rs.text(QStringLiteral("BasePath"));
}

std::optional<QString> ReadHelpBasePath(db::Connection& db)
{
    db::Recordset rs = db.openRecordset(reports::HelpBasePath(db.dialect()));
    if (rs.eof())
        return std::nullopt;
    return rs.text(QStringLiteral("BasePath"));
}

qint64 UpdateDictionaryTables(db::Connection& db)
{
    // The procedure's return value is passed back as a 64-bit number.
    return db.callProcedure(QStringLiteral("spKelvoUpdateTables")).returnValue.toLongLong();
}

std::optional<qint32> ReportFormType(db::Connection& db)
{
    db::Recordset rs = db.openRecordset(reports::ReportFormType());
    if (rs.eof())
        return std::nullopt;
    // A row whose FormTypeID is null also gives none.
    return OptionalId(rs.value(QStringLiteral("FormTypeID")));
}

void RefillMaintenanceTables(db::Connection& db)
{
    const sql::Dialect dialect = db.dialect();
    // On SQL Server one procedure does the refill. On Oracle each statement runs in one
    // transaction, which is committed only after all of them have run.
    if (!dialect.isOracle()) {
        db.execute(reports::MaintenanceProcedure());
        return;
    }
    // Each table is emptied and refilled; all four together or none.
    db::Transaction transaction(db);
    for (const QString& statement : reports::RefillMaintenanceTables())
        db.execute(statement);
    transaction.commit();
}

} // namespace kelvo::repository
