#pragma once

#include <QList>

#include <QString>
#include <functional>

namespace kelvo::db {
class Connection;
}

// The Persian readings of stored reports: read from a report's English
// query, and written for the reports stored without one (imported from a
// host, an older tool or a script).
namespace kelvo::query {

// The reading of report reportID's stored English query; empty when it has
// none. Throws db::DbError.
QString StoredReportReading(db::Connection& db, qint32 reportID);

struct FilledReading {
    qint32 reportID = 0;
    QString title;
    QString reading;   // empty when it failed
    QString error;     // why it failed; empty when written or kept
    bool kept = false; // another reading was written meanwhile and stays
};
// Writes the reading of every report whose English query is stored without
// its Persian text, each report in a transaction of its own: a failure is
// reported and leaves the others written. A reading written meanwhile by
// someone else is kept. Only the reports that pass listCondition (" and …"
// over tblKelvoReport) are listed; one refusal refuses (the reason it
// gives) is left as it is and reported. Throws db::DbError when the reports
// cannot be listed.
QList<FilledReading> FillMissingReadings(db::Connection& db, const QString& listCondition = {},
                                         const std::function<QString(qint32 reportID)>& refusal = {});

} // namespace kelvo::query
