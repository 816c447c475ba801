#pragma once

#include "text/Decimal.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace kelvo {

// A number as a report's shaping computes with it: exact, as a whole number
// or a decimal, or a float where the database gave one. Whole numbers stay
// whole under +, - and *; a decimal makes a decimal; a float in an
// operation makes a float.
class Number {
public:
    enum class Kind : quint8 { Whole, Decimal, Float };

    Number() = default;
    static Number Whole(qint64 value) { return Number(Kind::Whole, Decimal::Integer(value), 0); }
    // A decimal at its scale; a whole number when kind says so.
    static Number Exact(const Decimal& value, Kind kind = Kind::Decimal) { return Number(kind, value, 0); }
    static Number Float(double value) { return Number(Kind::Float, {}, value); }
    // A number's text read exactly: "12" whole, "12.50" a decimal at scale
    // 2, a float only past 38 digits; none for any other text. The text
    // holds ASCII digits (callers fold Persian ones first).
    static std::optional<Number> Parse(QStringView text);

    Kind kind() const { return m_kind; }
    bool isFloat() const { return m_kind == Kind::Float; }
    bool isZero() const { return isFloat() ? m_float == 0 : m_exact.isZero(); }
    // The exact value (zero for a float).
    const Decimal& exact() const { return m_exact; }
    // The value as a double: a float's own, else the nearest, to be drawn.
    double toDouble() const { return isFloat() ? m_float : m_exact.toDouble(); }
    // The number as plain text, as files that programs read take it: exact
    // digits at the scale, a float in its shortest exact form; -0 reads
    // "0", and infinity and NaN "Infinity", "-Infinity" and "NaN".
    QString toText() const;

    // The exact results are none past 38 digits; a float's are never none.
    std::optional<Number> plus(const Number& other) const;
    std::optional<Number> minus(const Number& other) const;
    std::optional<Number> times(const Number& other) const;
    // The quotient: exact ones at a scale of at least 6, more when an
    // operand has more. Callers test for a zero divisor first.
    std::optional<Number> dividedBy(const Number& other) const;
    Number negated() const;

    // By value; a float compares with an exact number as doubles do.
    int compare(const Number& other) const;
    friend bool operator==(const Number& a, const Number& b) { return a.compare(b) == 0; }

private:
    Number(Kind kind, const Decimal& exact, double value) : m_exact(exact), m_float(value), m_kind(kind) {}
    Kind kindWith(const Number& other) const { return std::max(m_kind, other.m_kind); }

    Decimal m_exact;
    double m_float = 0;
    Kind m_kind = Kind::Whole;
};

} // namespace kelvo
