#include "presentation/ResultTable.h"

#include "presentation/Messages.h"

#include "text/PersianText.h"
#include "text/TextPrimitives.h"

#include <algorithm>

namespace kelvo::presentation {

ResultTable::ResultTable(QStringList columns, QList<db::ColumnType> types)
    : m_columns(std::move(columns)), m_types(std::move(types))
{
    while (m_types.size() < m_columns.size())
        m_types << db::ColumnType::Unknown;
}

void ResultTable::append(Batch batch)
{
    if (!batch || batch->rowCount() == 0)
        return;
    m_starts.push_back(m_rows);
    m_rows += batch->rowCount();
    m_batches.push_back(std::move(batch));
}

std::pair<const db::RowBatch*, qsizetype> ResultTable::locate(qsizetype row) const
{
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
    m_any = true;
    if (m_overflow)
        return;
    if (number.isFloat() || m_kind == Number::Kind::Float) {
        m_float = (m_kind == Number::Kind::Float ? m_float : value()->toDouble()) + number.toDouble();
        m_kind = Number::Kind::Float;
        return;
    }
    const Decimal& exact = number.exact();
    m_kind = std::max(m_kind, number.kind());
    if (exact.scale() == m_scale) {
        m_overflow = __builtin_add_overflow(m_coefficient, exact.coefficient(), &m_coefficient) ||
                     !Decimal::Of(m_coefficient, m_scale);
        return;
    }
    const std::optional<Decimal> sum = Decimal::Of(m_coefficient, m_scale)->plus(exact);
    m_overflow = !sum;
    if (sum) {
        m_coefficient = sum->coefficient();
        m_scale = sum->scale();
    }
}

bool NumberSum::add(const db::RowBatch& batch, qsizetype row, int column)
{
    // Integers, the commonest, add without a detour.
    if (batch.kind(row, column) == db::CellKind::Integer && m_scale == 0 && m_kind != Number::Kind::Float &&
        !m_overflow) {
        m_any = true;
        m_coefficient += batch.integer(row, column);
        m_overflow = !Decimal::Of(m_coefficient, 0);
        return true;
    }
    const std::optional<Number> number = CellNumber(batch, row, column);
    if (number)
        add(*number);
    return number.has_value();
}

std::optional<Number> NumberSum::value() const
{
    if (m_overflow)
        return std::nullopt;
    if (m_kind == Number::Kind::Float)
        return Number::Float(m_float);
    return Number::Exact(*Decimal::Of(m_coefficient, m_scale), m_kind);
}

Number Checked(const std::optional<Number>& result, const QString& heading)
{
    if (!result)
        throw NumberOverflow(kNumberOverflowMessage.arg(heading));
    return *result;
}

} // namespace kelvo::presentation
