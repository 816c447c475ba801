#include "presentation/RowTree.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace kelvo::presentation {

namespace {

constexpr qsizetype kNone = -1;
constexpr qsizetype kBatchRows = 4096;

// An ID as it is looked up. A number and a text that reads as the same
// whole number are one ID, so that a text MotherID finds an integer ID.
struct IdKey {
    bool isNumber = true;
    qint64 number = 0;
    QByteArray text;
};

// The ID in a cell; none for NULL and an empty text.
std::optional<IdKey> IdKeyOf(const db::RowBatch& batch, qsizetype at, int column)
{
    switch (batch.kind(at, column)) {
    case db::CellKind::Null:
        return std::nullopt;
    case db::CellKind::Integer:
        return IdKey{true, batch.integer(at, column), {}};
    case db::CellKind::Decimal: {
        // A server's numeric IDs (Oracle's NUMBER) come as decimals.
        const Decimal d = batch.decimal(at, column);
        if (const std::optional<qint64> whole = d.toInt64())
            return IdKey{true, *whole, {}};
        return IdKey{false, 0, QByteArray::fromStdString(d.toString())};
    }
    case db::CellKind::Real: {
        const double v = batch.real(at, column);
        if (v == std::trunc(v) && std::abs(v) < 9.0e15)
            return IdKey{true, qint64(v), {}};
        return IdKey{false, 0, batch.text(at, column).toUtf8()};
    }
    default: {
        const QByteArrayView bytes = batch.bytes(at, column).trimmed();
        if (bytes.isEmpty())
            return std::nullopt;
        qint64 n = 0;
        const auto [end, error] = std::from_chars(bytes.begin(), bytes.end(), n);
        if (error == std::errc() && end == bytes.end())
            return IdKey{true, n, {}};
        return IdKey{false, 0, bytes.toByteArray()};
    }
    }
}

} // namespace

std::optional<QByteArray> TreeIdKey(const db::RowBatch& batch, qsizetype row, int column)
{
    const std::optional<IdKey> id = IdKeyOf(batch, row, column);
    if (!id)
        return std::nullopt;
    if (!id->isNumber)
        return 't' + id->text;
    QByteArray key(1 + sizeof id->number, 'n');
    std::memcpy(key.data() + 1, &id->number, sizeof id->number);
    return key;
}

namespace {

// The IDs of a table, each to the first row that has it.
class IdIndex {
public:
    explicit IdIndex(qsizetype rows) { m_numbers.reserve(rows); }

    // Makes row the holder of its ID; false when an earlier row holds it.
    bool hold(const IdKey& key, qsizetype row)
    {
        if (key.isNumber) {
            if (m_numbers.contains(key.number))
                return false;
            m_numbers.insert(key.number, row);
            return true;
        }
        if (m_texts.contains(key.text))
            return false;
        m_texts.insert(key.text, row);
        return true;
    }
    // The row that holds an ID; kNone for none.
    qsizetype find(const IdKey& key) const
    {
        return key.isNumber ? m_numbers.value(key.number, kNone) : m_texts.value(key.text, kNone);
    }

private:
    QHash<qint64, qsizetype> m_numbers;
    QHash<QByteArray, qsizetype> m_texts;
};

// The children of each node of a forest, together, in the nodes' order:
// node p's from first[p], the roots' (parent kNone) from first[n].
struct ChildLists {
    std::vector<qsizetype> first, children;

    explicit ChildLists(const std::vector<qsizetype>& parent)
    {
        const size_t n = parent.size();
        const auto slot = [&](size_t p) { return parent[p] == kNone ? n : size_t(parent[p]); };
        first.assign(n + 2, 0);
        for (size_t p = 0; p < n; ++p)
            ++first[slot(p) + 1];
        for (size_t i = 0; i <= n; ++i)
            first[i + 1] += first[i];
        std::vector<qsizetype> fill(first.begin(), first.end() - 1);
        children.assign(n, 0);
        for (size_t p = 0; p < n; ++p)
            children[size_t(fill[slot(p)]++)] = qsizetype(p);
    }
    // The children of node p, or the roots for kNone.
    std::pair<const qsizetype*, const qsizetype*> of(qsizetype p) const
    {
        const size_t at = p == kNone ? first.size() - 2 : size_t(p);
        return {children.data() + first[at], children.data() + first[at + 1]};
    }
};

} // namespace

std::optional<TreeKeys> FindTreeKeys(const QStringList& headings)
{
    TreeKeys keys;
    for (int c = 0; c < headings.size(); ++c) {
        const QString h = headings[c].trimmed();
        if (keys.id < 0 && h.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            keys.id = c;
        else if (keys.mother < 0 && h.compare(QLatin1String("MotherID"), Qt::CaseInsensitive) == 0)
            keys.mother = c;
    }
    if (keys.id < 0 || keys.mother < 0)
        return std::nullopt;
    return keys;
}

TreeOrder OrderAsTree(const ResultTable& table, TreeKeys keys)
{
    const qsizetype n = table.rowCount();
    std::vector<qsizetype> parent(size_t(n), kNone);
    std::vector<bool> marked(size_t(n), false);
    IdIndex ids(n);
    qsizetype row = 0;
    for (const Batch& batch : table.batches())
        for (qsizetype at = 0; at < batch->rowCount(); ++at, ++row)
            if (const std::optional<IdKey> id = IdKeyOf(*batch, at, keys.id); id && !ids.hold(*id, row))
                marked[size_t(row)] = true; // a repeated ID stays a root
    row = 0;
    for (const Batch& batch : table.batches())
        for (qsizetype at = 0; at < batch->rowCount(); ++at, ++row)
            if (const std::optional<IdKey> mother = IdKeyOf(*batch, at, keys.mother); mother && !marked[size_t(row)])
                parent[size_t(row)] = ids.find(*mother);

    // Rows whose chain of mothers never reaches a root are in a cycle or
    // under one: each chain is walked once, and the rows of a cycle found on
    // it become marked roots.
    enum : quint8 { Unknown, Walking, Rooted };
    std::vector<quint8> state(size_t(n), Unknown);
    std::vector<qsizetype> path;
    for (qsizetype start = 0; start < n; ++start) {
        path.clear();
        qsizetype r = start;
        while (r != kNone && state[size_t(r)] == Unknown) {
            state[size_t(r)] = Walking;
            path.push_back(r);
            r = parent[size_t(r)];
        }
        if (r != kNone && state[size_t(r)] == Walking) {
            // r is on this walk's path: the path from r on is a cycle.
            for (auto it = std::find(path.begin(), path.end(), r); it != path.end(); ++it) {
                parent[size_t(*it)] = kNone;
                marked[size_t(*it)] = true;
            }
        }
        for (qsizetype p : path)
            state[size_t(p)] = Rooted;
    }

    // Depth first, children in the table's order.
    const ChildLists lists(parent);
    TreeOrder order;
    order.rows.reserve(size_t(n));
    order.levels.assign(size_t(n), 0);
    order.markedRows = std::count(marked.begin(), marked.end(), true);
    order.marked = std::move(marked);
    std::vector<std::pair<qsizetype, int>> stack;
    const auto push = [&](qsizetype p, int level) {
        const auto [begin, end] = lists.of(p);
        for (const qsizetype* c = end; c != begin;)
            stack.emplace_back(*--c, level);
    };
    push(kNone, 0);
    while (!stack.empty()) {
        const auto [r, level] = stack.back();
        stack.pop_back();
        order.rows.push_back(r);
        order.levels[size_t(r)] = level;
        push(r, level + 1);
    }
    return order;
}

ResultTable Reordered(const ResultTable& table, const std::vector<qsizetype>& rows)
{
    ResultTable out(table.columns(), table.types());
    const int width = table.columnCount();
    auto batch = std::make_shared<db::RowBatch>(width);
    for (const qsizetype row : rows) {
        const auto [from, at] = table.locate(row);
        for (int c = 0; c < width; ++c)
            batch->appendCell(*from, at, c);
        if (batch->rowCount() == kBatchRows) {
            batch->shrink();
            out.append(std::move(batch));
            batch = std::make_shared<db::RowBatch>(width);
        }
    }
    batch->shrink();
    out.append(std::move(batch));
    return out;
}

TreeRows::TreeRows(const TreeOrder& order) : m_rows(order.rows)
{
    const qsizetype n = size();
    m_place.assign(size_t(n), kNone);
    m_levels.resize(size_t(n));
    m_parent.assign(size_t(n), kNone);
    m_end.assign(size_t(n), n);
    // The open ancestors of the place being read, nearest last.
    std::vector<qsizetype> open;
    for (qsizetype p = 0; p < n; ++p) {
        m_place[size_t(m_rows[size_t(p)])] = p;
        const int level = m_levels[size_t(p)] = order.levels[size_t(m_rows[size_t(p)])];
        while (!open.empty() && m_levels[size_t(open.back())] >= level) {
            m_end[size_t(open.back())] = p;
            open.pop_back();
        }
        m_parent[size_t(p)] = open.empty() ? kNone : open.back();
        open.push_back(p);
    }
    restoreOrder();
}

bool TreeRows::hasChildren(qsizetype row) const
{
    const qsizetype p = m_place[size_t(row)];
    return m_end[size_t(p)] > p + 1;
}

qsizetype TreeRows::parentOf(qsizetype row) const
{
    const qsizetype p = m_parent[size_t(m_place[size_t(row)])];
    return p == kNone ? kNone : m_rows[size_t(p)];
}

bool TreeRows::isUnder(qsizetype row, qsizetype ancestor) const
{
    const qsizetype p = m_place[size_t(row)], a = m_place[size_t(ancestor)];
    return p > a && p < m_end[size_t(a)];
}

void TreeRows::restoreOrder()
{
    ChildLists lists(m_parent);
    m_first = std::move(lists.first);
    m_children = std::move(lists.children);
}

std::pair<const qsizetype*, const qsizetype*> TreeRows::children(qsizetype place) const
{
    const size_t slot = size_t(place == kNone ? size() : place);
    return {m_children.data() + m_first[slot], m_children.data() + m_first[slot + 1]};
}

void TreeRows::sortSiblings(const Less& less)
{
    restoreOrder();
    const auto byRow = [&](qsizetype a, qsizetype b) { return less(m_rows[size_t(a)], m_rows[size_t(b)]); };
    for (size_t slot = 0; slot + 1 < m_first.size(); ++slot)
        std::stable_sort(m_children.begin() + m_first[slot], m_children.begin() + m_first[slot + 1], byRow);
}

std::vector<bool> TreeRows::withAncestors(std::vector<bool> matches) const
{
    // Children come after their parents: read backwards, a kept row keeps its parent.
    for (qsizetype p = size(); p-- > 0;)
        if (matches[size_t(m_rows[size_t(p)])] && m_parent[size_t(p)] != kNone)
            matches[size_t(m_rows[size_t(m_parent[size_t(p)])])] = true;
    return matches;
}

std::vector<qsizetype> TreeRows::walk(const std::vector<bool>& keep, const std::vector<bool>& collapsed,
                                      qsizetype under) const
{
    std::vector<qsizetype> shown;
    const auto kept = [&](qsizetype p) { return keep.empty() || keep[size_t(m_rows[size_t(p)])]; };
    const auto open = [&](qsizetype p) { return collapsed.empty() || !collapsed[size_t(m_rows[size_t(p)])]; };
    const qsizetype start = under == kNone ? kNone : m_place[size_t(under)];
    if (start != kNone && !open(start))
        return shown;
    std::vector<qsizetype> stack;
    const auto push = [&](qsizetype p) {
        const auto [begin, end] = children(p);
        for (const qsizetype* c = end; c != begin;)
            if (kept(*--c))
                stack.push_back(*c);
    };
    push(start);
    while (!stack.empty()) {
        const qsizetype p = stack.back();
        stack.pop_back();
        shown.push_back(m_rows[size_t(p)]);
        if (open(p))
            push(p);
    }
    return shown;
}

} // namespace kelvo::presentation
