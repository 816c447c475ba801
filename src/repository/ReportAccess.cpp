#include "repository/ReportAccess.h"

#include "platform/db/Connection.h"
#include "repository/AccessByPosition.h"
#include "sql/SqlDialect.h"

#include <QSet>
#include <QStringList>

namespace kelvo::repository {

QString NotVisibleMessage(qint32 reportID)
{
    return QStringLiteral("گزارش شماره %1 براي پست سازماني شما در دسترس نيست.").arg(reportID);
}

QString NotFoundMessage(qint32 reportID)
{
    return QStringLiteral("گزارش شماره %1 وجود ندارد.").arg(reportID);
}

QString NotChangeableMessage(qint32 reportID)
{
    return QStringLiteral("پست سازماني شما مجاز به تغيير گزارش شماره %1 نيست.").arg(reportID);
}

ReportAccess::ReportAccess(db::Connection& secondary, qint32 positionID)
    : m_secondary(secondary), m_positionID(positionID)
{
}

namespace {

// "(column In (…) Or column In (…))": numbers in lists of at most 500, which
// every server takes. Numbers read from the database, written as numbers.
QString InNumbers(const QString& column, const QList<qint32>& numbers)
{
    constexpr qsizetype kChunk = 500;
    QStringList lists;
    for (qsizetype from = 0; from < numbers.size(); from += kChunk) {
        QStringList chunk;
        for (qint32 n : numbers.mid(from, kChunk))
            chunk << sql::Number(n);
        lists << column + QStringLiteral(" In (") + chunk.join(QStringLiteral(", ")) + u')';
    }
    return u'(' + lists.join(QStringLiteral(" Or ")) + u')';
}

// An active grant of the report to one of the positions; a grant without an
// active flag counts as active, as the host's grant procedure reads it.
QString GrantedCondition(const QString& reportColumn, const QList<qint32>& positions)
{
    return QStringLiteral("Exists (Select 1 From tblKelvoAllowablePositions g Where g.FormID = ") + reportColumn +
           QStringLiteral(" And g.FormTypeID = ") + sql::Number(kReportFormType) +
           QStringLiteral(" And Coalesce(g.IsActive, 1) = 1 And ") +
           InNumbers(QStringLiteral("g.SecurePositionID"), positions) + u')';
}

} // namespace

QString AnySecureStatement()
{
    // Any value but 0 is secure: a host may write True as -1.
    return QStringLiteral("Select count(*) As N From tblKelvoReport Where MakeSecure <> 0");
}

QString SecureFlagStatement()
{
    return QStringLiteral("Select MakeSecure From tblKelvoReport Where ID = ?");
}

QStringList SharedPositionStatements(const QList<qint32>& frontier)
{
    const QString formType = sql::Number(kReportFormType);
    return {
        QStringLiteral("Select ChildID As P From tblPositionChilds Where ") +
            InNumbers(QStringLiteral("PositionID"), frontier),
        QStringLiteral("Select RelatedPositionID As P From tblKelvoSamePermLevelPos Where FormTypeID = ") + formType +
            QStringLiteral(" And IsActive = 1 And ") + InNumbers(QStringLiteral("BasePositionID"), frontier),
        QStringLiteral("Select BasePositionID As P From tblKelvoSamePermLevelPos Where FormTypeID = ") + formType +
            QStringLiteral(" And IsActive = 1 And ") + InNumbers(QStringLiteral("RelatedPositionID"), frontier),
    };
}

QString RightsStatement(const QList<qint32>& positions)
{
    return QStringLiteral("Select Case When ") + GrantedCondition(QStringLiteral("r.ID"), positions) +
           QStringLiteral(" Then 1 Else 0 End As Granted, Case When Exists (Select 1 From tblKelvoAllowablePositions e "
                          "Where e.FormID = r.ID And e.FormTypeID = ") +
           sql::Number(kReportFormType) +
           QStringLiteral(
               " And Coalesce(e.IsActive, 1) = 1 And e.CanEdit = 1 And e.SecurePositionID = ?) Then 1 Else 0 End As "
               "Editable From tblKelvoReport r Where r.ID = ?");
}

QString SearchCondition(const QList<qint32>& positions)
{
    return QStringLiteral(" and (tblKelvoReport.MakeSecure is null or tblKelvoReport.MakeSecure = 0 or ") +
           GrantedCondition(QStringLiteral("tblKelvoReport.ID"), positions) + u')';
}

const QList<qint32>& ReportAccess::positions()
{
    if (m_positions)
        return *m_positions;
    // Breadth first from the position: its descendants (every level is a
    // row of tblPositionChilds) and the positions tied to it by an active
    // same-level link for reports, either way; then the same from each
    // position found, level by level.
    QList<qint32> found{m_positionID};
    QSet<qint32> listed{m_positionID};
    QList<qint32> frontier = found;
    while (!frontier.isEmpty()) {
        QList<qint32> next;
        for (const QString& statement : SharedPositionStatements(frontier)) {
            for (db::Recordset rs = m_secondary.openRecordset(statement); !rs.eof(); rs.moveNext()) {
                const QVariant value = rs.value(QStringLiteral("P"));
                if (value.isNull())
                    continue;
                const qint32 position = value.toInt();
                if (!listed.contains(position)) {
                    listed.insert(position);
                    next << position;
                }
            }
        }
        found << next;
        frontier = std::move(next);
    }
    m_positions = found;
    return *m_positions;
}

ReportAccess::Rights ReportAccess::rightsOn(qint32 reportID)
{
    Rights rights;
    {
        db::Recordset rs = m_secondary.openRecordset(SecureFlagStatement(), {reportID});
        if (rs.eof())
            return {false, false, false, false}; // no report: nothing to see or change
        rights.exists = true;
        if (!rs.isSet(QStringLiteral("MakeSecure")))
            return rights; // open to every position: no grant is read
        rights.secure = true;
    }
    db::Recordset rs = m_secondary.openRecordset(RightsStatement(positions()), {m_positionID, reportID});
    if (rs.eof()) // deleted meanwhile
        return {false, false, false, false};
    rights.see = rs.value(QStringLiteral("Granted")).toInt() == 1;
    rights.change = rights.see && rs.value(QStringLiteral("Editable")).toInt() == 1;
    return rights;
}

void ReportAccess::requireSee(qint32 reportID)
{
    const Rights rights = rightsOn(reportID);
    if (!rights.exists)
        throw AccessDenied(NotFoundMessage(reportID));
    if (!rights.see)
        throw AccessDenied(NotVisibleMessage(reportID));
}

std::optional<QString> ReportAccess::changeRefusal(qint32 reportID)
{
    const Rights rights = rightsOn(reportID);
    if (!rights.exists)
        return NotFoundMessage(reportID);
    if (!rights.see)
        return NotVisibleMessage(reportID);
    if (!rights.change)
        return NotChangeableMessage(reportID);
    return std::nullopt;
}

QString ReportAccess::searchCondition()
{
    // While no report is secure there is nothing to keep out, and the
    // host's position tables need not be read.
    if (!anySecure())
        return {};
    return SearchCondition(positions());
}

QString ReportAccess::changeCondition() const
{
    return QStringLiteral(
               " and (tblKelvoReport.MakeSecure is null or tblKelvoReport.MakeSecure = 0 or Exists (Select 1 "
               "From tblKelvoAllowablePositions e Where e.FormID = tblKelvoReport.ID And e.FormTypeID = ") +
           sql::Number(kReportFormType) +
           QStringLiteral(" And Coalesce(e.IsActive, 1) = 1 And e.CanEdit = 1 And e.SecurePositionID = ") +
           sql::Number(m_positionID) + QStringLiteral("))");
}

bool ReportAccess::anySecure()
{
    return m_secondary.openRecordset(AnySecureStatement()).value(QStringLiteral("N")).toInt() > 0;
}

QString ReportAccess::visibleReportsFilter()
{
    return QStringLiteral("ID In (Select tblKelvoReport.ID From tblKelvoReport Where 1 = 1") + searchCondition() + u')';
}

} // namespace kelvo::repository
