/*
 * Tests a table-driven late-bound dispatch and the variant conversions it relies on. A small
 * Counter registers two properties and one method in its member table. The dispatch tests check
 * that members are listed in slot order and resolved by name without regard to case. They also
 * check that the wrong member kind or argument count fails with an automation error number, and
 * that objects can be carried inside variants. The conversion tests fix how whole numbers, colours
 * and text are coerced, including rounding half to even and the split between overflow and type
 * mismatch. ErrorNumber yields 0 when its lambda raises nothing.
 */
#include "platform/automation/AutomationError.h"
#include "platform/automation/MemberTable.h"
#include "platform/automation/VariantConversion.h"

#include <gtest/gtest.h>

#include "support/AutomationErrors.h"

#include <limits>

using namespace kelvo::automation;

namespace {

// An object with a read/write property, a read-only one and a method that
// doubles its by-reference argument.
class Counter final : public TableDispatch {
public:
    Counter()
    {
        // A getter and a setter under one name take two slots, get first. The setter goes through
        // ToInt32, so text such as " 41 " is trimmed and converted.
        m_table.property(
            "Value", [this] { return QVariant(value); }, [this](const QVariant& v) { value = ToInt32(v); });
        // Only a getter is given, so putting Name is refused with ErrMemberNotFound rather than
        // with a separate read-only error.
        m_table.property("Name", [] { return QVariant(QStringLiteral("counter")); });
        // The tests agree with 1 and 2 being the fewest and most arguments: zero or three
        // arguments fail, while one or two pass.
        m_table.method("Double", 1, 2, [](QVariantList& args) {
            // Writing into args[0] is how a by-reference argument reaches the caller, who reads it
            // back after the call.
            args[0] = ToInt32(args[0]) * 2;
            return QVariant(QStringLiteral("doubled"));
        });
    }
    // Public so the tests can read the stored value directly.
    qint32 value = 0;
};

using kelvo::test::ErrorNumber;

} // namespace

TEST(DispatchTest, MembersAreListedInSlotOrderWithGetBeforePut)
{
    Counter c;
    // Each property accessor has its own slot, so Value takes 0 and 1, Name takes 2, and the
    // method lands at 3.
    const QList<MemberInfo> expected{{"Value", MemberKind::PropertyGet, 0},
                                     {"Value", MemberKind::PropertyPut, 1},
                                     {"Name", MemberKind::PropertyGet, 2},
                                     {"Double", MemberKind::Method, 3}};
    EXPECT_EQ(c.members(), expected);
}

TEST(DispatchTest, MembersAreCalledByNameWithoutRegardToCaseAndArgumentsComeBackUpdated)
{
    Counter c;
    c.putProperty("vALUE", QStringLiteral(" 41 "));
    EXPECT_EQ(c.value, 41);
    EXPECT_EQ(c.getProperty("value").toInt(), 41);

    // 21 goes in, the method overwrites args[0] with 42, and its own result comes back separately
    // as the return value.
    QVariantList args{21};
    EXPECT_EQ(c.call("DOUBLE", args).toString(), "doubled");
    EXPECT_EQ(args[0].toInt(), 42);
}

TEST(DispatchTest, MissingMembersWrongKindsAndWrongArgumentCountsFail)
{
    Counter c;
    EXPECT_EQ(ErrorNumber([&] { c.getProperty("Missing"); }), ErrMemberNotFound);
    EXPECT_EQ(ErrorNumber([&] { c.putProperty("Name", 1); }), ErrMemberNotFound); // read-only
    EXPECT_EQ(ErrorNumber([&] { c.callWith("Value"); }), ErrMemberNotFound);      // a property
    EXPECT_EQ(ErrorNumber([&] { c.getProperty("Double"); }), ErrMemberNotFound);  // a method
    EXPECT_EQ(ErrorNumber([&] { c.callWith("Double"); }), ErrWrongArgumentCount);
    EXPECT_EQ(ErrorNumber([&] { c.callWith("Double", {1, 2, 3}); }), ErrWrongArgumentCount);
    EXPECT_EQ(ErrorNumber([&] { c.callWith("Double", {1, 2}); }), 0);
}

TEST(DispatchTest, ObjectReferencesTravelInVariants)
{
    Counter c;
    // ObjectOf gives the object only for a variant made by ObjectVariant; a plain number or an
    // empty variant gives null.
    EXPECT_EQ(ObjectOf(ObjectVariant(&c)), &c);
    EXPECT_EQ(ObjectOf(QVariant(5)), nullptr);
    EXPECT_EQ(ObjectOf(QVariant()), nullptr);
}

TEST(VariantConversionTest, WholeNumbersConvertAsALateBoundCallConvertsThem)
{
    struct Case {
        QVariant in;
        qint32 expected;
    };
    // An empty variant gives 0 and true gives -1, the all-bits-set value. Fractions round half to
    // even, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Text is trimmed and may use exponent
    // form, so "1e3" gives 1000.
    const Case cases[] = {
        {QVariant(), 0},
        {QVariant(true), -1},
        {QVariant(false), 0},
        {QVariant(123), 123},
        {QVariant(qint64(-7)), -7},
        {QVariant(2.5), 2}, // half to even
        {QVariant(3.5), 4},
        {QVariant(-2.5), -2},
        {QVariant(2.4999), 2},
        {QVariant(QStringLiteral(" 17 ")), 17},
        {QVariant(QStringLiteral("1e3")), 1000},
        {QVariant(2147483647.0), 2147483647},
    };
    // The input's text is streamed with any failure so the failing case is named in the output.
    for (const Case& k : cases)
        EXPECT_EQ(ToInt32(k.in), k.expected) << k.in.toString().toStdString();
}

TEST(VariantConversionTest, OutOfRangeIsAnOverflowAndNonNumbersAreATypeMismatch)
{
    // The Int16 range is -32768 to 32767, so 32768 and -32769 overflow and -32768 passes.
    EXPECT_EQ(ErrorNumber([] { ToInt16(QVariant(32768)); }), ErrOverflow);
    EXPECT_EQ(ErrorNumber([] { ToInt16(QVariant(-32769)); }), ErrOverflow);
    EXPECT_EQ(ErrorNumber([] { ToInt16(QVariant(-32768)); }), 0);
    // 1 << 31 is 2147483648, one past the Int32 maximum. Infinity is treated the same way, as an
    // overflow.
    EXPECT_EQ(ErrorNumber([] { ToInt32(QVariant(qint64(1) << 31)); }), ErrOverflow);
    EXPECT_EQ(ErrorNumber([] { ToInt32(QVariant(std::numeric_limits<double>::infinity())); }), ErrOverflow);
    // Text with trailing letters, empty text and a string list are type mismatches, not overflows.
    EXPECT_EQ(ErrorNumber([] { ToInt32(QVariant(QStringLiteral("12abc"))); }), ErrTypeMismatch);
    EXPECT_EQ(ErrorNumber([] { ToInt32(QVariant(QString())); }), ErrTypeMismatch);
    EXPECT_EQ(ErrorNumber([] { ToInt32(QVariant(QStringList{"1"})); }), ErrTypeMismatch);
}

TEST(VariantConversionTest, ColoursKeepTheirBitsAndTextTakesAnyPrintableValue)
{
    // A colour keeps all 32 bits: 0xFFFFFFFF fits as unsigned, and a negative qint32 is taken by
    // its bit pattern. Only a value needing more than 32 bits overflows.
    EXPECT_EQ(ToOleColor(QVariant(qint64(0xFFFFFFFF))), 0xFFFFFFFFu);
    EXPECT_EQ(ToOleColor(QVariant(qint32(0x80000005))), 0x80000005u); // a negative 32-bit value
    EXPECT_EQ(ErrorNumber([] { ToOleColor(QVariant(qint64(0x100000000))); }), ErrOverflow);
    // An empty variant gives empty text, and a boolean gives the capitalised word True.
    EXPECT_EQ(ToText(QVariant()), "");
    EXPECT_EQ(ToText(QVariant(12)), "12");
    EXPECT_EQ(ToText(QVariant(true)), "True");
}
