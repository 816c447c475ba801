#include "platform/db/sqlite/SqliteSession.h"

#include "platform/VariantKinds.h"
#include "platform/db/DbError.h"

#include <QDate>
#include <QDateTime>

#include <sqlite3.h>

namespace kelvo::db {

void BindParameters(sqlite3_stmt* stmt, const QVariantList& params)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (params.size() != expected)
        throw DbError(QStringLiteral("The statement expects %1 parameter value(s) but %2 were given.")
                          .arg(expected)
                          .arg(params.size()),
                      0, QString::fromUtf8(sqlite3_sql(stmt)));
    for (int i = 0; i < expected; ++i)
        BindValue(stmt, i + 1, params[i]);
}

void BindValue(sqlite3_stmt* stmt, int index, const QVariant& v)
{
    if (v.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    if (IsIntegerValue(v) || v.typeId() == QMetaType::Bool) {
        sqlite3_bind_int64(stmt, index, v.toLongLong());
        return;
    }
    if (IsRealValue(v)) {
        sqlite3_bind_double(stmt, index, v.toDouble());
        return;
    }
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate:
        sqlite3_bind_text(stmt, index, v.toDate().toString(Qt::ISODate).toUtf8().constData(), -1, SQLITE_TRANSIENT);
        break;
    case QMetaType::QDateTime:
        sqlite3_bind_text(stmt, index,
                          v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8().constData(), -1,
                          SQLITE_TRANSIENT);
        break;
    default: {
        const QByteArray text = v.toString().toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

QVariant ColumnValue(sqlite3_stmt* stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, i);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                 sqlite3_column_bytes(stmt, i));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i));
    default:
        return QVariant();
    }
}

} // namespace kelvo::db
