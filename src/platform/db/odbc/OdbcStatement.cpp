/*
 * Runs one SQL statement through the ODBC API on a connection handle it is given, turning Qt
 * variants into bound parameters and result columns back into variants. execute() binds each
 * parameter into a Bound entry of m_bound and runs the text. nextRowSet() then steps to each
 * result that has columns, fetch() reads that result's rows, and finish() reads past every
 * remaining result. After finish(), output() reads the values the driver wrote into the bound
 * buffers. m_started and m_done record where the statement stands among its results, and fail()
 * turns the driver's records into a DbError that carries m_text.
 */
#include "platform/db/odbc/OdbcStatement.h"

#include "platform/db/DbError.h"
#include "platform/db/odbc/OdbcDiagnostics.h"

#include <QDateTime>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cstring>

namespace kelvo::db {

// Bound::indicator is a qint64 whose address is handed to the driver as an SQLLEN*, so the two
// must be the same size or the driver would write a wrong width into it.
static_assert(sizeof(SQLLEN) == sizeof(qint64), "the bound indicator is an SQLLEN");

namespace {

// SQL Server's time type, reported by its drivers instead of SQL_TYPE_TIME.
constexpr SQLSMALLINT kSqlServerTime = -154;
// Texts up to this length bind as nvarchar(n); longer ones as long text.
constexpr int kShortTextLimit = 4000;
// Output texts and binaries receive up to this many characters or bytes.
constexpr int kOutputTextSize = 4000;
// The same size decides whether a binary input is sent as long varbinary in bind().
constexpr int kOutputBinarySize = 8000;

// Any direction not named in the switch binds as input.
SQLSMALLINT directionOf(ParameterDirection d)
{
    switch (d) {
    case ParameterDirection::Output:
        return SQL_PARAM_OUTPUT;
    case ParameterDirection::InputOutput:
        return SQL_PARAM_INPUT_OUTPUT;
    case ParameterDirection::Input:
        break;
    }
    return SQL_PARAM_INPUT;
}

// Copies the raw representation of value into a byte array of exactly sizeof(T) bytes, which then
// serves as the C-type buffer handed to the driver.
template <typename T>
QByteArray bytesOf(const T& value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Reads a T from the start of buffer, copying no more bytes than the buffer holds, so a short
// buffer leaves the remaining bytes zero.
template <typename T>
T valueOf(const QByteArray& buffer)
{
    T value{};
    std::memcpy(&value, buffer.constData(), qMin<qsizetype>(sizeof(T), buffer.size()));
    return value;
}

// The fraction field is in nanoseconds, so 250 ms becomes 250000000; the other fields are the date
// and time as the QDateTime reports them.
SQL_TIMESTAMP_STRUCT timestampOf(const QDateTime& dt)
{
    SQL_TIMESTAMP_STRUCT ts{};
    ts.year = SQLSMALLINT(dt.date().year());
    ts.month = SQLUSMALLINT(dt.date().month());
    ts.day = SQLUSMALLINT(dt.date().day());
    ts.hour = SQLUSMALLINT(dt.time().hour());
    ts.minute = SQLUSMALLINT(dt.time().minute());
    ts.second = SQLUSMALLINT(dt.time().second());
    ts.fraction = SQLUINTEGER(dt.time().msec()) * 1000000u;
    return ts;
}

// Divides the nanosecond fraction back to milliseconds, so anything finer is dropped: 123456789
// becomes 123 ms.
QDateTime dateTimeOf(const SQL_TIMESTAMP_STRUCT& ts)
{
    return QDateTime(QDate(ts.year, ts.month, ts.day),
                     QTime(ts.hour, ts.minute, ts.second, int(ts.fraction / 1000000u)));
}

// Reads the bytes as UTF-16 code units, so 6 bytes give 3 characters and an odd last byte is
// ignored.
QString textOf(const char* data, qsizetype bytes)
{
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(data), bytes / 2);
    return text.isNull() ? QStringLiteral("") : text; // an empty text is not a NULL
}

} // namespace

// When the trimmed digits do not parse, or cannot be widened to the scale, the trimmed text itself
// is returned as a QString variant.
QVariant DecimalOfServerDigits(const QString& digits, int scale)
{
    const QString text = digits.trimmed();
    const std::optional<Decimal> exact = Decimal::Parse(QStringView(text));
    const std::optional<Decimal> scaled = exact ? exact->widened(scale) : std::nullopt;
    return scaled ? scaled->toVariant() : QVariant(text);
}

// For name "p" and 2 this gives "{? = call p(?, ?)}", and for 0 it gives "{? = call p()}". Markers
// are numbered from the left, so the return value's marker takes parameter 0 of execute().
QString OdbcProcedureCallText(const QString& name, int parameterCount)
{
    QStringList marks;
    for (int i = 0; i < parameterCount; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("{? = call ") + name + u'(' + marks.join(QStringLiteral(", ")) + QStringLiteral(")}");
}

// On a failed allocation no statement exists yet, so the diagnostics are read from the connection
// handle. m_statement is only set once allocation has succeeded.
OdbcStatement::OdbcStatement(void* connectionHandle)
{
    if (!connectionHandle)
        throw DbError(QStringLiteral("The ODBC connection is not open."));
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connectionHandle, &statement)))
        throw DbError(OdbcDiagnostics(SQL_HANDLE_DBC, connectionHandle));
    m_statement = statement;
}

OdbcStatement::~OdbcStatement()
{
    if (m_statement)
        SQLFreeHandle(SQL_HANDLE_STMT, m_statement);
}

// An empty diagnostic list still gets one generic record, so every thrown DbError carries at least
// one. m_text is the last text given to execute(), or empty before the first call.
void OdbcStatement::fail() const
{
    QList<ProviderError> errors = OdbcDiagnostics(SQL_HANDLE_STMT, m_statement);
    if (errors.isEmpty())
        errors.append(
            ProviderError{QStringLiteral("The ODBC driver reported a failure without a message."), 0, {}, {}});
    throw DbError(errors, m_text);
}

// Picks the C type, SQL type, column size and decimal digits from the variant's type, and fills
// b.buffer with the input value plus any room an output needs. For variable-length values
// b.indicator holds the input's byte length. Fixed-size types leave it at its zero start value
// unless the value is NULL.
void OdbcStatement::bind(int index, const Parameter& p, Bound& b)
{
    const bool output = p.direction != ParameterDirection::Input;
    // An InputOutput parameter is both input and output.
    const bool input = p.direction != ParameterDirection::Output;
    // A null text or byte array is NULL, as Qt's driver binds it (a QVariant
    // holding one is not null itself).
    const bool null = p.value.isNull() || (p.value.typeId() == QMetaType::QString && p.value.toString().isNull()) ||
                      (p.value.typeId() == QMetaType::QByteArray && p.value.toByteArray().isNull());
    SQLSMALLINT sqlType = SQL_WVARCHAR;
    SQLULEN columnSize = 0;
    SQLSMALLINT digits = 0;

    switch (p.value.typeId()) {
    case QMetaType::Bool:
        b.cType = SQL_C_BIT;
        sqlType = SQL_BIT;
        // A bool travels as one unsigned char holding 0 or 1.
        b.buffer = bytesOf<unsigned char>(p.value.toBool() ? 1 : 0);
        columnSize = 1;
        break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        b.cType = SQL_C_SLONG;
        sqlType = SQL_INTEGER;
        b.buffer = bytesOf<SQLINTEGER>(SQLINTEGER(p.value.toInt()));
        // 10 is the digit count of the largest 32-bit integer, 2147483647.
        columnSize = 10;
        break;
    // UInt is grouped with the 64-bit types because its values above 2147483647 would not fit an
    // SQLINTEGER.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        b.cType = SQL_C_SBIGINT;
        sqlType = SQL_BIGINT;
        b.buffer = bytesOf<SQLBIGINT>(SQLBIGINT(p.value.toLongLong()));
        columnSize = 19;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        b.cType = SQL_C_DOUBLE;
        sqlType = SQL_DOUBLE;
        b.buffer = bytesOf<double>(p.value.toDouble());
        columnSize = 15;
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        b.cType = SQL_C_TYPE_TIMESTAMP;
        sqlType = SQL_TYPE_TIMESTAMP;
        const QDateTime dt =
            p.value.typeId() == QMetaType::QDate ? p.value.toDate().startOfDay() : p.value.toDateTime();
        b.buffer = bytesOf(timestampOf(dt));
        columnSize = 23;
        digits = 3;
        break;
    }
    case QMetaType::QByteArray: {
        b.cType = SQL_C_BINARY;
        const QByteArray bytes = p.value.toByteArray();
        // For example, 9000 bytes go as SQL_LONGVARBINARY and 100 bytes as SQL_VARBINARY.
        sqlType = bytes.size() > kOutputBinarySize ? SQL_LONGVARBINARY : SQL_VARBINARY;
        b.buffer = bytes;
        // An output buffer is padded to 8000 bytes so that a returned value has room; a larger
        // input keeps its own size. The column size is at least 1, so an empty input is declared
        // as size 1.
        if (output && b.buffer.size() < kOutputBinarySize)
            b.buffer.resize(kOutputBinarySize);
        columnSize = SQLULEN(qMax<qsizetype>(output ? b.buffer.size() : bytes.size(), 1));
        if (input && !null)
            b.indicator = bytes.size();
        break;
    }
    default:
        if (p.value.metaType() == QMetaType::fromType<Decimal>()) {
            // A decimal goes as its exact digits: typed as a decimal of its
            // scale for input; as text when a value comes back, so that the
            // procedure's own scale loses no digit of it.
            const Decimal d = p.value.value<Decimal>();
            const QByteArray text = QByteArray::fromStdString(d.toString());
            b.cType = SQL_C_CHAR;
            sqlType = output ? SQL_VARCHAR : SQL_DECIMAL;
            // The buffer is the digits plus a terminator: one NUL for input, or kTextSize NULs for
            // output so that the returned digits fit.
            b.buffer = text + QByteArray(output ? Decimal::kTextSize : 1, '\0');
            columnSize = output ? SQLULEN(Decimal::kTextSize) : SQLULEN(Decimal::kMaxDigits);
            digits = output ? 0 : SQLSMALLINT(d.scale());
            if (input && !null)
                b.indicator = text.size();
            break;
        }
        [[fallthrough]];
    case QMetaType::QString: { // text, and any other value as its text
        b.cType = SQL_C_WCHAR;
        const QString text = p.value.toString();
        // Texts over 4000 characters go as long text. The buffer holds chars + 1 UTF-16 units, the
        // extra one being the terminator. For example, "abc" as an output gets 4001 units (8002
        // bytes) with a column size of 4000. As an input it gets 4 units, a column size of 3 and
        // an indicator of 6.
        sqlType = text.size() > kShortTextLimit ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
        const qsizetype chars = output ? qMax<qsizetype>(text.size(), kOutputTextSize) : text.size();
        b.buffer = QByteArray((chars + 1) * 2, '\0');
        std::memcpy(b.buffer.data(), text.utf16(), size_t(text.size()) * 2);
        columnSize = SQLULEN(qMax<qsizetype>(chars, 1));
        if (input && !null)
            b.indicator = text.size() * 2;
        break;
    }
    }
    // For an input NULL, this overrides any length set above. An output-only parameter keeps its
    // indicator for the driver to fill.
    if (null && input)
        b.indicator = SQL_NULL_DATA;

    // ODBC numbers markers from 1, hence index + 1. The buffer length passed is the whole buffer,
    // which is the room the driver has to write an output into.
    const SQLRETURN rc =
        SQLBindParameter(m_statement, SQLUSMALLINT(index + 1), directionOf(p.direction), b.cType, sqlType, columnSize,
                         digits, b.buffer.data(), SQLLEN(b.buffer.size()), reinterpret_cast<SQLLEN*>(&b.indicator));
    if (!SQL_SUCCEEDED(rc))
        fail();
}

void OdbcStatement::execute(const QString& text, const std::vector<Parameter>& parameters)
{
    // The text is stored before binding, so a failure while binding already reports it.
    m_text = text;
    // Sized once: the driver keeps the addresses of every buffer and indicator.
    m_bound.assign(parameters.size(), Bound{});
    for (size_t i = 0; i < parameters.size(); ++i)
        bind(int(i), parameters[i], m_bound[i]);
    const SQLRETURN rc = SQLExecDirectW(
        m_statement, const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(text.utf16())), SQLINTEGER(text.size()));
    // SQL_NO_DATA is accepted as success, the result ODBC gives a statement that affects no rows.
    // The flags are reset so the next nextRowSet() reads the first result without moving past it.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        fail();
    m_started = false;
    m_done = false;
}

// The column lists are cleared first, so after a false return columns() is empty and fetch()
// returns false. Results without columns, such as row counts, are skipped by the loop. Once m_done
// is set, calls return false without reaching the driver.
bool OdbcStatement::nextRowSet()
{
    m_columns.clear();
    m_columnInfo.clear();
    if (m_done)
        return false;
    if (m_started) {
        const SQLRETURN rc = SQLMoreResults(m_statement);
        if (rc == SQL_NO_DATA) {
            m_done = true;
            return false;
        }
        if (!SQL_SUCCEEDED(rc))
            fail();
    }
    m_started = true;
    for (;;) {
        SQLSMALLINT count = 0;
        if (!SQL_SUCCEEDED(SQLNumResultCols(m_statement, &count)))
            fail();
        if (count > 0) {
            for (SQLSMALLINT i = 1; i <= count; ++i) {
                // The driver reports the full name length even when it truncates the name, so the
                // length is clipped to the 255 units the buffer holds.
                SQLWCHAR name[256] = {};
                SQLSMALLINT nameLength = 0, type = 0, scale = 0, nullable = 0;
                SQLULEN size = 0;
                if (!SQL_SUCCEEDED(SQLDescribeColW(m_statement, SQLUSMALLINT(i), name, SQLSMALLINT(std::size(name)),
                                                   &nameLength, &type, &size, &scale, &nullable)))
                    fail();
                const QString columnName = QString::fromUtf16(reinterpret_cast<const char16_t*>(name),
                                                              qMin<qsizetype>(nameLength, std::size(name) - 1));
                // Only the SQL type and scale are kept for reading values; the size and
                // nullability are discarded.
                m_columnInfo.push_back(Column{columnName, type, scale});
                m_columns << columnName;
            }
            return true;
        }
        const SQLRETURN rc = SQLMoreResults(m_statement);
        if (rc == SQL_NO_DATA) {
            m_done = true;
            return false;
        }
        if (!SQL_SUCCEEDED(rc))
            fail();
    }
}

// With no current result there is nothing to fetch. The row is cleared only after a successful
// SQLFetch, so on a false return the caller's row is untouched. Columns are read in order from 1
// upward.
bool OdbcStatement::fetch(QVariantList& row)
{
    if (m_columnInfo.empty())
        return false;
    const SQLRETURN rc = SQLFetch(m_statement);
    if (rc == SQL_NO_DATA)
        return false;
    if (!SQL_SUCCEEDED(rc))
        fail();
    row.clear();
    for (size_t i = 0; i < m_columnInfo.size(); ++i)
        row.append(columnValue(int(i) + 1, m_columnInfo[i]));
    return true;
}

// Each call advances one result until none is left; afterwards m_done is set, and the header notes
// that output values are final.
void OdbcStatement::finish()
{
    while (nextRowSet()) {
    }
}

// Repeated SQLGetData calls on one column return successive parts of its value. Of each 8192-byte
// chunk, terminatorSize bytes are left for the terminator the driver adds, so room is 8190 for
// wide text, 8191 for narrow text and 8192 for binary. A 20000-byte binary value is read as 8192 +
// 8192 + 3616 bytes. A NULL is returned as a null QByteArray, and an empty value as a non-null "",
// so callers can tell the two apart.
QByteArray OdbcStatement::readLong(int index, short cType, int terminatorSize)
{
    QByteArray value;
    char chunk[8192];
    const SQLLEN room = SQLLEN(sizeof(chunk)) - terminatorSize;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc =
            SQLGetData(m_statement, SQLUSMALLINT(index), cType, chunk, SQLLEN(sizeof(chunk)), &indicator);
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc))
            fail();
        if (indicator == SQL_NULL_DATA)
            return QByteArray();
        // An indicator within room means the rest of the value fit in this chunk. SQL_NO_TOTAL or
        // a larger indicator means the chunk is full.
        if (indicator != SQL_NO_TOTAL && indicator <= room) {
            value.append(chunk, indicator);
            if (value.isNull())
                value = QByteArray("");
            break;
        }
        value.append(chunk, room); // more follows
    }
    return value;
}

// Chooses the fetch by the column's SQL type. bit, tinyint and smallint all come back as an int,
// so a bit column gives 0 or 1 rather than a bool. Times lose any fractional seconds because
// SQL_TIME_STRUCT has none. Every other type, character types included, is read in parts as UTF-16
// text.
QVariant OdbcStatement::columnValue(int index, const Column& column)
{
    const short sqlType = column.sqlType;
    SQLLEN indicator = 0;
    // Returns false when the column is NULL; a driver failure throws through fail().
    auto get = [&](SQLSMALLINT cType, void* target, SQLLEN size) {
        if (!SQL_SUCCEEDED(SQLGetData(m_statement, SQLUSMALLINT(index), cType, target, size, &indicator)))
            fail();
        return indicator != SQL_NULL_DATA;
    };
    switch (sqlType) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER: {
        SQLINTEGER v = 0;
        return get(SQL_C_SLONG, &v, sizeof(v)) ? QVariant(int(v)) : QVariant();
    }
    case SQL_BIGINT: {
        SQLBIGINT v = 0;
        return get(SQL_C_SBIGINT, &v, sizeof(v)) ? QVariant(qlonglong(v)) : QVariant();
    }
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: {
        double v = 0;
        return get(SQL_C_DOUBLE, &v, sizeof(v)) ? QVariant(v) : QVariant();
    }
    case SQL_DECIMAL:
    case SQL_NUMERIC: {
        // The server's digits, read exactly at the column's scale; past 38
        // digits they stay text.
        const QByteArray digits = readLong(index, SQL_C_CHAR, 1);
        if (digits.isNull())
            return {};
        return DecimalOfServerDigits(QString::fromLatin1(digits), column.scale);
    }
    case SQL_TYPE_DATE:
    case SQL_DATE: {
        SQL_DATE_STRUCT v{};
        return get(SQL_C_TYPE_DATE, &v, sizeof(v)) ? QVariant(QDate(v.year, v.month, v.day)) : QVariant();
    }
    case SQL_TYPE_TIME:
    case SQL_TIME:
    case kSqlServerTime: {
        SQL_TIME_STRUCT v{};
        return get(SQL_C_TYPE_TIME, &v, sizeof(v)) ? QVariant(QTime(v.hour, v.minute, v.second)) : QVariant();
    }
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: {
        SQL_TIMESTAMP_STRUCT v{};
        return get(SQL_C_TYPE_TIMESTAMP, &v, sizeof(v)) ? QVariant(dateTimeOf(v)) : QVariant();
    }
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: {
        const QByteArray bytes = readLong(index, SQL_C_BINARY, 0);
        return bytes.isNull() ? QVariant() : QVariant(bytes);
    }
    default: {
        const QByteArray bytes = readLong(index, SQL_C_WCHAR, 2);
        return bytes.isNull() ? QVariant() : QVariant(textOf(bytes.constData(), bytes.size()));
    }
    }
}

// An index out of range or a NULL indicator gives a null variant. Otherwise the buffer is decoded
// by the C type chosen in bind(), so a date parameter comes back as a QDateTime. Lengths are
// clamped to the buffer, leaving out the terminator: 1 byte for digits, 2 bytes for UTF-16 text.
// Digits that do not parse are returned as text.
QVariant OdbcStatement::output(int index) const
{
    if (index < 0 || size_t(index) >= m_bound.size())
        return {};
    const Bound& b = m_bound[size_t(index)];
    if (b.indicator == SQL_NULL_DATA)
        return {};
    switch (b.cType) {
    case SQL_C_BIT:
        return valueOf<unsigned char>(b.buffer) != 0;
    case SQL_C_SLONG:
        return int(valueOf<SQLINTEGER>(b.buffer));
    case SQL_C_SBIGINT:
        return qlonglong(valueOf<SQLBIGINT>(b.buffer));
    case SQL_C_DOUBLE:
        return valueOf<double>(b.buffer);
    case SQL_C_CHAR: {
        const QByteArray digits = b.buffer.left(qBound<qsizetype>(0, b.indicator, b.buffer.size() - 1));
        const std::optional<Decimal> exact = Decimal::Parse(std::string_view(digits.toStdString()));
        return exact ? exact->toVariant() : QVariant(QString::fromLatin1(digits));
    }
    case SQL_C_TYPE_TIMESTAMP:
        return dateTimeOf(valueOf<SQL_TIMESTAMP_STRUCT>(b.buffer));
    case SQL_C_BINARY:
        return b.buffer.left(qBound<qsizetype>(0, b.indicator, b.buffer.size()));
    default:
        return textOf(b.buffer.constData(), qBound<qsizetype>(0, b.indicator, b.buffer.size() - 2));
    }
}

} // namespace kelvo::db
