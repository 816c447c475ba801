#pragma once

#include "platform/Failure.h"
#include "presentation/ReportDefinition.h"
#include "sql/SqlDialect.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <stdexcept>

namespace kelvo::presentation {

// A report that cannot run as asked: the Persian message says why.
class RunError : public UserError {
public:
    using UserError::UserError;
};

// Who runs the report, and when.
struct RunEnvironment {
    qint16 userID = 0;
    qint16 employeeID = 0;
    qint16 positionID = 0;
    QDateTime when = QDateTime::currentDateTime();
    sql::Dialect dialect = sql::Dialect::SqlServer(); // of the database the report runs on
};

// The values of a run, by ParameterID: one value, several for a
// multi-valued parameter, none (NULL) for a parameter not given.
using ParameterValues = QHash<qint32, QVariantList>;

// The statement that runs, with "?" in place of every parameter and
// environment value, and the values to bind in order.
struct RunStatement {
    QString sql;
    QVariantList values;
};

// Builds the run statement of a definition. In the query "@" + ParameterID
// and "@" + Name become bound values, and the list of "IN @12" or
// "IN (@12)" one per chosen value (a list of none when none was chosen, so
// that IN is false and NOT IN true); names match as searches do (ی and ي,
// ک and ك are one letter). In a procedure call "(@12)" and "@Name" become
// the bound value, "@Arg = …" keeps the argument's name, and the call is
// run with EXEC. The five environment texts ("مشخصه كاربر"
// …, with or without their parentheses) become the user, employee and
// position identifiers, the run date in Persian (yyyy/mm/dd) and the time.
// Only tokens are replaced: nothing inside a string literal or a comment is
// touched, and a value never changes the statement's shape. Throws RunError
// for a report without a query, for a query that would change data (a query
// only reads; the run also runs it read-only), and for a reference to no
// parameter.
RunStatement BuildRunStatement(const ReportDefinition& definition, const ParameterValues& values,
                               const RunEnvironment& environment);

// A parameter's value from the text a user typed: for a numeric type the
// number, read exactly (never through a double): a whole number as a 64-bit
// integer, a decimal as a Decimal at its declared scale, a float as a
// double; RunError naming the parameter when the text is no number or does
// not fit the type (int's range, decimal(p,s)'s digits). Else the trimmed
// text. An empty text gives NULL.
QVariant ParameterValueFromText(const ReportParameter& parameter, const QString& text);
// The same for a value of an SQL type; title names it in the message.
QVariant ValueOfType(const QString& type, const QString& text, const QString& title);

// The five environment texts, in the order of the value picker.
const QStringList& EnvironmentTexts();

} // namespace kelvo::presentation
