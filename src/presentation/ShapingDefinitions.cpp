/*
 * Reads and writes a report's shaping settings in the repository: the per-column layout rows of
 * its normal and distributed presentations, merge types, row colours, row expressions, number
 * formats, distribution and chart. Each function takes an open connection and a report ID and runs
 * fixed repository statements with bound values. Writers that run several statements open a
 * Transaction and commit only after the last one, so an exception on the way skips the commit.
 * SaveMerge and SaveDistribution first call SyncLayoutRows so that the per-column updates after it
 * have rows to change, and optional repository columns are probed by catching DbError.
 */
#include "presentation/ShapingDefinitions.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "repository/Captions.h"
#include "repository/ReportStatements.h"
#include "repository/ShapingStatements.h"
#include "text/PersianText.h"

namespace kelvo::presentation {

namespace {

// Maps an absent number to a NULL value for binding.
QVariant OptionalNumber(const std::optional<int>& n)
{
    return n ? QVariant(*n) : QVariant();
}

} // namespace

QString LayoutTable(LayoutKind presentation)
{
    // Distributed selects the distributed table, Normal the other.
    return repository::shaping::LayoutTable(presentation == LayoutKind::Distributed);
}

void SyncLayoutRows(db::Connection& db, qint32 reportID, LayoutKind presentation, const QList<GridColumn>& columns)
{
    const QString table = LayoutTable(presentation);
    // Columns are numbered from 0 here; each gets one lookup, and an insert only when the lookup
    // returns no row.
    for (int i = 0; i < columns.size(); ++i) {
        if (!db.openRecordset(repository::shaping::LayoutRow(table), {reportID, i}, db::CursorType::ForwardOnly).eof())
            continue;
        db.execute(repository::shaping::InsertLayoutRow(table), {reportID, i, columns[i].alignment, columns[i].width});
    }
    // The bound is the last column index, n - 1; with no columns it is -1.
    db.execute(repository::shaping::DeleteLayoutRowsAfter(table), {reportID, int(columns.size()) - 1});
}

QHash<int, int> StoredMergeTypes(db::Connection& db, qint32 reportID, LayoutKind presentation)
{
    QHash<int, int> types;
    // A later row with the same column number replaces an earlier one in the hash.
    for (db::Recordset rs = db.openRecordset(repository::shaping::LayoutRows(LayoutTable(presentation)), {reportID},
                                             db::CursorType::ForwardOnly);
         !rs.eof(); rs.moveNext())
        types.insert(rs.value(QStringLiteral("ColumnNumber")).toInt(), rs.value(QStringLiteral("MergeType")).toInt());
    return types;
}

bool HasMerge(db::Connection& db, qint32 reportID, LayoutKind presentation)
{
    return !db.openRecordset(repository::shaping::MergedLayoutRows(LayoutTable(presentation)), {reportID},
                             db::CursorType::ForwardOnly)
                .eof();
}

void SaveMerge(db::Connection& db, qint32 reportID, LayoutKind presentation, const QList<GridColumn>& columns,
               const QHash<int, int>& types)
{
    db::Transaction transaction(db);
    // Syncing first gives every column 0 to n - 1 a row, since the merge types are written by
    // update statements.
    SyncLayoutRows(db, reportID, presentation, columns);
    for (int c = 0; c < columns.size(); ++c)
        db.execute(repository::shaping::UpdateMergeType(LayoutTable(presentation)), {types.value(c, 0), reportID, c});
    // The report is marked merged only after every column update, inside the same transaction.
    db.execute(repository::shaping::SetMerged(), {1, reportID});
    transaction.commit();
}

void RemoveMerge(db::Connection& db, qint32 reportID)
{
    db::Transaction transaction(db);
    db.execute(repository::shaping::SetMerged(), {0, reportID});
    // Both presentations are cleared whichever one was merged.
    db.execute(repository::shaping::ClearMergeTypes(LayoutTable(LayoutKind::Normal)), {reportID});
    db.execute(repository::shaping::ClearMergeTypes(LayoutTable(LayoutKind::Distributed)), {reportID});
    transaction.commit();
}

int ReadColoringType(db::Connection& db, qint32 reportID)
{
    try {
        db::Recordset rs = db.openRecordset(repository::reports::ReportRow(), {reportID}, db::CursorType::ForwardOnly);
        // No row, a NULL value or a read error all give 1.
        if (rs.eof() || rs.isNull(QStringLiteral("ColoringType")))
            return 1;
        return rs.value(QStringLiteral("ColoringType")).toInt();
    } catch (const db::DbError&) {
        return 1; // a report that cannot be read colours as the default
    }
}

QList<RowColourRule::Value> LoadColourValues(db::Connection& db, qint32 reportID)
{
    QList<RowColourRule::Value> values;
    // Value text is read after AsciiDigits and text that does not parse becomes a default Number
    // rather than failing; colours are read as 64-bit and cut to 32 bits, matching SaveRowColors,
    // which widens them to qint64.
    for (db::Recordset rs =
             db.openRecordset(repository::reports::ReportColours(), {reportID}, db::CursorType::ForwardOnly);
         !rs.eof(); rs.moveNext())
        values.append({Number::Parse(text::AsciiDigits(rs.text(QStringLiteral("Value")))).value_or(Number()),
                       quint32(rs.value(QStringLiteral("ForeColor")).toLongLong()),
                       quint32(rs.value(QStringLiteral("BackColor")).toLongLong())});
    return values;
}

RowColourRule LoadRowColors(db::Connection& db, qint32 reportID)
{
    RowColourRule rule;
    // Colour values are loaded even when the report row is missing; type and column keep
    // RowColourRule's defaults where the row is absent or NULL.
    rule.values = LoadColourValues(db, reportID);
    db::Recordset report = db.openRecordset(repository::reports::ReportRow(), {reportID}, db::CursorType::ForwardOnly);
    if (report.eof())
        return rule;
    if (!report.isNull(QStringLiteral("ColoringType")))
        rule.type = report.value(QStringLiteral("ColoringType")).toInt();
    if (!report.isNull(QStringLiteral("ColoryReportColumn")))
        rule.gridColumn = report.value(QStringLiteral("ColoryReportColumn")).toInt();
    return rule;
}

void SaveRowColors(db::Connection& db, qint32 reportID, const RowColourRule& rule)
{
    db::Transaction transaction(db);
    // A negative grid column is stored as NULL.
    db.execute(repository::shaping::UpdateColouring(),
               {rule.gridColumn < 0 ? QVariant() : QVariant(rule.gridColumn), rule.type, reportID});
    // Colours are replaced wholesale: every stored row is deleted, then each value inserted in
    // list order.
    db.execute(repository::shaping::DeleteColours(), {reportID});
    for (const RowColourRule::Value& v : rule.values)
        db.execute(repository::shaping::InsertColour(),
                   {reportID, v.value.toText(), qint64(v.foreColor), qint64(v.backColor)});
    transaction.commit();
}

QList<StoredExpression> LoadExpressions(db::Connection& db, qint32 reportID)
{
    QList<StoredExpression> expressions;
    for (db::Recordset rs =
             db.openRecordset(repository::reports::ReportExpressions(), {reportID}, db::CursorType::ForwardOnly);
         !rs.eof(); rs.moveNext()) {
        StoredExpression s;
        RowExpression& e = s.expression;
        e.title = rs.text(QStringLiteral("Name"));
        const QVariant caption = rs.value(QStringLiteral("CaptionID"));
        if (!caption.isNull())
            s.captionID = caption.toInt();
        // A blank name falls back to the caption text only for a positive caption ID; a caption ID
        // of 0 keeps the blank title.
        if (e.title.trimmed().isEmpty() && s.captionID.value_or(0) > 0)
            e.title = repository::JoinedCaptionText(rs);
        e.general = rs.text(QStringLiteral("GeneralExpression"));
        // A NULL first-row expression means the general one applies to the first row too.
        e.firstRow =
            rs.isNull(QStringLiteral("FirstRowExpression")) ? e.general : rs.text(QStringLiteral("FirstRowExpression"));
        const QVariant sign = rs.value(QStringLiteral("JustShowPositiveValue"));
        // NULL leaves positiveOnly unset, distinct from false.
        if (!sign.isNull())
            e.positiveOnly = sign.toInt() != 0;
        expressions.append(s);
    }
    return expressions;
}

void SaveExpressions(db::Connection& db, qint32 reportID, const QList<StoredExpression>& expressions)
{
    db::Transaction transaction(db);
    // Every stored expression is deleted first, so one removed from the list does not remain.
    db.execute(repository::shaping::DeleteExpressions(), {reportID});
    for (int i = 0; i < expressions.size(); ++i) {
        const RowExpression& e = expressions[i].expression;
        // positiveOnly stays three-valued: unset as NULL, true as 1, false as 0.
        db.execute(repository::shaping::InsertExpression(),
                   {reportID, i, e.title, e.general, e.positiveOnly ? QVariant(*e.positiveOnly ? 1 : 0) : QVariant(),
                    e.firstRow, OptionalNumber(expressions[i].captionID)});
    }
    transaction.commit();
}

std::optional<NumberFormat> StoredNumberFormat(const db::Recordset& row)
{
    const QString field = QStringLiteral("NumberFormat");
    // Rows from a repository without the column have no such field and give none.
    return row.hasField(field) ? ParseNumberFormat(row.text(field)) : std::nullopt;
}

bool HasNumberFormats(db::Connection& db)
{
    try {
        // The probe's rows are not read; only whether the statement runs matters.
        db.openRecordset(repository::shaping::NumberFormatColumns(), {}, db::CursorType::ForwardOnly);
        return true;
    } catch (const db::DbError&) {
        return false; // a repository without the column
    }
}

QHash<int, ColumnFormat> StoredFormats(db::Connection& db, qint32 reportID, LayoutKind presentation)
{
    const auto number = [](const db::Recordset& rs, const char* name) {
        const QVariant v = rs.value(QLatin1String(name));
        // NULL and empty text both read as 0.
        return v.isNull() || v.toString().isEmpty() ? 0 : v.toInt();
    };
    QHash<int, ColumnFormat> formats;
    for (db::Recordset rs = db.openRecordset(repository::shaping::LayoutRows(LayoutTable(presentation)), {reportID},
                                             db::CursorType::ForwardOnly);
         !rs.eof(); rs.moveNext()) {
        ColumnFormat f;
        f.alignment = number(rs, "Alignment");
        f.width = number(rs, "Width");
        f.mergeType = number(rs, "MergeType");
        // Each presentation reads only the fields its table keeps.
        if (presentation == LayoutKind::Normal) {
            f.transposeType = number(rs, "TransposeType");
            f.makeSum = number(rs, "MakeSum") != 0;
        } else {
            f.invisibleInTextFile = number(rs, "InvisibleInTextFile") != 0;
        }
        f.number = StoredNumberFormat(rs);
        // Keyed by the stored ColumnNumber, not by the row's position.
        formats.insert(rs.value(QStringLiteral("ColumnNumber")).toInt(), f);
    }
    return formats;
}

std::optional<int> StoredGridRowHeight(db::Connection& db, qint32 reportID, bool* columnExists)
{
    // Reset first so a failing query leaves it false; it turns true only once the query has run.
    if (columnExists)
        *columnExists = false;
    try {
        db::Recordset rs =
            db.openRecordset(repository::shaping::GridRowHeight(), {reportID}, db::CursorType::ForwardOnly);
        if (columnExists)
            *columnExists = true;
        if (rs.eof() || rs.isNull(QStringLiteral("GridRowHeight")))
            return std::nullopt;
        return rs.value(QStringLiteral("GridRowHeight")).toInt();
    } catch (const db::DbError&) {
        return std::nullopt; // a repository without the column
    }
}

void SaveFormats(db::Connection& db, qint32 reportID, LayoutKind presentation, const QList<ColumnFormat>& formats,
                 std::optional<int> gridRowHeight)
{
    const QString table = LayoutTable(presentation);
    // Probed before the transaction opens, so its expected failure on a repository without the
    // column happens outside it.
    const bool numberFormats = HasNumberFormats(db);
    db::Transaction transaction(db);
    // Every row of the presentation is deleted and rewritten; column numbers start at 1 here, so
    // formats[0] is stored as column 1.
    db.execute(repository::shaping::DeleteLayoutRows(table), {reportID});
    for (int i = 0; i < formats.size(); ++i) {
        const ColumnFormat& f = formats[i];
        QVariantList values{reportID, i + 1, f.alignment, f.width, f.mergeType};
        if (presentation == LayoutKind::Normal)
            values << f.transposeType << (f.makeSum ? 1 : 0);
        else
            values << (f.invisibleInTextFile ? 1 : 0);
        db.execute(repository::shaping::InsertFormatRow(table), values);
        // The number format is a separate update after the insert, skipped when the column is
        // absent or no format was chosen.
        if (numberFormats && f.number)
            db.execute(repository::shaping::UpdateNumberFormat(table), {NumberFormatText(*f.number), reportID, i + 1});
    }
    // Without a height the stored one is left as it is.
    if (gridRowHeight)
        db.execute(repository::shaping::UpdateGridRowHeight(), {*gridRowHeight, reportID});
    transaction.commit();
}

StoredDistribution LoadStoredDistribution(db::Connection& db, qint32 reportID)
{
    StoredDistribution d;
    for (db::Recordset rs =
             db.openRecordset(repository::shaping::TransposeRows(), {reportID}, db::CursorType::ForwardOnly);
         !rs.eof(); rs.moveNext()) {
        const int column = rs.value(QStringLiteral("ColumnNumber")).toInt();
        // TransposeType 1 marks the distributing column, a later such row winning; any other type
        // is read as a value column.
        if (rs.value(QStringLiteral("TransposeType")).toInt() == 1)
            d.distributingColumn = column;
        else
            d.valueColumns << column;
    }
    return d;
}

bool HasDistribution(db::Connection& db, qint32 reportID)
{
    return !db.openRecordset(repository::shaping::AnyTransposeRow(), {reportID}, db::CursorType::ForwardOnly).eof();
}

QStringList LoadDistributionOrder(db::Connection& db, qint32 reportID)
{
    QStringList order;
    for (db::Recordset rs =
             db.openRecordset(repository::reports::ReportDistributionOrder(), {reportID}, db::CursorType::ForwardOnly);
         !rs.eof(); rs.moveNext())
        order << rs.text(QStringLiteral("Value"));
    return order;
}

void SaveDistribution(db::Connection& db, qint32 reportID, const QList<GridColumn>& columns, int distributingColumn,
                      const QList<int>& valueColumns, const std::optional<QStringList>& order)
{
    db::Transaction transaction(db);
    // Normal layout rows are synced first because the transpose types are set by updates on those
    // rows.
    SyncLayoutRows(db, reportID, LayoutKind::Normal, columns);
    db.execute(repository::shaping::ClearTransposeTypes(), {reportID});
    for (int c : valueColumns)
        db.execute(repository::shaping::SetTransposeType(), {2, reportID, c});
    // Set after the value columns, so a column in both ends as the distributing one.
    db.execute(repository::shaping::SetTransposeType(), {1, reportID, distributingColumn});
    db.execute(repository::shaping::SetMakeTranspose(), {1, reportID});
    // An absent order keeps the stored one; an empty list deletes it.
    if (order) {
        db.execute(repository::shaping::DeleteDistributionOrder(), {reportID});
        // Positions are stored from 1.
        for (int i = 0; i < order->size(); ++i)
            db.execute(repository::shaping::InsertDistributionOrder(), {reportID, order->at(i), i + 1});
    }
    transaction.commit();
}

void RemoveDistribution(db::Connection& db, qint32 reportID)
{
    db::Transaction transaction(db);
    // The types are cleared on the layout rows, the transpose rows deleted and the report
    // unmarked, all in one transaction.
    db.execute(repository::shaping::ClearTransposeTypes(), {reportID});
    db.execute(repository::shaping::DeleteTransposeRows(), {reportID});
    db.execute(repository::shaping::SetMakeTranspose(), {0, reportID});
    transaction.commit();
}

QList<ChartType> ChartTypes(db::Connection& db)
{
    QList<ChartType> types;
    for (db::Recordset rs = db.openRecordset(repository::shaping::ChartTypes(), {}, db::CursorType::ForwardOnly);
         !rs.eof(); rs.moveNext())
        types.append({rs.value(QStringLiteral("ID")).toInt(), rs.text(QStringLiteral("Name"))});
    return types;
}

ChartDefinition LoadChartDefinition(db::Connection& db, qint32 reportID)
{
    ChartDefinition chart;
    {
        // Scoped so this recordset is released before the next query opens.
        db::Recordset rs =
            db.openRecordset(repository::shaping::ReportChart(), {reportID}, db::CursorType::ForwardOnly);
        if (!rs.eof()) {
            // A NULL X column reads as -1; without a row every field keeps ChartDefinition's
            // defaults.
            chart.xColumn =
                rs.isNull(QStringLiteral("ChartXColNo")) ? -1 : rs.value(QStringLiteral("ChartXColNo")).toInt();
            if (!rs.isNull(QStringLiteral("DiagramTypeID")))
                chart.typeID = rs.value(QStringLiteral("DiagramTypeID")).toInt();
            chart.accumulate = rs.isSet(QStringLiteral("IsAccumulative"));
        }
    }
    for (db::Recordset rs =
             db.openRecordset(repository::shaping::ReportChartColumns(), {reportID}, db::CursorType::ForwardOnly);
         !rs.eof(); rs.moveNext())
        chart.yColumns << rs.value(QStringLiteral("ChartYColNo")).toInt();
    db::Recordset show =
        db.openRecordset(repository::shaping::ReportShowDiagram(), {reportID}, db::CursorType::ForwardOnly);
    // No ShowDiagram row means the chart is not shown.
    chart.showWithReport = !show.eof() && show.isSet(QStringLiteral("ShowDiagram"));
    return chart;
}

void SaveChartDefinition(db::Connection& db, qint32 reportID, const ChartDefinition& chart)
{
    db::Transaction transaction(db);
    // The old chart row and its Y columns go first; the chart is then written anew.
    db.execute(repository::shaping::DeleteReportChart(), {reportID});
    db.execute(repository::shaping::DeleteReportChartColumns(), {reportID});
    // An old repository ties the chart type to a table by a constraint that
    // newer types break; where there is none the statement fails, alone.
    (void)db.runUnderSavepoint([&] { db.execute(repository::shaping::DropChartTypeConstraint()); });
    // An absent type ID is written as NULL.
    db.execute(
        repository::shaping::InsertReportChart(),
        {reportID, chart.accumulate ? 1 : 0, chart.typeID ? QVariant(*chart.typeID) : QVariant(), chart.xColumn});
    for (int y : chart.yColumns)
        db.execute(repository::shaping::InsertReportChartColumn(), {reportID, y});
    db.execute(repository::shaping::SetShowDiagram(), {chart.showWithReport ? 1 : 0, reportID});
    transaction.commit();
}

bool IsMergedReport(db::Connection& db, qint32 reportID)
{
    return !db.openRecordset(repository::shaping::MergedReport(), {reportID}, db::CursorType::ForwardOnly).eof();
}

} // namespace kelvo::presentation
