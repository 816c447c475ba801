/*
 * Builds the SQL text for the report manager: header writes, copying, deleting, lookups,
 * maintenance, and the reads that load one report's rows. Texts go through the dialect's literal
 * writer and numbers through sql::Number, so most statements carry their values inline.
 * InsertReport leaves one '?' for CreateDate, and the read statements at the end take the report
 * ID as their only placeholder. Functions returning lists give statements to run in list order.
 * Nothing here runs a statement or keeps state.
 */
#include "repository/ReportStatements.h"

#include "repository/AccessByPosition.h"
#include "repository/Captions.h"
#include "sql/SqlDialect.h"
#include "text/TextPrimitives.h"

namespace kelvo::repository::reports {

namespace {

// A trimmed text as a literal, or NULL when nothing is left.
QString TextOrNull(const sql::Dialect& dialect, const QString& text)
{
    // Trimmed first, so an alias or notes of only blanks is written as NULL. For example, " "
    // gives NULL and " x " gives the literal for "x".
    const QString trimmed = text::TrimBlanks(text);
    return trimmed.isEmpty() ? QStringLiteral("NULL") : dialect.text(trimmed);
}

QString IdOrNull(const std::optional<qint32>& id)
{
    // An empty selector becomes NULL; a present ID, 0 included, is written as the number.
    return id ? sql::Number(*id) : QStringLiteral("NULL");
}

// Copies one column of the source row onto the new row.
QString CopyColumn(const QString& column, const QString& source, const QString& target)
{
    // A scalar subquery per column copies the source row's value onto the target row. When no
    // source row exists, the subquery yields NULL.
    return QStringLiteral("Update tblKelvoReport set ") + column + QStringLiteral("=(Select ") + column +
           QStringLiteral(" From tblKelvoReport Where ID=") + source + QStringLiteral(" ) Where ID=") + target;
}

} // namespace

QString SameTitle(const sql::Dialect& dialect, const QString& title, qint32 reportID)
{
    // Exact match on the title, with reportID excluded, so saving a report under its own title
    // finds no clash.
    return QStringLiteral("Select * from tblKelvoReport Where Title=") + dialect.text(title) +
           QStringLiteral(" and ID <>") + sql::Number(reportID);
}

QString InsertReport(const sql::Dialect& dialect, const QString& title, const ReportHeader& header)
{
    // Only four columns are set. A missing creatorID is written as 0, and farsiCreateDate goes in
    // as given, even when empty. CreateDate is the one '?' the caller binds.
    return QStringLiteral("Insert into tblKelvoReport (Title, CreatorID, CreateDate, FarsiCreateDate) values ( ") +
           dialect.text(title) + QStringLiteral(", ") + sql::Number(header.creatorID.value_or(0)) +
           QStringLiteral(", ?, ") + dialect.text(header.farsiCreateDate) + u')';
}

QString ReportIdOfTitle(const sql::Dialect& dialect, const QString& title)
{
    // The insert returns no identifier; this exact-title lookup is how an ID can be read back. It
    // gives a single row only while titles are unique.
    return QStringLiteral("Select ID from tblKelvoReport Where Title=") + dialect.text(title);
}

QString UpdateHeader(const sql::Dialect& dialect, const QString& title, const ReportHeader& h, qint32 reportID)
{
    // Rewrites every editable header column at once. Blank alias and notes become NULL, absent
    // system, form type and group become NULL, and the five flags go through sql::Bit. CreatorID
    // and both create dates are left untouched.
    return QStringLiteral("Update tblKelvoReport set ") + QStringLiteral("  Title = ") + dialect.text(title) +
           QStringLiteral(", Alias =") + TextOrNull(dialect, h.alias) + QStringLiteral(", FormTypeID = ") +
           IdOrNull(h.formTypeID) + QStringLiteral(", GroupID = ") + IdOrNull(h.groupID) +
           QStringLiteral(", MediaVisible = ") + sql::Bit(h.mediaVisible) + QStringLiteral(", SystemID = ") +
           IdOrNull(h.systemID) + QStringLiteral(", IsGeneral = ") + sql::Bit(h.isGeneral) +
           QStringLiteral(", MakeSecure = ") + sql::Bit(h.makeSecure) + QStringLiteral(", MakeTree = ") +
           sql::Bit(h.makeTree) + QStringLiteral(", ShowFlatternParameters = ") + sql::Bit(h.showFlatternParameters) +
           QStringLiteral(", Notes = ") + TextOrNull(dialect, h.notes) + QStringLiteral(" Where ID=") +
           sql::Number(reportID);
}

QStringList CopyQuery(qint32 sourceID, qint32 newID)
{
    const QString s = sql::Number(sourceID);
    const QString n = sql::Number(newID);
    // Three updates, one per group of columns: the query texts with Reserved, the procedure texts,
    // then the stored-procedure flag. Each reads the source row by subquery.
    return {
        QStringLiteral("Update tblKelvoReport set SQLQuery=(Select SQLQuery From tblKelvoReport Where ID=") + s +
            QStringLiteral(" ) ,FarsiSQLQuery=(Select FarsiSQLQuery From tblKelvoReport Where ID=") + s +
            QStringLiteral(" ), Reserved=(Select Reserved From tblKelvoReport Where ID=") + s +
            QStringLiteral(" ) Where ID=") + n,
        QStringLiteral("Update tblKelvoReport set SQLSP=(Select SQLSP From tblKelvoReport Where ID=") + s +
            QStringLiteral(" ) ,FarsiSQLSP=(Select FarsiSQLSP From tblKelvoReport Where ID=") + s +
            QStringLiteral(" )  Where ID=") + n,
        QStringLiteral("Update tblKelvoReport set IsStoredProcedure=(Select IsStoredProcedure From tblKelvoReport "
                       "Where ID=") +
            s + QStringLiteral(" )  Where ID=") + n,
    };
}

QStringList CopyLayout(qint32 sourceID, qint32 newID)
{
    const QString s = sql::Number(sourceID);
    const QString n = sql::Number(newID);
    // The new report's ID is written as a constant inside each INSERT ... SELECT, so the copied
    // child rows (aliases, layout, transpose) belong to the new report.
    QStringList statements{
        CopyColumn(QStringLiteral("MakeTranspose"), s, n),
        QStringLiteral("Insert Into tblKelvoReportAliases(ReportID,ColFormula,ColAlias) (Select ") + n +
            QStringLiteral(",ColFormula,ColAlias From tblKelvoReportAliases Where ReportID=") + s + u')',
        QStringLiteral("Insert Into tblKelvoReportLayout(ReportID,ColumnNumber,Alignment,Width,MergeType,"
                       "TransposeType,MakeSum) (Select ") +
            n +
            QStringLiteral(",ColumnNumber,Alignment,Width,MergeType,TransposeType,MakeSum From tblKelvoReportLayout "
                           "Where ReportID=") +
            s + u')',
        QStringLiteral("Insert Into tblKelvoReportTranspose(ReportID,ColumnNumber,Alignment,Width,MergeType) "
                       "(Select ") +
            n + QStringLiteral(",ColumnNumber,Alignment,Width,MergeType From tblKelvoReportTranspose Where ReportID=") +
            s + u')',
    };
    // Five grid and colouring columns of the header are copied one statement each.
    for (const char* column : {"Cols", "ColWidth", "RowHeight", "ColoryReportColumn", "ColoringType"})
        statements << CopyColumn(QString::fromLatin1(column), s, n);
    // Parameters are copied with their source ParameterID numbers, so the new report's numbering
    // continues from the source's highest. Visible and CaptionID are not in the column list and
    // are not copied.
    statements << QStringLiteral("Insert Into tblKelvoReportColor(ReportID, Value, ForeColor, BackColor) (Select ") +
                      n + QStringLiteral(",Value, ForeColor, BackColor From tblKelvoReportColor Where ReportID=") + s +
                      u')'
               << QStringLiteral("Insert Into tblKelvoReportParameter(ReportID, ParameterID, Name,Type,ControlTypeID,"
                                 "MajorView,MinorView,ColSpan,RowSpan,Sequence,Description) (Select ") +
                      n +
                      QStringLiteral(",ParameterID, Name,Type,ControlTypeID,MajorView,MinorView,ColSpan,RowSpan,"
                                     "Sequence,Description From tblKelvoReportParameter Where ReportID=") +
                      s + u')';
    return statements;
}

QString CallersOf(qint32 reportID)
{
    // Any row means another report drills down to this one.
    return QStringLiteral("Select * from tblKelvoRelatedReports Where CalledReportID = ") + sql::Number(reportID);
}

QStringList DeleteReport(qint32 reportID)
{
    const QString id = sql::Number(reportID);
    // Links that call this report go first, then its child rows, and the report row last. Form
    // types that point at the report have the pointer set to NULL and are not deleted.
    return {
        QStringLiteral("Delete tblKelvoRelatedReports Where CalledReportID = ") + id,
        QStringLiteral("Delete tblKelvoReportLayout Where ReportID = ") + id,
        QStringLiteral("Delete tblKelvoReportExpression Where ReportID = ") + id,
        QStringLiteral("Delete tblKelvoReportTranspose Where ReportID = ") + id,
        QStringLiteral("Delete tblKelvoReportColor Where ReportID = ") + id,
        QStringLiteral("Delete tblKelvoReportParameter Where ReportID = ") + id,
        QStringLiteral("Delete tblKelvoRelatedReports Where CallerReportID = ") + id,
        // Rows that nothing would show or remove once the report is gone, and
        // that a report re-using the identifier would otherwise inherit.
        QStringLiteral("Delete tblKelvoReportAliases Where ReportID = ") + id,
        QStringLiteral("Delete tblKelvoReportDiagramCols Where ReportID = ") + id,
        QStringLiteral("Delete tblKelvoReportDiagram Where ReportID = ") + id,
        QStringLiteral("Delete tblKelvoReportButtonsDetail Where ButtonID in (Select ID from tblKelvoReportButtons "
                       "Where ReportID = ") +
            id + u')',
        QStringLiteral("Delete tblKelvoReportButtons Where ReportID = ") + id,
        QStringLiteral("Delete tblKelvoReportDistributionDetail Where ReportID = ") + id,
        QStringLiteral("Delete tblKelvoAllowablePositions Where FormID = ") + id +
            QStringLiteral(" and FormTypeID = ") + sql::Number(repository::kReportFormType),
        QStringLiteral("Update tblKelvoFormType Set SearchReportID = NULL Where SearchReportID=") + id,
        QStringLiteral("Update tblKelvoFormType Set ReportID = NULL Where ReportID=") + id,
        QStringLiteral("Delete tblKelvoReport Where ID=") + id,
    };
}

QString CreatorName(const sql::Dialect& dialect, qint32 userID)
{
    // Oracle shows the user's alias, SQL Server the full name, both as Alias.
    const QString column = dialect.isOracle() ? QStringLiteral("Alias") : QStringLiteral("FullName");
    // A NULL column value reads as the empty text. An unknown user ID gives no row at all.
    return QStringLiteral("Select ") + dialect.isNull(column, QStringLiteral("''")) +
           QStringLiteral(" as Alias From tblUser Where ID=") + sql::Number(userID);
}

QString UserFullName(const sql::Dialect& dialect, qint32 userID)
{
    // Always the full name on either server; NULL reads as the empty text.
    return QStringLiteral("Select ") + dialect.isNull(QStringLiteral("FullName"), QStringLiteral("''")) +
           QStringLiteral(" as FullName From tblUser Where ID=") + sql::Number(userID);
}

QString BasePathView()
{
    return QStringLiteral("Select * from vwKelvoBasePath");
}

QString HelpBasePath(const sql::Dialect& dialect)
{
    // Takes BasePath from every row of the table, with NULL read as the empty text.
    return QStringLiteral("Select ") + dialect.isNull(QStringLiteral("BasePath"), QStringLiteral("''")) +
           QStringLiteral(" as BasePath from tblKelvoBasePath");
}

QString ReportFormType()
{
    // Min returns one FormTypeID when several tables match, and NULL when none do.
    return QStringLiteral(
        "Select Min(FormTypeID) as FormTypeID From tblKelvoFormTables Where IsPrimary=1 and TableName like "
        "'tblKelvoReport' and FormTypeID in (Select ID from tblKelvoFormType Where FileName like "
        "'comFormGenerator.comFormExe.ocx')");
}

QString MaintenanceProcedure()
{
    return QStringLiteral("EXEC spPmxUpdateReportTables");
}

QStringList RefillMaintenanceTables()
{
    // The maintenance module's snapshot tables, the views they are refilled
    // from, and their common column list.
    struct Snapshot {
        const char* table;
        const char* view;
        const char* columns;
    };
    // Each table is emptied and refilled from its view, with the same column list on both sides of
    // the insert, so the columns pair up in order.
    static const Snapshot snapshots[] = {
        {"tblPmxVWREPORT", "vwpmxreport",
         "WorkOrderID, WorkOrderNo, EquipmentID, EquipmentName, Location, RequestDate, FinishDate, Description, "
         "IsDone"},
        {"tblPmxVWConsumeEmployeeR", "vwPmxrptConsumeEmployeeR",
         "WorkOrderID, EmployeeID, FirstName, SureName, Hours, HourlyRate, Cost"},
        {"tblPmxVWConsumePartR", "vwPmxrptConsumePartR", "WorkOrderID, PartID, PartName, Quantity, UnitPrice, Cost"},
        {"tblPmxVWConsumeToolR", "vwPmxrptConsumeToolR", "WorkOrderID, ToolID, ToolName, Hours"},
    };
    QStringList out;
    for (const Snapshot& t : snapshots) {
        const QString table = QLatin1String(t.table);
        const QString columns = QLatin1String(t.columns);
        // Delete comes before Insert for each table, giving eight statements in table order.
        out << QStringLiteral("Delete ") + table
            << QStringLiteral("Insert Into ") + table + QStringLiteral(" (") + columns + QStringLiteral(") (select ") +
                   columns + QStringLiteral(" from ") + QLatin1String(t.view) + u')';
    }
    return out;
}

QString ReportRow()
{
    // This and the reads below bind the report ID as their only value.
    return QStringLiteral("Select * from tblKelvoReport Where ID = ?");
}

QString ReportParameters()
{
    // The select list uses the aliases lc and c, which CaptionJoins brings in. Rows come in form
    // order, and ParameterID breaks ties of Sequence.
    return QStringLiteral("Select p.*, lc.Caption As PersianCaption, c.EngCaption As EnglishCaption "
                          "from tblKelvoReportParameter p") +
           CaptionJoins(QStringLiteral("p")) +
           QStringLiteral(" Where p.ReportID = ? Order by p.Sequence, p.ParameterID");
}

QString ReportLayout()
{
    return QStringLiteral("Select * from tblKelvoReportLayout Where ReportID = ? Order by ColumnNumber");
}

QString ReportLinks()
{
    // The left join keeps links whose called report no longer exists, with a NULL Title. Rows are
    // grouped by called report.
    return QStringLiteral(
        "Select l.CalledReportID, l.CalledParameterID, l.CallerReportColumn, l.CallerParameterID, r.Title "
        "From tblKelvoRelatedReports l Left Join tblKelvoReport r On r.ID = l.CalledReportID "
        "Where l.CallerReportID = ? Order by l.CalledReportID, l.CalledParameterID");
}

QString ReportButtons()
{
    // The left join gives a button without details one row with NULL detail columns. Rows are
    // grouped by button ID and ordered by Seq within each button, so a reader can start a new
    // button whenever ID changes.
    return QStringLiteral("Select b.ID, b.Caption, b.SPName, d.Seq, d.ParName, d.Type "
                          "From tblKelvoReportButtons b Left Join tblKelvoReportButtonsDetail d On d.ButtonID = b.ID "
                          "Where b.ReportID = ? Order by b.ID, d.Seq");
}

QString ReportExpressions()
{
    // Expressions also carry both captions through CaptionJoins, in column order.
    return QStringLiteral("Select e.*, lc.Caption As PersianCaption, c.EngCaption As EnglishCaption "
                          "from tblKelvoReportExpression e") +
           CaptionJoins(QStringLiteral("e")) + QStringLiteral(" where e.ReportID = ? Order by e.ColumnNumber");
}

QString ReportTransposeLayout()
{
    return QStringLiteral("Select * from tblKelvoReportTranspose Where ReportID = ? Order by ColumnNumber");
}

QString ReportDistributionOrder()
{
    // Only Value is read, in Sequence order.
    return QStringLiteral("Select Value from tblKelvoReportDistributionDetail Where ReportID = ? Order by Sequence");
}

QString ReportColours()
{
    // There is no ORDER BY, so colours come in whatever order the server returns.
    return QStringLiteral("SELECT * from tblKelvoReportColor Where ReportID = ?");
}

} // namespace kelvo::repository::reports
