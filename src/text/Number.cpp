/*
 * Numbers that are either exact decimals tagged whole or decimal, or plain doubles. Each operation
 * checks for a float on either side first and then works in doubles. Otherwise it delegates to
 * Decimal, which returns none on overflow, and tags the result with the wider kind.
 */
#include "text/Number.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kelvo {

namespace {

// The places a quotient keeps at least.
constexpr int kQuotientScale = 6;

} // namespace

std::optional<Number> Number::Parse(QStringView text)
{
    const QStringView t = text.trimmed();
    if (const std::optional<Decimal> exact = Decimal::Parse(t))
        return Exact(*exact, exact->scale() == 0 && !t.contains(u'.') ? Kind::Whole : Kind::Decimal);
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok ? std::optional<Number>(Float(value)) : std::nullopt;
}

QString Number::toText() const
{
    if (!isFloat())
        return m_exact.toText();
    if (std::isnan(m_float))
        return QStringLiteral("NaN");
    if (std::isinf(m_float))
        return m_float < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    char text[32];
    // -0.0 == 0 holds, so the check replaces negative zero with positive zero before formatting.
    const auto end = std::to_chars(text, text + sizeof text, m_float == 0 ? 0.0 : m_float).ptr;
    return QString::fromLatin1(text, end - text);
}

std::optional<Number> Number::plus(const Number& other) const
{
    if (isFloat() || other.isFloat())
        return Float(toDouble() + other.toDouble());
    const std::optional<Decimal> sum = m_exact.plus(other.m_exact);
    return sum ? std::optional<Number>(Exact(*sum, kindWith(other))) : std::nullopt;
}

std::optional<Number> Number::minus(const Number& other) const
{
    return plus(other.negated());
}

std::optional<Number> Number::times(const Number& other) const
{
    if (isFloat() || other.isFloat())
        return Float(toDouble() * other.toDouble());
    const std::optional<Decimal> product = m_exact.times(other.m_exact);
    return product ? std::optional<Number>(Exact(*product, kindWith(other))) : std::nullopt;
}

std::optional<Number> Number::dividedBy(const Number& other) const
{
    if (isFloat() || other.isFloat())
        return Float(toDouble() / other.toDouble());
    // The quotient keeps at least six places, and more when an operand has more, so 1/3 gives
    // 0.333333. Its kind is always Decimal, even for two whole operands.
    const int scale = std::max({kQuotientScale, m_exact.scale(), other.m_exact.scale()});
    const std::optional<Decimal> quotient = m_exact.dividedBy(other.m_exact, scale);
    return quotient ? std::optional<Number>(Exact(*quotient)) : std::nullopt;
}

Number Number::negated() const
{
    return isFloat() ? Float(-m_float) : Exact(m_exact.negated(), m_kind);
}

int Number::compare(const Number& other) const
{
    if (!isFloat() && !other.isFloat())
        return m_exact.compare(other.m_exact);
    const double a = toDouble(), b = other.toDouble();
    // A NaN on either side fails both tests and compares as equal.
    return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace kelvo
