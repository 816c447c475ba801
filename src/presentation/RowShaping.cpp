/*
 * Reshapes a finished result. It merges runs of consecutive rows that agree on their Base columns,
 * summing or joining the rest. It distributes one column's distinct values into new columns, drops
 * columns, and picks row colours from a cell's value. Merging streams batch by batch and keeps
 * only the open group's first row and its accumulators. Distribution keeps every key row and one
 * Accumulator per key row and new column until finish. Accumulator pairs a NumberSum with
 * DistinctTexts, and new tables are written through BatchWriter in batches of at most kBatchRows
 * rows.
 */
#include "presentation/RowShaping.h"

#include "presentation/RowTree.h"

#include <cmath>
#include <vector>

namespace kelvo::presentation {

namespace {

// Rows written to one batch of a shaped table before the next is started.
constexpr qsizetype kBatchRows = 65536;
// Texts of a cell past which membership is found by a hash.
constexpr qsizetype kListedTexts = 8;
const QString kJoin = QStringLiteral("، ");
const QString kTooManyColumns = QStringLiteral(
    "توزيع ستونها %1 ستون جديد مي سازد؛ بيشترين تعداد مجاز %2 ستون است. نتيجه بدون توزيع نمايش داده مي شود.");

// One row of a table, as its batch holds it.
struct RowRef {
    const db::RowBatch* batch = nullptr;
    qsizetype row = 0;
    QString text(int column) const { return batch->text(row, column); }
};

template <class F>
void ForEachRow(const ResultTable& table, F&& f)
{
    // Visits rows in table order, batch after batch.
    for (const auto& batch : table.batches())
        for (qsizetype r = 0; r < batch->rowCount(); ++r)
            f(RowRef{batch.get(), r});
}

// Writes shaped rows into batches of kBatchRows.
class BatchWriter {
public:
    BatchWriter(ResultTable& table, int columns) : m_table(table), m_columns(columns) {}
    ~BatchWriter() { flush(); }
    // Each call begins one row: a caller appends all of that row's cells before calling again. A
    // new batch is started once the current one holds kBatchRows rows.
    db::RowBatch& row()
    {
        if (!m_batch || m_batch->rowCount() >= kBatchRows) {
            flush();
            m_batch = std::make_shared<db::RowBatch>(m_columns);
        }
        return *m_batch;
    }
    // Callers flush before returning their table so that its last batch is in it. Flushing resets
    // m_batch, so the destructor's flush then finds nothing.
    void flush()
    {
        if (m_batch) {
            m_batch->shrink();
            m_table.append(std::move(m_batch));
        }
        m_batch.reset();
    }

private:
    ResultTable& m_table;
    int m_columns;
    std::shared_ptr<db::RowBatch> m_batch;
};

} // namespace

void DistinctTexts::add(const QString& text)
{
    // Up to kListedTexts texts, membership is a scan of the list. When the ninth distinct text
    // arrives, a hash set is built from the list and used from then on. The list keeps first-seen
    // order for joining.
    if (m_texts.size() > kListedTexts) {
        if (!m_seen.contains(text)) {
            m_seen.insert(text);
            m_texts << text;
        }
        return;
    }
    if (m_texts.contains(text))
        return;
    m_texts << text;
    if (m_texts.size() > kListedTexts)
        m_seen = QSet<QString>(m_texts.begin(), m_texts.end());
}

void Accumulator::add(const db::RowBatch& batch, qsizetype row, int column, bool allTexts)
{
    // Null cells are ignored entirely, so a group of Nulls writes Null.
    if (batch.kind(row, column) == db::CellKind::Null)
        return;
    any = true;
    // Every non-null cell tries the sum first. One cell that holds no number makes the accumulator
    // non-numeric and records that cell's text. Distinct columns (allTexts) record every text.
    if (!sum.add(batch, row, column)) {
        numeric = false;
        allTexts = true;
    }
    if (allTexts)
        texts.add(batch.text(row, column));
}

void Accumulator::writeSum(db::RowBatch& out, const QString& heading) const
{
    // The result is Null when nothing came or any cell was not a number. Otherwise it is the sum,
    // which throws NumberOverflow with heading past 38 digits.
    if (!any || !numeric)
        out.appendNull();
    else
        AppendNumber(out, Checked(sum.value(), heading));
}

void Accumulator::writeJoined(db::RowBatch& out) const
{
    if (any)
        out.appendText(texts.texts().join(kJoin));
    else
        out.appendNull();
}

void Accumulator::writeTexts(db::RowBatch& out, const QString& heading) const
{
    if (!any) {
        out.appendNull();
        return;
    }
    // Number cells keep adding to the sum even after texts arrive, so cells 2, "x", 3 give the sum
    // of 2 and 3 followed by "x".
    QStringList parts = texts.texts();
    if (!sum.isEmpty())
        parts.prepend(Checked(sum.value(), heading).toText());
    out.appendText(parts.join(kJoin));
}

MergeStep::MergeStep(QStringList headings, QList<MergeType> types)
    : m_headings(std::move(headings)), m_columns(int(m_headings.size())), m_types(std::move(types)),
      m_accumulators(size_t(m_columns))
{
    // m_base lists the Base columns that decide whether a row joins the open group.
    for (int c = 0; c < m_columns; ++c)
        if (typeOf(c) == MergeType::Base)
            m_base << c;
}

void MergeStep::keepTree(int idColumn, int motherColumn)
{
    // With ID and mother columns set, rows merged away map their IDs to the group's kept ID, so a
    // later row whose mother was merged away points to the surviving row.
    m_idColumn = idColumn;
    m_motherColumn = motherColumn;
}

void MergeStep::aliasToGroup(const db::RowBatch& batch, qsizetype row)
{
    const std::optional<QByteArray> id = TreeIdKey(batch, row, m_idColumn);
    if (!id)
        return; // a row without an ID has no children to keep
    // The first absorbed row with an ID stores the group's first-row ID as a new row of m_keptIds,
    // and every absorbed ID maps to that row. The first row's own ID needs no mapping.
    if (m_groupId < 0) {
        m_groupId = m_keptIds.rowCount();
        m_keptIds.appendCell(*m_firstBatch, m_firstRow, m_idColumn);
    }
    m_mergedIds.insert(*id, m_groupId);
}

void MergeStep::closeGroup(db::RowBatch& out)
{
    // Nothing is written before the first group opens.
    if (!m_firstBatch)
        return;
    for (int c = 0; c < m_columns; ++c) {
        // A mother cell is redirected only when that mother ID was merged away earlier in the
        // stream. Sum and Distinct mother columns are never redirected.
        if (c == m_motherColumn && typeOf(c) != MergeType::Sum && typeOf(c) != MergeType::Distinct)
            if (const std::optional<QByteArray> mother = TreeIdKey(*m_firstBatch, m_firstRow, c))
                if (const auto kept = m_mergedIds.constFind(*mother); kept != m_mergedIds.constEnd()) {
                    out.appendCell(m_keptIds, *kept, 0);
                    continue;
                }
        switch (typeOf(c)) {
        case MergeType::Sum:
            m_accumulators[size_t(c)].writeSum(out, m_headings[c]);
            break;
        case MergeType::Distinct:
            m_accumulators[size_t(c)].writeJoined(out);
            break;
        default:
            out.appendCell(*m_firstBatch, m_firstRow, c);
        }
    }
}

Batch MergeStep::add(const Batch& batch)
{
    if (!merges() || !batch)
        return batch;
    auto out = std::make_shared<db::RowBatch>(m_columns);
    for (qsizetype r = 0; r < batch->rowCount(); ++r) {
        // A row joins the open group only when every Base column equals the group's first row, so
        // equal rows that are not consecutive form separate groups.
        const bool sameGroup = m_firstBatch && std::all_of(m_base.begin(), m_base.end(), [&](int c) {
                                   return batch->sameCell(r, c, *m_firstBatch, m_firstRow, c);
                               });
        if (!sameGroup) {
            // The previous group is written into this batch's output. The last group stays open
            // across batches until finish.
            closeGroup(*out);
            m_firstBatch = batch;
            m_firstRow = r;
            m_groupId = -1;
            std::fill(m_accumulators.begin(), m_accumulators.end(), Accumulator{});
        } else if (m_idColumn >= 0) {
            aliasToGroup(*batch, r);
        }
        // The group's first row is accumulated too, right after the reset.
        for (int c = 0; c < m_columns; ++c)
            if (typeOf(c) == MergeType::Sum || typeOf(c) == MergeType::Distinct)
                m_accumulators[size_t(c)].add(*batch, r, c, typeOf(c) == MergeType::Distinct);
    }
    out->shrink();
    return out;
}

// Must be called once after the last batch, or the open group is never written.
Batch MergeStep::finish()
{
    auto out = std::make_shared<db::RowBatch>(m_columns);
    closeGroup(*out);
    m_firstBatch.reset();
    return out;
}

ResultTable MergeRows(const ResultTable& table, const QList<MergeType>& types)
{
    MergeStep step(table.columns(), types);
    if (!step.merges())
        return table;
    ResultTable merged(table.columns(), table.types());
    for (const auto& batch : table.batches())
        merged.append(step.add(batch));
    // An empty final batch is dropped by append.
    merged.append(step.finish());
    return merged;
}

DistributeStep::DistributeStep(const QStringList& columns, const QList<db::ColumnType>& types, const Distribution& d)
    : m_columns(columns), m_types(types), m_distribution(d)
{
    const int count = int(columns.size());
    // An out-of-range distributing column leaves both the key and value columns empty.
    if (d.distributingColumn < 0 || d.distributingColumn >= count)
        return;
    // Value columns are range-checked, deduplicated, and never the distributing column itself.
    // Every other column becomes part of the row key.
    for (int v : d.valueColumns)
        if (v >= 0 && v < count && v != d.distributingColumn && !m_valueColumns.contains(v))
            m_valueColumns << v;
    for (int c = 0; c < count; ++c)
        if (c != d.distributingColumn && !m_valueColumns.contains(c))
            m_keys << c;
    m_keyRows = db::RowBatch(int(m_keys.size()));
}

void DistributeStep::add(const Batch& batch)
{
    if (!distributes() || !batch)
        return;
    // Rows by key, headings by value, in first-seen order; both are found by
    // the cells' stored bytes. Past the limit only the values are counted.
    const qsizetype width = m_valueColumns.size();
    QByteArray key, valueKey;
    for (qsizetype r = 0; r < batch->rowCount(); ++r) {
        valueKey.clear();
        batch->appendCellKey(valueKey, r, m_distribution.distributingColumn);
        // Each distinct distributing value gets an index in first-seen order. A new column's
        // number is index * width + v: with width 2, the third value's second value column is
        // column 5.
        auto index = m_indexOfValue.constFind(valueKey);
        if (index == m_indexOfValue.constEnd()) {
            index = m_indexOfValue.insert(valueKey, int(m_indexOfValue.size()));
            // Past the limit, all kept rows and cells are dropped, and only m_indexOfValue keeps
            // growing, for the count that finish reports.
            if (m_indexOfValue.size() * width > kMaxDistributedColumns && !m_tooWide) {
                m_tooWide = true;
                m_cells.clear();
                m_rowOfKey.clear();
                m_keyRows = db::RowBatch();
            }
            if (!m_tooWide) {
                m_seenValues << batch->text(r, m_distribution.distributingColumn);
                m_textCell.resize(size_t(m_seenValues.size() * width), false);
            }
        }
        if (m_tooWide)
            continue;
        key.clear();
        for (int c : m_keys)
            batch->appendCellKey(key, r, c);
        auto found = m_rowOfKey.constFind(key);
        if (found == m_rowOfKey.constEnd()) {
            found = m_rowOfKey.insert(key, int(m_keyRows.rowCount()));
            for (int c : m_keys)
                m_keyRows.appendCell(*batch, r, c);
        }
        for (qsizetype v = 0; v < width; ++v) {
            if (batch->kind(r, m_valueColumns[v]) == db::CellKind::Null)
                continue;
            const quint64 cell = quint64(*index * width + v);
            // A cell key puts the key row number in the high 32 bits and the new column's number
            // in the low bits.
            Accumulator& a = m_cells[quint64(*found) << 32 | cell];
            a.add(*batch, r, m_valueColumns[v], false);
            // One non-numeric cell marks its whole column as text for every key row.
            if (!a.numeric)
                m_textCell[size_t(cell)] = true;
        }
    }
}

ResultTable DistributeStep::finish() const
{
    if (!distributes())
        return {};
    const qsizetype width = m_valueColumns.size();
    if (m_tooWide)
        throw TooManyColumns(kTooManyColumns.arg(m_indexOfValue.size() * width).arg(kMaxDistributedColumns));
    // The stored order first, then the values it does not name.
    QHash<QString, int> indexOfText;
    // Inserting from the last index down leaves each text mapped to its first index, when
    // different stored values read as the same text.
    for (int i = int(m_seenValues.size()) - 1; i >= 0; --i)
        indexOfText.insert(m_seenValues[i], i);
    std::vector<bool> placed(size_t(m_seenValues.size()), false);
    QList<int> order;
    // Values named in storedOrder come first and in that order; repeats and names never seen are
    // skipped. The rest follow in first-seen order.
    for (const QString& stored : m_distribution.storedOrder)
        if (const auto i = indexOfText.constFind(stored); i != indexOfText.constEnd() && !placed[size_t(*i)]) {
            order << *i;
            placed[size_t(*i)] = true;
        }
    for (int i = 0; i < m_seenValues.size(); ++i)
        if (!placed[size_t(i)])
            order << i;

    QStringList headings;
    QList<db::ColumnType> types;
    for (int c : m_keys) {
        headings << m_columns[c];
        types << m_types.value(c);
    }
    // A distributed column keeps its value column's type; where texts were
    // joined into it, a date column stays a date column and any other
    // becomes text.
    for (int i : order)
        for (qsizetype v = 0; v < width; ++v) {
            // With one value column a heading is the value alone; otherwise it is the value, " -
            // ", and the value column's heading.
            headings << (width == 1 ? m_seenValues[i]
                                    : m_seenValues[i] + QStringLiteral(" - ") + m_columns[m_valueColumns[v]]);
            const db::ColumnType type = m_types.value(m_valueColumns[v]);
            types << (m_textCell[size_t(i * width + v)] && type.kind != db::ColumnType::Date ? db::ColumnType::Text
                                                                                             : type);
        }
    ResultTable distributed(headings, types);
    BatchWriter writer(distributed, int(headings.size()));
    const Accumulator empty;
    for (qsizetype r = 0; r < m_keyRows.rowCount(); ++r) {
        db::RowBatch& out = writer.row();
        for (int c = 0; c < m_keys.size(); ++c)
            out.appendCell(m_keyRows, r, c);
        qsizetype column = m_keys.size();
        for (int i : order)
            for (qsizetype v = 0; v < width; ++v, ++column) {
                const quint64 cell = quint64(i * width + v);
                const auto found = m_cells.constFind(quint64(r) << 32 | cell);
                // A key row with no cell for a column uses an empty Accumulator, which writes Null
                // whichever way the column is written.
                const Accumulator& a = found == m_cells.constEnd() ? empty : *found;
                if (m_textCell[size_t(cell)])
                    a.writeTexts(out, headings[column]);
                else
                    a.writeSum(out, headings[column]);
            }
    }
    writer.flush();
    return distributed;
}

ResultTable Distribute(const ResultTable& table, const Distribution& d)
{
    DistributeStep step(table.columns(), table.types(), d);
    // When nothing is distributed, the table is returned unchanged.
    if (!step.distributes())
        return table;
    for (const auto& batch : table.batches())
        step.add(batch);
    return step.finish();
}

ResultTable WithoutColumns(const ResultTable& table, const QList<int>& columns)
{
    QList<int> kept;
    QStringList headings;
    QList<db::ColumnType> types;
    for (int c = 0; c < table.columnCount(); ++c) {
        if (columns.contains(c))
            continue;
        kept << c;
        headings << table.columns()[c];
        types << table.types().value(c);
    }
    // When no index names an existing column, the table is returned unchanged.
    if (kept.size() == table.columnCount())
        return table;
    ResultTable narrowed(headings, types);
    BatchWriter writer(narrowed, int(kept.size()));
    ForEachRow(table, [&](const RowRef& row) {
        db::RowBatch& out = writer.row();
        for (int c : kept)
            out.appendCell(*row.batch, row.row, c);
    });
    writer.flush();
    return narrowed;
}

std::optional<RowColours> ColoursOfValue(const RowColourRule& rule, const std::optional<Number>& value)
{
    // Bit 1 of rule.type picks the text colour and bit 2 the background; with neither bit set,
    // there is no match.
    if (!value || (rule.type & 3) == 0)
        return std::nullopt;
    // A float matches a listed value within its rounding (0.1 + 0.2 is 0.3).
    const auto matches = [&](const Number& listed) {
        return value->isFloat() || listed.isFloat() ? std::abs(listed.toDouble() - value->toDouble()) <= 1e-9
                                                    : listed.compare(*value) == 0;
    };
    // The first listed value that matches decides the colours.
    for (const RowColourRule::Value& v : rule.values) {
        if (!matches(v.value))
            continue;
        RowColours colours;
        if (rule.type & 1)
            colours.text = v.foreColor;
        if (rule.type & 2)
            colours.background = v.backColor;
        return colours;
    }
    return std::nullopt;
}

std::optional<RowColours> ColoursOfRow(const RowColourRule& rule, const ResultTable& table, qsizetype row)
{
    // gridColumn counts from 1 over the result's columns; an out-of-range column or row gives no
    // colours.
    const int column = rule.gridColumn - 1;
    if (column < 0 || column >= table.columnCount() || row < 0 || row >= table.rowCount())
        return std::nullopt;
    return ColoursOfValue(rule, table.cellNumber(row, column));
}

} // namespace kelvo::presentation
