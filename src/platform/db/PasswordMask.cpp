#include "platform/db/PasswordMask.h"

#include <QRegularExpression>

namespace kelvo::db {

QString MaskPasswords(const QString& text)
{
    // A key that ends in "password" or is "pwd" (sslpassword=…), and
    // Oracle's IDENTIFIED BY; the value quoted in any of the ways a
    // connection string or a statement quotes (a doubled quote inside).
    static const QRegularExpression password(
        QStringLiteral(R"((\b(?:\w*Password|PWD)\s*=\s*)("(?:[^"]|"")*"?|'(?:[^']|'')*'?|\{(?:[^}]|\}\})*\}?|[^;]*))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression identified(
        QStringLiteral(R"((\bIDENTIFIED\s+BY\s+)("(?:[^"]|"")*"?|'(?:[^']|'')*'?|\S+))"),
        QRegularExpression::CaseInsensitiveOption);
    if (!text.contains(QLatin1String("pw"), Qt::CaseInsensitive) &&
        !text.contains(QLatin1String("password"), Qt::CaseInsensitive) &&
        !text.contains(QLatin1String("identified"), Qt::CaseInsensitive))
        return text;
    QString out = text;
    out.replace(password, QStringLiteral("\\1****"));
    out.replace(identified, QStringLiteral("\\1****"));
    return out;
}

} // namespace kelvo::db
