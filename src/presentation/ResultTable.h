#pragma once

#include "platform/Failure.h"
#include "platform/db/Backend.h"
#include "platform/db/RowBatch.h"
#include "text/Number.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace kelvo::presentation {

// A batch of rows as a run passes it on: shared, and never changed again.
using Batch = std::shared_ptr<const db::RowBatch>;

// The rows of a report run, the only copy of them in a window: the batches
// of the row stream kept as they came (one kind byte and one 8-byte payload
// per cell, texts as UTF-8 in each batch's pool), appended batch by batch.
class ResultTable {
public:
    ResultTable() = default;
    ResultTable(QStringList columns, QList<db::ColumnType> types);

    const QStringList& columns() const { return m_columns; }
    const QList<db::ColumnType>& types() const { return m_types; }
    int columnCount() const { return int(m_columns.size()); }
    qsizetype rowCount() const { return m_rows; }

    // Appends a batch of rows of this table's columns.
    void append(Batch batch);

    db::CellKind kind(qsizetype row, int column) const;
    QVariant value(qsizetype row, int column) const;
    QString text(qsizetype row, int column) const;
    // A cell as a number: a number cell, or a text that is one number (in
    // any digits); none otherwise.
    std::optional<Number> cellNumber(qsizetype row, int column) const;

    // The batches in order, for sinks that write them as they are.
    const std::vector<std::shared_ptr<const db::RowBatch>>& batches() const { return m_batches; }
    qsizetype byteSize() const;

    // The batch that holds a row, and the row's place in it.
    std::pair<const db::RowBatch*, qsizetype> locate(qsizetype row) const;

private:
    QStringList m_columns;
    QList<db::ColumnType> m_types;
    std::vector<std::shared_ptr<const db::RowBatch>> m_batches;
    std::vector<qsizetype> m_starts; // first row of each batch
    qsizetype m_rows = 0;
};

// ResultTable::cellNumber on a batch's cell: integers whole, decimals at
// their scale, reals as floats, and a text read exactly ("12.50" a decimal).
std::optional<Number> CellNumber(const db::RowBatch& batch, qsizetype row, int column);

// Appends a number as the cell of its kind: a whole number as an integer
// (a decimal at scale 0 past 64 bits), a decimal, or a real.
void AppendNumber(db::RowBatch& out, const Number& number);

// An exact sum of numbers as they come. Whole numbers and decimals of the
// sum's scale add their coefficients straight; another scale raises the
// sum's; a float makes the sum a float.
class NumberSum {
public:
    void add(const Number& number);
    // Adds a cell that holds a number (a number held as text too); false
    // when it holds none.
    bool add(const db::RowBatch& batch, qsizetype row, int column);
    // Adds every cell of a column that holds a number.
    void addColumn(const db::RowBatch& batch, int column);
    bool isEmpty() const { return !m_any; }
    // The sum (0 before any number); none once it passed 38 digits.
    std::optional<Number> value() const;

private:
    void addExact(const Decimal& exact);

    Decimal::Coefficient m_coefficient = 0;
    double m_float = 0;
    int m_scale = 0;
    Number::Kind m_kind = Number::Kind::Whole;
    bool m_any = false;
    bool m_overflow = false;
};

// A sum or a computed value that needs more than 38 digits: its message
// names the column.
class NumberOverflow : public UserError {
public:
    using UserError::UserError;
};
// Throws NumberOverflow for a result none names the column of heading.
Number Checked(const std::optional<Number>& result, const QString& heading);

} // namespace kelvo::presentation
