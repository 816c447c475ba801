#pragma once

#include <QtGlobal>

namespace kelvo::front {

class Prompter;
struct Session;

// Whether the signed-in position may change the report; when not, the
// refusal is shown through the prompter. Throws db::DbError when the access
// rows cannot be read.
bool MayChangeReport(Session& session, Prompter& prompter, qint32 reportID);

} // namespace kelvo::front
