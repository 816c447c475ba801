/*
 * Copies every diagnostic record of an ODBC statement or connection handle into ProviderError
 * values, in record order, through the wide SQLGetDiagRecW. HasCancelState then looks through
 * those records for SQLSTATE HY008, which the backend reports as a cancellation.
 */
#include "platform/db/odbc/OdbcDiagnostics.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace kelvo::db {

// The text is read as UTF-16 through a pointer cast, which holds only for a 16-bit SQLWCHAR.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the ODBC wide character must be UTF-16");

QList<ProviderError> OdbcDiagnostics(short handleType, void* handle)
{
    QList<ProviderError> errors;
    // A null handle yields no records, and the caller then falls back to Qt's text.
    if (!handle)
        return errors;
    // Records are numbered from 1; the loop stops at the first call that does not succeed, which
    // is normally the one past the last record.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        std::vector<SQLWCHAR> message(SQL_MAX_MESSAGE_LENGTH + 1);
        SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, state, &native, message.data(),
                                      SQLSMALLINT(message.size()), &length);
        // On truncation, length gives the full message size, so the buffer is grown to length + 1
        // and the same record is read again.
        if (rc == SQL_SUCCESS_WITH_INFO && length >= SQLSMALLINT(message.size())) {
            message.resize(size_t(length) + 1);
            rc = SQLGetDiagRecW(handleType, handle, record, state, &native, message.data(), SQLSMALLINT(message.size()),
                                &length);
        }
        if (!SQL_SUCCEEDED(rc))
            break;
        ProviderError error;
        // Clamped so the text never runs past the buffer, even if the second read truncates again.
        const qsizetype textLength = qMin<qsizetype>(length, qsizetype(message.size()) - 1);
        error.description = QString::fromUtf16(reinterpret_cast<const char16_t*>(message.data()), textLength);
        error.nativeCode = int(native);
        error.sqlState = QString::fromUtf16(reinterpret_cast<const char16_t*>(state));
        error.source = QStringLiteral("ODBC");
        errors.append(error);
    }
    return errors;
}

// True if any record carries HY008, wherever it stands in the list.
bool HasCancelState(const QList<ProviderError>& errors)
{
    for (const auto& e : errors)
        if (e.sqlState == QLatin1String("HY008"))
            return true;
    return false;
}

} // namespace kelvo::db
