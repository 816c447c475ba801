/*
 * Reports whether tblKelvoSystemParameters holds a row with ID 123 and Value 1, read through a
 * forward-only cursor.
 */
#include "repository/SystemParameters.h"

#include "platform/db/Connection.h"

namespace kelvo::repository {

bool ReadModalWindows(db::Connection& main)
{
    db::Recordset rs =
        main.openRecordset(QStringLiteral("Select * from tblKelvoSystemParameters Where ID=123 and Value=1"), {},
                           db::CursorType::ForwardOnly);
    const bool modal = !rs.eof();
    rs.close();
    return modal;
}

} // namespace kelvo::repository
