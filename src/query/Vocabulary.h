#pragma once

#include "sql/SqlDialect.h"
#include "text/TextPrimitives.h"

#include <QString>
#include <QVariant>

#include <array>

// Column type classes, the Persian words of the aggregate functions and the
// comparison operators, and the small text functions the dialogs share.
// Everything here is pure.
namespace kelvo::query {

bool IsCharType(const QString& typeName);
bool IsDateType(const QString& typeName);
bool IsQuotedType(const QString& typeName);
bool IsNumericType(const QString& typeName);

struct AggregateWord {
    const char16_t* sql;    // "SUM"
    const char16_t* farsi;  // "مجموع"
    const char16_t* marker; // the three letters before "(" that identify it in English text
};
// The seven aggregates in their fixed order: COUNT, SUM, MAX, MIN, AVG, STDEV, VAR.
const std::array<AggregateWord, 7>& Aggregates();

struct OperatorWord {
    const char16_t* farsi;
    const char16_t* sql; // with its surrounding blanks
};
// The ten comparison operators in the order they are listed to the user.
const std::array<OperatorWord, 10>& Operators();

// Exact (case- and letter-sensitive) word mappings; empty for any other text.
QString AggregateToSql(const QString& farsiWord);
QString AggregateToFarsi(const QString& sqlName);
QString OperatorToSql(const QString& farsiWord);

using sql::QuoteEscape;
using text::ValOrMinusOne;
// The second value when its numeric value is at least the first's, else the first.
QVariant LargerOf(const QVariant& first, const QVariant& second);
bool IsAlphaNumChar(QChar c);

// The run-time values a procedure call or a condition may name.
inline const QString kUserIdValue = QStringLiteral("مشخصه كاربر");
inline const QString kEmployeeIdValue = QStringLiteral("مشخصه كارمند");
inline const QString kPositionIdValue = QStringLiteral("مشخصه موقعيت كاربر");
inline const QString kRunDateValue = QStringLiteral("تاريخ اجراي گزارش");
inline const QString kRunTimeValue = QStringLiteral("زمان اجراي گزارش");

} // namespace kelvo::query
