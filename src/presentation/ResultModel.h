#pragma once

#include "presentation/CellText.h"
#include "presentation/Presentation.h"
#include "presentation/ResultTable.h"
#include "presentation/RowTree.h"
#include "text/Collation.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>

#include <optional>
#include <vector>

namespace kelvo::presentation {

// The result grid's model: one row per result row (the vertical header
// numbers them), its cells as a reader sees them (ReadableCell), the columns of the result under the presentation's
// headings and alignment, and a totals row at the end when it sums a
// column: the sums of the rows the filter shows. Rows arrive batch by batch
// while the report runs. Sorting by a column and a quick text filter work on
// the rows loaded, without copying
// them: the model keeps the order of the rows it shows. Rows that arrive
// while it is sorted are sorted among themselves and merged into the order
// once they are a quarter of the rows shown (or a second has passed), so
// that a stream costs n log n in all.
//
// Rows under a tree's presentation show as a tree once the last came (in
// the presentation's tree order): each row after its parent, indented by its level, with its descendants hidden
// while it is collapsed. Sorting orders siblings; the filter shows the
// matching rows with their ancestors, opened; the totals count every row
// the filter keeps once, collapsed or not.
class ResultModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // What a cell of a tree's row tells its view.
    enum TreeRole {
        TreeLevelRole = Qt::UserRole + 1, // int: 0 for a root
        TreeBranchRole,                   // int: 0 no children, 1 collapsed, 2 expanded
        TreeMarkedRole,                   // bool: put at the root for a repeated ID or a cycle
        RawTextRole,                      // QString: the cell as stored, numbers in their shortest form
    };

    explicit ResultModel(QObject* parent = nullptr);

    // A new result: its presentation and column types, no rows yet.
    void reset(Presentation presentation, QList<db::ColumnType> types = {});
    void appendBatch(Batch batch);
    // Places the rows still waiting and computes the totals row (after the
    // last batch).
    void finish();

    const ResultTable& table() const { return m_table; }
    const Presentation& presentation() const { return m_presentation; }
    // The result row shown at a model row; -1 for the totals row.
    qsizetype sourceRow(int row) const;
    bool hasTotals() const { return !m_totals.isEmpty(); }
    const Totals& totals() const { return m_totals; }
    // The result rows shown, in order; none while every row is shown in its
    // own order.
    const std::vector<qsizetype>* shownOrder() const { return m_ordered ? &m_order : nullptr; }
    // The result rows a file gets, in order: those shown, and in a tree the
    // rows under collapsed ones too; none while every row is shown in its
    // own order.
    std::optional<std::vector<qsizetype>> writtenOrder() const;

    bool isTree() const { return m_tree.has_value(); }
    // The digits the cells and the totals are shown in (the user's at first).
    void setNumberStyle(const NumberStyle& style);
    // Shows or hides the descendants of a shown row of a tree.
    void setExpanded(int row, bool expanded);
    void setAllExpanded(bool expanded);

    // Shows only the rows where some cell holds text (the Arabic and Persian
    // forms of a letter and the three kinds of digits count as one, case is
    // ignored); an empty text shows every row.
    void setFilterText(const QString& text);
    const QString& filterText() const { return m_filter; }
    bool filtered() const { return !m_foldedFilter.isEmpty(); }
    // The result rows the filter matches (in a tree, not the ancestors shown
    // around them); every row without a filter.
    qsizetype matchedRows() const;
    qsizetype resultRows() const { return m_table.rowCount(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The alignment a layout code stands for: 1 left, 4 centre, 7 right.
    static Qt::Alignment AlignmentOf(int code);
    // A result column's alignment by the presentation (centred without one).
    Qt::Alignment columnAlignment(int column) const;
    // How a result column's numbers read.
    NumberFormat numberFormat(int column) const;

private:
    // A cell of the sort column, as it compares: NULL first, then numbers
    // by their exact value, then texts in the Persian collation (dates as
    // their ISO text).
    struct SortKey {
        quint8 rank = 0; // 0 NULL, 1 number, 2 text, 3 blob
        bool isFloat = false;
        qint8 scale = 0;                // an exact number's
        double real = 0;                // a float's
        Decimal::Coefficient exact = 0; // an exact number's coefficient
        QByteArrayView text;            // a date's ISO text
        qint32 slot = -1;               // any other text's, in m_textKeys
    };
    int compareTexts(const SortKey& x, const SortKey& y) const;
    bool sortByTextRanks();
    void keepTextKeysOf(int column);
    static int CompareNumbers(const SortKey& x, const SortKey& y);
    SortKey keyOf(const db::RowBatch& batch, qsizetype row) const;
    bool before(qsizetype a, qsizetype b) const;
    int shownRows() const;
    Totals shownTotals() const;
    bool matchesFilter(const db::RowBatch& batch, qsizetype row) const;
    bool sorting() const { return m_sortColumn >= 0 && m_sortColumn < m_table.columnCount(); }
    void rebuildOrder();
    void rebuildTreeOrder();
    void placePending();
    QVariant treeData(qsizetype row, int column, int role) const;
    // Whether a row of the tree shows an arrow: it has children the filter keeps.
    bool hasShownChildren(qsizetype row) const;

    ResultTable m_table;
    Presentation m_presentation;
    NumberStyle m_style = NumberStyle::OfUser();
    Totals m_totals;
    bool m_ordered = false; // sorted or filtered: m_order holds the rows shown
    std::vector<qsizetype> m_order;
    std::vector<qsizetype> m_pending;      // rows that came while sorted, not yet placed
    std::vector<SortKey> m_keys;           // by result row, while sorted
    mutable text::TextSortKeys m_textKeys; // the sort column's texts' keys
    int m_textKeysColumn = -1;             // the column they are of
    QElapsedTimer m_sincePlaced;
    bool m_finished = false; // every row came
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QString m_filter;
    QString m_foldedFilter;
    bool m_filterSeeksShownForm = false; // it holds a separator only shown cells have
    // A tree's rows, once every row came.
    std::optional<TreeRows> m_tree;
    std::vector<bool> m_collapsed; // by result row
    std::vector<bool> m_kept;      // by result row, while filtered: matches and their ancestors
    std::vector<bool> m_matched;   // by result row, while filtered: the matches, which the totals count
    std::vector<bool> m_keptChild; // by result row, while filtered: some child is kept
};

} // namespace kelvo::presentation
