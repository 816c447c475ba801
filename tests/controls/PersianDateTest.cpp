// Persian (Jalali) date text, read and written.
#include "text/PersianDate.h"

#include <gtest/gtest.h>

using namespace kelvo::text;

// A day known in both calendars. The persian text uses Latin digits in the zero-padded yyyy/mm/dd
// form that JalaliText writes.
struct KnownDay {
    QDate gregorian;
    const char* persian;
};

class PersianDateKnownDays : public ::testing::TestWithParam<KnownDay> {};

// Each day is checked both ways: writing gives the exact text, and reading that text gives back
// the same Gregorian day.
TEST_P(PersianDateKnownDays, TextRoundTrip)
{
    const KnownDay& day = GetParam();
    EXPECT_EQ(JalaliText(day.gregorian), QString::fromLatin1(day.persian));
    EXPECT_EQ(ParseJalaliText(QString::fromLatin1(day.persian)), day.gregorian);
}

INSTANTIATE_TEST_SUITE_P(Days, PersianDateKnownDays,
                         ::testing::Values(KnownDay{QDate(2021, 3, 21), "1400/01/01"}, // new year 1400
                                           KnownDay{QDate(2021, 3, 20), "1399/12/30"}, // last day of the leap year 1399
                                           KnownDay{QDate(2020, 3, 20), "1399/01/01"},
                                           KnownDay{QDate(2024, 3, 20), "1403/01/01"},
                                           KnownDay{QDate(1979, 2, 11), "1357/11/22"},
                                           KnownDay{QDate(2023, 9, 23), "1402/07/01"}));

TEST(PersianDate, ReadsShortFieldsAndPersianDigits)
{
    EXPECT_EQ(ParseJalaliText("1400/1/1"), QDate(2021, 3, 21));
    EXPECT_EQ(ParseJalaliText(QStringLiteral("۱۴۰۰/۰۱/۰۱")), QDate(2021, 3, 21));
    // Arabic-Indic digits are read as well as Persian ones.
    EXPECT_EQ(ParseJalaliText(QStringLiteral("١٤٠٠/٠١/٠٢")), QDate(2021, 3, 22)); // Arabic-Indic
    // Surrounding spaces are trimmed.
    EXPECT_EQ(ParseJalaliText(" 1400/01/01 "), QDate(2021, 3, 21));
    // As people type it: without separators, with dashes or dots.
    EXPECT_EQ(ParseJalaliText("14030101"), QDate(2024, 3, 20));
    EXPECT_EQ(ParseJalaliText(QStringLiteral("۱۴۰۳۰۱۰۱")), QDate(2024, 3, 20));
    EXPECT_EQ(ParseJalaliText(QStringLiteral("۱۴۰۳/۱/۱")), QDate(2024, 3, 20));
    EXPECT_EQ(ParseJalaliText("1403-01-01"), QDate(2024, 3, 20));
    EXPECT_EQ(ParseJalaliText("1403.1.1"), QDate(2024, 3, 20));
}

TEST(PersianDate, RefusesWhatIsNotADate)
{
    // Refused cases: a bad month or day, day 30 of month 12 in a common year, day 31 in months 7
    // to 12, mixed separators, and a five- or two-digit year. Extra fields are refused too, as is
    // unseparated text that is not exactly eight digits or that names month 13.
    for (const char* text : {"", "abc", "1400/13/01", "1400/00/10", "1400/12/30" /* 1400 is not leap */,
                             "1400/07/31" /* the second half has 30 days */, "1400-01/01", "14000/01/01", "00/01/01",
                             "1400/01/01/01", "14031301", "1403011", "140301011"})
        EXPECT_FALSE(ParseJalaliText(QString::fromLatin1(text)).isValid()) << text;
    // An invalid QDate is written as empty text.
    EXPECT_TRUE(JalaliText(QDate()).isEmpty());
}
