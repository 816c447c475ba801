#include "platform/db/sqlite/TsqlText.h"

#include "platform/db/sqlite/SqliteFunctions.h"
#include "platform/db/sqlite/TsqlLike.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kelvo::db {

namespace {

// Whether a text of this many characters may be made: SQLite's own limit
// on a value's length (in UTF-8 bytes, up to four a character); past it the
// call fails as too big, never with the program's memory.
bool Fits(sqlite3_context* ctx, qint64 characters)
{
    const qint64 limit = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
    if (characters <= limit / 4)
        return true;
    sqlite3_result_error_toobig(ctx);
    return false;
}

// charindex(find, in[, start]): the 1-based place of find at or after start; 0 when none.
void CharindexFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString find = ArgumentText(argv[0]);
    const QString in = ArgumentText(argv[1]);
    const qsizetype start = argc > 2 ? std::max<qsizetype>(1, sqlite3_value_int64(argv[2])) : 1;
    if (find.isEmpty())
        return sqlite3_result_int64(ctx, 0);
    const qsizetype at = in.indexOf(find, start - 1, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at + 1);
}

// patindex('%pattern%', in): the 1-based place where the LIKE pattern first matches; 0 when none.
void PatindexFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    QString pattern = ArgumentText(argv[0]);
    const QString in = ArgumentText(argv[1]);
    const bool anywhere = pattern.startsWith(u'%');
    if (anywhere)
        pattern.remove(0, 1);
    for (qsizetype i = 0; i <= (anywhere ? in.size() : 0); ++i)
        if (TsqlLike(pattern, QStringView(in).mid(i)))
            return sqlite3_result_int64(ctx, i + 1);
    sqlite3_result_int64(ctx, 0);
}

void ReplicateFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv) || sqlite3_value_int64(argv[1]) < 0)
        return sqlite3_result_null(ctx);
    const QString text = ArgumentText(argv[0]);
    const qint64 times = sqlite3_value_int64(argv[1]);
    if (!text.isEmpty() && (times > INT32_MAX || !Fits(ctx, text.size() * times)))
        return;
    ResultText(ctx, text.repeated(qsizetype(times)));
}

// stuff(text, start, length, insert): NULL when start is outside the text.
void StuffFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(3, argv))
        return sqlite3_result_null(ctx);
    QString text = ArgumentText(argv[0]);
    const qint64 start = sqlite3_value_int64(argv[1]);
    const qint64 length = sqlite3_value_int64(argv[2]);
    if (start < 1 || start > text.size() || length < 0)
        return sqlite3_result_null(ctx);
    text.replace(qsizetype(start - 1), qsizetype(length), argc > 3 ? ArgumentText(argv[3]) : QString());
    ResultText(ctx, text);
}

void ReverseFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString text = ArgumentText(argv[0]);
    QString reversed;
    reversed.reserve(text.size());
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        // A surrogate pair stays in its order.
        if (text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()) {
            reversed += text[i - 1];
            reversed += text[i];
            --i;
        } else {
            reversed += text[i];
        }
    }
    ResultText(ctx, reversed);
}

void SpaceFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv) || sqlite3_value_int64(argv[0]) < 0)
        return sqlite3_result_null(ctx);
    if (!Fits(ctx, sqlite3_value_int64(argv[0])))
        return;
    ResultText(ctx, QString(qsizetype(sqlite3_value_int64(argv[0])), u' '));
}

// concat(…): NULL as nothing.
void ConcatFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    QString out;
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) != SQLITE_NULL)
            out += ArgumentText(argv[i]);
    ResultText(ctx, out);
}

// concat_ws(separator, …): the values that are not NULL, separated.
void ConcatWsFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc < 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString separator = ArgumentText(argv[0]);
    QStringList parts;
    for (int i = 1; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) != SQLITE_NULL)
            parts << ArgumentText(argv[i]);
    ResultText(ctx, parts.join(separator));
}

// str(number[, length = 10[, decimals = 0]]): right-aligned; stars when it does not fit.
void StrFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const double value = sqlite3_value_double(argv[0]);
    const qint64 wanted = argc > 1 ? sqlite3_value_int64(argv[1]) : 10;
    // SQL Server's str gives at most 8000 characters.
    const int length = int(std::min<qint64>(wanted, 8000));
    const int decimals = argc > 2 ? std::clamp(int(sqlite3_value_int64(argv[2])), 0, 16) : 0;
    if (length <= 0 || !std::isfinite(value))
        return sqlite3_result_null(ctx);
    const double scale = std::pow(10.0, decimals);
    QString text = QString::number(std::round(value * scale) / scale, 'f', decimals);
    if (text.size() > length) {
        // Fewer decimals when the whole number still fits.
        const QString whole = QString::number(std::round(value), 'f', 0);
        text = whole.size() > length ? QString(length, u'*')
                                     : QString::number(value, 'f', std::max(0, length - int(whole.size()) - 1));
    }
    ResultText(ctx, text.rightJustified(length, u' '));
}

// quotename(text[, quote]): brackets (or the quote given), the closing one doubled inside.
void QuotenameFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString text = ArgumentText(argv[0]);
    const QString quote = argc > 1 ? ArgumentText(argv[1]) : QStringLiteral("[");
    if (text.size() > 128 || quote.size() != 1)
        return sqlite3_result_null(ctx);
    QChar open = quote.front(), close = open;
    if (open == u'[' || open == u']') {
        open = u'[';
        close = u']';
    } else if (open == u'(' || open == u')') {
        open = u'(';
        close = u')';
    } else if (open == u'<' || open == u'>') {
        open = u'<';
        close = u'>';
    } else if (open == u'{' || open == u'}') {
        open = u'{';
        close = u'}';
    } else if (open != u'\'' && open != u'"' && open != u'`') {
        return sqlite3_result_null(ctx);
    }
    QString inside = text;
    inside.replace(close, QString(2, close));
    ResultText(ctx, open + inside + close);
}

// datalength(x): the bytes the value takes; texts as the store's n-types, two bytes a UTF-16 unit.
void DatalengthFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_value_int64(argv[0]);
        return sqlite3_result_int64(ctx, v >= INT32_MIN && v <= INT32_MAX ? 4 : 8);
    }
    case SQLITE_FLOAT:
        return sqlite3_result_int64(ctx, 8);
    case SQLITE_BLOB:
        return sqlite3_result_int64(ctx, sqlite3_value_bytes(argv[0]));
    default:
        sqlite3_result_int64(ctx, ArgumentText(argv[0]).size() * 2);
    }
}

// isnumeric(x): 1 when the value converts to a number type.
void IsnumericFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_result_int(ctx, 1);
    case SQLITE_NULL:
        return sqlite3_result_int(ctx, 0);
    default:
        break;
    }
    QString text = ArgumentText(argv[0]).trimmed();
    if (text.startsWith(u'$'))
        text.remove(0, 1);
    text.remove(u',');
    // Digits, a sign, a point and an exponent only: "nan" and "inf" are no numbers.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    sqlite3_result_int(ctx, number.match(text).hasMatch() ? 1 : 0);
}

// upper and lower for every script, not ASCII only as SQLite's own.
template <bool Upper>
void CaseFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString text = ArgumentText(argv[0]);
    ResultText(ctx, Upper ? text.toUpper() : text.toLower());
}

// replace(text, find, with): without regard to case, as under SQL Server's
// default collation (SQLite's own replace minds case).
void ReplaceFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    QString text = ArgumentText(argv[0]);
    const QString find = ArgumentText(argv[1]);
    if (!find.isEmpty())
        text.replace(find, ArgumentText(argv[2]), Qt::CaseInsensitive);
    ResultText(ctx, text);
}

} // namespace

void InstallTextFunctions(sqlite3* db)
{
    CreateFunction(db, "charindex", 2, CharindexFunction);
    CreateFunction(db, "charindex", 3, CharindexFunction);
    CreateFunction(db, "patindex", 2, PatindexFunction);
    CreateFunction(db, "replicate", 2, ReplicateFunction);
    CreateFunction(db, "stuff", 4, StuffFunction);
    CreateFunction(db, "reverse", 1, ReverseFunction);
    CreateFunction(db, "space", 1, SpaceFunction);
    CreateFunction(db, "concat", -1, ConcatFunction);
    CreateFunction(db, "concat_ws", -1, ConcatWsFunction);
    CreateFunction(db, "str", 1, StrFunction);
    CreateFunction(db, "str", 2, StrFunction);
    CreateFunction(db, "str", 3, StrFunction);
    CreateFunction(db, "quotename", 1, QuotenameFunction);
    CreateFunction(db, "quotename", 2, QuotenameFunction);
    CreateFunction(db, "datalength", 1, DatalengthFunction);
    CreateFunction(db, "isnumeric", 1, IsnumericFunction);
    CreateFunction(db, "upper", 1, CaseFunction<true>);
    CreateFunction(db, "lower", 1, CaseFunction<false>);
    CreateFunction(db, "replace", 3, ReplaceFunction);
}

} // namespace kelvo::db
