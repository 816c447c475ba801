#include "front/ReportRights.h"

#include "front/HostContext.h"
#include "front/Messages.h"
#include "front/Prompter.h"
#include "repository/ReportAccess.h"

namespace kelvo::front {

bool MayChangeReport(Session& session, Prompter& prompter, qint32 reportID)
{
    const std::optional<QString> refusal =
        repository::ReportAccess(session.DtEnSec, session.context.CurrentPositionID).changeRefusal(reportID);
    if (refusal)
        prompter.ShowMessage(kErrorTitle, *refusal);
    return !refusal;
}

} // namespace kelvo::front
