/*
 * Holds a report's rows as the batches they arrived in and reaches any row through a sorted list
 * of each batch's first row, so a lookup is a binary search and never a copy. The cell accessors
 * all go through locate, which returns the batch and the row's place in it. CellNumber reads a
 * cell as a Number, and AppendNumber writes one back as the narrowest cell kind. NumberSum adds
 * numbers exactly in one Decimal coefficient at one scale, and turns into a double once a float is
 * added. Checked turns a missing result into a NumberOverflow that names the column.
 */
#include "presentation/ResultTable.h"

#include "presentation/Messages.h"

#include "text/PersianText.h"
#include "text/TextPrimitives.h"

#include <algorithm>

namespace kelvo::presentation {

ResultTable::ResultTable(QStringList columns, QList<db::ColumnType> types)
    : m_columns(std::move(columns)), m_types(std::move(types))
{
    // Missing types at the end are padded with Unknown, so types() has at least one entry per
    // column; a longer list is kept as given.
    while (m_types.size() < m_columns.size())
        m_types << db::ColumnType::Unknown;
}

void ResultTable::append(Batch batch)
{
    // Null and empty batches are dropped, so every start in m_starts is strictly greater than the
    // one before and names exactly one batch.
    if (!batch || batch->rowCount() == 0)
        return;
    // A batch's start is the row count before it is added: batches of 5 and 3 rows give starts {0,
    // 5} and m_rows 8.
    m_starts.push_back(m_rows);
    m_rows += batch->rowCount();
    m_batches.push_back(std::move(batch));
}

std::pair<const db::RowBatch*, qsizetype> ResultTable::locate(qsizetype row) const
{
    // upper_bound finds the first batch that starts after row, and the batch before it holds the
    // row. With starts {0, 5}, row 5 gives index 1, place 0, and row 4 gives index 0, place 4. The
    // row must lie in 0..rowCount()-1.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), row);
    const size_t index = size_t(after - m_starts.begin()) - 1;
    return {m_batches[index].get(), row - m_starts[index]};
}

db::CellKind ResultTable::kind(qsizetype row, int column) const
{
    const auto [batch, at] = locate(row);
    return batch->kind(at, column);
}

QVariant ResultTable::value(qsizetype row, int column) const
{
    const auto [batch, at] = locate(row);
    return batch->value(at, column);
}

QString ResultTable::text(qsizetype row, int column) const
{
    const auto [batch, at] = locate(row);
    return batch->text(at, column);
}

// Adds each batch's own byteSize; an empty table gives 0.
qsizetype ResultTable::byteSize() const
{
    qsizetype bytes = 0;
    for (const auto& b : m_batches)
        bytes += b->byteSize();
    return bytes;
}

std::optional<Number> ResultTable::cellNumber(qsizetype row, int column) const
{
    const auto [batch, at] = locate(row);
    return CellNumber(*batch, at, column);
}

std::optional<Number> CellNumber(const db::RowBatch& batch, qsizetype row, int column)
{
    // The Number kind follows the cell's stored kind. A text cell first has its digits mapped to
    // ASCII and is parsed only when IsNumber accepts the whole text. Null and any other kind give
    // none.
    switch (batch.kind(row, column)) {
    case db::CellKind::Integer:
        return Number::Whole(batch.integer(row, column));
    case db::CellKind::Decimal:
        return Number::Exact(batch.decimal(row, column));
    case db::CellKind::Real:
        return Number::Float(batch.real(row, column));
    case db::CellKind::Text: {
        const QString text = text::AsciiDigits(batch.text(row, column));
        return text::IsNumber(text) ? Number::Parse(text) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

void AppendNumber(db::RowBatch& out, const Number& number)
{
    // A Whole number becomes a 64-bit integer only when toInt64 succeeds and its scale is 0.
    // Otherwise it falls through to the Decimal case and keeps its exact value.
    switch (number.kind()) {
    case Number::Kind::Float:
        out.appendReal(number.toDouble());
        return;
    case Number::Kind::Whole:
        if (const std::optional<qint64> whole = number.exact().toInt64(); whole && number.exact().scale() == 0) {
            out.appendInteger(*whole);
            return;
        }
        [[fallthrough]];
    case Number::Kind::Decimal:
        out.appendDecimal(number.exact());
        return;
    }
}

void NumberSum::add(const Number& number)
{
    // m_any is set even after an overflow, so isEmpty still reports that something came.
    m_any = true;
    if (m_overflow)
        return;
    // Once a float is involved, the running sum is taken through value() and continues as a
    // double. If value() refuses the exact sum (past 38 digits), the sum is marked overflowed
    // instead.
    if (number.isFloat() || m_kind == Number::Kind::Float) {
        const std::optional<Number> sum = value();
        m_overflow |= !sum;
        if (sum) {
            m_float = sum->toDouble() + number.toDouble();
            m_kind = Number::Kind::Float;
        }
        return;
    }
    // m_kind only moves up the order of Number::Kind, so one Decimal addend keeps the sum a
    // Decimal from then on.
    m_kind = std::max(m_kind, number.kind());
    addExact(number.exact());
}

void NumberSum::addExact(const Decimal& exact)
{
    // The sum may pass 38 digits on its way and come back: only the last
    // one is checked (value()); 128 bits hold any way there.
    if (exact.scale() == m_scale) {
        // At the same scale the coefficients add raw. __builtin_add_overflow flags only leaving
        // the coefficient type; the 38-digit limit waits for value().
        m_overflow |= __builtin_add_overflow(m_coefficient, exact.coefficient(), &m_coefficient);
        return;
    }
    // At another scale the running sum is rebuilt as a Decimal and Decimal::plus aligns the
    // scales. The sum then takes plus's coefficient and scale; a refused rebuild or sum marks
    // overflow.
    const std::optional<Decimal> current = Decimal::Of(m_coefficient, m_scale);
    const std::optional<Decimal> sum = current ? current->plus(exact) : std::nullopt;
    m_overflow |= !sum;
    if (sum) {
        m_coefficient = sum->coefficient();
        m_scale = sum->scale();
    }
}

bool NumberSum::add(const db::RowBatch& batch, qsizetype row, int column)
{
    // Integers and decimals of the sum's scale, the commonest, add without
    // a detour.
    if (m_kind != Number::Kind::Float && !m_overflow) {
        switch (batch.kind(row, column)) {
        case db::CellKind::Integer:
            // An integer joins a sum only at scale 0. Into a scaled sum it breaks out and goes
            // through CellNumber and add(Number), where addExact aligns scales.
            if (m_scale == 0) {
                m_any = true;
                m_overflow |= __builtin_add_overflow(m_coefficient, Decimal::Coefficient(batch.integer(row, column)),
                                                     &m_coefficient);
                return true;
            }
            break;
        case db::CellKind::Decimal:
            m_any = true;
            m_kind = Number::Kind::Decimal;
            addExact(batch.decimal(row, column));
            return true;
        default:
            break;
        }
    }
    // Reals, texts, integers into a scaled sum, and every cell once the sum is a float or
    // overflowed, take this path. A Null or non-numeric cell returns false and leaves m_any
    // unchanged.
    const std::optional<Number> number = CellNumber(batch, row, column);
    if (number)
        add(*number);
    return number.has_value();
}

void NumberSum::addColumn(const db::RowBatch& batch, int column)
{
    // A column of integers, or of decimals of 64 bits at one scale, adds
    // its coefficients in one run: a batch's can never leave 128 bits.
    if (m_overflow)
        return; // past 38 digits already: the sum is refused
    const auto [kind, scale] = batch.uniformKind(column);
    // The one-run path is taken for a column that uniformKind reports as all integers, or as
    // decimals at one scale (scale >= 0). It totals each cell's 64-bit integer payload and turns
    // the total into a Decimal at that scale (0 for integers) before addExact. Other columns go
    // cell by cell.
    if (m_kind != Number::Kind::Float && (kind == db::CellKind::Integer || scale >= 0)) {
        Decimal::Coefficient sum = 0;
        for (qsizetype r = 0; r < batch.rowCount(); ++r)
            sum += batch.integer(r, column);
        m_any = true;
        if (kind == db::CellKind::Decimal)
            m_kind = Number::Kind::Decimal;
        const std::optional<Decimal> batchSum = Decimal::Of(sum, std::max(scale, 0));
        if (batchSum)
            addExact(*batchSum);
        m_overflow |= !batchSum;
        return;
    }
    for (qsizetype r = 0; r < batch.rowCount(); ++r)
        add(batch, r, column);
}

std::optional<Number> NumberSum::value() const
{
    // Decimal::Of on the raw coefficient is where the 38-digit limit is enforced for exact sums,
    // so a total that passed it on the way and came back is accepted. Before any number the value
    // is 0 of kind Whole.
    if (m_overflow || !Decimal::Of(m_coefficient, m_scale))
        return std::nullopt;
    if (m_kind == Number::Kind::Float)
        return Number::Float(m_float);
    return Number::Exact(*Decimal::Of(m_coefficient, m_scale), m_kind);
}

Number Checked(const std::optional<Number>& result, const QString& heading)
{
    // A missing result throws, with kNumberOverflowMessage filled in with heading.
    if (!result)
        throw NumberOverflow(kNumberOverflowMessage.arg(heading));
    return *result;
}

} // namespace kelvo::presentation
