/*
 * Gives the embedded SQLite store SQL Server's conversion, format, round, log and square
 * functions. ParseSqlServerDate reads text against fixed date-time formats, then plain dates, then
 * bare times, and keeps every result in UTC. Convert splits the type text into a base name and up
 * to two numbers. It picks a branch by the base name and returns a Converted variant holding an
 * integer, a double, text, NULL or a Failure. ConvertFunction writes that variant as the SQLite
 * result; its try form turns a Failure that is not refused into NULL.
 */
#include "platform/db/sqlite/TsqlConvert.h"

#include "platform/db/sqlite/SqliteFunctions.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <variant>

namespace kelvo::db {

// Tries each format in turn and returns the first that parses. Date-time formats come before plain
// dates; hasTime is true for them and for bare times, and false only for a date alone. Slashed
// forms read the month first, so 3/4/2024 is 4 March. Text that matches no format gives none.
std::optional<ReadDate> ParseSqlServerDate(QString text)
{
    text = text.trimmed();
    // Fractions past milliseconds (datetime2) are cut to milliseconds.
    static const QRegularExpression longFraction(QStringLiteral("(\\.\\d{3})\\d+"));
    // Keeps the dot and the first three digits, so 10:20:30.1234567 becomes 10:20:30.123, which
    // the zzz formats can read.
    text.replace(longFraction, QStringLiteral("\\1"));
    static const char* const dateTimes[] = {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm",
                                            "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss", "yyyy/MM/dd HH:mm:ss",
                                            "M/d/yyyy HH:mm:ss",       "M/d/yyyy HH:mm",      "yyyyMMdd HH:mm:ss"};
    for (const char* format : dateTimes) {
        const QDateTime t = QDateTime::fromString(text, QLatin1String(format));
        // A valid result is rebuilt in UTC with the same date and clock time, so later additions
        // and epoch differences meet no daylight-saving gaps.
        if (t.isValid())
            return ReadDate{QDateTime(t.date(), t.time(), Qt::UTC), true};
    }
    static const char* const dates[] = {"yyyy-MM-dd", "yyyyMMdd", "yyyy/MM/dd", "M/d/yyyy", "M-d-yyyy", "yyyy.MM.dd"};
    for (const char* format : dates) {
        const QDate d = QDate::fromString(text, QLatin1String(format));
        if (d.isValid())
            return ReadDate{QDateTime(d, QTime(0, 0), Qt::UTC), false};
    }
    // A bare time is placed on 1 January 1900, so date parts taken from it read as that day.
    for (const char* format : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"}) {
        const QTime t = QTime::fromString(text, QLatin1String(format));
        if (t.isValid())
            return ReadDate{QDateTime(QDate(1900, 1, 1), t, Qt::UTC), true};
    }
    return std::nullopt;
}

namespace {

// A value converted, or why it could not be.
struct Failure {
    // Passed to SQLite as the error text when the failure is reported.
    QString message;
    bool refused = false; // a type or pattern the store does not take: never NULL for try_
};
using Converted = std::variant<qint64, double, QString, std::monostate, Failure>;

// x as its 15 significant decimal digits: 1.005 * 100 is 100.49999… in
// binary and 100.5 in the decimal digits SQL Server rounds.
double Decimal15(double x)
{
    return QString::number(x, 'g', 15).toDouble();
}

// Scales by 10^decimals, snaps the product to 15 digits, rounds, then scales back. For 2.675 to 2
// decimals: 267.49999… scaled, 267.5 after Decimal15, 268 rounded, 2.68. Negative decimals round
// left of the point: 1250 with -2 gives 12.5, then 13, then 1300.
double RoundAwayFromZero(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(Decimal15(value * scale)) / scale; // std::round rounds half away from zero
}

// The text of a value as SQL Server writes a number or keeps a text.
QString ValueText(sqlite3_value* v)
{
    // Integers keep every digit. Floats use 15 significant digits, so 0.1 + 0.2 reads 0.3, and
    // very large or very small floats come out in exponent form. Text and other values go through
    // ArgumentText.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return QString::number(sqlite3_value_double(v), 'g', 15);
    default:
        return ArgumentText(v);
    }
}

// Reads the value as a 64-bit integer, then checks it against the range of the named type; a base
// not in the table is held to int's range.
Converted ToInteger(sqlite3_value* v, const QString& base)
{
    struct Range {
        const char* name;
        qint64 low, high;
    };
    static const Range ranges[] = {{"int", -2147483648LL, 2147483647LL},
                                   {"bigint", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()},
                                   {"smallint", -32768, 32767},
                                   {"tinyint", 0, 255}};
    const Range* range = &ranges[0];
    for (const Range& r : ranges)
        if (base == QLatin1String(r.name))
            range = &r;
    qint64 value = 0;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        value = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT: {
        const double d = std::trunc(sqlite3_value_double(v)); // toward zero
        // The ±9.2e18 bound keeps the cast to qint64 in range. NaN fails both comparisons, so it
        // is reported as an overflow too.
        if (!(d >= -9.2e18 && d <= 9.2e18))
            return Failure{
                QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(base)};
        value = qint64(d);
        break;
    }
    default: {
        // After trimming, the text must be an optional sign followed by digits, so ' 42 ' converts
        // but '4.5' and '1e3' fail. toLongLong then fails on digits beyond the 64-bit range.
        const QString text = ArgumentText(v).trimmed();
        static const QRegularExpression integer(QStringLiteral("^[+-]?\\d+$"));
        bool ok = integer.match(text).hasMatch();
        if (ok)
            value = text.toLongLong(&ok);
        if (!ok)
            return Failure{QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.")
                               .arg(text, base)};
    }
    }
    // For example, tinyint takes 0 to 255, so 256 and -1 both give the overflow message.
    if (value < range->low || value > range->high)
        return Failure{QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(base)};
    return value;
}

std::optional<double> NumberOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    default: {
        bool ok = false;
        const double d = ArgumentText(v).trimmed().toDouble(&ok);
        return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    }
}

// A date written in one of convert's styles; none for a style it has not.
std::optional<QString> DateInStyle(const QDateTime& t, int style)
{
    // A fixed US English locale keeps month names and AM/PM the same whatever the system locale
    // is.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Styles of their own below 100, and those that only name a style of 100 and more.
    switch (style) {
    case 8:
    case 24:
        style = 108;
        break;
    case 9:
        style = 109;
        break;
    case 13:
        style = 113;
        break;
    case 14:
        style = 114;
        break;
    case 20:
        style = 120;
        break;
    case 21:
    case 25:
        style = 121;
        break;
    case 23:
        return t.toString(QStringLiteral("yyyy-MM-dd"));
    default:
        break;
    }
    // Styles 1 to 12 are the two-digit-year forms of 101 to 112. Style 3 becomes 103 with yy, so 5
    // January 2024 gives 05/01/24. Other styles below 100, including 0, give none.
    const bool twoDigits = style < 100;
    const int full = twoDigits ? style + 100 : style;
    if (twoDigits && (full < 101 || full > 112 || full == 108))
        return std::nullopt;
    const QString y = twoDigits ? QStringLiteral("yy") : QStringLiteral("yyyy");
    // Styles 100 and 109 pad the day and the hour with a blank, as SQL Server does.
    const auto padded = [&](const QString& timePart) -> QString {
        // Noon and midnight read as 12, and 13:05 gives 1. The result looks like 'Jan  5 2024
        // 1:05PM', with the day and the hour padded to two places by blanks.
        const int hour12 = t.time().hour() % 12 == 0 ? 12 : t.time().hour() % 12;
        return english.toString(t, QStringLiteral("MMM")) + u' ' +
               QString::number(t.date().day()).rightJustified(2, u' ') + u' ' + t.toString(QStringLiteral("yyyy")) +
               u' ' + QString::number(hour12).rightJustified(2, u' ') + english.toString(t, timePart);
    };
    QString pattern;
    switch (full) {
    case 100:
        return padded(QStringLiteral(":mmAP"));
    case 101:
        pattern = QStringLiteral("MM/dd/") + y;
        break;
    case 102:
        pattern = y + QStringLiteral(".MM.dd");
        break;
    case 103:
        pattern = QStringLiteral("dd/MM/") + y;
        break;
    case 104:
        pattern = QStringLiteral("dd.MM.") + y;
        break;
    case 105:
        pattern = QStringLiteral("dd-MM-") + y;
        break;
    case 106:
        pattern = QStringLiteral("dd MMM ") + y;
        break;
    case 107:
        pattern = QStringLiteral("MMM dd, ") + y;
        break;
    case 108:
        pattern = QStringLiteral("HH:mm:ss");
        break;
    case 109:
        return padded(QStringLiteral(":mm:ss:zzzAP"));
    case 110:
        pattern = QStringLiteral("MM-dd-") + y;
        break;
    case 111:
        pattern = y + QStringLiteral("/MM/dd");
        break;
    case 112:
        pattern = y + QStringLiteral("MMdd");
        break;
    case 113:
        pattern = QStringLiteral("dd MMM yyyy HH:mm:ss:zzz");
        break;
    case 114:
        pattern = QStringLiteral("HH:mm:ss:zzz");
        break;
    case 120:
        pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
        break;
    case 121:
        pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
        break;
    case 126:
        pattern = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
        break;
    default:
        return std::nullopt;
    }
    // The English locale supplies the month abbreviation for patterns 106, 107 and 113.
    return english.toString(t, pattern);
}

// Milliseconds appear only when they are non-zero, so a whole second reads 2024-01-05 10:20:30.
QString DateTimeText(const QDateTime& t)
{
    return t.toString(t.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                      : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A NULL value gives NULL before the type is read, so even a type the store refuses yields NULL
// for NULL input.
Converted Convert(const QString& typeText, sqlite3_value* v, std::optional<int> style)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return std::monostate{};
    // Matches a lowercase name with an optional (n), (max) or (p, s): 'DECIMAL(10, 2)' gives base
    // decimal, first 10 and second 2. Text that does not match becomes the whole base, so
    // 'varchar(10' matches no branch and is refused.
    static const QRegularExpression shape(
        QStringLiteral("^([a-z0-9_]+)\\s*(?:\\(\\s*(-?\\d+|max)\\s*(?:,\\s*(\\d+)\\s*)?\\))?$"));
    const QRegularExpressionMatch m = shape.match(typeText.trimmed().toLower());
    const QString base = m.hasMatch() ? m.captured(1) : typeText.trimmed().toLower();
    const QString first = m.captured(2);
    const QString second = m.captured(3);
    const Failure notADate{QStringLiteral("Conversion failed when converting date and/or time from character string.")};

    // Numbers reach the parser as their text, so the integer 20240105 converts through the
    // yyyyMMdd format. datetime, datetime2 and smalldatetime all give DateTimeText, so a bare date
    // cast to datetime reads with 00:00:00.
    if (base == u"date" || base == u"datetime" || base == u"datetime2" || base == u"smalldatetime" || base == u"time") {
        const std::optional<ReadDate> d = ParseSqlServerDate(ValueText(v));
        if (!d)
            return notADate;
        if (base == u"date")
            return d->when.date().toString(QStringLiteral("yyyy-MM-dd"));
        if (base == u"time")
            return d->when.time().toString(d->when.time().msec() ? QStringLiteral("HH:mm:ss.zzz")
                                                                 : QStringLiteral("HH:mm:ss"));
        return DateTimeText(d->when);
    }
    if (base == u"int" || base == u"bigint" || base == u"smallint" || base == u"tinyint")
        return ToInteger(v, base);
    // Any non-zero number gives 1, so '0.5' and -3 both give 1. 'true' and 'false' are matched in
    // any case, and the error message quotes the value untrimmed.
    if (base == u"bit") {
        if (const std::optional<double> n = NumberOf(v))
            return qint64(*n != 0 ? 1 : 0);
        const QString text = ArgumentText(v).trimmed().toLower();
        if (text == u"true" || text == u"false")
            return qint64(text == u"true" ? 1 : 0);
        return Failure{QStringLiteral("Conversion failed when converting the varchar value '%1' to data type bit.")
                           .arg(ArgumentText(v))};
    }
    if (base == u"decimal" || base == u"numeric" || base == u"money" || base == u"smallmoney" || base == u"float" ||
        base == u"real") {
        const std::optional<double> n = NumberOf(v);
        if (!n)
            return Failure{QStringLiteral("Error converting data type varchar to %1.").arg(base)};
        if (base == u"float" || base == u"real")
            return *n;
        // Money types keep 4 decimals; decimal and numeric use their written scale, or 0 when none
        // is given. For example, cast('2.5' as decimal) rounds to 3, and decimal(10,2) of 1.005
        // gives 1.01.
        const int scale = base.endsWith(u"money") ? 4 : second.isEmpty() ? 0 : second.toInt();
        const double rounded = RoundAwayFromZero(*n, scale);
        // With scale 0 the result is an integer while it fits in qint64; larger magnitudes stay
        // doubles.
        if (scale == 0 && std::abs(rounded) < 9.2e18)
            return qint64(rounded);
        return rounded;
    }
    if (base == u"varchar" || base == u"nvarchar" || base == u"char" || base == u"nchar" || base == u"text" ||
        base == u"ntext" || base == u"sysname") {
        QString text = ValueText(v);
        // A style applies only when the text reads as a date; other text is kept and the style is
        // ignored. A date with an unknown style is refused, so try_convert raises it too.
        if (style && *style != 0) {
            const std::optional<ReadDate> d = ParseSqlServerDate(text);
            if (d) {
                const std::optional<QString> styled = DateInStyle(d->when, *style);
                if (!styled)
                    return Failure{QStringLiteral("%1 is not a valid style number when converting from datetime to a "
                                                  "character string.")
                                       .arg(*style),
                                   true};
                text = *styled;
            }
        }
        // Without a length, cast and convert give 30 characters.
        const qsizetype length = base == u"text" || base == u"ntext" ? -1
                                 : base == u"sysname"                ? 128
                                 : first.isEmpty()                   ? 30
                                 : first == u"max"                   ? -1
                                                                     : first.toLongLong();
        if (length >= 0 && text.size() > length)
            text.truncate(length);
        // char and nchar pad with blanks up to the length, so char(5) of 'ab' is 'ab' followed by
        // three blanks. The 8000 limit is checked only when padding is needed, and exceeding it is
        // refused rather than turned into NULL by try_convert.
        if ((base == u"char" || base == u"nchar") && length > text.size()) {
            if (length > 8000)
                return Failure{
                    QStringLiteral("The size (%1) given to the type '%2' exceeds the maximum allowed (8000).")
                        .arg(length)
                        .arg(base),
                    true};
            text += QString(length - text.size(), u' ');
        }
        return text;
    }
    // Any other base is refused, so try_convert raises it as an error as well.
    return Failure{
        QStringLiteral("The embedded store does not take the type '%1' in cast or convert.").arg(typeText.trimmed()),
        true};
}

// Takes the type text, the value and an optional style; a NULL style counts as none. Try is true
// for kv_try_convert, where a failure not marked refused becomes NULL, while refused failures are
// errors in both forms. A monostate result, which comes from NULL input, falls through to NULL.
template <bool Try>
void ConvertFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    std::optional<int> style;
    if (argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL)
        style = int(sqlite3_value_int64(argv[2]));
    const Converted result = Convert(ArgumentText(argv[0]), argv[1], style);
    if (const auto* f = std::get_if<Failure>(&result)) {
        if (Try && !f->refused)
            return sqlite3_result_null(ctx);
        const QByteArray message = f->message.toUtf8();
        return sqlite3_result_error(ctx, message.constData(), -1);
    }
    if (const auto* i = std::get_if<qint64>(&result))
        return sqlite3_result_int64(ctx, *i);
    if (const auto* d = std::get_if<double>(&result))
        return sqlite3_result_double(ctx, *d);
    if (const auto* t = std::get_if<QString>(&result))
        return ResultText(ctx, *t);
    sqlite3_result_null(ctx);
}

// format(value, pattern[, culture]) for the patterns reports use.
void FormatFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // A NULL value or a NULL pattern gives NULL.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString pattern = ArgumentText(argv[1]);
    const auto refuse = [ctx](const QString& message) {
        const QByteArray bytes = message.toUtf8();
        sqlite3_result_error(ctx, bytes.constData(), -1);
    };
    // A third argument other than en-US, compared in any case, is refused; without a third
    // argument the English locale is used.
    if (argc > 2 && ArgumentText(argv[2]).compare(QLatin1String("en-US"), Qt::CaseInsensitive) != 0)
        return refuse(
            QStringLiteral("The embedded store does not take the culture '%1' in format.").arg(ArgumentText(argv[2])));
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Numbers: N with a count of decimals, or #,##0 with an optional .00….
    static const QRegularExpression standard(QStringLiteral("^[Nn](\\d{0,2})$"));
    // Matches 0, 0.00…, #,##0 and #,##0.00…; the number of zeros after the point sets the
    // decimals.
    static const QRegularExpression custom(QStringLiteral("^(#,##)?0(\\.(0+))?$"));
    const QRegularExpressionMatch n = standard.match(pattern);
    const QRegularExpressionMatch c = custom.match(pattern);
    if (n.hasMatch() || c.hasMatch()) {
        const std::optional<double> value = NumberOf(argv[0]);
        // A value that does not read as a number gives NULL, not an error.
        if (!value)
            return sqlite3_result_null(ctx);
        // N alone means 2 decimals, so format(1234.5, 'N') is 1,234.50. N0 gives 1,235, after
        // rounding half away from zero.
        const int decimals =
            n.hasMatch() ? (n.captured(1).isEmpty() ? 2 : n.captured(1).toInt()) : int(c.captured(3).size());
        const bool grouped = n.hasMatch() || !c.captured(1).isEmpty();
        QString text = english.toString(RoundAwayFromZero(*value, decimals), 'f', decimals);
        // The English locale writes group separators, so patterns without #,## drop them: '0' of
        // 1234.5 gives 1235.
        if (!grouped)
            text.remove(u',');
        return ResultText(ctx, text);
    }
    // Dates: the .NET letters that read the same in Qt.
    static const QRegularExpression datePattern(QStringLiteral("^(?:[yMdHms/\\-:. ]|fff)+$"));
    if (datePattern.match(pattern).hasMatch()) {
        const std::optional<ReadDate> d = ParseSqlServerDate(ArgumentText(argv[0]));
        if (!d)
            return sqlite3_result_null(ctx);
        QString qtPattern = pattern;
        // Every run of f becomes zzz, so fff and ffffff both give three millisecond digits. A
        // value that is not a date gives NULL.
        qtPattern.replace(QRegularExpression(QStringLiteral("f+")), QStringLiteral("zzz"));
        return ResultText(ctx, english.toString(d->when, qtPattern));
    }
    refuse(QStringLiteral("The embedded store does not take the format pattern '%1'.").arg(pattern));
}

// round(x, digits[, truncate]): half away from zero; negative digits round
// left of the point; a third argument other than 0 cuts instead.
void RoundFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Any NULL argument gives NULL.
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    // Digits of -2 give a scale of 0.01. Each value is scaled, snapped to 15 digits, rounded or
    // cut, then scaled back.
    const double scale = std::pow(10.0, double(sqlite3_value_int64(argv[1])));
    const bool cut = argc > 2 && sqlite3_value_int64(argv[2]) != 0;
    const auto apply = [&](double x) {
        const double scaled = Decimal15(x * scale);
        return (cut ? std::trunc(scaled) : std::round(scaled)) / scale;
    };
    // An integer input stays an integer: round(1234, -2) becomes 12.34 scaled, 12 rounded, then
    // 1200. round(2.567, 2, 1) cuts 256.7 to 256 and gives 2.56, and round(-2.5, 0) gives -3.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, qint64(apply(double(sqlite3_value_int64(argv[0])))));
    sqlite3_result_double(ctx, apply(sqlite3_value_double(argv[0])));
}

// log(x[, base]): the natural logarithm, or to the base given.
void LogFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    const double x = sqlite3_value_double(argv[0]);
    const double base = argc > 1 ? sqlite3_value_double(argv[1]) : 0;
    // An error is raised when x is not positive, or when a base is given that is not positive or
    // is 1, where the division would be by ln 1 = 0.
    if (x <= 0 || (argc > 1 && (base <= 0 || base == 1)))
        return sqlite3_result_error(ctx, "An invalid floating point operation occurred.", -1);
    sqlite3_result_double(ctx, argc > 1 ? std::log(x) / std::log(base) : std::log(x));
}

void SquareFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // Integers are read as doubles too, so the result is always a double.
    const double x = sqlite3_value_double(argv[0]);
    sqlite3_result_double(ctx, x * x);
}

} // namespace

void InstallConvertFunctions(sqlite3* db)
{
    // Each of these four is registered for two and three arguments, and SQLite picks the
    // registration by argument count. A one-argument round stays SQLite's own.
    for (int args : {2, 3}) {
        CreateFunction(db, "kv_convert", args, ConvertFunction<false>);
        CreateFunction(db, "kv_try_convert", args, ConvertFunction<true>);
        CreateFunction(db, "format", args, FormatFunction);
        CreateFunction(db, "round", args, RoundFunction);
    }
    // SQLite's own log is to base 10, with its two arguments the other way round.
    CreateFunction(db, "log", 1, LogFunction);
    CreateFunction(db, "log", 2, LogFunction);
    CreateFunction(db, "square", 1, SquareFunction);
}

} // namespace kelvo::db
