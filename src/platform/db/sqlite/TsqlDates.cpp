/*
 * Gives the embedded SQLite store SQL Server's date functions. Each function reads a part name
 * through PartOf, which maps names and abbreviations to a Part through kParts, and reads its dates
 * through DateArg. Both helpers set the SQLite error themselves and return none, so a caller that
 * gets none just returns. PartValue reads one part of a date, DateaddFunction moves a date by a
 * count of parts, and Boundaries counts part boundaries crossed for datediff. Results go back as
 * integers or as text in the form the store keeps dates.
 */
#include "platform/db/sqlite/TsqlDates.h"

#include "platform/db/sqlite/SqliteFunctions.h"
#include "platform/db/sqlite/TsqlConvert.h"

#include <QDateTime>
#include <QString>

#include <sqlite3.h>

#include <cmath>
#include <optional>

namespace kelvo::db {

namespace {

enum class Part { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Millisecond };

struct PartName {
    const char* name;
    Part part;
};

// Names are matched after trimming and lowercasing. Among the single letters, y is day of year, m
// is month, n is minute and w is weekday.
constexpr PartName kParts[] = {
    {"year", Part::Year},       {"yy", Part::Year},
    {"yyyy", Part::Year},       {"quarter", Part::Quarter},
    {"qq", Part::Quarter},      {"q", Part::Quarter},
    {"month", Part::Month},     {"mm", Part::Month},
    {"m", Part::Month},         {"dayofyear", Part::DayOfYear},
    {"dy", Part::DayOfYear},    {"y", Part::DayOfYear},
    {"day", Part::Day},         {"dd", Part::Day},
    {"d", Part::Day},           {"week", Part::Week},
    {"wk", Part::Week},         {"ww", Part::Week},
    {"weekday", Part::Weekday}, {"dw", Part::Weekday},
    {"w", Part::Weekday},       {"hour", Part::Hour},
    {"hh", Part::Hour},         {"minute", Part::Minute},
    {"mi", Part::Minute},       {"n", Part::Minute},
    {"second", Part::Second},   {"ss", Part::Second},
    {"s", Part::Second},        {"millisecond", Part::Millisecond},
    {"ms", Part::Millisecond},
};

// For an unknown name the SQLite error is set here before none is returned, so callers return
// without setting another result.
std::optional<Part> PartOf(sqlite3_context* ctx, sqlite3_value* v)
{
    const QString name = ArgumentText(v).trimmed().toLower();
    for (const PartName& p : kParts)
        if (name == QLatin1String(p.name))
            return p.part;
    const QByteArray message = QStringLiteral("'%1' is not a recognized datepart option.").arg(name).toUtf8();
    sqlite3_result_error(ctx, message.constData(), -1);
    return std::nullopt;
}

// Works like PartOf: the conversion error is already set on ctx when none comes back.
std::optional<ReadDate> DateArg(sqlite3_context* ctx, sqlite3_value* v)
{
    std::optional<ReadDate> read = ParseSqlServerDate(ArgumentText(v));
    if (!read)
        sqlite3_result_error(ctx, "Conversion failed when converting date and/or time from character string.", -1);
    return read;
}

QString DateText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// As the store keeps date and time values: milliseconds only when there are some.
QString DateTimeText(const QDateTime& t)
{
    return t.toString(t.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                      : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Sunday 1 … Saturday 7 (DATEFIRST 7).
int Weekday(const QDate& d)
{
    // Qt numbers Monday 1 to Sunday 7; % 7 makes Sunday 0, so Sunday gives 1 and Saturday gives 7.
    return d.dayOfWeek() % 7 + 1;
}

// Weeks start on Sunday; week 1 holds 1 January.
int WeekOfYear(const QDate& d)
{
    // offset is the weekday of 1 January, counting Sunday as 0. For example, 1 January 2022 was a
    // Saturday, so offset is 6, and Sunday 2 January gives (1 + 6) / 7 + 1 = 2, the start of a new
    // week.
    const int offset = QDate(d.year(), 1, 1).dayOfWeek() % 7;
    return (d.dayOfYear() - 1 + offset) / 7 + 1;
}

qint64 PartValue(Part part, const QDateTime& t)
{
    const QDate d = t.date();
    switch (part) {
    case Part::Year:
        return d.year();
    case Part::Quarter:
        return (d.month() - 1) / 3 + 1;
    case Part::Month:
        return d.month();
    case Part::DayOfYear:
        return d.dayOfYear();
    case Part::Day:
        return d.day();
    case Part::Week:
        return WeekOfYear(d);
    case Part::Weekday:
        return Weekday(d);
    case Part::Hour:
        return t.time().hour();
    case Part::Minute:
        return t.time().minute();
    case Part::Second:
        return t.time().second();
    case Part::Millisecond:
        return t.time().msec();
    }
    return 0;
}

void DatepartFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // When AnyNull reports a NULL argument, the result is NULL before the part name is checked.
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const std::optional<Part> part = PartOf(ctx, argv[0]);
    if (!part)
        return;
    if (const std::optional<ReadDate> d = DateArg(ctx, argv[1]))
        sqlite3_result_int64(ctx, PartValue(*part, d->when));
}

void DatenameFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const std::optional<Part> part = PartOf(ctx, argv[0]);
    if (!part)
        return;
    const std::optional<ReadDate> d = DateArg(ctx, argv[1]);
    if (!d)
        return;
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    static const char* const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // Month and weekday give English names; every other part gives its number as text, so day
    // gives '5'.
    if (*part == Part::Month)
        return ResultText(ctx, QLatin1String(months[d->when.date().month() - 1]));
    if (*part == Part::Weekday)
        return ResultText(ctx, QLatin1String(days[Weekday(d->when.date()) - 1]));
    ResultText(ctx, QString::number(PartValue(*part, d->when)));
}

void DateaddFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const std::optional<Part> part = PartOf(ctx, argv[0]);
    if (!part)
        return;
    const std::optional<ReadDate> d = DateArg(ctx, argv[2]);
    if (!d)
        return;
    // The number is truncated toward zero; one past any date is an overflow.
    const double number = std::trunc(sqlite3_value_double(argv[1]));
    // The 1e15 bound keeps the cast to qint64, and products such as n * 3600 and n * 7, within
    // range.
    if (!(std::abs(number) < 1e15))
        return sqlite3_result_error(ctx, "Adding a value to a 'datetime' column caused an overflow.", -1);
    const qint64 n = qint64(number);
    QDateTime t = d->when;
    bool dateLevel = true;
    switch (*part) {
    case Part::Year:
        // These bounds keep the int conversions in range, and any larger count would leave years 1
        // to 9999 anyway, so an invalid QDateTime marks the overflow. addMonths and addYears clamp
        // the day, so 31 January 2024 plus one month is 29 February 2024.
        t = std::abs(n) < 10000 ? t.addYears(int(n)) : QDateTime();
        break;
    case Part::Quarter:
        t = std::abs(n) < 40000 ? t.addMonths(int(n * 3)) : QDateTime();
        break;
    case Part::Month:
        t = std::abs(n) < 120000 ? t.addMonths(int(n)) : QDateTime();
        break;
    case Part::DayOfYear:
    case Part::Day:
    case Part::Weekday:
        t = t.addDays(n);
        break;
    case Part::Week:
        t = t.addDays(n * 7);
        break;
    case Part::Hour:
        t = t.addSecs(n * 3600);
        dateLevel = false;
        break;
    case Part::Minute:
        t = t.addSecs(n * 60);
        dateLevel = false;
        break;
    case Part::Second:
        t = t.addSecs(n);
        dateLevel = false;
        break;
    case Part::Millisecond:
        t = t.addMSecs(n);
        dateLevel = false;
        break;
    }
    // Catches invalid results and any year outside 1 to 9999.
    if (!t.isValid() || t.date().year() < 1 || t.date().year() > 9999)
        return sqlite3_result_error(ctx, "Adding a value to a 'datetime' column caused an overflow.", -1);
    // A date stays a date; a date and time stays one.
    ResultText(ctx, dateLevel && !d->hasTime ? DateText(t.date()) : DateTimeText(t));
}

// Boundaries of the part crossed from a to b.
qint64 Boundaries(Part part, const QDateTime& a, const QDateTime& b)
{
    // Counts boundaries crossed, not whole units elapsed. For year, 2023-12-31 to 2024-01-01 is 1;
    // for day, 23:59 to 00:01 the next day is 1. When b is before a the count is negative.
    const QDate da = a.date(), db = b.date();
    const auto msecs = [](const QDateTime& t) { return t.toMSecsSinceEpoch(); };
    // floorDiv rounds toward minus infinity, so times before the epoch fall in the right unit: -1
    // ms divided by 1000 gives -1, not 0.
    const auto floorDiv = [](qint64 x, qint64 y) { return x >= 0 ? x / y : -((-x + y - 1) / y); };
    switch (part) {
    case Part::Year:
        return db.year() - da.year();
    case Part::Quarter:
        return (db.year() * 4 + (db.month() - 1) / 3) - (da.year() * 4 + (da.month() - 1) / 3);
    case Part::Month:
        // For example, 31 January to 1 February counts as one month.
        return (db.year() * 12 + db.month()) - (da.year() * 12 + da.month());
    case Part::DayOfYear:
    case Part::Day:
    case Part::Weekday:
        return da.daysTo(db);
    case Part::Week:
        // Weeks begin on Sunday; a Julian day's remainder by 7 is 0 on Monday.
        return floorDiv(db.toJulianDay() + 1, 7) - floorDiv(da.toJulianDay() + 1, 7);
    case Part::Hour:
        // The parser builds every date in UTC, so these epoch milliseconds have no repeated or
        // missing hours.
        return floorDiv(msecs(b), 3600000) - floorDiv(msecs(a), 3600000);
    case Part::Minute:
        return floorDiv(msecs(b), 60000) - floorDiv(msecs(a), 60000);
    case Part::Second:
        return floorDiv(msecs(b), 1000) - floorDiv(msecs(a), 1000);
    case Part::Millisecond:
        return msecs(b) - msecs(a);
    }
    return 0;
}

// Counts from the second argument to the third, so the result is negative when the third is
// earlier.
void DatediffFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const std::optional<Part> part = PartOf(ctx, argv[0]);
    if (!part)
        return;
    const std::optional<ReadDate> a = DateArg(ctx, argv[1]);
    if (!a)
        return;
    if (const std::optional<ReadDate> b = DateArg(ctx, argv[2]))
        sqlite3_result_int64(ctx, Boundaries(*part, a->when, b->when));
}

// Registered for year, month and day, each reading one part of a single date.
template <Part P>
void PartFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    if (const std::optional<ReadDate> d = DateArg(ctx, argv[0]))
        sqlite3_result_int64(ctx, PartValue(P, d->when));
}

void EomonthFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const std::optional<ReadDate> d = DateArg(ctx, argv[0]);
    if (!d)
        return;
    // The optional month offset is added first, then the last day of that month is taken:
    // eomonth('2024-01-31', 1) is 2024-02-29.
    const QDate month = d->when.date().addMonths(argc > 1 ? int(sqlite3_value_int64(argv[1])) : 0);
    ResultText(ctx, DateText(QDate(month.year(), month.month(), month.daysInMonth())));
}

void DatefrompartsFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const qint64 year = sqlite3_value_int64(argv[0]), month = sqlite3_value_int64(argv[1]),
                 day = sqlite3_value_int64(argv[2]);
    // The range checks keep the int casts in range. QDate then rejects days a month lacks, such as
    // 30 February, which leads to the error below.
    const QDate d = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31
                        ? QDate(int(year), int(month), int(day))
                        : QDate();
    if (!d.isValid())
        return sqlite3_result_error(
            ctx, "Cannot construct data type date, some of the arguments have values which are not valid.", -1);
    ResultText(ctx, DateText(d));
}

void IsdateFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    // Only text values count, so the integer 20240105 gives 0 even though the same digits as text
    // give 1.
    sqlite3_result_int(ctx, type == SQLITE_TEXT && ParseSqlServerDate(ArgumentText(argv[0])) ? 1 : 0);
}

// In the form the store keeps dates and times.
void GetdateFunction(sqlite3_context* ctx, int, sqlite3_value**)
{
    // Local time to the second, without milliseconds.
    ResultText(ctx, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void GetutcdateFunction(sqlite3_context* ctx, int, sqlite3_value**)
{
    ResultText(ctx, QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// datetime2's seven digits of fraction.
void SysdatetimeFunction(sqlite3_context* ctx, int, sqlite3_value**)
{
    // Three millisecond digits followed by four zeros make seven digits of fraction.
    ResultText(ctx, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
                        QStringLiteral("0000"));
}

} // namespace

void InstallDateFunctions(sqlite3* db)
{
    CreateFunction(db, "getdate", 0, GetdateFunction, false);
    CreateFunction(db, "getutcdate", 0, GetutcdateFunction, false);
    CreateFunction(db, "sysdatetime", 0, SysdatetimeFunction, false);
    CreateFunction(db, "datepart", 2, DatepartFunction);
    CreateFunction(db, "datename", 2, DatenameFunction);
    CreateFunction(db, "dateadd", 3, DateaddFunction);
    CreateFunction(db, "datediff", 3, DatediffFunction);
    CreateFunction(db, "year", 1, PartFunction<Part::Year>);
    CreateFunction(db, "month", 1, PartFunction<Part::Month>);
    CreateFunction(db, "day", 1, PartFunction<Part::Day>);
    CreateFunction(db, "eomonth", 1, EomonthFunction);
    CreateFunction(db, "eomonth", 2, EomonthFunction);
    CreateFunction(db, "datefromparts", 3, DatefrompartsFunction);
    CreateFunction(db, "isdate", 1, IsdateFunction);
}

} // namespace kelvo::db
