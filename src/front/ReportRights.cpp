/*
 * Answers permission questions through the main connection's stored procedure, and adds the report
 * repository's position check for changes. RequirePermission and MayChangeReport show their own
 * refusals through the prompter, so callers need only the boolean.
 */
#include "front/ReportRights.h"

#include "front/HostContext.h"
#include "front/Messages.h"
#include "front/Prompter.h"
#include "platform/db/Connection.h"
#include "repository/ReportAccess.h"

namespace kelvo::front {

QString OperationOf(Permission permission)
{
    switch (permission) {
    case PermissionNew:
        return QStringLiteral("ايجاد گزارش");
    case PermissionEdit:
        return QStringLiteral("ويرايش گزارش");
    case PermissionDelete:
        return QStringLiteral("حذف گزارش");
    case PermissionSearch:
        return QStringLiteral("جستجوي گزارش");
    }
    // Reached only for a value outside the four enumerators, which gives an empty operation name.
    return {};
}

bool HasPermission(Session& session, Permission permission)
{
    const db::ProcedureResult result = session.DtEn.callProcedure(
        QStringLiteral("spKelvoHasPermission"), {{QStringLiteral("@UserID"), int(session.context.CurrentUserID)},
                                                 {QStringLiteral("@FormPermissionID"), int(permission)}});
    // Any non-zero return value allows; a null return value converts to 0 and refuses.
    return result.returnValue.toLongLong() != 0;
}

bool RequirePermission(Session& session, Prompter& prompter, Permission permission)
{
    if (HasPermission(session, permission))
        return true;
    prompter.ShowMessage(kErrorTitle, kNotPermittedOperationMessage.arg(OperationOf(permission)));
    return false;
}

bool MayChangeReport(Session& session, Prompter& prompter, qint32 reportID, Permission permission)
{
    // The user permission is checked first, so without it the position query never runs and only
    // the operation refusal is shown.
    if (!RequirePermission(session, prompter, permission))
        return false;
    // The position check runs on DtEnSec, not the DtEn connection HasPermission uses.
    const std::optional<QString> refusal =
        repository::ReportAccess(session.DtEnSec, session.context.CurrentPositionID).changeRefusal(reportID);
    if (refusal)
        prompter.ShowMessage(kErrorTitle, *refusal);
    return !refusal;
}

} // namespace kelvo::front
