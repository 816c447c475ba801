/*
 * Builds the SQL texts that the report-shaping windows run against a report's layout, colour,
 * expression, distribution and chart tables. Each one is a fixed string with ? placeholders, bound
 * by the caller in the order the header gives. Only the layout table name varies: arg splices it
 * into the text rather than binding it, so it must be a table name, normally the one LayoutTable
 * returns. Nothing here runs a statement or keeps state, so the functions can be called in any
 * order.
 */
#include "repository/ShapingStatements.h"

namespace kelvo::repository::shaping {

// true picks the distributed presentation's table. InsertLayoutRow and InsertFormatRow compare
// against exactly these two names.
QString LayoutTable(bool distributed)
{
    return distributed ? QStringLiteral("tblKelvoReportTranspose") : QStringLiteral("tblKelvoReportLayout");
}

QString LayoutRow(const QString& table)
{
    return QStringLiteral("select * from %1  Where ReportID = ? AND ColumnNumber =?").arg(table);
}

// Both forms take the same four bound values, so a caller need not know which table it inserts
// into. The columns it does not bind start at 0, and the normal table has more of them. Any name
// other than the exact transpose table name gets the normal layout's insert.
QString InsertLayoutRow(const QString& table)
{
    if (table == QLatin1String("tblKelvoReportTranspose"))
        return QStringLiteral(
            "insert into tblKelvoReportTranspose (ReportID, ColumnNumber, Alignment, Width, MergeType) "
            "values (?, ?, ?, ?, 0)");
    return QStringLiteral("insert into tblKelvoReportLayout (ReportID, ColumnNumber, Alignment, Width, MergeType, "
                          "TransposeType, MakeSum, MakeAverage) values (?, ?, ?, ?, 0, 0, 0, 0)");
}

// Bound (7, 3) removes report 7's rows whose ColumnNumber is 4 or more, keeping column 3 and
// below.
QString DeleteLayoutRowsAfter(const QString& table)
{
    return QStringLiteral("Delete %1  Where ReportID = ? AND ColumnNumber > ?").arg(table);
}

QString LayoutRows(const QString& table)
{
    return QStringLiteral("Select * from %1  Where ReportID = ? Order by ColumnNumber").arg(table);
}

QString UpdateMergeType(const QString& table)
{
    return QStringLiteral("Update %1  SET MergeType = ? Where ReportID = ? And ColumnNumber = ?").arg(table);
}

// A row counts as merged when its MergeType is anything but 0, the value InsertLayoutRow gives.
QString MergedLayoutRows(const QString& table)
{
    return QStringLiteral("Select * from %1  Where MergeType <> 0 and ReportID = ?").arg(table);
}

QString SetMerged()
{
    return QStringLiteral("update tblKelvoReport SET IsMerged = ? Where ID = ?");
}

QString ClearMergeTypes(const QString& table)
{
    return QStringLiteral("Update %1 SET MergeType = 0 Where ReportID =?").arg(table);
}

QString UpdateColouring()
{
    return QStringLiteral("Update tblKelvoReport SET ColoryReportColumn=?, ColoringType = ? Where ID = ?");
}

QString DeleteColours()
{
    return QStringLiteral("Delete tblKelvoReportColor Where ReportID = ?");
}

QString InsertColour()
{
    return QStringLiteral("INSERT INTO tblKelvoReportColor (ReportID, Value, ForeColor, BackColor) VALUES(?, ?, ?, ?)");
}

QString DeleteExpressions()
{
    return QStringLiteral("Delete tblKelvoReportExpression Where ReportID=?");
}

QString InsertExpression()
{
    return QStringLiteral("insert into tblKelvoReportExpression (ReportID, ColumnNumber, Name, GeneralExpression, "
                          "JustShowPositiveValue, FirstRowExpression, CaptionID) values (?, ?, ?, ?, ?, ?, ?)");
}

QString DeleteLayoutRows(const QString& table)
{
    return QStringLiteral("Delete %1 where Reportid=?").arg(table);
}

// The union all puts both layout tables into one probe, so a single failure tells the caller that
// either table lacks NumberFormat. The where 1 = 0 keeps it from reading any row.
QString NumberFormatColumns()
{
    return QStringLiteral("Select NumberFormat from tblKelvoReportLayout where 1 = 0 "
                          "union all Select NumberFormat from tblKelvoReportTranspose where 1 = 0");
}

QString UpdateNumberFormat(const QString& table)
{
    return QStringLiteral("Update %1 Set NumberFormat = ? Where ReportID = ? AND ColumnNumber = ?").arg(table);
}

// Unlike InsertLayoutRow, every listed column is bound here, merge type included. The two forms
// also take different counts: seven values for the normal table, six for the distributed one.
QString InsertFormatRow(const QString& table)
{
    if (table == QLatin1String("tblKelvoReportTranspose"))
        return QStringLiteral(
            "Insert Into tblKelvoReportTranspose(ReportID, ColumnNumber, Alignment, Width, MergeType, "
            "InvisibleInTextFile) Values(?,?,?,?,?,?)");
    return QStringLiteral("Insert Into tblKelvoReportLayout(ReportID, ColumnNumber, Alignment, Width, MergeType, "
                          "TransposeType, MakeSum) Values(?,?,?,?,?,?,?)");
}

QString GridRowHeight()
{
    return QStringLiteral("select GridRowHeight from tblKelvoReport where ID=?");
}

QString UpdateGridRowHeight()
{
    return QStringLiteral("update tblKelvoReport Set GridRowHeight=? where ID=?");
}

// Reads only the layout rows whose TransposeType is 1 or 2; AnyTransposeRow instead finds any row
// whose type is not 0.
QString TransposeRows()
{
    return QStringLiteral(
        "Select ColumnNumber, TransposeType from tblKelvoReportLayout Where TransposeType in (1, 2) and ReportID = ?");
}

QString AnyTransposeRow()
{
    return QStringLiteral("select * from tblKelvoReportLayout where TransposeType <> 0 and ReportID =?");
}

QString ClearTransposeTypes()
{
    return QStringLiteral("Update tblKelvoReportLayout  SET TransposeType = 0 Where ReportID = ?");
}

QString SetTransposeType()
{
    return QStringLiteral("Update tblKelvoReportLayout  SET TransposeType = ? Where ReportID = ? And ColumnNumber = ?");
}

QString SetMakeTranspose()
{
    return QStringLiteral("update tblKelvoReport set MakeTranspose=? Where ID = ?");
}

QString DeleteTransposeRows()
{
    return QStringLiteral("Delete tblKelvoReportTranspose Where ReportID =?");
}

QString DeleteDistributionOrder()
{
    return QStringLiteral("Delete tblKelvoReportDistributionDetail Where ReportID = ?");
}

QString InsertDistributionOrder()
{
    return QStringLiteral("Insert into tblKelvoReportDistributionDetail (ReportID, Value, Sequence) values (?, ?, ?)");
}

QString ChartTypes()
{
    return QStringLiteral("Select * From tblKelvoDiagramTypeL");
}

QString ReportChart()
{
    return QStringLiteral("Select * from tblKelvoReportDiagram Where ReportID = ?");
}

QString ReportChartColumns()
{
    return QStringLiteral("Select * from tblKelvoReportDiagramCols Where ReportID = ?");
}

QString ReportShowDiagram()
{
    return QStringLiteral("Select ShowDiagram from tblKelvoReport Where ID = ?");
}

QString DeleteReportChart()
{
    return QStringLiteral("delete tblKelvoReportDiagram Where ReportID = ?");
}

QString DeleteReportChartColumns()
{
    return QStringLiteral("delete tblKelvoReportDiagramCols Where ReportID = ?");
}

// Plain DDL with nothing bound. If the named constraint no longer exists, the server refuses the
// statement.
QString DropChartTypeConstraint()
{
    return QStringLiteral(
        "Alter table tblKelvoReportDiagram drop constraint FK_tblKelvoReportDiagram_tblKelvoChartTypeL");
}

QString InsertReportChart()
{
    return QStringLiteral(
        "insert into tblKelvoReportDiagram(ReportID, IsAccumulative, DiagramTypeID, ChartXColNo) values (?, ?, ?, ?)");
}

QString InsertReportChartColumn()
{
    return QStringLiteral("insert into tblKelvoReportDiagramCols(ReportID, ChartYColNo) values (?, ?)");
}

QString SetShowDiagram()
{
    return QStringLiteral("update tblKelvoReport SET ShowDiagram = ? Where ID=?");
}

// Returns the ID only when IsMerged is exactly 1, so an empty result also covers any other stored
// value.
QString MergedReport()
{
    return QStringLiteral("Select ID from tblKelvoReport Where IsMerged = 1  and ID = ?");
}

} // namespace kelvo::repository::shaping
