#pragma once

#include <QString>

namespace kelvo::sql {
class Dialect;
}

// The statements that read a report's English query and write its Persian
// reading.
namespace kelvo::repository::readings {

// The reports with an English query and no Persian reading, in ID order:
// ID, Title, SQLQuery and Reserved; listCondition (" and …") narrows them.
QString MissingReadingsStatement(const sql::Dialect& dialect, const QString& listCondition = {});
// Writes a reading where none is yet; bound: the reading, the report.
QString WriteReadingStatement(const sql::Dialect& dialect);
// The report's English query in its two parts; bound: the report.
QString StoredEnglishQueryStatement();

} // namespace kelvo::repository::readings
