/*
 * Stores and reads a report's parameters and the grid of its parameter form, using statements from
 * the parameters statement set; the dialect supplies the statements that differ by server. Inserts
 * and updates share the bound-value list from DefinitionValues, where blank texts and absent IDs
 * become NULL. Reads turn NULL columns back into defaults. CreateParameter picks the report's next
 * number and inserts the row in one transaction, retrying when a concurrent insert took the same
 * number.
 */
#include "repository/ReportParameters.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "repository/ParameterStatements.h"
#include "sql/SqlDialect.h"

#include <algorithm>

namespace kelvo::repository {

namespace {

// NULL for a blank text, else the text trimmed.
QVariant TextOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QVariant() : QVariant(trimmed);
}

QVariant OptionalNumber(const std::optional<int>& n)
{
    return n ? QVariant(*n) : QVariant();
}

// A NULL column yields the fallback. Any other value goes through QVariant::toInt, so a
// non-numeric text gives 0.
int IntOr(const QVariant& v, int fallback)
{
    return v.isNull() ? fallback : v.toInt();
}

// The bound values of a definition from Name to CaptionID, in the order of
// the insert and update statements.
QVariantList DefinitionValues(const ParameterDefinition& p)
{
    // This order must match the placeholders of both statements: InsertParameter binds it after
    // ReportID and ParameterID, and UpdateParameter binds it before ParameterID and ReportID. Name
    // and Type are trimmed but never nulled, and visible is bound as 1 or 0.
    return {p.name.trimmed(),
            p.type.trimmed(),
            OptionalNumber(p.controlTypeID),
            TextOrNull(p.description),
            TextOrNull(p.majorView),
            TextOrNull(p.minorView),
            p.colSpan,
            p.rowSpan,
            p.sequence,
            p.visible ? 1 : 0,
            OptionalNumber(p.captionID)};
}

bool HasRows(db::Connection& db, const QString& statement, const QVariantList& values)
{
    // Only tests whether the first fetch is already at eof; no value is read.
    return !db.openRecordset(statement, values, db::CursorType::ForwardOnly).eof();
}

} // namespace

QStringList SqlTypeNames(db::Connection& db)
{
    QStringList names;
    for (db::Recordset rs = db.openRecordset(parameters::SqlTypeNames(), {}, db::CursorType::ForwardOnly); !rs.eof();
         rs.moveNext())
        names << rs.text(QStringLiteral("name"));
    return names;
}

QList<ControlTypeEntry> ControlTypes(db::Connection& db)
{
    QList<ControlTypeEntry> kinds;
    for (db::Recordset rs = db.openRecordset(parameters::ControlTypes(), {}, db::CursorType::ForwardOnly); !rs.eof();
         rs.moveNext())
        kinds.append({rs.value(QStringLiteral("ID")).toInt(), rs.text(QStringLiteral("Name"))});
    // stable_sort keeps the database's order among kinds with equal names.
    std::stable_sort(kinds.begin(), kinds.end(),
                     [](const ControlTypeEntry& a, const ControlTypeEntry& b) { return a.name < b.name; });
    return kinds;
}

QList<ParameterEntry> ParameterList(db::Connection& db, qint32 reportID)
{
    QList<ParameterEntry> entries;
    for (db::Recordset rs = db.openRecordset(parameters::ParameterList(), {reportID}, db::CursorType::ForwardOnly);
         !rs.eof(); rs.moveNext())
        entries.append({rs.value(QStringLiteral("ParameterID")).toInt(), rs.text(QStringLiteral("Description")),
                        rs.text(QStringLiteral("Name"))});
    return entries;
}

std::optional<ParameterDefinition> LoadParameter(db::Connection& db, qint32 reportID, qint32 parameterID)
{
    // The parameter ID is bound before the report ID, so a parameter number of another report
    // finds no row and gives none.
    db::Recordset rs = db.openRecordset(parameters::Parameter(), {parameterID, reportID}, db::CursorType::ForwardOnly);
    if (rs.eof())
        return std::nullopt;
    ParameterDefinition p;
    p.parameterID = parameterID;
    p.name = rs.text(QStringLiteral("Name"));
    p.type = rs.text(QStringLiteral("Type"));
    const QVariant control = rs.value(QStringLiteral("ControlTypeID"));
    p.controlTypeID = control.isNull() ? std::nullopt : std::optional<int>(control.toInt());
    p.description = rs.text(QStringLiteral("Description"));
    p.majorView = rs.text(QStringLiteral("MajorView"));
    p.minorView = rs.text(QStringLiteral("MinorView"));
    // NULL spans read as 1, a NULL Sequence as 0 and a NULL Visible as shown. Any non-zero Visible
    // counts as shown.
    p.colSpan = IntOr(rs.value(QStringLiteral("ColSpan")), 1);
    p.rowSpan = IntOr(rs.value(QStringLiteral("RowSpan")), 1);
    p.sequence = IntOr(rs.value(QStringLiteral("Sequence")), 0);
    p.visible = IntOr(rs.value(QStringLiteral("Visible")), 1) != 0;
    const QVariant caption = rs.value(QStringLiteral("CaptionID"));
    p.captionID = caption.isNull() ? std::nullopt : std::optional<int>(caption.toInt());
    return p;
}

int NextSequence(db::Connection& db, qint32 reportID)
{
    db::Recordset rs = db.openRecordset(parameters::MaxSequence(), {reportID}, db::CursorType::ForwardOnly);
    // No row and a NULL MAXSEQ (a report without parameters) both give 1. For example, a highest
    // Sequence of 7 gives 8.
    return rs.eof() ? 1 : IntOr(rs.value(QStringLiteral("MAXSEQ")), 0) + 1;
}

FormGrid LoadFormGrid(db::Connection& db, qint32 reportID)
{
    db::Recordset rs = db.openRecordset(parameters::FormGrid(db.dialect()), {reportID}, db::CursorType::ForwardOnly);
    FormGrid grid;
    // Without a row the FormGrid defaults stay. columnWidth is never read here, so it always keeps
    // kColumnWidth.
    if (!rs.eof()) {
        grid.columns = rs.value(QStringLiteral("Cols")).toInt();
        grid.rowHeight = rs.value(QStringLiteral("RowHeight")).toInt();
    }
    return grid;
}

bool CaptionTaken(db::Connection& db, qint32 reportID, int captionID)
{
    return HasRows(db, parameters::ParameterWithCaption(), {reportID, captionID});
}

bool TitleTaken(db::Connection& db, qint32 reportID, const QString& title, qint32 parameterID)
{
    // Bound in the order report, title, parameter. The trimmed title goes through the dialect's
    // likeLiteral, and parameterID keeps the parameter being edited from matching itself.
    return HasRows(db, parameters::OtherParameterWithTitle(),
                   {reportID, db.dialect().likeLiteral(title.trimmed()), parameterID});
}

qint32 CreateParameter(db::Connection& db, qint32 reportID, const ParameterDefinition& parameter)
{
    // The number and the row are written together. Where the server lets two
    // designers read the same highest number at once, the unique key on
    // (ReportID, ParameterID) refuses the second insert, which then takes the
    // next number.
    constexpr int kAttempts = 5;
    // Each attempt opens its own transaction. On a DbError the transaction leaves scope
    // uncommitted. Only a constraint violation loops again, up to kAttempts; any other error, or
    // the fifth violation, is rethrown to the caller.
    for (int attempt = 1;; ++attempt) {
        try {
            db::Transaction transaction(db);
            db::Recordset rs =
                db.openRecordset(parameters::NewParameterID(db.dialect()), {reportID}, db::CursorType::ForwardOnly);
            // No row or a NULL newParameterID gives 1, the first number of a report.
            const qint32 id = rs.eof() ? 1 : IntOr(rs.value(QStringLiteral("newParameterID")), 1);
            rs.close();
            // ReportID and the new number lead the bound list, so parameter.parameterID is not
            // used on insert.
            db.execute(parameters::InsertParameter(), QVariantList{reportID, id} + DefinitionValues(parameter));
            transaction.commit();
            return id;
        } catch (const db::DbError& e) {
            if (!e.isConstraintViolation() || attempt == kAttempts)
                throw;
        }
    }
}

void UpdateParameter(db::Connection& db, qint32 reportID, const ParameterDefinition& parameter)
{
    // The definition is bound first and the keys last (parameterID, then reportID). This is one
    // statement with no transaction.
    db.execute(parameters::UpdateParameter(),
               DefinitionValues(parameter) + QVariantList{parameter.parameterID, reportID});
}

void DeleteParameters(db::Connection& db, qint32 reportID, const QList<qint32>& parameterIDs)
{
    // All deletes share one transaction, so they are committed together. An empty list commits a
    // transaction with no statements.
    db::Transaction transaction(db);
    for (const qint32 id : parameterIDs)
        db.execute(parameters::DeleteParameter(), {id, reportID});
    transaction.commit();
}

void DeleteAllParameters(db::Connection& db, qint32 reportID)
{
    db.execute(parameters::DeleteAllParameters(), {reportID});
}

std::optional<int> StoredFormColumns(db::Connection& db, qint32 reportID)
{
    db::Recordset rs = db.openRecordset(parameters::ReportRow(), {reportID}, db::CursorType::ForwardOnly);
    if (rs.eof())
        return std::nullopt;
    // A row with a NULL Cols gives 1, while no row gives none. This lets a caller tell a missing
    // report from one without a column count.
    return IntOr(rs.value(QStringLiteral("Cols")), 1);
}

bool ParameterWiderThan(db::Connection& db, qint32 reportID, int columns)
{
    return HasRows(db, parameters::ParameterWiderThan(), {reportID, columns});
}

void SaveFormGrid(db::Connection& db, qint32 reportID, int columns, int rowHeight)
{
    // Bound as columns, rowHeight, then reportID for the Where. The column width is never written.
    db.execute(parameters::UpdateFormGrid(), {columns, rowHeight, reportID});
}

void CreateParameterForColumn(db::Connection& db, qint32 reportID, const QString& table, const QString& column)
{
    // The procedure's arguments are bound by name, so their order here does not matter.
    db.callProcedure(parameters::CreateParameterProcedure(), {{QStringLiteral("@ReportID"), reportID},
                                                              {QStringLiteral("@TableName"), table},
                                                              {QStringLiteral("@ColumnName"), column}});
}

} // namespace kelvo::repository
