/*
 * Grants a form to the saver's position and to the positions related to it. CollectPositions grows
 * a list until one pass adds nothing. It adds ancestors from tblPositionChilds and positions at
 * the same permission level in either direction, for the form type. GrantToPositions then grants
 * each listed position through a stored procedure, setting CanEdit to 1 only for the saver's own
 * position. Only the failure of the saver's own grant is returned.
 */
#include "repository/AccessByPosition.h"

#include "platform/db/DbError.h"
#include "sql/SqlDialect.h"

namespace kelvo::repository {

namespace {

// Appends each value of the field that is not yet listed.
bool AppendUnlisted(db::Connection& secondary, const QString& sql, const QString& field, QList<ListedPosition>& list)
{
    bool added = false;
    db::Recordset rs = secondary.openRecordset(sql);
    // Null values and positions already in the list are skipped. New entries start with
    // sameLevelDone false, and the result says whether anything was appended.
    while (!rs.eof()) {
        const QVariant value = rs.value(field);
        if (!value.isNull()) {
            const qint32 position = value.toInt();
            if (!IsListed(list, position)) {
                list.append({position, false});
                added = true;
            }
        }
        rs.moveNext();
    }
    return added;
}

} // namespace

bool IsListed(const QList<ListedPosition>& list, qint32 positionID)
{
    // Linear scan; the list is expected to be small.
    for (const ListedPosition& entry : list)
        if (entry.positionID == positionID)
            return true;
    return false;
}

QList<ListedPosition> CollectPositions(db::Connection& secondary, int formTypeID, qint32 positionID)
{
    // The list always starts with, and never loses, the saver's own position, so GrantToPositions
    // always reaches it.
    QList<ListedPosition> list{{positionID, false}};
    // Entries before this index have had their ancestors read already.
    qsizetype ancestorsFrom = 0;
    qsizetype startCount;
    do {
        startCount = list.size();
        // Each pass covers only the entries present when it began; entries appended during the
        // pass are handled by the next one.
        for (qsizetype i = 0; i < startCount; ++i) {
            const QString entry = sql::Number(list[i].positionID);
            if (i >= ancestorsFrom) {
                const bool found = AppendUnlisted(secondary,
                                                  QStringLiteral("select * from tblPositionChilds where ChildID=") +
                                                      entry + QStringLiteral(" order by LevelNumber"),
                                                  QStringLiteral("PositionID"), list);
                // Finding ancestors moves the start past this entry, so it and all earlier entries
                // are not asked again in later passes. An entry whose query found nothing is asked
                // again unless a later entry's query finds some.
                if (found)
                    ancestorsFrom = i + 1;
            }
            // The flag limits the two same-level queries to one run per entry, whatever the number
            // of passes.
            if (!list[i].sameLevelDone) {
                list[i].sameLevelDone = true;
                // Positions related to this one are read from both columns, BasePositionID and
                // RelatedPositionID, so the relation counts in either direction; only active rows
                // of this form type are used.
                AppendUnlisted(secondary,
                               QStringLiteral("select * from tblKelvoSamePermLevelPos where BasePositionID=") + entry +
                                   QStringLiteral(" and FormTypeID=") + sql::Number(formTypeID) +
                                   QStringLiteral(" and  IsActive=1 "),
                               QStringLiteral("RelatedPositionID"), list);
                AppendUnlisted(secondary,
                               QStringLiteral("select * from tblKelvoSamePermLevelPos where RelatedPositionID=") +
                                   entry + QStringLiteral(" and FormTypeID=") + sql::Number(formTypeID) +
                                   QStringLiteral(" and IsActive=1 "),
                               QStringLiteral("BasePositionID"), list);
            }
        }
    } while (list.size() != startCount);
    return list;
}

namespace {

// Grants the form to one position unless it has a row already, then sets its
// edit flag. Throws db::DbError when a step fails.
void GrantToPosition(db::Connection& secondary, const GrantArguments& a, qint32 positionID)
{
    const QString form = sql::Number(a.formID);
    const QString formType = sql::Number(a.formTypeID);
    const QString position = sql::Number(positionID);
    {
        db::Recordset rs = secondary.openRecordset(
            QStringLiteral("select * from  tblKelvoAllowablePositions where FormID=") + form +
            QStringLiteral("  and FormTypeID=") + formType + QStringLiteral(" and SecurePositionID=") + position);
        // An existing row causes an early return, which skips both the procedure call and the
        // CanEdit update.
        if (!rs.isEmpty())
            return; // an existing grant keeps its edit flag
    }
    secondary.callProcedure(QStringLiteral("spKelvoFormSecurePosAddNew"),
                            {{QStringLiteral("@FormID"), a.formID},
                             {QStringLiteral("@FormTypeID"), a.formTypeID},
                             {QStringLiteral("@SecurePositionID"), positionID},
                             {QStringLiteral("@SecureUserID"), a.secureUserID},
                             {QStringLiteral("@IsActive"), a.isActive},
                             {QStringLiteral("@ActivatorUserID"), a.activatorUserID},
                             {QStringLiteral("@ActivateDate"), a.activateDate},
                             {QStringLiteral("@PVActivateDate"), a.persianActivateDate},
                             {QStringLiteral("@DeactivatorUserID"), a.deactivatorUserID},
                             {QStringLiteral("@DeactivateDate"), a.deactivateDate},
                             {QStringLiteral("@PVDeactivateDate"), a.persianDeactivateDate}});
    // Only the saver's own position gets CanEdit 1; every other granted position gets 0.
    const QString canEdit = positionID == a.positionID ? QStringLiteral("1") : QStringLiteral("0");
    secondary.execute(QStringLiteral("update tblKelvoAllowablePositions set CanEdit=") + canEdit +
                      QStringLiteral(" where FormID=") + form + QStringLiteral(" and FormTypeID=") + formType +
                      QStringLiteral(" and SecurePositionID=") + position);
}

} // namespace

std::optional<db::DbError> GrantToPositions(db::Connection& secondary, const GrantArguments& a)
{
    QList<ListedPosition> positions;
    try {
        positions = CollectPositions(secondary, a.formTypeID, a.positionID);
    } catch (const db::DbError&) {
        // The grant still reaches the saver's own position.
        positions = {{a.positionID, false}};
    }

    // Stays empty when the saver's own grant succeeds; failures for other positions are dropped
    // here.
    std::optional<db::DbError> ownFailure;
    for (const ListedPosition& listed : positions) {
        try {
            GrantToPosition(secondary, a, listed.positionID);
        } catch (const db::DbError& e) {
            // Another position's grant may fail without stopping the rest;
            // the saver's own is the one that makes the report visible.
            if (listed.positionID == a.positionID)
                ownFailure = e;
        }
    }
    return ownFailure;
}

} // namespace kelvo::repository
