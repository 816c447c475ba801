#pragma once

#include "front/HostContext.h"
#include "front/ReportRights.h"
#include "management/ManagerMode.h"
#include "management/Messages.h"
#include "repository/ReportHeader.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kelvo::front {
class Prompter;
}

namespace kelvo::management {

// The permissions of the report manager's commands.
using front::HasPermission;
using front::Permission;
using front::PermissionDelete;
using front::PermissionEdit;
using front::PermissionNew;
using front::PermissionSearch;

enum class SaveOutcome {
    Saved,          // the header is written; reportID holds the saved row
    DuplicateTitle, // "عنوان گزارش تكراري است." was shown; nothing written
    NotPermitted,   // the position may not change the report; the refusal was shown
    Missing,        // the report saved over is gone; nothing written, no grant
};

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Saved;
    qint32 reportID = -1;
    QString title; // the title as saved (trimmed, cut to 100 characters)
};

// Saves the definition shown by the manager in mode (insert, edit,
// insert-from): duplicate check, insert (modes 1, 6), header update, the
// copy of the source definition (mode 6, asking whether to carry its layout
// over; each layout step that fails is undone alone and skipped), then the
// grants by position. The row writes run in one transaction; the grants
// follow it, and a failure of the saver's own grant is shown through the
// prompter (the definition stays saved). Throws db::DbError when a write
// fails (nothing of the row writes is kept).
SaveResult SaveReport(front::Session& session, front::Prompter& prompter, ManagerMode mode, qint32 reportID,
                      qint32 sourceReportID, const repository::ReportHeader& header);

enum class DeleteOutcome {
    Deleted,
    NotPermitted, // the refusal was shown
    Declined,     // the user answered no to one of the questions
    Failed, // rolled back; a refused constraint showed "به اين گزارش وابستگي وجود دارد. امكان حذف
    // آن وجود ندارد.", any other failure the database's message
};

// Deletes a definition with every row that hangs off it (layout, colours,
// parameters, links, charts, buttons, distribution, grants) in one
// transaction, and clears the form types that name it, after the permission
// check and the questions (general report, called by others). A failure
// inside the transaction is answered with Failed (rolled back, message shown); a failure of the permission check or of the look-up of
// calling reports, before anything is written, throws db::DbError.
DeleteOutcome DeleteReport(front::Session& session, front::Prompter& prompter, qint32 reportID, bool isGeneral);

} // namespace kelvo::management
