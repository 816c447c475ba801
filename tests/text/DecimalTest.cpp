/*
 * Checks the Decimal and Number types through their public calls: parsing text to a value at a
 * scale and back, exact sums, differences, products and quotients, rounding to a scale,
 * comparison, and conversions to integers, doubles and variants. D and TextOf keep each check to
 * one line. Every result that cannot fit in 38 digits must be none rather than a wrapped or
 * rounded value.
 */
#include "text/Decimal.h"
#include "support/QStringPrinter.h"
#include "text/Number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using kelvo::Decimal;
using kelvo::Number;

namespace {

// A decimal of a text; the test fails on a text that is none.
Decimal D(const char* text)
{
    const std::optional<Decimal> d = Decimal::Parse(std::string_view(text));
    EXPECT_TRUE(d) << text;
    // A refused text still yields a default Decimal, so the test goes on and reports every
    // failure.
    return d.value_or(Decimal());
}

// The exact text of a result, or "none".
std::string TextOf(const std::optional<Decimal>& d)
{
    return d ? d->toString() : "none";
}

// The largest magnitude that fits in 38 digits; one more digit or one more unit must be refused.
const char* const k38Nines = "99999999999999999999999999999999999999";

} // namespace

TEST(DecimalText, ReadsDigitsAtTheirScaleAndWritesThemBack)
{
    const struct {
        const char* text;
        // The scale column is not checked for a refused text.
        const char* written; // nullptr: refused
        int scale;
    } cases[] = {
        {"0.10", "0.10", 2},
        {"-.5", "-0.5", 1},
        {"+12", "12", 0},
        {"1e3", "1000", 0},
        {"2.5E-2", "0.025", 3},
        {"000123.4500", "123.4500", 4},
        {"-0.00", "0.00", 2},
        {k38Nines, k38Nines, 0},
        {"0.00000000000000000000000000000000000001", "0.00000000000000000000000000000000000001", 38},
        {"999999999999999999999999999999999999999", nullptr, 0}, // 39 digits
        {"1e38", nullptr, 0},
        {"4e38", nullptr, 0}, // past 128 bits on the way: refused, not wrapped
        {"1e37", "10000000000000000000000000000000000000", 0},
        {"12a", nullptr, 0},
        {"", nullptr, 0},
        {".", nullptr, 0},
        {"1.2.3", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Decimal> d = Decimal::Parse(std::string_view(c.text));
        // Stops the test here, so a refused text is never dereferenced below.
        ASSERT_EQ(d.has_value(), c.written != nullptr);
        if (d) {
            EXPECT_EQ(d->toString(), c.written);
            EXPECT_EQ(d->scale(), c.scale);
        }
    }
    // digits() counts the digits of the unscaled value: 123450 gives 6, and 0.05 is 5 at scale 2,
    // giving 1.
    EXPECT_EQ(D("1234.50").digits(), 6);
    EXPECT_EQ(D("0.05").digits(), 1);
}

// Sums, differences and products are exact; a result past 38 digits is
// none, never a rounded value, except that a product gives up decimals
// (down to six) as SQL Server does; a quotient has the scale asked for.
TEST(DecimalArithmetic, IsExactOrSaysItDoesNotFit)
{
    // The scale of a sum is the larger operand scale, and a zero result keeps it, so the text is
    // 0.0, not 0.
    EXPECT_EQ(TextOf(D("0.1").plus(D("0.2"))->minus(D("0.3"))), "0.0");
    EXPECT_EQ(TextOf(D("0.10").plus(D("0.2"))), "0.30");
    EXPECT_EQ(TextOf(D("9007199254740993").plus(D("1234567890123456789"))), "1243575089378197782");
    // The integer part takes all 38 digits, so the one decimal of 0.5 has no room and the sum is
    // none.
    EXPECT_EQ(TextOf(D("12345678901234567890123456789012345678").plus(D("0.5"))), "none");
    EXPECT_EQ(TextOf(D(k38Nines).plus(D("1"))), "none");
    EXPECT_EQ(TextOf(D(k38Nines).minus(D(k38Nines))), "0");
    EXPECT_EQ(TextOf(D("-99999999999999999999999999999999999999").minus(D("1"))), "none");

    EXPECT_EQ(TextOf(D("1.5").times(D("2"))), "3.0");
    // Product scales add: 2 + 1 gives 3, so the text is -0.100.
    EXPECT_EQ(TextOf(D("-0.25").times(D("0.4"))), "-0.100");
    EXPECT_EQ(TextOf(D("1.0000000000000000000000000000000000001").times(D("3"))),
              "3.0000000000000000000000000000000000003");
    // The exact product has one digit too many and ends in 15, so it is rounded back to the first
    // operand's scale and ends in 2.
    EXPECT_EQ(TextOf(D("1.0000000000000000000000000000000000001").times(D("1.5"))),
              "1.5000000000000000000000000000000000002");
    EXPECT_EQ(TextOf(D("10000000000000000000000000000000000000").times(D("10"))), "none");
    // Even with its decimals cut to six, the integer part of this product needs 39 digits.
    EXPECT_EQ(TextOf(D("12345678901234567890.123456").times(D("1000000000000000000.5"))), "none");

    EXPECT_EQ(TextOf(D("1").dividedBy(D("3"), 6)), "0.333333");
    // 0.6666… rounds half up to 0.666667 at scale 6, and the negative rounds away from zero.
    EXPECT_EQ(TextOf(D("2").dividedBy(D("3"), 6)), "0.666667");
    EXPECT_EQ(TextOf(D("-2").dividedBy(D("3"), 6)), "-0.666667");
    EXPECT_EQ(TextOf(D("4.00").dividedBy(D("16"), 6)), "0.250000");
    EXPECT_EQ(TextOf(D("1").dividedBy(D("0.0000000000000000000000000000000000001"), 0)),
              "10000000000000000000000000000000000000");
    EXPECT_EQ(TextOf(D("1").dividedBy(D("0"), 6)), "none");
    // Dividing by 0.5 doubles the 38 nines, which cannot fit at scale 0.
    EXPECT_EQ(TextOf(D(k38Nines).dividedBy(D("0.5"), 0)), "none");
    // A tiny quotient rounds to zero but keeps the asked scale.
    EXPECT_EQ(TextOf(D("1").dividedBy(D(k38Nines), 6)), "0.000000");

    EXPECT_EQ(TextOf(D("2.345").rescaled(2)), "2.35");
    EXPECT_EQ(TextOf(D("-2.345").rescaled(2)), "-2.35");
    EXPECT_EQ(TextOf(D("2.344").rescaled(2)), "2.34");
    // A 1 followed by 38 decimals needs 39 digits.
    EXPECT_EQ(TextOf(D("1").rescaled(38)), "none");
    EXPECT_EQ(TextOf(D("1").rescaled(37)), "1.0000000000000000000000000000000000000");
    // Only trailing zeros after the point are dropped, never the zeros of the integer part.
    EXPECT_EQ(D("283450000000.0000").trimmed().toString(), "283450000000");
    EXPECT_EQ(D("12.5000").trimmed(2).toString(), "12.50");
    EXPECT_EQ(D("-0.1230").trimmed().toString(), "-0.123");
}

TEST(DecimalArithmetic, ComparesByValueAndConvertsOnlyWhereItFits)
{
    // Equality goes by value, whatever the scale.
    EXPECT_EQ(D("0.1"), D("0.10"));
    EXPECT_TRUE(D("-1") < D("0.5"));
    EXPECT_TRUE(D("0.000000000000000000000000000000000001") < D(k38Nines));
    EXPECT_TRUE(D("-99999999999999999999999999999999999999") < D("-0.1"));
    EXPECT_EQ(D("12.00").toInt64(), 12);
    EXPECT_EQ(D("12.5").toInt64(), std::nullopt);
    // The int64 range is lopsided, so 2^63 is refused while -2^63 converts.
    EXPECT_EQ(D("9223372036854775808").toInt64(), std::nullopt);
    EXPECT_EQ(D("-9223372036854775808").toInt64(), std::numeric_limits<qint64>::min());

    // A decimal a store kept as a float comes back at its scale.
    EXPECT_EQ(TextOf(Decimal::FromDouble(0.1, 2)), "0.10");
    // The double sum lies slightly above 0.3, and rounding at scale 2 gives 0.30.
    EXPECT_EQ(TextOf(Decimal::FromDouble(0.1 + 0.2, 2)), "0.30");
    EXPECT_EQ(TextOf(Decimal::FromDouble(1234567.891, 3)), "1234567.891");
    EXPECT_EQ(TextOf(Decimal::FromDouble(-14986.5, 4)), "-14986.5000");
    EXPECT_EQ(TextOf(Decimal::FromDouble(1e20, 2)), "100000000000000000000.00");
    EXPECT_EQ(TextOf(Decimal::FromDouble(std::numeric_limits<double>::infinity(), 2)), "none");
    // Its variant reads as its text and as the nearest double.
    EXPECT_EQ(D("1234567890123456789.25").toVariant().toString(), "1234567890123456789.25");
    EXPECT_EQ(D("0.5").toVariant().toDouble(), 0.5);
    // The integer conversion rounds 12.50 up to 13 rather than truncating.
    EXPECT_EQ(D("12.50").toVariant().toInt(), 13);
    // The long long comes out exact, not through the nearest double.
    EXPECT_EQ(D("-9007199254740993.4").toVariant().toLongLong(), -9007199254740993);
}

// Numbers keep their kind: whole stays whole under + - *, a decimal makes
// a decimal, a float makes a float; their text is the same in every file.
TEST(NumberKinds, FollowTheirOperandsAndWriteOneText)
{
    const Number whole = Number::Whole(7), decimal = *Number::Parse(u"0.50"), real = Number::Float(0.25);
    EXPECT_EQ(whole.plus(whole)->kind(), Number::Kind::Whole);
    EXPECT_EQ(whole.times(decimal)->kind(), Number::Kind::Decimal);
    // 7 times 0.50 keeps the decimal scale of 2.
    EXPECT_EQ(whole.times(decimal)->toText(), "3.50");
    EXPECT_EQ(decimal.plus(real)->kind(), Number::Kind::Float);
    // Whole divided by whole gives a decimal of scale 6, not a whole.
    EXPECT_EQ(whole.dividedBy(Number::Whole(2))->toText(), "3.500000");
    EXPECT_EQ(Number::Parse(u"12")->kind(), Number::Kind::Whole);
    EXPECT_EQ(Number::Parse(u"12.0")->kind(), Number::Kind::Decimal);
    EXPECT_FALSE(Number::Parse(u"12 apples"));
    // Negative zero writes as 0, without a sign.
    EXPECT_EQ(Number::Float(-0.0).toText(), "0");
    EXPECT_EQ(Number::Float(std::numeric_limits<double>::infinity()).toText(), "Infinity");
    EXPECT_EQ(Number::Float(-std::numeric_limits<double>::infinity()).toText(), "-Infinity");
    EXPECT_EQ(Number::Float(std::nan("")).toText(), "NaN");
    EXPECT_EQ(Number::Float(0.1).toText(), "0.1");
}
