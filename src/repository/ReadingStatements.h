#pragma once

#include <QString>

namespace kelvo::sql {
class Dialect;
}

// The statements that find the reports without a Persian reading and write
// one.
namespace kelvo::repository::readings {

// The reports with an English query and no Persian reading, in ID order:
// ID, Title, SQLQuery and Reserved; listCondition (" and …") narrows them.
QString MissingReadingsStatement(const sql::Dialect& dialect, const QString& listCondition = {});
// Writes a reading where none is yet; bound: the reading, the report.
QString WriteReadingStatement(const sql::Dialect& dialect);

} // namespace kelvo::repository::readings
