/*
 * Builds the report search as literal SQL text and runs it. BuildSearchStatement starts from the
 * fixed SELECT of the server kind and appends one " and ..." condition for each filter that holds
 * something. Texts are written as literals by the dialect and IDs as plain numbers. Both fixed
 * statements end in a WHERE that every report with ID >= -1 passes, so each appended condition can
 * begin with " and". SearchReports opens the result with no bound values and maps each row to a
 * FoundReport.
 */
#include "repository/ReportSearch.h"

#include "platform/db/Connection.h"
#include "sql/SqlDialect.h"
#include "text/TextPrimitives.h"

namespace kelvo::repository {

namespace {

// Missing groups and systems show as empty names through the left joins and ISNULL. The inner join
// on tblUser keeps only reports whose CreatorID has a user row.
const char16_t kSqlServerSearch[] =
    u"SELECT tblKelvoReport.ID AS ID, tblKelvoReport.SystemID, ISNULL(tblKelvoReport.Notes, '') AS ReportDesc, "
    u"ISNULL(tblKelvoReport.Title, '') AS ReportTitle, ISNULL(tblKelvoReport.Alias, '') AS ReportAlias, "
    u"tblKelvoReport.GroupID, ISNULL(tblKelvoSystem.Name, '') AS SystemName, ISNULL(tblKelvoReportGroup.Name, '') "
    u"AS GroupName, tblKelvoReport.FormTypeID AS FormTypeID, tblKelvoReport.FarsiCreateDate AS FarsiCreateDate, "
    u"tblUser.FullName AS CreateName FROM tblKelvoReport LEFT OUTER JOIN tblKelvoReportGroup ON "
    u"tblKelvoReport.GroupID = tblKelvoReportGroup.ID LEFT OUTER JOIN tblKelvoSystem ON tblKelvoReport.SystemID = "
    u"tblKelvoSystem.ID INNER JOIN tblUser ON tblUser.ID = tblKelvoReport.CreatorID WHERE (tblKelvoReport.ID >= - 1)";

// Same aliases as the SQL Server form, so SearchReports reads both alike. Here NVL replaces
// ISNULL, Description feeds ReportDesc and the user's Alias feeds CreateName.
const char16_t kOracleSearch[] =
    u"SELECT tblKelvoReport.ID AS ID, tblKelvoReport.SystemID, NVL(tblKelvoReport.Description, '') AS ReportDesc, "
    u"NVL(tblKelvoReport.Title, '') AS ReportTitle, NVL(tblKelvoReport.Alias, '') AS ReportAlias, "
    u"tblKelvoReport.GroupID, NVL(tblKelvoSystem.Name, '') AS SystemName, NVL(tblKelvoReportGroup.Name, '') AS    "
    u"GroupName,  tblKelvoReport.FormTypeID AS FormTypeID, tblKelvoReport.FarsiCreateDate AS FarsiCreateDate, "
    u"tblUser.Alias AS CreateName FROM tblKelvoReport LEFT OUTER JOIN tblKelvoReportGroup ON tblKelvoReport.GroupID "
    u"= tblKelvoReportGroup.ID LEFT OUTER JOIN tblKelvoSystem ON tblKelvoReport.SystemID = tblKelvoSystem.ID INNER "
    u"JOIN tblUser ON tblUser.ID = tblKelvoReport.CreatorID WHERE (tblKelvoReport.ID >= - 1)";

// " and <column> like '%text%'" when the trimmed text is not empty; the
// text is meant literally, and the two forms of ی, ک and the digits match.
QString LikeCondition(const sql::Dialect& dialect, const char* column, const QString& text)
{
    // A text of only blanks adds no condition. For example, "  sales " on Title adds " and " plus
    // the dialect's containment test for "sales" on tblKelvoReport.Title.
    const QString trimmed = text::TrimBlanks(text);
    if (trimmed.isEmpty())
        return {};
    return QStringLiteral(" and ") +
           dialect.containsText(QStringLiteral("tblKelvoReport.") + QLatin1String(column), trimmed);
}

// The condition of a pair of boxes: none when both are ticked, one value when
// only one is, a value no row has when neither is.
QString PairCondition(bool first, bool second, const QString& onlyFirst, const QString& onlySecond,
                      const QString& neither)
{
    // Traced for the IsGeneral pair: both ticked adds nothing, only isPrivate adds IsGeneral= 0,
    // only isGeneral adds IsGeneral=1, and neither adds IsGeneral=-1.
    if (first && second)
        return {};
    if (first)
        return onlyFirst;
    if (second)
        return onlySecond;
    return neither;
}

} // namespace

QString BuildSearchStatement(const SearchFilters& f, const sql::Dialect& dialect)
{
    // The fixed statement already holds the WHERE clause, so each filter below only appends.
    QString sql = QString::fromUtf16(dialect.isOracle() ? kOracleSearch : kSqlServerSearch);
    sql += LikeCondition(dialect, "Notes", f.notes);
    sql += LikeCondition(dialect, "Title", f.title);
    sql += LikeCondition(dialect, "Alias", f.alias);
    // IDs are written into the text as numbers, not bound. A set optional always filters, 0
    // included.
    if (f.systemID)
        sql += QStringLiteral(" and tblKelvoReport.SystemID =") + QString::number(*f.systemID);
    if (f.formTypeID)
        sql += QStringLiteral(" and tblKelvoReport.FormTypeID =") + QString::number(*f.formTypeID);
    // The dates are compared as text against FarsiCreateDate, so the order is right only for
    // zero-padded yyyy/mm/dd values. Either bound may be left empty.
    const QString from = text::TrimBlanks(f.fromDate);
    if (!from.isEmpty())
        sql += QStringLiteral(" and tblKelvoReport.FarsiCreateDate >= ") + dialect.text(from);
    const QString to = text::TrimBlanks(f.toDate);
    if (!to.isEmpty())
        sql += QStringLiteral(" and tblKelvoReport.FarsiCreateDate <= ") + dialect.text(to);
    // A report without an alias is no temporary list: NULL must not hide it.
    if (!f.tempList)
        sql += QStringLiteral(" and (tblKelvoReport.Alias is null or tblKelvoReport.Alias not like ") +
               dialect.text(QStringLiteral("فهرست موقت")) + u')';
    // Unless formSearch is set, reports that a form type uses as its ReportID are left out. NULL
    // ReportIDs are turned into -1, because a NULL inside NOT IN would make the test unknown for
    // every report and hide them all.
    if (!f.formSearch)
        sql += QStringLiteral(" and not (tblKelvoReport.ID  in (Select ") +
               dialect.isNull(QStringLiteral("ReportID"), QStringLiteral("-1")) +
               QStringLiteral(" from tblKelvoFormType))");
    // Compares tblUser.id, which the inner join ties to CreatorID.
    if (f.creatorID)
        sql += QStringLiteral(" and tblUser.id= ") + QString::number(*f.creatorID);
    sql += PairCondition(f.isPrivate, f.isGeneral, QStringLiteral(" and tblKelvoReport.IsGeneral= 0"),
                         QStringLiteral(" and tblKelvoReport.IsGeneral=1"),
                         QStringLiteral(" and tblKelvoReport.IsGeneral=-1"));
    sql += PairCondition(f.makeTree, f.isNotTree, QStringLiteral(" and tblKelvoReport.MakeTree= 1"),
                         QStringLiteral(" and tblKelvoReport.MakeTree= 0"),
                         QStringLiteral(" and tblKelvoReport.MakeTree= -1"));
    // Appended as given, so it has to be empty or begin with its own " and", like every condition
    // above.
    sql += f.accessCondition;
    return sql;
}

QList<FoundReport> SearchReports(db::Connection& db, const SearchFilters& filters)
{
    QList<FoundReport> found;
    db::Recordset rs = db.openRecordset(BuildSearchStatement(filters, db.dialect()), {}, db::CursorType::ForwardOnly);
    // Checked once before the loop; without the column, each found report gets an empty group.
    const bool hasGroup = rs.hasField(QStringLiteral("GroupName"));
    for (; !rs.eof(); rs.moveNext())
        found.append({rs.value(QStringLiteral("ID")).toInt(), rs.text(QStringLiteral("ReportTitle")),
                      rs.text(QStringLiteral("SystemName")),
                      hasGroup ? rs.text(QStringLiteral("GroupName")) : QString(),
                      rs.text(QStringLiteral("ReportDesc"))});
    return found;
}

} // namespace kelvo::repository
