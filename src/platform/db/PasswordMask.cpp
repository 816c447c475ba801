#include "platform/db/PasswordMask.h"

#include <QRegularExpression>

namespace kelvo::db {

QString MaskPasswords(const QString& text)
{
    static const QRegularExpression password(
        QStringLiteral(R"((\b(?:Password|PWD)\s*=\s*)("(?:[^"]|"")*"?|'(?:[^']|'')*'?|\{(?:[^}]|\}\})*\}?|[^;]*))"),
        QRegularExpression::CaseInsensitiveOption);
    if (!text.contains(QLatin1String("pw"), Qt::CaseInsensitive) &&
        !text.contains(QLatin1String("password"), Qt::CaseInsensitive))
        return text;
    QString out = text;
    out.replace(password, QStringLiteral("\\1****"));
    return out;
}

} // namespace kelvo::db
