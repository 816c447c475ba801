/*
 * Shows a streamed result as a table model, keeping the rows in a ResultTable and, once sorted or
 * filtered, the result rows shown in m_order rather than copying them. The expected sequence is
 * reset, then appendBatch for each batch, then finish, which places the rows still waiting, builds
 * the tree and adds the totals row. Sort keys are built per result row by keyOf and ordered by
 * before, with the sort column's texts ranked through m_textKeys. Sorting and filtering rebuild
 * m_order through rebuildOrder, or through rebuildTreeOrder once a tree exists, whose walk also
 * follows m_collapsed and m_kept.
 */
#include "presentation/ResultModel.h"

#include "presentation/Messages.h"
#include "text/PersianText.h"

#include <QLocale>

#include <algorithm>
#include <cstring>

namespace kelvo::presentation {

namespace {

// Rows waiting while sorted are placed once they are this part of the rows
// shown, or after this long.
constexpr qsizetype kPendingShare = 4;
// m_sincePlaced measures this and is restarted by each placement and each rebuild; with
// kPendingShare 4 and 1,000 rows shown, 250 waiting rows also trigger a placement.
constexpr qint64 kPendingMs = 1000;

} // namespace

ResultModel::ResultModel(QObject* parent) : QAbstractTableModel(parent)
{
}

// Every piece of derived state is cleared within one model reset; the sort column -1 makes
// sorting() false, so rows show in arrival order until sort or setFilterText is called. The number
// style is kept across results.
void ResultModel::reset(Presentation presentation, QList<db::ColumnType> types)
{
    beginResetModel();
    m_presentation = std::move(presentation);
    m_table = ResultTable(m_presentation.headings(), std::move(types));
    m_totals.clear();
    m_order.clear();
    m_pending.clear();
    m_keys.clear();
    m_textKeys.clear();
    m_textKeysColumn = -1;
    m_ordered = false;
    m_finished = false;
    m_sortColumn = -1;
    m_filter.clear();
    m_foldedFilter.clear();
    m_filterSeeksShownForm = false;
    m_tree.reset();
    m_collapsed.clear();
    m_kept.clear();
    m_matched.clear();
    m_keptChild.clear();
    endResetModel();
}

// Builds the comparison key of one cell of m_sortColumn. NULL keeps rank 0, so it comes first when
// ascending; integers and decimals keep a coefficient and scale so they compare without rounding,
// and reals are flagged isFloat.
ResultModel::SortKey ResultModel::keyOf(const db::RowBatch& batch, qsizetype row) const
{
    SortKey key;
    switch (batch.kind(row, m_sortColumn)) {
    case db::CellKind::Null:
        break;
    case db::CellKind::Integer:
        key.rank = 1;
        key.exact = batch.integer(row, m_sortColumn);
        break;
    case db::CellKind::Decimal: {
        const Decimal d = batch.decimal(row, m_sortColumn);
        key.rank = 1;
        key.exact = d.coefficient();
        key.scale = qint8(d.scale());
        break;
    }
    case db::CellKind::Real:
        key.rank = 1;
        key.isFloat = true;
        key.real = batch.real(row, m_sortColumn);
        break;
    case db::CellKind::Blob:
        key.rank = 3; // after the texts, by their bytes
        key.text = batch.bytes(row, m_sortColumn);
        break;
    // Only Text cells of a non-date column get a slot; every other kind here keeps slot -1 and
    // compares by its bytes in compareTexts.
    default:
        key.rank = 2;
        key.text = batch.bytes(row, m_sortColumn);
        // A date column's text is ISO and orders as its bytes; any other
        // text orders by its collation key.
        if (batch.kind(row, m_sortColumn) == db::CellKind::Text &&
            m_table.types().value(m_sortColumn).kind != db::ColumnType::Date)
            key.slot = m_textKeys.slotOf(key.text);
    }
    return key;
}

// Mixing a float with an exact number compares both as doubles; equal scales compare coefficients
// directly (1.25 and 1.30 at scale 2: 125 against 130); other scales go through Decimal's compare.
int ResultModel::CompareNumbers(const SortKey& x, const SortKey& y)
{
    if (x.isFloat || y.isFloat) {
        const auto real = [](const SortKey& k) {
            return k.isFloat ? k.real : Decimal::Of(k.exact, k.scale)->toDouble();
        };
        const double a = real(x), b = real(y);
        return a < b ? -1 : a > b ? 1 : 0;
    }
    if (x.scale == y.scale)
        return x.exact < y.exact ? -1 : x.exact > y.exact ? 1 : 0;
    return Decimal::Of(x.exact, x.scale)->compare(*Decimal::Of(y.exact, y.scale));
}

// A slot of -1 (a date, or a kind other than Text) makes the pair compare by bytes.
int ResultModel::compareTexts(const SortKey& x, const SortKey& y) const
{
    if (x.slot < 0 || y.slot < 0)
        return x.text.compare(y.text);
    // Texts ranked by the last full sort compare by rank; one that came
    // since, by its key.
    if (x.slot < m_textKeys.rankedCount() && y.slot < m_textKeys.rankedCount()) {
        const int a = m_textKeys.rankOf(x.slot), b = m_textKeys.rankOf(y.slot);
        return a < b ? -1 : a > b ? 1 : 0;
    }
    return m_textKeys.key(x.slot).compare(m_textKeys.key(y.slot));
}

// Slots belong to one column's texts, so switching columns drops them; called by both rebuilds
// before any key is made.
void ResultModel::keepTextKeysOf(int column)
{
    // A text's key and rank do not change with the filter or the direction.
    if (m_textKeysColumn != column)
        m_textKeys.clear();
    m_textKeysColumn = column;
}

// Expects m_textKeys.rank() to have just run, so every slot is ranked. Returns false (the caller
// then sorts by comparison) for 2^32 rows or more, or when any non-NULL key has no slot, such as a
// number, date or blob.
bool ResultModel::sortByTextRanks()
{
    // A column of texts (and NULLs) sorts as one 64-bit number a row: its
    // text's rank above, the row below, so equal texts keep the rows' order.
    if (m_table.rowCount() >= (qsizetype(1) << 32))
        return false;
    for (const SortKey& key : m_keys)
        if (key.rank != 0 && key.slot < 0)
            return false;
    // The largest place a ranked text takes; descending places become last - place, so NULL (place
    // 0) goes to the end, as before() puts it.
    const quint64 last = quint64(m_textKeys.rankedCount()) + 1;
    std::vector<quint64> packed;
    packed.reserve(m_order.size());
    for (const qsizetype row : m_order) {
        const SortKey& key = m_keys[size_t(row)];
        quint64 place = key.rank == 0 ? 0 : quint64(m_textKeys.rankOf(key.slot)) + 1;
        if (m_sortOrder == Qt::DescendingOrder)
            place = last - place;
        // Example: rank 5 at row 7 ascending gives place 6, packed as (6 << 32) | 7; the row fits
        // the low 32 bits by the guard above.
        packed.push_back(place << 32 | quint64(row));
    }
    std::sort(packed.begin(), packed.end());
    for (size_t i = 0; i < packed.size(); ++i)
        m_order[i] = qsizetype(packed[i] & 0xFFFFFFFFu);
    return true;
}

// Orders NULL, numbers, texts, blobs; the direction flips only the cell comparison, not the row
// tie-break, so equal cells stay in arrival order both ways and std::merge in placePending agrees
// with a full sort.
bool ResultModel::before(qsizetype a, qsizetype b) const
{
    const SortKey& x = m_keys[size_t(a)];
    const SortKey& y = m_keys[size_t(b)];
    int c = x.rank < y.rank ? -1 : x.rank > y.rank ? 1 : 0;
    if (c == 0 && x.rank == 1)
        c = CompareNumbers(x, y);
    else if (c == 0 && x.rank == 2)
        c = compareTexts(x, y);
    else if (c == 0 && x.rank == 3)
        c = x.text.compare(y.text);
    if (m_sortOrder == Qt::DescendingOrder)
        c = -c;
    // Equal cells keep the rows' own order.
    return c != 0 ? c < 0 : a < b;
}

// Three paths: unordered rows just append to the view; sorted rows wait in m_pending; filtered
// unsorted rows that match append at once.
void ResultModel::appendBatch(Batch batch)
{
    if (!batch || batch->rowCount() == 0)
        return;
    const qsizetype first = m_table.rowCount();
    const qsizetype count = batch->rowCount();
    if (!m_ordered) {
        beginInsertRows({}, int(first), int(first + count - 1));
        m_table.append(std::move(batch));
        endInsertRows();
        return;
    }
    // Kept, not moved, since the key and filter steps below still read the batch.
    m_table.append(batch);
    if (sorting()) {
        // m_keys is indexed by result row, so every row gets a key, while only matching rows wait
        // to be placed.
        for (qsizetype r = 0; r < count; ++r) {
            m_keys.push_back(keyOf(*batch, r));
            if (m_foldedFilter.isEmpty() || matchesFilter(*batch, r))
                m_pending.push_back(first + r);
        }
        // While nothing is shown yet, 0 * 4 >= 0 holds, so each batch is placed at once.
        if (qsizetype(m_pending.size()) * kPendingShare >= qsizetype(m_order.size()) ||
            m_sincePlaced.elapsed() >= kPendingMs)
            placePending();
        return;
    }
    // Filtered in the rows' own order: the matching rows go at the end.
    std::vector<qsizetype> matching;
    for (qsizetype r = 0; r < count; ++r)
        if (matchesFilter(*batch, r))
            matching.push_back(first + r);
    if (matching.empty())
        return;
    beginInsertRows({}, int(m_order.size()), int(m_order.size() + matching.size() - 1));
    m_order.insert(m_order.end(), matching.begin(), matching.end());
    endInsertRows();
}

// Restarting the timer even when nothing waits makes the second count from the last check.
void ResultModel::placePending()
{
    m_sincePlaced.start();
    if (m_pending.empty())
        return;
    // The texts that came since are ranked with the rest: comparing ranks
    // is cheaper than comparing keys.
    m_textKeys.rank();
    const auto less = [this](qsizetype a, qsizetype b) { return before(a, b); };
    std::sort(m_pending.begin(), m_pending.end(), less);
    std::vector<qsizetype> merged;
    merged.reserve(m_order.size() + m_pending.size());
    // Both ranges are sorted by the same before(), so the merge equals a full sort; rows land at
    // scattered places, hence a model reset.
    std::merge(m_order.begin(), m_order.end(), m_pending.begin(), m_pending.end(), std::back_inserter(merged), less);
    m_pending.clear();
    beginResetModel();
    m_order = std::move(merged);
    endResetModel();
}

// The tree is built only when the presentation's tree order covers exactly the rows loaded;
// otherwise the rows stay flat. Every tree row starts expanded.
void ResultModel::finish()
{
    placePending();
    const TreeOrder* tree = m_presentation.tree.get();
    if (tree && !m_tree && qsizetype(tree->rows.size()) == m_table.rowCount()) {
        beginResetModel();
        m_tree.emplace(*tree);
        m_collapsed.assign(size_t(m_table.rowCount()), false);
        rebuildOrder();
        endResetModel();
    }
    m_finished = true;
    const Totals totals = shownTotals();
    // No row is added when nothing is summed, or when a totals row already exists from an earlier
    // call.
    if (totals.isEmpty() || hasTotals())
        return;
    const int row = shownRows();
    beginInsertRows({}, row, row);
    m_totals = totals;
    endInsertRows();
}

// A filtered tree sums m_matched rows in result order, ignoring collapse; a flat ordered view sums
// exactly the rows in m_order.
Totals ResultModel::shownTotals() const
{
    if (m_tree) {
        // Every matching row counts once, shown or under a collapsed one;
        // the ancestors shown for them do not.
        if (m_matched.empty())
            return ColumnTotals(m_table, m_presentation);
        TotalsAccumulator totals(m_presentation);
        qsizetype row = 0;
        for (const Batch& batch : m_table.batches())
            for (qsizetype r = 0; r < batch->rowCount(); ++r, ++row)
                if (m_matched[size_t(row)])
                    totals.add(*batch, r);
        return totals.totals();
    }
    if (!m_ordered)
        return ColumnTotals(m_table, m_presentation);
    TotalsAccumulator totals(m_presentation);
    for (const qsizetype row : m_order) {
        const auto [batch, at] = m_table.locate(row);
        totals.add(*batch, at);
    }
    return totals.totals();
}

int ResultModel::shownRows() const
{
    return m_ordered ? int(m_order.size()) : int(m_table.rowCount());
}

// The totals row sits at index shownRows(), so it maps to -1, which data and headerData use to
// recognise it.
qsizetype ResultModel::sourceRow(int row) const
{
    if (row < 0 || row >= shownRows())
        return -1;
    return m_ordered ? m_order[size_t(row)] : row;
}

int ResultModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shownRows() + (m_totals.isEmpty() ? 0 : 1);
}

int ResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.columnCount();
}

// AlignAbsolute keeps left on the screen's left in a right-to-left view; any other code, 4
// included, centres.
Qt::Alignment ResultModel::AlignmentOf(int code)
{
    // The stored codes name screen edges, also in a right-to-left grid.
    switch (code) {
    case 1:
        return Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter;
    case 7:
        return Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignCenter;
    }
}

// Columns beyond the presentation's, such as those a row expression adds, get the default format.
NumberFormat ResultModel::numberFormat(int column) const
{
    return column >= 0 && column < m_presentation.columns.size() ? m_presentation.columns[column].number
                                                                 : NumberFormat();
}

Qt::Alignment ResultModel::columnAlignment(int column) const
{
    return AlignmentOf(column >= 0 && column < m_presentation.columns.size() ? m_presentation.columns[column].alignment
                                                                             : 4);
}

// Alignment is answered before the row lookup, so the totals row aligns like its column; the
// totals row answers only display and raw text, and only for columns that have a total.
QVariant ResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = index.column();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columnAlignment(column));
    const qsizetype row = sourceRow(index.row());
    if (row < 0) { // the totals row
        if ((role != Qt::DisplayRole && role != RawTextRole) || column >= m_totals.size() || !m_totals[column])
            return {};
        const Number& total = *m_totals[column];
        if (role == RawTextRole)
            return total.toText();
        return ReadableNumber(total, numberFormat(column), m_style);
    }
    if (role == Qt::DisplayRole) {
        const auto [batch, at] = m_table.locate(row);
        return ReadableCell(*batch, at, column, m_table.types().value(column), numberFormat(column), m_style);
    }
    if (role == RawTextRole)
        return m_table.text(row, column);
    if (role == Qt::EditRole)
        return m_table.value(row, column);
    return treeData(row, column, role);
}

// Signals the whole grid, the totals row included, and the vertical header, whose numbers may
// change digits.
void ResultModel::setNumberStyle(const NumberStyle& style)
{
    m_style = style;
    if (rowCount() > 0 && columnCount() > 0) {
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
        Q_EMIT headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    }
}

// Needs m_tree; m_keptChild is empty while unfiltered, so the tree's own children decide then.
bool ResultModel::hasShownChildren(qsizetype row) const
{
    return m_keptChild.empty() ? m_tree->hasChildren(row) : bool(m_keptChild[size_t(row)]);
}

// Rows are result rows, so the marks are read straight from the presentation's tree; the tip is
// given only on the first drawn column.
QVariant ResultModel::treeData(qsizetype row, int column, int role) const
{
    if (!m_tree)
        return {};
    const bool marked = m_presentation.tree->marked[size_t(row)];
    switch (role) {
    case TreeLevelRole:
        return m_tree->level(row);
    case TreeBranchRole:
        return !hasShownChildren(row) ? 0 : m_collapsed[size_t(row)] ? 1 : 2;
    case TreeMarkedRole:
        return marked;
    case Qt::ToolTipRole: {
        const std::vector<int> drawn = m_presentation.drawnColumns();
        if (marked && !drawn.empty() && column == drawn.front())
            return kTreeMarkedTip;
        return {};
    }
    default:
        return {};
    }
}

// A horizontal section without a presentation column falls back to the table's own column name;
// data rows are numbered from 1.
QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < m_presentation.columns.size() ? m_presentation.columns[section].shownHeading()
                                                       : m_table.columns().value(section);
    // A filtered tree shows ancestors for context that its totals leave out.
    if (sourceRow(section) < 0)
        return m_tree && !m_foldedFilter.isEmpty() ? kMatchedTotalsHeading : kTotalsHeading;
    const QString number = QString::number(section + 1);
    return m_style.persianDigits ? text::PersianDigits(number) : number;
}

// In a tree m_order holds ancestors and omits collapsed rows, so the matches are counted from
// m_matched instead.
qsizetype ResultModel::matchedRows() const
{
    if (m_foldedFilter.isEmpty())
        return m_table.rowCount();
    if (m_tree)
        return qsizetype(std::count(m_matched.begin(), m_matched.end(), true));
    return qsizetype(m_order.size());
}

// Hidden columns are skipped. Stored text is tried first; the shown form is built only when the
// filter holds a separator, so "1,250" still finds a stored 1250 without every number being
// formatted for each row.
bool ResultModel::matchesFilter(const db::RowBatch& batch, qsizetype row) const
{
    const auto has = [&](const QString& text) {
        return text::FoldPersian(text).contains(m_foldedFilter, Qt::CaseInsensitive);
    };
    for (int c = 0; c < batch.columnCount(); ++c) {
        if (c < m_presentation.columns.size() && m_presentation.columns[c].hidden)
            continue;
        const db::CellKind kind = batch.kind(row, c);
        const db::ColumnType type = m_table.types().value(c);
        // A date column's dates are found as they are shown, in the Persian
        // calendar, never by the stored Gregorian text.
        if (kind == db::CellKind::Text && type.kind == db::ColumnType::Date) {
            if (has(ReadableCell(batch, row, c, type, {}, m_style)))
                return true;
            continue;
        }
        if (has(batch.text(row, c)))
            return true;
        // A number also as it is shown ("1,250"), when the filter has what
        // only the shown form has.
        if (m_filterSeeksShownForm &&
            (kind == db::CellKind::Integer || kind == db::CellKind::Real || kind == db::CellKind::Decimal) &&
            has(ReadableCell(batch, row, c, type, numberFormat(c), m_style)))
            return true;
    }
    return false;
}

// Without a sort or filter m_order stays empty and rows show by their own index. Keys cover every
// row while m_order holds only matches; the packed rank sort is tried before the comparison sort.
void ResultModel::rebuildOrder()
{
    if (m_tree) {
        rebuildTreeOrder();
        return;
    }
    m_ordered = sorting() || !m_foldedFilter.isEmpty();
    m_order.clear();
    m_pending.clear();
    m_keys.clear();
    keepTextKeysOf(m_sortColumn);
    m_sincePlaced.start();
    if (!m_ordered)
        return;
    m_order.reserve(size_t(m_table.rowCount()));
    if (sorting())
        m_keys.reserve(size_t(m_table.rowCount()));
    qsizetype row = 0;
    for (const Batch& batch : m_table.batches())
        for (qsizetype r = 0; r < batch->rowCount(); ++r, ++row) {
            if (sorting())
                m_keys.push_back(keyOf(*batch, r));
            if (m_foldedFilter.isEmpty() || matchesFilter(*batch, r))
                m_order.push_back(row);
        }
    if (sorting()) {
        m_textKeys.rank();
        if (!sortByTextRanks())
            std::sort(m_order.begin(), m_order.end(), [this](qsizetype a, qsizetype b) { return before(a, b); });
    }
}

// Always ordered, since the tree walk decides what shows. Sorting reorders siblings only; without
// a filter m_kept and m_matched stay empty, which shownTotals and hasShownChildren take as
// unfiltered.
void ResultModel::rebuildTreeOrder()
{
    m_ordered = true;
    m_pending.clear();
    m_keys.clear();
    keepTextKeysOf(m_sortColumn);
    std::vector<bool> matches;
    const bool filtered = !m_foldedFilter.isEmpty();
    if (sorting())
        m_keys.reserve(size_t(m_table.rowCount()));
    if (filtered)
        matches.reserve(size_t(m_table.rowCount()));
    for (const Batch& batch : m_table.batches())
        for (qsizetype r = 0; r < batch->rowCount(); ++r) {
            if (sorting())
                m_keys.push_back(keyOf(*batch, r));
            if (filtered)
                matches.push_back(matchesFilter(*batch, r));
        }
    if (sorting()) {
        m_textKeys.rank();
        m_tree->sortSiblings([this](qsizetype a, qsizetype b) { return before(a, b); });
    } else
        m_tree->restoreOrder();
    m_kept = filtered ? m_tree->withAncestors(matches) : std::vector<bool>();
    m_matched = std::move(matches);
    m_keptChild.assign(m_kept.size(), false);
    // Marks the parent of each kept row, so only rows with a kept child show an arrow.
    for (size_t r = 0; r < m_kept.size(); ++r)
        if (m_kept[r])
            if (const qsizetype parent = m_tree->parentOf(qsizetype(r)); parent >= 0)
                m_keptChild[size_t(parent)] = true;
    m_order = m_tree->walk(m_kept, m_collapsed);
}

// Does nothing outside a tree, on the totals row, on a row without shown children, or when the
// state is unchanged.
void ResultModel::setExpanded(int row, bool expanded)
{
    const qsizetype r = sourceRow(row);
    if (!m_tree || r < 0 || !hasShownChildren(r) || m_collapsed[size_t(r)] == !expanded)
        return;
    m_collapsed[size_t(r)] = !expanded;
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), {TreeBranchRole});
    const auto first = m_order.begin() + row + 1;
    if (expanded) {
        const std::vector<qsizetype> shown = m_tree->walk(m_kept, m_collapsed, r);
        if (shown.empty())
            return;
        beginInsertRows({}, row + 1, row + int(shown.size()));
        m_order.insert(first, shown.begin(), shown.end());
        endInsertRows();
        return;
    }
    // The descendants shown follow the row.
    const auto last = std::find_if(first, m_order.end(), [&](qsizetype s) { return !m_tree->isUnder(s, r); });
    if (last == first)
        return;
    beginRemoveRows({}, row + 1, row + int(last - first));
    m_order.erase(first, last);
    endRemoveRows();
}

void ResultModel::setAllExpanded(bool expanded)
{
    if (!m_tree)
        return;
    beginResetModel();
    // Flags every result row, hidden ones included, then walks the whole order again.
    m_collapsed.assign(size_t(m_table.rowCount()), !expanded);
    m_order = m_tree->walk(m_kept, m_collapsed);
    endResetModel();
}

std::optional<std::vector<qsizetype>> ResultModel::writtenOrder() const
{
    // Walked with no collapsed flags, so rows under collapsed ones are written too.
    if (m_tree)
        return m_tree->walk(m_kept, {});
    if (m_ordered)
        return m_order;
    return std::nullopt;
}

void ResultModel::setFilterText(const QString& text)
{
    // The same filter again shows the same rows: nothing to rebuild.
    const QString folded = text::FoldPersian(text.trimmed());
    // Kept even when the folded text is unchanged, so filterText returns what was typed.
    m_filter = text;
    if (folded == m_foldedFilter)
        return;
    beginResetModel();
    m_foldedFilter = folded;
    // Comma, slash and the Arabic decimal and thousands separators appear only in a cell's shown
    // form.
    m_filterSeeksShownForm = std::any_of(folded.begin(), folded.end(), [](QChar c) {
        return c == u',' || c == u'/' || c == u'\u066B' || c == u'\u066C';
    });
    // A tree opens to show what the filter finds.
    if (m_tree)
        m_collapsed.assign(m_collapsed.size(), false);
    rebuildOrder();
    // The totals row sums the rows the filter shows.
    if (m_finished && hasTotals())
        m_totals = shownTotals();
    endResetModel();
}

// An out-of-range column, such as -1, makes sorting() false and returns to arrival order unless a
// filter holds.
void ResultModel::sort(int column, Qt::SortOrder order)
{
    beginResetModel();
    m_sortColumn = column;
    m_sortOrder = order;
    rebuildOrder();
    endResetModel();
}

} // namespace kelvo::presentation
