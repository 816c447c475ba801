#pragma once

#include "presentation/ResultTable.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The rows of a hierarchical report as a tree: each row names itself in its
// ID column and the row it hangs under in its MotherID column.
namespace kelvo::presentation {

// The columns that make a result a tree.
struct TreeKeys {
    int id = -1;
    int mother = -1;
};
// The columns headed "ID" and "MotherID" (without regard to case); none
// when either is missing.
std::optional<TreeKeys> FindTreeKeys(const QStringList& headings);

// A table's rows depth first: parents before children, roots and siblings
// in the table's order. A row whose MotherID is NULL, empty or names no row
// is a root. A row whose ID an earlier row already has, and the rows of a
// cycle, are put at the root and marked; their descendants stay under them.
struct TreeOrder {
    std::vector<qsizetype> rows; // table rows in tree order
    std::vector<int> levels;     // by place in rows: 0 for a root
    std::vector<bool> marked;    // by place in rows
    qsizetype markedRows = 0;
};
// Linear in rows: the IDs are found through a hash.
TreeOrder OrderAsTree(const ResultTable& table, TreeKeys keys);

// The rows of a table in another order.
ResultTable Reordered(const ResultTable& table, const std::vector<qsizetype>& rows);

// Headings of the two columns a tree adds after the table's own: the level
// (0 for a root) and the mark of a row put at the root (1, else NULL).
inline const QString kLevelHeading = QStringLiteral("سطح");
inline const QString kMarkHeading = QStringLiteral("نشان درخت");
// The table's rows in tree order with the level and mark columns after
// its own.
ResultTable TreeTable(const ResultTable& table, const TreeOrder& order);

// A table already in tree order (its rows' levels given), as a grid walks
// it: each row's descendants are the rows after it up to the next row of
// its level or less. Siblings can be ordered by a comparison of rows and
// restored to the table's order.
class TreeRows {
public:
    TreeRows() = default;
    // levels[r] of table row r; a level more than one past the row before
    // counts as one past it.
    explicit TreeRows(std::vector<int> levels);

    qsizetype size() const { return qsizetype(m_parent.size()); }
    int level(qsizetype row) const { return m_levels[size_t(row)]; }
    qsizetype parent(qsizetype row) const { return m_parent[size_t(row)]; }
    bool hasChildren(qsizetype row) const { return m_end[size_t(row)] > row + 1; }
    // The first row after a row's descendants.
    qsizetype subtreeEnd(qsizetype row) const { return m_end[size_t(row)]; }

    using Less = std::function<bool(qsizetype, qsizetype)>;
    // Orders each row's children, and the roots, by less (n log n).
    void sortSiblings(const Less& less);
    // Siblings back in the table's order.
    void restoreOrder();

    // The rows that match or have a matching descendant (by matches[r]).
    std::vector<bool> withAncestors(std::vector<bool> matches) const;
    // The rows shown depth first in the siblings' order: only those keep
    // holds (all when empty), and none under a row collapsed holds.
    // Starting at a row, its descendants only.
    std::vector<qsizetype> walk(const std::vector<bool>& keep, const std::vector<bool>& collapsed,
                                qsizetype under = -1) const;

private:
    // The children of a row (roots at the end): a slice of m_children.
    std::pair<const qsizetype*, const qsizetype*> children(qsizetype row) const;

    std::vector<int> m_levels;
    std::vector<qsizetype> m_parent, m_end;
    std::vector<qsizetype> m_children; // each row's children together, the roots last
    std::vector<qsizetype> m_first;    // where each row's children start in m_children; one past for the roots
};

} // namespace kelvo::presentation
