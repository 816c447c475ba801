#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace kelvo::text {

// A date as Persian (Jalali) text "yyyy/mm/dd" with ASCII digits, as stored
// date texts and statements use it; empty for a null or invalid date.
QString JalaliText(const QDate& date);

// Reads a Persian date as people type it: "y/m/d", "y-m-d" or "y.m.d" (four
// digits for the year, one or two for month and day) or eight digits
// "yyyymmdd", in Persian, Arabic-Indic or ASCII digits. Returns an invalid
// date when the text is not a date of the Persian calendar (1403/13/01).
QDate ParseJalaliText(const QString& text);
// Whether the text is written as a date (though maybe not a day of the
// calendar, as 1403/13/01).
bool HasJalaliDateForm(const QString& text);

// Reads a date as the stores keep it, the whole text and nothing else:
// "yyyy-MM-dd", optionally followed by " HH:mm", " HH:mm:ss" or
// " HH:mm:ss.fff…" (or "T" in place of the blank). None for any other text.
std::optional<QDateTime> ParseIsoDateTime(QStringView text);

} // namespace kelvo::text
