/*
 * Exact decimal arithmetic on a signed 128-bit coefficient and a scale, kept below 10^38 in
 * magnitude. A table of the powers of ten, 10^0 to 10^38, drives parsing, rescaling, text output
 * and every check against the limit. Products and raised dividends are worked in a 256-bit
 * unsigned Wide, then brought back through RoundedQuotient and Signed, which return none once the
 * magnitude reaches 10^38. Each operation that can overflow returns an optional, and rounding is
 * always half away from zero.
 */
#include "text/Decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kelvo {

namespace {

using Unsigned = unsigned __int128;

constexpr std::array<Unsigned, 39> MakePowers()
{
    std::array<Unsigned, 39> powers{};
    Unsigned p = 1;
    for (int i = 0; i <= 38; ++i, p *= 10)
        powers[size_t(i)] = p;
    return powers;
}
constexpr std::array<Unsigned, 39> kPowers = MakePowers();
// A valid magnitude is at most 38 digits, that is strictly below 10^38. 10^38 is about 1.0e38, so
// it also fits a signed 128-bit coefficient, whose maximum is about 1.7e38.
constexpr Unsigned kLimit = kPowers[38]; // coefficients stay below it

// The negation is done in unsigned arithmetic, which wraps, so even the most negative coefficient
// yields its true magnitude.
Unsigned Magnitude(Decimal::Coefficient c)
{
    return c < 0 ? Unsigned(0) - Unsigned(c) : Unsigned(c);
}

// An unsigned 256-bit number, four 64-bit limbs with the lowest first: room
// for a product of two coefficients and a dividend raised by a scale.
struct Wide {
    std::array<uint64_t, 4> limbs{};

    static Wide Of(Unsigned v) { return Wide{{uint64_t(v), uint64_t(v >> 64), 0, 0}}; }
    bool fits128() const { return limbs[2] == 0 && limbs[3] == 0; }
    Unsigned low128() const { return Unsigned(limbs[1]) << 64 | limbs[0]; }
    bool isZero() const { return (limbs[0] | limbs[1] | limbs[2] | limbs[3]) == 0; }
    bool bit(int i) const { return limbs[size_t(i / 64)] >> (i % 64) & 1; }

    // The product, or none past 256 bits.
    std::optional<Wide> times(const Wide& other) const
    {
        // Schoolbook multiplication over 64-bit limbs. Each step is at most (2^64-1)^2 + 2(2^64-1)
        // = 2^128-1, so t never overflows 128 bits. Two 128-bit operands always fit in the four
        // low limbs, which is why callers that pass only magnitudes may dereference the result.
        std::array<uint64_t, 8> out{};
        for (size_t i = 0; i < 4; ++i) {
            Unsigned carry = 0;
            for (size_t j = 0; j < 4; ++j) {
                const Unsigned t = Unsigned(limbs[i]) * other.limbs[j] + out[i + j] + carry;
                out[i + j] = uint64_t(t);
                carry = t >> 64;
            }
            out[i + 4] = uint64_t(carry);
        }
        for (size_t k = 4; k < 8; ++k)
            if (out[k] != 0)
                return std::nullopt;
        return Wide{{out[0], out[1], out[2], out[3]}};
    }

    // The quotient and remainder by a divisor, bit by bit.
    std::pair<Wide, Unsigned> dividedBy(Unsigned divisor) const
    {
        Wide quotient;
        Unsigned remainder = 0;
        // Restoring long division from the top bit down. When the remainder's top bit is about to
        // shift out, carry records that the true remainder is at least 2^128, which exceeds any
        // divisor. The wrapped subtraction then still gives the right value.
        for (int i = 255; i >= 0; --i) {
            const bool carry = remainder >> 127;
            remainder = remainder << 1 | Unsigned(bit(i));
            if (carry || remainder >= divisor) {
                remainder -= divisor;
                quotient.limbs[size_t(i / 64)] |= uint64_t(1) << (i % 64);
            }
        }
        return {quotient, remainder};
    }
};

// Rounds magnitude / divisor half away from zero; none when it does not
// fit below the coefficient limit.
std::optional<Unsigned> RoundedQuotient(const Wide& dividend, Unsigned divisor)
{
    const auto [quotient, remainder] = dividend.dividedBy(divisor);
    if (!quotient.fits128())
        return std::nullopt;
    Unsigned q = quotient.low128();
    if (q >= kLimit)
        return std::nullopt;
    // Tests 2r >= d without doubling r, so it cannot overflow. For divisor 10 and remainder 5, 5
    // >= 5 holds and the quotient rounds up.
    if (remainder >= divisor - remainder)
        ++q;
    // Rounding up can lift a quotient of 10^38-1 to exactly the limit.
    return q < kLimit ? std::optional<Unsigned>(q) : std::nullopt;
}

// Turns a magnitude and sign back into a Decimal. This is the one place the 10^38 limit is
// enforced for computed results.
std::optional<Decimal> Signed(Unsigned magnitude, bool negative, int scale)
{
    if (magnitude >= kLimit)
        return std::nullopt;
    const Decimal::Coefficient c = Decimal::Coefficient(magnitude);
    return Decimal::Of(negative ? -c : c, scale);
}

// A decimal as a whole number of an integer type: rounded half away from
// zero, and clamped to the type's range.
template <typename Integer>
Integer Whole(const Decimal& d)
{
    // Rounding to scale 0 only drops digits, and a rescale that does fail is read as zero. The
    // result is then clamped, so 3e20 becomes qint64's maximum.
    const std::optional<Decimal> whole = d.rescaled(0);
    const Decimal::Coefficient c = whole ? whole->coefficient() : Decimal::Coefficient(0);
    return Integer(
        std::clamp<Decimal::Coefficient>(c, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
}

} // namespace

// n is clamped to 0–38, so an index out of range reads 1 or 10^38 instead of past the table.
Decimal::Coefficient PowerOfTen(int n)
{
    return Decimal::Coefficient(kPowers[size_t(std::clamp(n, 0, 38))]);
}

std::optional<Decimal> Decimal::Of(Coefficient coefficient, int scale)
{
    if (scale < 0 || scale > kMaxDigits || Magnitude(coefficient) >= kLimit)
        return std::nullopt;
    return Decimal(coefficient, scale);
}

std::optional<Decimal> Decimal::Parse(std::string_view s)
{
    // Scans an optional sign, then digits and at most one point. magnitude collects only
    // significant digits, and scale counts every digit written after the point.
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    Unsigned magnitude = 0;
    int digits = 0, scale = 0;
    bool any = false, point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        // Only the first point is skipped. A second one ends the digit loop, and the length check
        // below then rejects the text.
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        any = true;
        if (point)
            ++scale;
        // Zeros before the first nonzero digit add to scale but not to digits. "0.05" ends as
        // magnitude 5, digits 1 and scale 2, and "000" reads as zero.
        if (magnitude == 0 && c == '0')
            continue; // a leading zero is no significant digit
        if (++digits > kMaxDigits)
            return std::nullopt;
        magnitude = magnitude * 10 + Unsigned(c - '0');
    }
    if (!any)
        return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            negativeExponent = s[i++] == '-';
        int exponent = 0;
        const size_t start = i;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            if ((exponent = exponent * 10 + (s[i] - '0')) > 2 * kMaxDigits)
                return std::nullopt;
        if (i == start)
            return std::nullopt;
        // The exponent moves the point. In "2.5E-2", scale 1 plus 2 gives 25 at scale 3 (0.025).
        // In "1e3", scale -3 is turned into 1000 at scale 0 by the loop below.
        scale += negativeExponent ? exponent : -exponent;
    }
    if (i != s.size())
        return std::nullopt;
    // A negative scale raises the coefficient instead.
    for (; scale < 0; ++scale) {
        if (magnitude > (kLimit - 1) / 10)
            return std::nullopt;
        magnitude *= 10;
    }
    if (scale > kMaxDigits)
        return std::nullopt;
    return Signed(magnitude, negative, scale);
}

// Only ASCII input is read. Any character above 0x7F, such as a Persian digit, makes the result
// none.
std::optional<Decimal> Decimal::Parse(QStringView text)
{
    std::string ascii;
    ascii.reserve(size_t(text.size()));
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
        ascii.push_back(char(c.unicode()));
    }
    return Parse(std::string_view(ascii));
}

std::optional<Decimal> Decimal::FromDouble(double value, int scale)
{
    if (!std::isfinite(value) || scale < 0 || scale > kMaxDigits)
        return std::nullopt;
    // A double holds 15 significant digits surely: within them the scaled
    // value rounds to the decimal it was stored from.
    const double scaled = value * double(kPowers[size_t(std::min(scale, 22))]);
    // 9e15 is below 2^53, so every whole double under it is exact and llround loses nothing. For
    // 0.1 at scale 2, the product 10.000000000000002 rounds to 10.
    if (scale <= 22 && std::abs(scaled) < 9.0e15)
        return Of(Coefficient(std::llround(scaled)), scale);
    // Larger values go through their shortest exact text.
    char text[64];
    // to_chars with no format gives the shortest text that reads back to the same double, possibly
    // in exponent form, which Parse accepts. rescaled then rounds it to the asked scale.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    const std::optional<Decimal> read = Parse(std::string_view(text, size_t(end - text)));
    return read ? read->rescaled(scale) : std::nullopt;
}

int Decimal::digits() const
{
    const Unsigned m = Magnitude(m_coefficient);
    int n = 1;
    // n ends as the smallest count with m < 10^n. Zero gives 1, and 12345 gives 5.
    while (n < 39 && m >= kPowers[size_t(n)])
        ++n;
    return n;
}

std::optional<qint64> Decimal::toInt64() const
{
    // Only an exact whole value converts. 1200 at scale 2 gives 12, while 1250 at scale 2 gives
    // none instead of rounding.
    const Coefficient divisor = Coefficient(kPowers[size_t(m_scale)]);
    if (m_coefficient % divisor != 0)
        return std::nullopt;
    const Coefficient whole = m_coefficient / divisor;
    if (whole < std::numeric_limits<qint64>::min() || whole > std::numeric_limits<qint64>::max())
        return std::nullopt;
    return qint64(whole);
}

double Decimal::toDouble() const
{
    // from_chars reads "." whatever the process's locale.
    char text[kTextSize];
    double value = 0;
    std::from_chars(text, text + toChars(text), value);
    return value;
}

int Decimal::toChars(char* buffer) const
{
    // The digits backwards; a coefficient of 64 bits divides by 10 natively.
    char digits[kTextSize];
    int n = 0;
    const Unsigned m = Magnitude(m_coefficient);
    // Most coefficients fit 64 bits, where division by 10 is a single native operation instead of
    // a 128-bit one.
    if (m <= std::numeric_limits<uint64_t>::max()) {
        for (uint64_t small = uint64_t(m); n == 0 || small != 0; small /= 10)
            digits[n++] = char('0' + int(small % 10));
    } else {
        for (Unsigned large = m; large != 0; large /= 10)
            digits[n++] = char('0' + int(large % 10));
    }
    // Pads so that more digits than the scale exist, which leaves one digit before the point.
    // Coefficient 5 at scale 2 becomes the digits 5,0,0 and prints "0.05".
    while (n <= m_scale)
        digits[n++] = '0'; // a zero before the point
    char* out = buffer;
    if (m_coefficient < 0)
        *out++ = '-';
    for (int i = n - 1; i >= 0; --i) {
        *out++ = digits[i];
        // The point follows the digit at index m_scale, so exactly m_scale digits come after it.
        // At scale 0 no point is written.
        if (i == m_scale && i > 0)
            *out++ = '.';
    }
    return int(out - buffer);
}

std::string Decimal::toString() const
{
    char text[kTextSize];
    return std::string(text, size_t(toChars(text)));
}

QString Decimal::toText() const
{
    char text[kTextSize];
    return QString::fromLatin1(text, toChars(text));
}

QVariant Decimal::toVariant() const
{
    // The static local is initialized once, in a thread-safe way, so the converters are registered
    // before the first variant is made.
    static const bool registered = [] {
        QMetaType::registerConverter<Decimal, QString>(&Decimal::toText);
        QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
        // Whole numbers as callers that ask for one take a number variant's:
        // rounded, and clamped to the type's range.
        QMetaType::registerConverter<Decimal, qlonglong>(&Whole<qlonglong>);
        QMetaType::registerConverter<Decimal, int>(&Whole<int>);
        return true;
    }();
    Q_UNUSED(registered);
    return QVariant::fromValue(*this);
}

std::optional<Decimal> Decimal::rescaled(int scale) const
{
    if (scale < 0 || scale > kMaxDigits)
        return std::nullopt;
    if (scale == m_scale)
        return *this;
    const bool negative = m_coefficient < 0;
    const Unsigned m = Magnitude(m_coefficient);
    if (scale > m_scale) {
        const Unsigned factor = kPowers[size_t(scale - m_scale)];
        // Scaling up must keep m * factor below the limit. For example, 10^37 at scale 0 cannot go
        // to scale 1.
        if (m != 0 && m > (kLimit - 1) / factor)
            return std::nullopt;
        return Signed(m * factor, negative, scale);
    }
    const Unsigned divisor = kPowers[size_t(m_scale - scale)];
    Unsigned q = m / divisor;
    const Unsigned r = m % divisor;
    // Half away from zero is applied to the magnitude before the sign returns. 1.25 to one place
    // gives m=125, q=12, r=5, so q becomes 13 (1.3), and -1.25 gives -1.3.
    if (r >= divisor - r)
        ++q;
    return Signed(q, negative, scale);
}

Decimal Decimal::trimmed(int atLeast) const
{
    Decimal d = *this;
    // Drops trailing zeros one at a time while the scale stays above atLeast. 4.0000 with atLeast
    // 2 stops at 4.00.
    while (d.m_scale > atLeast && d.m_coefficient % 10 == 0) {
        d.m_coefficient /= 10;
        --d.m_scale;
    }
    return d;
}

std::optional<Decimal> Decimal::plus(const Decimal& other) const
{
    const int scale = std::max(m_scale, other.m_scale);
    const std::optional<Decimal> a = rescaled(scale);
    const std::optional<Decimal> b = other.rescaled(scale);
    if (!a || !b)
        return std::nullopt;
    Coefficient sum = 0;
    // Two coefficients just under 10^38 can sum to about 2e38, past the signed 128-bit range. Of
    // then enforces the 38-digit limit on a sum that did fit.
    if (__builtin_add_overflow(a->m_coefficient, b->m_coefficient, &sum))
        return std::nullopt;
    return Of(sum, scale);
}

std::optional<Decimal> Decimal::times(const Decimal& other) const
{
    const bool negative = (m_coefficient < 0) != (other.m_coefficient < 0);
    int scale = m_scale + other.m_scale;
    const std::optional<Wide> product =
        Wide::Of(Magnitude(m_coefficient)).times(Wide::Of(Magnitude(other.m_coefficient)));
    if (product->fits128() && product->low128() < kLimit && scale <= kMaxDigits)
        return Signed(product->low128(), negative, scale);
    // Too many digits: decimals are given up, down to six, rounded.
    const int keep = std::min(scale, 6);
    // Starts by dropping enough places to bring the scale back to 38, then drops one more place at
    // a time until the rounded product fits. It never goes below six decimals, or the product's
    // own scale if that is smaller.
    for (int drop = std::max(1, scale - kMaxDigits); scale - drop >= keep && drop <= kMaxDigits; ++drop)
        if (const std::optional<Unsigned> q = RoundedQuotient(*product, kPowers[size_t(drop)]))
            return Signed(*q, negative, scale - drop);
    return std::nullopt;
}

std::optional<Decimal> Decimal::dividedBy(const Decimal& other, int scale) const
{
    if (other.isZero() || scale < 0 || scale > kMaxDigits)
        return std::nullopt;
    const bool negative = (m_coefficient < 0) != (other.m_coefficient < 0);
    // q = a * 10^(scale - a.scale + b.scale) / b, the power on whichever side
    // keeps it whole.
    const int raise = scale - m_scale + other.m_scale;
    Wide dividend = Wide::Of(Magnitude(m_coefficient));
    Wide divisor = Wide::Of(Magnitude(other.m_coefficient));
    // The power is applied in steps of at most 10^38, the largest in the table.
    for (int left = std::abs(raise); left > 0; left -= 38) {
        const Wide factor = Wide::Of(kPowers[size_t(std::min(left, 38))]);
        std::optional<Wide> raised = (raise > 0 ? dividend : divisor).times(factor);
        if (!raised)
            return raise > 0 ? std::nullopt : Of(0, scale); // a quotient too large, or nearly zero
        (raise > 0 ? dividend : divisor) = *raised;
    }
    if (!divisor.fits128())
        return Of(0, scale); // the divisor exceeds any dividend by more than a unit at this scale
    const std::optional<Unsigned> q = RoundedQuotient(dividend, divisor.low128());
    return q ? Signed(*q, negative, scale) : std::nullopt;
}

int Decimal::compare(const Decimal& other) const
{
    // At equal scales the coefficients compare directly. At unequal scales a sign difference
    // decides first.
    if (m_scale == other.m_scale)
        return m_coefficient < other.m_coefficient ? -1 : m_coefficient > other.m_coefficient ? 1 : 0;
    if (sign() != other.sign())
        return sign() < other.sign() ? -1 : 1;
    // Same sign: compare the magnitudes at the larger scale, in 256 bits.
    const int scale = std::max(m_scale, other.m_scale);
    // Both magnitudes are brought to the larger scale. Each is below 10^38 and is multiplied by at
    // most 10^38, so the product fits 256 bits. 0.1 against 0.10 compares 10 with 10.
    const Wide a = *Wide::Of(Magnitude(m_coefficient)).times(Wide::Of(kPowers[size_t(scale - m_scale)]));
    const Wide b = *Wide::Of(Magnitude(other.m_coefficient)).times(Wide::Of(kPowers[size_t(scale - other.m_scale)]));
    int c = 0;
    for (int i = 3; i >= 0 && c == 0; --i)
        c = a.limbs[size_t(i)] < b.limbs[size_t(i)] ? -1 : a.limbs[size_t(i)] > b.limbs[size_t(i)] ? 1 : 0;
    // The magnitudes are compared limb by limb from the top, and the result is reversed when both
    // values are negative.
    return sign() < 0 ? -c : c;
}

} // namespace kelvo
