#include "presentation/CellText.h"

#include "front/UserSettings.h"
#include "text/PersianDate.h"
#include "text/PersianText.h"

#include <QDateTime>

#include <charconv>
#include <cmath>

namespace kelvo::presentation {

namespace {

// Keeps a leading minus before the digits in right-to-left text: after a
// left-to-right mark the number's run reads left to right.
constexpr char16_t kLeftToRightMark = u'\u200E';

// Groups the integer part of a plain number text ("-1234.5") and puts its
// digits and separators in the style's.
QString Styled(std::string_view plain, const NumberStyle& style)
{
    QString out;
    out.reserve(qsizetype(plain.size() * 4 / 3 + 2));
    if (!plain.empty() && plain.front() == '-') {
        out += QChar(kLeftToRightMark);
        out += u'-';
        plain.remove_prefix(1);
    }
    const size_t dot = std::min(plain.find('.'), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        if (i < dot && i > 0 && (dot - i) % 3 == 0)
            out += u',';
        out += QLatin1Char(plain[i]);
    }
    if (!style.persianDigits)
        return out;
    out.replace(u',', u'\u066C').replace(u'.', u'\u066B');
    return text::PersianDigits(out);
}

// An ISO date or date and time ("2024-05-01", "2024-05-01 13:45:00") in the
// Persian calendar; empty when the text is no such date.
QString JalaliOfIso(const QString& iso, const NumberStyle& style)
{
    const QString text = iso.trimmed();
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return {};
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        return {};
    QString out = text::JalaliText(date);
    const QTime time = text.size() > 10 ? QTime::fromString(text.mid(11, 8), Qt::ISODate) : QTime();
    if (time.isValid() && time != QTime(0, 0))
        out += u' ' + time.toString(time.second() ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
    return style.persianDigits ? text::PersianDigits(out) : out;
}

} // namespace

NumberStyle NumberStyle::OfUser()
{
    return {front::PersianDigitsChosen()};
}

QString ReadableInteger(qint64 value, const NumberStyle& style)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return Styled(std::string_view(text, size_t(end - text)), style);
}

QString ReadableNumber(double value, const NumberStyle& style)
{
    if (!std::isfinite(value))
        return QString::number(value);
    char text[400];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (error != std::errc())
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    return Styled(std::string_view(text, size_t(end - text)), style);
}

QString ReadableCell(const db::RowBatch& batch, qsizetype row, int column, db::ColumnType type,
                     const NumberStyle& style)
{
    switch (batch.kind(row, column)) {
    case db::CellKind::Integer:
        return ReadableInteger(batch.integer(row, column), style);
    case db::CellKind::Real:
        return ReadableNumber(batch.real(row, column), style);
    case db::CellKind::Text:
        if (type == db::ColumnType::Date) {
            const QString text = batch.text(row, column);
            const QString jalali = JalaliOfIso(text, style);
            return jalali.isEmpty() ? text : jalali;
        }
        return batch.text(row, column);
    default:
        return batch.text(row, column);
    }
}

} // namespace kelvo::presentation
