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
    std::vector<int> levels;     // by table row: 0 for a root
    std::vector<bool> marked;    // by table row
    qsizetype markedRows = 0;
};
// Linear in rows: the IDs are found through a hash.
TreeOrder OrderAsTree(const ResultTable& table, TreeKeys keys);

// An ID or MotherID cell as the tree finds it, as a key: a number and a
// text or decimal that reads as the same whole number give the same key;
// none for NULL and an empty text.
std::optional<QByteArray> TreeIdKey(const db::RowBatch& batch, qsizetype row, int column);

// The rows of a table in another order.
ResultTable Reordered(const ResultTable& table, const std::vector<qsizetype>& rows);

// A tree's rows as a grid walks them: each row's descendants follow it in
// tree order up to the next row of its level or less. Siblings can be
// ordered by a comparison of rows and restored to the tree's order. Rows
// are the table's.
class TreeRows {
public:
    explicit TreeRows(const TreeOrder& order);

    qsizetype size() const { return qsizetype(m_rows.size()); }
    int level(qsizetype row) const { return m_levels[size_t(m_place[size_t(row)])]; }
    bool hasChildren(qsizetype row) const;
    // The table row a row hangs under; -1 for a root.
    qsizetype parentOf(qsizetype row) const;
    // Whether row is a descendant of ancestor.
    bool isUnder(qsizetype row, qsizetype ancestor) const;

    using Less = std::function<bool(qsizetype, qsizetype)>;
    // Orders each row's children, and the roots, by less on their table
    // rows (n log n).
    void sortSiblings(const Less& less);
    // Siblings back in the tree's order.
    void restoreOrder();

    // The rows that match or have a matching descendant (by matches[row]).
    std::vector<bool> withAncestors(std::vector<bool> matches) const;
    // The rows shown depth first in the siblings' order: only those keep
    // holds (all when empty), and none under a row collapsed holds (both by
    // table row). Starting at a row, its descendants only.
    std::vector<qsizetype> walk(const std::vector<bool>& keep, const std::vector<bool>& collapsed,
                                qsizetype under = -1) const;

private:
    // The children of a place (the roots for -1): a slice of m_children.
    std::pair<const qsizetype*, const qsizetype*> children(qsizetype place) const;

    // Places are positions in tree order.
    std::vector<qsizetype> m_rows;     // table row of each place
    std::vector<qsizetype> m_place;    // place of each table row
    std::vector<int> m_levels;         // by place
    std::vector<qsizetype> m_parent;   // by place; -1 for a root
    std::vector<qsizetype> m_end;      // by place: the first place after its descendants
    std::vector<qsizetype> m_children; // the places of each place's children together, the roots last
    std::vector<qsizetype> m_first;    // where each place's children start in m_children
};

} // namespace kelvo::presentation
