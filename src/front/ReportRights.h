#pragma once

#include <QString>
#include <QtGlobal>

namespace kelvo::front {

class Prompter;
struct Session;

// The user's permissions over reports, by the host's permission numbers.
enum Permission : int {
    PermissionNew = 230201,
    PermissionEdit = 230202,
    PermissionDelete = 230203,
    PermissionSearch = 230204,
};

// The operation a permission allows, as a refusal names it.
QString OperationOf(Permission permission);

// Whether the current user holds the permission: the main connection's
// spKelvoHasPermission with @UserID and @FormPermissionID; non-zero allows.
bool HasPermission(Session& session, Permission permission);
// The same; when not, the refusal naming the operation is shown.
bool RequirePermission(Session& session, Prompter& prompter, Permission permission);

// Whether the report may be changed: the user holds the permission of the
// change (editing by default, deleting for a delete) and the signed-in
// position may change the report. When not, the refusal is shown through
// the prompter: the operation the user may not run, or the position's.
// Every door that changes a report asks here. Throws db::DbError when the
// rows cannot be read.
bool MayChangeReport(Session& session, Prompter& prompter, qint32 reportID, Permission permission = PermissionEdit);

} // namespace kelvo::front
