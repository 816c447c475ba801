/*
 * Builds the text of each statement the parameter, report-link and action-button windows run, with
 * every value left as a positional "?" for the caller to bind in the order its header lists. Most
 * builders return fixed text. FormGrid, NewParameterID and DeletePrimaryLinks take the dialect
 * only to wrap a nullable column in its null-replacing form. OtherParameterWithTitle appends the
 * dialect's like escape after its pattern. Nothing here touches a connection; callers pair each
 * text with its bound values.
 */
#include "repository/ParameterStatements.h"

#include "sql/SqlDialect.h"

namespace kelvo::repository::parameters {

QString SqlTypeNames()
{
    return QStringLiteral("Select distinct name from systypes");
}

QString ControlTypes()
{
    return QStringLiteral("SELECT * FROM tblKelvoControlType");
}

QString ParameterList()
{
    return QStringLiteral("Select * from tblKelvoReportParameter Where ReportID = ? Order by Sequence");
}

QString Parameter()
{
    return QStringLiteral("Select * from tblKelvoReportParameter Where ParameterID = ? AND ReportID = ?");
}

QString MaxSequence()
{
    return QStringLiteral("SELECT MAX(Sequence) as MAXSEQ FROM tblKelvoReportParameter WHERE ReportID = ?");
}

QString ReportRow()
{
    return QStringLiteral("Select * from tblKelvoReport Where ID = ?");
}

// Cols and ReportRowHeight are each wrapped in the dialect's null replacement, so a report row
// with both NULL reads back as Cols 1 and RowHeight 400, while Width is always the constant 4000.
QString FormGrid(const sql::Dialect& dialect)
{
    return QStringLiteral("SELECT %1 as Cols,  4000 as Width, %2 as RowHeight FROM tblKelvoReport WHERE ID = ?")
        .arg(dialect.isNull(QStringLiteral("Cols"), QStringLiteral("1")),
             dialect.isNull(QStringLiteral("ReportRowHeight"), QStringLiteral("400")));
}

QString ParameterWithCaption()
{
    return QStringLiteral("Select * from tblKelvoReportParameter Where ReportID = ? AND CaptionID = ?");
}

// The escape clause follows the like placeholder directly, so the caller's escaped like literal
// matches the title as typed. The final "ParameterID <> ?" leaves out the parameter being edited,
// so keeping its own title is not counted as a clash.
QString OtherParameterWithTitle()
{
    return QStringLiteral("Select * from tblKelvoReportParameter Where ReportID = ? AND Name like ?") +
           sql::Dialect::likeEscape() + QStringLiteral(" AND ParameterID <> ?");
}

// Max(ParameterID) is NULL when the report has no parameters, and the null replacement turns it
// into 0. A report's first parameter therefore gets 1, and one whose highest number is 7 gets 8;
// numbering is per report.
QString NewParameterID(const sql::Dialect& dialect)
{
    return QStringLiteral("Select %1+1 as newParameterID From tblKelvoReportParameter Where ReportID = ?")
        .arg(dialect.isNull(QStringLiteral("Max(ParameterID)"), QStringLiteral("0")));
}

// The column list fixes the bind order; a value bound out of this order lands in the wrong column.
QString InsertParameter()
{
    return QStringLiteral(
        " Insert into tblKelvoReportParameter "
        "(ReportID, ParameterID, Name, Type, ControlTypeID, Description, MajorView, MinorView, ColSpan, RowSpan, "
        "Sequence, Visible, CaptionID) "
        " VALUES (?, ? , ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

// The SET values are bound first and the two WHERE keys last, so this order differs from
// InsertParameter's, where report and parameter come first.
QString UpdateParameter()
{
    return QStringLiteral("Update tblKelvoReportParameter "
                          " SET Name = ?"
                          " ,Type = ?"
                          " ,ControlTypeID = ? ,Description = ? ,MajorView = ? ,MinorView = ?"
                          " ,ColSpan = ? ,RowSpan = ? ,Sequence = ? ,Visible = ? ,CaptionID = ?"
                          " Where ParameterID = ? AND ReportID = ?");
}

QString DeleteParameter()
{
    return QStringLiteral("Delete tblKelvoReportParameter Where ParameterID = ? And ReportID = ?");
}

QString DeleteAllParameters()
{
    return QStringLiteral("Delete tblKelvoReportParameter Where ReportID = ?");
}

// Any row returned means some parameter of the report spans more columns than the bound count.
QString ParameterWiderThan()
{
    return QStringLiteral("SELECT Colspan from tblKelvoReportParameter Where ReportID = ? AND Colspan > ?");
}

QString UpdateFormGrid()
{
    return QStringLiteral("Update tblKelvoReport SET Cols = ? , ReportRowHeight=? Where ID =?");
}

// Returns a procedure name to call, not a statement to prepare.
QString CreateParameterProcedure()
{
    return QStringLiteral("spKelvoCreateReportParameter");
}

QString LinksOfCaller()
{
    return QStringLiteral("Select * from tblKelvoRelatedReports Where CallerReportID=?");
}

QString ParametersByNumber()
{
    return QStringLiteral("Select * from tblKelvoReportParameter Where ReportID=? Order by ParameterID");
}

QString LinksBetween()
{
    return QStringLiteral("Select * from tblKelvoRelatedReports Where CallerReportID=? and CalledReportID=?");
}

// A link whose isSecondary is NULL counts as 0 and is deleted with the primary ones; rows flagged
// otherwise stay.
QString DeletePrimaryLinks(const sql::Dialect& dialect)
{
    return QStringLiteral("Delete tblKelvoRelatedReports Where CallerReportID=? and %1=0")
        .arg(dialect.isNull(QStringLiteral("isSecondary"), QStringLiteral("0")));
}

QString InsertLink()
{
    return QStringLiteral("Insert Into tblKelvoRelatedReports (CallerReportID, CalledReportID, CalledParameterID, "
                          "CallerReportColumn, CallerParameterID) Values(?, ?, ?, ?, ?)");
}

QString DeleteAllLinks()
{
    return QStringLiteral("Delete tblKelvoRelatedReports Where CallerReportID=?");
}

QString ReportButtons()
{
    return QStringLiteral("select * from tblKelvoReportButtons where ReportID=?");
}

QString Button()
{
    return QStringLiteral("select * from tblKelvoReportButtons where Id=?");
}

QString StoredProcedureByName()
{
    return QStringLiteral("select * from vwStoredProcedures where name=?");
}

QString ButtonDetails()
{
    return QStringLiteral("select * from tblKelvoReportButtonsDetail where ButtonID= ? order by seq ");
}

QString InsertButton()
{
    return QStringLiteral("insert into tblKelvoReportButtons(ReportID,Caption,SPName)values(? ,?,? ) ");
}

// Matches on all three inserted values and takes max(ID), so if identical buttons exist the newest
// row's ID is returned.
QString NewButtonId()
{
    return QStringLiteral(
        "select max(ID) as ID from tblKelvoReportButtons where ReportID=? and Caption=? and SPName=?");
}

// Bound as caption, report, procedure, button, which is not InsertButton's report-first order.
QString UpdateButton()
{
    return QStringLiteral("update tblKelvoReportButtons   set  Caption=? ,ReportID=? ,SPName=?  where ID=?");
}

QString DeleteButtonDetails()
{
    return QStringLiteral("delete from tblKelvoReportButtonsDetail  where ButtonID= ?");
}

QString InsertButtonDetail()
{
    return QStringLiteral("insert into tblKelvoReportButtonsDetail(ButtonID,Seq,ParName,Type)values(?,?  ,?,?)");
}

QString DeleteButton()
{
    return QStringLiteral("delete from tblKelvoReportButtons where ID=?");
}

} // namespace kelvo::repository::parameters
