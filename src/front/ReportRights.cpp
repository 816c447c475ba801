#include "front/ReportRights.h"

#include "front/HostContext.h"
#include "front/Messages.h"
#include "front/Prompter.h"
#include "repository/ReportAccess.h"

namespace kelvo::front {

bool MayChangeReport(Session& session, Prompter& prompter, qint32 reportID)
{
    const repository::ReportAccess::Rights rights =
        repository::ReportAccess(session.DtEnSec, session.context.CurrentPositionID).rightsOn(reportID);
    if (rights.change)
        return true;
    prompter.ShowMessage(kErrorTitle, rights.see ? repository::NotChangeableMessage(reportID)
                                                 : repository::NotVisibleMessage(reportID));
    return false;
}

} // namespace kelvo::front
