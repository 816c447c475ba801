#include "presentation/RowTree.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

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

// The IDs of a table, each to the first row that has it.
class IdIndex {
public:
    explicit IdIndex(qsizetype rows) { m_numbers.reserve(size_t(rows)); }

    // Makes row the holder of its ID; false when an earlier row holds it.
    bool hold(const IdKey& key, qsizetype row)
    {
        if (key.isNumber)
            return m_numbers.try_emplace(key.number, row).second;
        if (m_texts.contains(key.text))
            return false;
        m_texts.insert(key.text, row);
        return true;
    }
    // The row that holds an ID; kNone for none.
    qsizetype find(const IdKey& key) const
    {
        if (!key.isNumber)
            return m_texts.value(key.text, kNone);
        const auto it = m_numbers.find(key.number);
        return it == m_numbers.end() ? kNone : it->second;
    }

private:
    std::unordered_map<qint64, qsizetype> m_numbers;
    QHash<QByteArray, qsizetype> m_texts;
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

    // Children of each row in the table's order, then depth first.
    std::vector<qsizetype> first(size_t(n) + 1, 0);
    std::vector<qsizetype> children(static_cast<size_t>(n));
    for (qsizetype r = 0; r < n; ++r)
        if (parent[size_t(r)] != kNone)
            ++first[size_t(parent[size_t(r)]) + 1];
    for (qsizetype r = 0; r < n; ++r)
        first[size_t(r) + 1] += first[size_t(r)];
    std::vector<qsizetype> fill(first.begin(), first.end() - 1);
    for (qsizetype r = 0; r < n; ++r)
        if (parent[size_t(r)] != kNone)
            children[size_t(fill[size_t(parent[size_t(r)])]++)] = r;

    TreeOrder order;
    order.rows.reserve(size_t(n));
    order.levels.reserve(size_t(n));
    order.marked.reserve(size_t(n));
    std::vector<std::pair<qsizetype, int>> stack;
    for (qsizetype root = 0; root < n; ++root) {
        if (parent[size_t(root)] != kNone)
            continue;
        stack.emplace_back(root, 0);
        while (!stack.empty()) {
            const auto [r, level] = stack.back();
            stack.pop_back();
            order.rows.push_back(r);
            order.levels.push_back(level);
            order.marked.push_back(marked[size_t(r)]);
            if (marked[size_t(r)])
                ++order.markedRows;
            for (qsizetype c = first[size_t(r) + 1]; c-- > first[size_t(r)];)
                stack.emplace_back(children[size_t(c)], level + 1);
        }
    }
    return order;
}

ResultTable Reordered(const ResultTable& table, const std::vector<qsizetype>& rows)
{
    return TreeTable(table, TreeOrder{rows, {}, {}, 0});
}

ResultTable TreeTable(const ResultTable& table, const TreeOrder& order)
{
    const bool tree = !order.levels.empty();
    QStringList columns = table.columns();
    QList<db::ColumnType> types = table.types();
    types.resize(columns.size(), db::ColumnType::Unknown);
    if (tree) {
        columns << kLevelHeading << kMarkHeading;
        types << db::ColumnType::Integer << db::ColumnType::Integer;
    }
    ResultTable out(columns, types);
    const int width = table.columnCount();
    auto batch = std::make_shared<db::RowBatch>(int(columns.size()));
    for (size_t i = 0; i < order.rows.size(); ++i) {
        const auto [from, at] = table.locate(order.rows[i]);
        for (int c = 0; c < width; ++c)
            batch->appendCell(*from, at, c);
        if (tree) {
            batch->appendInteger(order.levels[i]);
            if (order.marked[i])
                batch->appendInteger(1);
            else
                batch->appendNull();
        }
        if (batch->rowCount() == kBatchRows) {
            out.append(std::move(batch));
            batch = std::make_shared<db::RowBatch>(int(columns.size()));
        }
    }
    if (batch->rowCount() > 0)
        out.append(std::move(batch));
    return out;
}

TreeRows::TreeRows(std::vector<int> levels) : m_levels(std::move(levels))
{
    const qsizetype n = qsizetype(m_levels.size());
    m_parent.assign(size_t(n), kNone);
    m_end.assign(size_t(n), n);
    // The open ancestors of the row being read, nearest last.
    std::vector<qsizetype> open;
    for (qsizetype r = 0; r < n; ++r) {
        int& level = m_levels[size_t(r)];
        level = std::clamp(level, 0, open.empty() ? 0 : m_levels[size_t(open.back())] + 1);
        while (!open.empty() && m_levels[size_t(open.back())] >= level) {
            m_end[size_t(open.back())] = r;
            open.pop_back();
        }
        m_parent[size_t(r)] = open.empty() ? kNone : open.back();
        open.push_back(r);
    }
    restoreOrder();
}

void TreeRows::restoreOrder()
{
    const qsizetype n = size();
    // Row r's children start at m_first[r]; the roots at m_first[n].
    m_first.assign(size_t(n) + 2, 0);
    for (qsizetype r = 0; r < n; ++r)
        ++m_first[size_t(m_parent[size_t(r)] == kNone ? n : m_parent[size_t(r)]) + 1];
    for (qsizetype i = 0; i <= n; ++i)
        m_first[size_t(i) + 1] += m_first[size_t(i)];
    std::vector<qsizetype> fill(m_first.begin(), m_first.end() - 1);
    m_children.assign(size_t(n), 0);
    for (qsizetype r = 0; r < n; ++r)
        m_children[size_t(fill[size_t(m_parent[size_t(r)] == kNone ? n : m_parent[size_t(r)])]++)] = r;
}

std::pair<const qsizetype*, const qsizetype*> TreeRows::children(qsizetype row) const
{
    const size_t slot = size_t(row == kNone ? size() : row);
    return {m_children.data() + m_first[slot], m_children.data() + m_first[slot + 1]};
}

void TreeRows::sortSiblings(const Less& less)
{
    restoreOrder();
    for (size_t slot = 0; slot + 1 < m_first.size(); ++slot)
        std::stable_sort(m_children.begin() + m_first[slot], m_children.begin() + m_first[slot + 1], less);
}

std::vector<bool> TreeRows::withAncestors(std::vector<bool> matches) const
{
    // Children come after their parents: read backwards, a kept row keeps its parent.
    for (qsizetype r = size(); r-- > 0;)
        if (matches[size_t(r)] && m_parent[size_t(r)] != kNone)
            matches[size_t(m_parent[size_t(r)])] = true;
    return matches;
}

std::vector<qsizetype> TreeRows::walk(const std::vector<bool>& keep, const std::vector<bool>& collapsed,
                                      qsizetype under) const
{
    std::vector<qsizetype> shown;
    const auto kept = [&](qsizetype r) { return keep.empty() || keep[size_t(r)]; };
    const auto open = [&](qsizetype r) { return collapsed.empty() || !collapsed[size_t(r)]; };
    if (under != kNone && !open(under))
        return shown;
    std::vector<qsizetype> stack;
    const auto push = [&](qsizetype r) {
        const auto [begin, end] = children(r);
        for (const qsizetype* c = end; c != begin;)
            if (kept(*--c))
                stack.push_back(*c);
    };
    push(under);
    while (!stack.empty()) {
        const qsizetype r = stack.back();
        stack.pop_back();
        shown.push_back(r);
        if (open(r))
            push(r);
    }
    return shown;
}

} // namespace kelvo::presentation
