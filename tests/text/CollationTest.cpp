#include "text/Collation.h"
#include "support/PersianOrderCases.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <random>

using kelvo::text::Collation;

namespace {

int Sign(int v)
{
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

} // namespace

// What a reader and SQL Server's _CI_AS collations hold equal, and what not.
TEST(PersianCollation, EqualAndUnequalTexts)
{
    const Collation& ci = Collation::persian();
    const Collation& cs = Collation::persian(Collation::CaseSensitive);
    struct Case {
        const char* a;
        const char* b;
        int ci, cs;
    };
    const Case cases[] = {
        {"Ali", "ali", 0, 1},       {"Bob ", "Bob", 0, 0},   {" Bob", "Bob", -1, -1},
        {"كامران", "کامران", 0, 0}, {"علي", "علی", 0, 0},    {"۱۲۳", "123", 0, 0},
        {"١٢٣", "۱۲۳", 0, 0},       {"آ", "ا", -1, -1},      {"پ", "ب", 1, 1},
        {"ژ", "ز", 1, 1},           {"گ", "ک", 1, 1},        {"چ", "ج", 1, 1},
        {"e", "é", -1, -1},         {"zeta", "آرش", -1, -1}, {"", "a", -1, -1},
        {"مَن", "من", 1, 1}, // a mark counts (accent-sensitive)
    };
    for (const Case& c : cases) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(Sign(ci.compare(a, b)), c.ci);
        EXPECT_EQ(Sign(cs.compare(a, b)), c.cs);
        EXPECT_EQ(Sign(ci.compareUtf8(c.a, c.b)), Sign(ci.compare(a, b)));
    }
}

// The short way two texts that first differ in plain letters are compared
// agrees with ICU's own order (the sort keys) on random texts of letters,
// marks, joiners, digits of three scripts, blanks and both letter forms.
TEST(PersianCollation, TheShortWayAgreesWithTheSortKeys)
{
    const QStringList pieces = {"ا", "آ", "ب", "پ", "ی", "ي", "ى",      "ک",      "ك",      "گ",
                                "ه", "ۀ", "ة", "ء", "ئ", "ؤ", "\u064E", "\u0654", "\u200C", "a",
                                "A", "b", "B", "é", "1", "۱", "١",      " ",      "-",      "ـ"};
    std::mt19937 random(7);
    const auto text = [&] {
        QString t;
        const int n = int(random() % 5);
        for (int i = 0; i < n; ++i)
            t += pieces[qsizetype(random() % pieces.size())];
        return t;
    };
    for (const Collation* collation : {&Collation::persian(), &Collation::persian(Collation::CaseSensitive)}) {
        for (int i = 0; i < 20000; ++i) {
            const QString prefix = text();
            const QString a = prefix + text(), b = prefix + text();
            const int byKeys = Sign(collation->sortKey(a).compare(collation->sortKey(b)));
            ASSERT_EQ(Sign(collation->compare(a, b)), byKeys) << QString(a + " / " + b).toStdString();
            ASSERT_EQ(Sign(collation->compareUtf8(a.toStdString(), b.toStdString())), byKeys)
                << QString(a + " / " + b).toStdString();
        }
    }
}

// Bytes that are no UTF-8 (an overlong lead, a lone lead) compare as ICU
// reads them (the replacement character), so that an index stays ordered.
TEST(PersianCollation, BytesThatAreNoUtf8CompareAsTheReplacementCharacter)
{
    const Collation& ci = Collation::persian();
    for (const auto& [a, b] : {std::pair{"x\xC1\x81", "xB"}, {"\xD8'", "\xD8\xA7"}, {"a\xD8", "ab"}}) {
        SCOPED_TRACE(a);
        EXPECT_EQ(Sign(ci.compareUtf8(a, b)), Sign(ci.compare(QString::fromUtf8(a), QString::fromUtf8(b))));
    }
}

TEST(PersianCollation, SortsTheOrderingCases)
{
    QStringList expected;
    for (const QVariant& v : kelvo::test::PersianOrder())
        if (!v.isNull())
            expected << v.toString();
    QStringList texts;
    for (const QVariant& v : kelvo::test::Shuffled(kelvo::test::PersianOrder()))
        if (!v.isNull())
            texts << v.toString();
    kelvo::text::SortTexts(texts);
    EXPECT_EQ(texts, expected);
    // Descending keeps equal texts in their own order too.
    QStringList equal{"Ali", "ali", "ALI "};
    const std::vector<qsizetype> order = kelvo::text::SortedOrder(equal, true);
    EXPECT_EQ(order, (std::vector<qsizetype>{0, 1, 2}));
}
