#pragma once

#include "platform/Failure.h"
#include "presentation/ResultTable.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// Shaping steps over a report's fetched rows: merging rows, distributing
// values into columns, and the colour of a row. The merge works as rows
// stream (it holds only the current group); the distribution needs every
// row and holds only its accumulators. Each also has a form that takes a
// whole table and gives the next.
namespace kelvo::presentation {

// The distinct texts of a shaped cell in first-seen order, found by a hash
// once there are more than a few.
class DistinctTexts {
public:
    void add(const QString& text);
    const QStringList& texts() const { return m_texts; }
    bool isEmpty() const { return m_texts.isEmpty(); }

private:
    QStringList m_texts;
    QSet<QString> m_seen; // filled past a few texts (an empty set takes no memory)
};

// Accumulates the cells that fall into one shaped cell: the numbers summed
// exactly (numbers held as text among them), and the distinct texts kept
// (every cell's when allTexts, else those of cells that are no number).
// heading names the column when a sum passes 38 digits.
struct Accumulator {
    bool any = false;    // a non-null cell came
    bool numeric = true; // every non-null cell was a number
    NumberSum sum;
    DistinctTexts texts;

    void add(const db::RowBatch& batch, qsizetype row, int column, bool allTexts);
    void writeSum(db::RowBatch& out, const QString& heading) const;
    void writeJoined(db::RowBatch& out) const;
    // A text column of a cross-tab: its texts, after the sum of any numbers.
    void writeTexts(db::RowBatch& out, const QString& heading) const;
};

// How a column takes part in a merge of rows.
enum class MergeType : int {
    First = 0,    // the first row's value
    Base = 1,     // rows are merged where all base columns agree
    Sum = 2,      // the numbers are summed
    Distinct = 3, // the distinct values joined with "، "
};
// Consecutive rows that agree on every base column become one row. types
// holds one entry per result column (missing ones count as First). Without
// a base column the table is returned as it is.
ResultTable MergeRows(const ResultTable& table, const QList<MergeType>& types);

// The merge as rows stream: each batch in gives the rows of the groups it
// completed; finish gives the last group.
class MergeStep {
public:
    MergeStep(QStringList headings, QList<MergeType> types);
    // Whether a base column makes the step merge at all.
    bool merges() const { return !m_base.isEmpty(); }
    // Merges a tree's rows, fed in tree order: a merged row keeps its first
    // row's ID, and a row whose MotherID named a row merged into it names
    // that ID instead, so that no child loses its parent.
    void keepTree(int idColumn, int motherColumn);
    Batch add(const Batch& batch);
    Batch finish();

private:
    MergeType typeOf(int column) const { return column < m_types.size() ? m_types[column] : MergeType::First; }
    void closeGroup(db::RowBatch& out);
    // Notes that the row's ID now stands for the group's first row's.
    void aliasToGroup(const db::RowBatch& batch, qsizetype row);

    QStringList m_headings;
    int m_columns;
    QList<MergeType> m_types;
    QList<int> m_base;
    Batch m_firstBatch; // the current group's first row
    qsizetype m_firstRow = -1;
    std::vector<Accumulator> m_accumulators;
    // A tree's: its key columns, the IDs of rows merged into another (by
    // their cell key) with the number of the ID that stands for them in
    // m_keptIds, and the current group's number there (-1 before needed).
    int m_idColumn = -1, m_motherColumn = -1;
    QHash<QByteArray, qsizetype> m_mergedIds;
    db::RowBatch m_keptIds{1};
    qsizetype m_groupId = -1;
};

// A distribution of one column's values into column headings.
struct Distribution {
    int distributingColumn = -1; // result column whose values become headings
    QList<int> valueColumns;     // result columns spread under them
    QStringList storedOrder;     // values in their stored order; others follow in first-seen order
};
// The cross-tab: the other columns as row keys (one row per key, in
// first-seen order), then per distinct value (and per value column when
// there are several) one column of its value column's type; cells that
// several rows fall into are summed when numeric and joined with "، " when
// text.
// Refused past kMaxDistributedColumns new columns: throws TooManyColumns.
ResultTable Distribute(const ResultTable& table, const Distribution& distribution);

// The most columns a distribution makes (distinct values × value columns).
constexpr int kMaxDistributedColumns = 1000;
// A distribution that would make more columns than the limit; its message
// names the count and the limit.
class TooManyColumns : public UserError {
public:
    using UserError::UserError;
};

// The distribution fed batch by batch: memory grows with the cells that
// rows fall into and the keys, never with keys × values.
class DistributeStep {
public:
    DistributeStep(const QStringList& columns, const QList<db::ColumnType>& types, const Distribution& distribution);
    // Whether the distribution names columns of this table.
    bool distributes() const { return !m_valueColumns.isEmpty(); }
    void add(const Batch& batch);
    // The cross-tab; throws TooManyColumns when the values seen make more
    // columns than the limit (past it, add only counts them).
    ResultTable finish() const;
    // Key columns of the result, which come first.
    int keyColumns() const { return int(m_keys.size()); }

private:
    QStringList m_columns;
    QList<db::ColumnType> m_types;
    Distribution m_distribution;
    QList<int> m_keys, m_valueColumns;
    QHash<QByteArray, int> m_rowOfKey, m_indexOfValue;
    db::RowBatch m_keyRows; // the key cells of each row, in first-seen order
    QStringList m_seenValues;
    bool m_tooWide = false;
    // The non-empty cells: (key row << 32 | value × |value columns| + value column).
    QHash<quint64, Accumulator> m_cells;
    std::vector<bool> m_textCell; // by value × |value columns| + value column
};

// The table without these result columns.
ResultTable WithoutColumns(const ResultTable& table, const QList<int>& columns);

// Rows coloured by the value of one column.
struct RowColourRule {
    int gridColumn = -1; // the colouring column of the grid (result column + 1); -1 for none
    int type = 1;        // bit 1 text colour, bit 2 background colour
    struct Value {
        Number value;
        quint32 foreColor = 0; // OLE colours: 0x00BBGGRR
        quint32 backColor = 0;
    };
    QList<Value> values;
};
// OLE colours (0x00BBGGRR) of a row's text and background, where the rule
// sets them.
struct RowColours {
    std::optional<quint32> text, background;
};
// The colours of a row whose colouring column holds value; none when the
// rule does not colour it.
std::optional<RowColours> ColoursOfValue(const RowColourRule& rule, const std::optional<Number>& value);
// The colours of a row; none when the rule does not colour it.
std::optional<RowColours> ColoursOfRow(const RowColourRule& rule, const ResultTable& table, qsizetype row);

} // namespace kelvo::presentation
