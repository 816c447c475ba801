#pragma once

#include "platform/Failure.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelvo::db {
class Connection;
}

namespace kelvo::repository {

// A report the position may not see, or may not change: the Persian message
// says so and nothing of the report is shown.
class AccessDenied : public UserError {
public:
    using UserError::UserError;
};

// What one organisational position may do with reports. A report that is
// not secure (MakeSecure) is open to every position. A secure one is seen
// by a position P when an active grant (form type 2302) exists for P, or
// for a position G whose permission P shares: P is in G's closure under
// ancestor-of and active same-level links, the closure a save grants along.
// So a position sees what is granted to it, to its descendants and to the
// positions tied to it by same-level links, never what is granted only to
// its ancestors. It is changed (edited, deleted, saved over, its shaping,
// parameters, links or buttons) only by a position whose own active grant
// says CanEdit.
class ReportAccess {
public:
    // secondary is the connection of the access rows (DtEnSec).
    ReportAccess(db::Connection& secondary, qint32 positionID);

    struct Rights {
        bool exists = false;
        bool secure = false; // MakeSecure
        bool see = true;
        bool change = true;
    };
    // The report's flag and, for a secure report, the position's grants on it.
    // A report that does not exist has no right at all.
    Rights rightsOn(qint32 reportID);
    bool maySee(qint32 reportID) { return rightsOn(reportID).see; }
    bool mayChange(qint32 reportID) { return rightsOn(reportID).change; }
    // Throws AccessDenied with the message of the refusal (the report does
    // not exist, or the position may not see it).
    void requireSee(qint32 reportID);
    // The message that refuses a change of the report; none when the
    // position may change it.
    std::optional<QString> changeRefusal(qint32 reportID);

    // The search's condition (" and (…)") that keeps the reports the
    // position may see, over tblKelvoReport.
    QString searchCondition();
    // "ID In (…)" over the reports the position may see, for a selector's
    // filter.
    QString visibleReportsFilter();
    // The condition (" and (…)") that keeps the reports the position may
    // change, over tblKelvoReport: those not secure, and those its own
    // active grant says CanEdit.
    QString changeCondition() const;
    // Whether any report of the catalogue is secure.
    bool anySecure();

    // The positions whose grants the position shares, itself first: read
    // once, a few statements per level of the organisation, each over a
    // whole level.
    const QList<qint32>& positions();

private:
    db::Connection& m_secondary;
    qint32 m_positionID;
    std::optional<QList<qint32>> m_positions;
};

// The rule's statements. The positions are numbers read from the database,
// written into the text as numbers; a report's number and the position's
// own are bound.
QString AnySecureStatement();                                        // N: how many reports are secure
QString SecureFlagStatement();                                       // ? = report
QStringList SharedPositionStatements(const QList<qint32>& frontier); // each gives column P
QString RightsStatement(const QList<qint32>& positions);             // ? = position, ? = report
QString SearchCondition(const QList<qint32>& positions);             // " and (…)" over tblKelvoReport

// The refusals' texts.
QString NotFoundMessage(qint32 reportID);
QString NotVisibleMessage(qint32 reportID);
QString NotChangeableMessage(qint32 reportID);

} // namespace kelvo::repository
