/*
 * Converts between dates and Jalali calendar text in year/month/day form, and reads ISO date-times
 * by hand into UTC. JalaliText and ParseJalaliText both go through Qt's Jalali calendar. The
 * typed-date regex is shared by ParseJalaliText and HasJalaliDateForm.
 */
#include "text/PersianDate.h"

#include "text/PersianText.h"

#include <QCalendar>
#include <QRegularExpression>

namespace kelvo::text {

namespace {

QCalendar Jalali()
{
    return QCalendar(QCalendar::System::Jalali);
}

} // namespace

QString JalaliText(const QDate& date)
{
    if (!date.isValid())
        return {};
    const QCalendar::YearMonthDay parts = Jalali().partsFromDate(date);
    // Zero-padded to four-digit years and two-digit months and days, so texts of the same calendar
    // sort as strings.
    return QStringLiteral("%1/%2/%3")
        .arg(parts.year, 4, 10, QLatin1Char('0'))
        .arg(parts.month, 2, 10, QLatin1Char('0'))
        .arg(parts.day, 2, 10, QLatin1Char('0'));
}

namespace {

// The forms a typed Persian date takes: y/m/d (or - or .), or yyyymmdd.
QRegularExpressionMatch MatchJalaliForm(const QString& text)
{
    // The \2 backreference forces both separators to be the same character. The eight-digit form
    // has no separators and fills groups 5 and 6 instead.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})(?:([/.-])(\\d{1,2})\\2(\\d{1,2})|(\\d{2})(\\d{2}))$"));
    return form.match(text::AsciiDigits(text.trimmed()));
}

} // namespace

QDate ParseJalaliText(const QString& text)
{
    const QRegularExpressionMatch match = MatchJalaliForm(text);
    if (!match.hasMatch())
        return {};
    const bool separated = match.hasCaptured(2);
    // Qt returns an invalid QDate when the parts do not form a real Jalali date, such as month 13.
    return Jalali().dateFromParts(match.captured(1).toInt(), match.captured(separated ? 3 : 5).toInt(),
                                  match.captured(separated ? 4 : 6).toInt());
}

bool HasJalaliDateForm(const QString& text)
{
    return MatchJalaliForm(text).hasMatch();
}

std::optional<QDateTime> ParseIsoDateTime(QStringView text)
{
    // Read by hand, not by a pattern: grids and filters read every cell of
    // a date column with it.
    const QStringView t = text.trimmed();
    qsizetype at = 0;
    // Reads exactly the given count of digits and returns -1 on any shortfall, so a single-digit
    // month such as "-1-" fails.
    const auto number = [&](int digits) {
        int value = 0;
        for (int i = 0; i < digits; ++i, ++at) {
            if (at >= t.size() || t[at] < u'0' || t[at] > u'9')
                return -1;
            value = value * 10 + (t[at].unicode() - u'0');
        }
        return value;
    };
    const auto mark = [&](char16_t c) { return at < t.size() && t[at] == c ? (++at, true) : false; };
    const int year = number(4);
    const int month = mark(u'-') ? number(2) : -1;
    const int day = mark(u'-') ? number(2) : -1;
    if (year < 0 || month < 0 || day < 0)
        return std::nullopt;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    // After the date, only a space or "T" may follow. Hours and minutes are then required, and
    // seconds may be left off only when the text ends after the minutes.
    if (at < t.size()) {
        if (!mark(u' ') && !mark(u'T'))
            return std::nullopt;
        hour = number(2);
        minute = mark(u':') ? number(2) : -1;
        if (at < t.size())
            second = mark(u':') ? number(2) : -1;
        // Fractions beyond three digits are read but dropped, and shorter ones are scaled up, so
        // ".5" gives 500 ms and ".12345" gives 123.
        if (at < t.size() && mark(u'.')) {
            int digits = 0;
            for (; at < t.size() && t[at] >= u'0' && t[at] <= u'9'; ++at, ++digits)
                if (digits < 3)
                    millisecond = millisecond * 10 + (t[at].unicode() - u'0');
            if (digits == 0)
                return std::nullopt;
            for (; digits < 3; ++digits)
                millisecond *= 10;
        }
        // Any leftover character, such as a zone suffix like "Z", rejects the text.
        if (hour < 0 || minute < 0 || second < 0 || at != t.size())
            return std::nullopt;
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, millisecond);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // In UTC: a local clock's change (a summer time starting at midnight)
    // must not move a date's time.
    return QDateTime(date, time, Qt::UTC);
}

} // namespace kelvo::text
