#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

// An exact decimal number as SQL Server's decimal(38, s) holds it: a whole
// coefficient of at most 38 digits and a scale, the count of digits after
// the point (0.10 is 10 at scale 2). Arithmetic is exact, or says that the
// result does not fit 38 digits: it never gives a rounded value unasked.
class Decimal {
public:
    using Coefficient = __int128;
    static constexpr int kMaxDigits = 38;

    constexpr Decimal() = default;
    // A whole number (scale 0).
    static constexpr Decimal Integer(qint64 value) { return Decimal(value, 0); }
    // The coefficient at a scale; none past 38 digits or a scale outside 0–38.
    static std::optional<Decimal> Of(Coefficient coefficient, int scale);
    // A coefficient of 64 bits (never past 38 digits) at a scale of 0–38.
    static constexpr Decimal Small(qint64 coefficient, int scale) { return Decimal(coefficient, scale); }
    // Reads an optional sign, digits with an optional point and an optional
    // exponent ("-12.50", ".5", "1e3", "2.5E-2"); none for any other text or
    // for more than 38 significant digits. The scale is the digits written
    // after the point, less the exponent (never below 0).
    static std::optional<Decimal> Parse(std::string_view text);
    static std::optional<Decimal> Parse(QStringView text);
    // The decimal of the given scale nearest a double, for a decimal that a
    // store keeps as a float; none for infinity, NaN or past 38 digits.
    static std::optional<Decimal> FromDouble(double value, int scale);

    Coefficient coefficient() const { return m_coefficient; }
    int scale() const { return m_scale; }
    int sign() const { return m_coefficient < 0 ? -1 : m_coefficient > 0 ? 1 : 0; }
    bool isZero() const { return m_coefficient == 0; }
    // Digits of the coefficient, the significant digits of the value as
    // written (1 for zero): 0.05 has 1, 1234.50 has 6.
    int digits() const;
    // The value as a 64-bit integer when it is whole and fits one.
    std::optional<qint64> toInt64() const;
    // The nearest double, for what is drawn (charts) and never computed on.
    double toDouble() const;
    // The exact digits at the scale, no exponent: "-0.30", "12", "0.000".
    std::string toString() const;
    // The same digits into a buffer of at least kTextSize characters;
    // returns their count.
    static constexpr int kTextSize = 48;
    int toChars(char* buffer) const;
    QString toText() const;
    // The decimal as a variant whose toString() gives toText() and whose
    // toDouble() the nearest double, as the other number variants do.
    QVariant toVariant() const;

    // The value with scale digits after the point: more digits are exact,
    // fewer are rounded half away from zero (as SQL Server rounds); none
    // past 38 digits.
    std::optional<Decimal> rescaled(int scale) const;
    // The value with at least scale digits after the point: zeros are
    // added, no digit is dropped.
    std::optional<Decimal> widened(int scale) const { return scale > m_scale ? rescaled(scale) : *this; }
    Decimal negated() const { return Decimal(-m_coefficient, m_scale); }
    // The same value without the zeros that end its decimals, down to
    // atLeast places: 12.5000 is 12.5, 4.0000 is 4 (4.00 with 2).
    Decimal trimmed(int atLeast = 0) const;

    // Exact sum, difference and product, at the larger scale (the sum of
    // the scales for a product); none when the result needs more than 38
    // digits. A product past 38 digits keeps at least 6 decimals, rounded,
    // as SQL Server does.
    std::optional<Decimal> plus(const Decimal& other) const;
    std::optional<Decimal> minus(const Decimal& other) const { return plus(other.negated()); }
    std::optional<Decimal> times(const Decimal& other) const;
    // The quotient at the given scale, rounded half away from zero; none
    // for a zero divisor or past 38 digits.
    std::optional<Decimal> dividedBy(const Decimal& other, int scale) const;

    // By value: 0.1 equals 0.10.
    int compare(const Decimal& other) const;
    friend bool operator==(const Decimal& a, const Decimal& b) { return a.compare(b) == 0; }
    friend bool operator<(const Decimal& a, const Decimal& b) { return a.compare(b) < 0; }

private:
    constexpr Decimal(Coefficient coefficient, int scale) : m_coefficient(coefficient), m_scale(qint8(scale)) {}

    Coefficient m_coefficient = 0;
    qint8 m_scale = 0;
};

// 10 to the power n, for n from 0 to 38.
Decimal::Coefficient PowerOfTen(int n);

} // namespace kelvo

Q_DECLARE_METATYPE(kelvo::Decimal)
