#include "presentation/CellText.h"

#include "presentation/ResultTable.h"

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
// What a merge joins dates with.
const QString kJoined = QStringLiteral("، ");

// Groups the integer part of a plain number text ("-1234.5") when asked and
// puts its digits and separators in the style's; "-0" and "-0.00" lose
// their minus.
QString Styled(std::string_view plain, bool grouped, const NumberStyle& style)
{
    QString out;
    out.reserve(qsizetype(plain.size() * 4 / 3 + 2));
    if (!plain.empty() && plain.front() == '-') {
        plain.remove_prefix(1);
        if (plain.find_first_not_of("0.") != std::string_view::npos) {
            out += QChar(kLeftToRightMark);
            out += u'-';
        }
    }
    const size_t dot = std::min(plain.find('.'), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        if (grouped && i < dot && i > 0 && (dot - i) % 3 == 0)
            out += u',';
        out += QLatin1Char(plain[i]);
    }
    if (!style.persianDigits)
        return out;
    out.replace(u',', u'\u066C').replace(u'.', u'\u066B');
    return text::PersianDigits(out);
}

// A date of the stores' form in the Persian calendar, with its time when
// it has one; empty when the text is no such date.
QString JalaliOfIso(QStringView iso, const NumberStyle& style)
{
    const std::optional<QDateTime> when = text::ParseIsoDateTime(iso);
    if (!when)
        return {};
    QString out = text::JalaliText(when->date());
    const QTime time = when->time();
    if (time != QTime(0, 0))
        out += u' ' + time.toString(time.second() ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
    return style.persianDigits ? text::PersianDigits(out) : out;
}

// A date column's cell: its date, or the dates a merge joined, each in the
// Persian calendar; the text as it is when any part is no date.
QString ReadableDates(const QString& text, const NumberStyle& style)
{
    const QString one = JalaliOfIso(text, style);
    if (!one.isEmpty() || !text.contains(kJoined))
        return one.isEmpty() ? text : one;
    QStringList parts = text.split(kJoined);
    for (QString& part : parts) {
        part = JalaliOfIso(part, style);
        if (part.isEmpty())
            return text;
    }
    return parts.join(kJoined);
}

} // namespace

NumberStyle NumberStyle::OfUser()
{
    return {front::PersianDigitsChosen()};
}

QString NumberFormatText(const NumberFormat& format)
{
    QString text = format.grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (format.decimals < 0)
        text += QStringLiteral(".*");
    else if (format.decimals > 0)
        text += u'.' + QString(format.decimals, u'0');
    return text;
}

std::optional<NumberFormat> ParseNumberFormat(QStringView text)
{
    NumberFormat format;
    QStringView rest = text.trimmed();
    format.grouped = rest.startsWith(u"#,##0");
    if (!format.grouped && !rest.startsWith(u'0'))
        return std::nullopt;
    rest = rest.mid(format.grouped ? 5 : 1);
    if (rest.isEmpty()) {
        format.decimals = 0;
        return format;
    }
    if (rest == u".*") {
        format.decimals = -1;
        return format;
    }
    if (!rest.startsWith(u'.') || rest.size() - 1 > Decimal::kMaxDigits ||
        !std::all_of(rest.begin() + 1, rest.end(), [](QChar c) { return c == u'0'; }))
        return std::nullopt;
    format.decimals = int(rest.size()) - 1;
    return format;
}

int NumberFormat::placesOf(const Decimal& value) const
{
    if (decimals >= 0)
        return decimals;
    return atLeast >= 0 ? value.trimmed(atLeast).scale() : value.scale();
}

QString ReadableNumber(const Number& value, const NumberFormat& format, const NumberStyle& style)
{
    if (!value.isFloat()) {
        const std::optional<Decimal> shown = value.exact().rescaled(format.placesOf(value.exact()));
        return Styled((shown ? *shown : value.exact()).toString(), format.grouped, style);
    }
    const double real = value.toDouble();
    if (!std::isfinite(real))
        return value.toText();
    char text[400];
    const auto [end, error] =
        format.decimals >= 0
            ? std::to_chars(text, text + sizeof text, real, std::chars_format::fixed, std::min(format.decimals, 38))
            : std::to_chars(text, text + sizeof text, real, std::chars_format::fixed);
    if (error != std::errc())
        return QString::number(real, 'g', QLocale::FloatingPointShortest);
    return Styled(std::string_view(text, size_t(end - text)), format.grouped, style);
}

QString ReadableCell(const db::RowBatch& batch, qsizetype row, int column, db::ColumnType type,
                     const NumberFormat& format, const NumberStyle& style)
{
    switch (batch.kind(row, column)) {
    case db::CellKind::Integer:
    case db::CellKind::Decimal:
    case db::CellKind::Real:
        return ReadableNumber(*CellNumber(batch, row, column), format, style);
    case db::CellKind::Text:
        if (type.kind == db::ColumnType::Date)
            return ReadableDates(batch.text(row, column), style);
        return batch.text(row, column);
    default:
        return batch.text(row, column);
    }
}

} // namespace kelvo::presentation
