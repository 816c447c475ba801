/*
 * Builds the Presentation that the grid, print and file writers share, and sums its totals row.
 * PresentationOf starts from Plain headings, then lays on the dictionary's captions, the colour
 * rule, the key-column count, the aggregate flags read from the query's select list, and the
 * stored layout entries. setTypes later fills in column types and default number formats.
 * PresentAsTree hides a tree's key columns and attaches its order, and written() turns that tree
 * into an appended level column for files. TotalsAccumulator holds one NumberSum per summed
 * column, fed row by row or batch by batch, and totals() reads them out.
 */
#include "presentation/Presentation.h"

#include "sql/SqlTokens.h"

#include <QSet>

namespace kelvo::presentation {

QStringList Presentation::headings() const
{
    QStringList h;
    for (const PresentedColumn& c : columns)
        h << c.heading;
    return h;
}

QStringList Presentation::captions() const
{
    QStringList h;
    for (const PresentedColumn& c : columns)
        h << c.shownHeading();
    return h;
}

bool Presentation::hasTotals() const
{
    return std::any_of(columns.begin(), columns.end(), [](const PresentedColumn& c) { return c.summed; });
}

// Hidden columns are also passed over. For example, with columns [summed, hidden, plain] the label
// goes in column 2, and with every column summed or hidden the result is -1.
int Presentation::totalsLabelColumn() const
{
    for (int c = 0; c < columns.size(); ++c)
        if (!columns[c].summed && !columns[c].hidden)
            return c;
    return -1;
}

std::optional<RowColours> Presentation::coloursOf(const db::RowBatch& batch, qsizetype row) const
{
    // The rule numbers grid columns, where grid column 0 holds the row numbers. An unset rule
    // (gridColumn -1) gives -2 here and so no colours.
    const int column = colours.gridColumn - 1;
    if (column < 0 || column >= batch.columnCount())
        return std::nullopt;
    return ColoursOfValue(colours, CellNumber(batch, row, column));
}

int Presentation::levelOf(const db::RowBatch& batch, qsizetype row) const
{
    // A missing, out-of-range or non-integer level cell reads as level 0, and a negative level is
    // clamped to 0.
    if (levelColumn < 0 || levelColumn >= batch.columnCount() || batch.kind(row, levelColumn) != db::CellKind::Integer)
        return 0;
    return int(std::max<qint64>(0, batch.integer(row, levelColumn)));
}

void Presentation::setTypes(const QList<db::ColumnType>& types)
{
    // Only as many columns as both lists cover get a type. A column whose layout stored a number
    // format keeps it; the others are re-derived from the new type.
    for (int c = 0; c < columns.size() && c < types.size(); ++c) {
        PresentedColumn& column = columns[c];
        column.type = types[c];
        if (!column.numberChosen)
            column.number = DefaultNumberFormat(column);
    }
}

NumberFormat DefaultNumberFormat(const PresentedColumn& column)
{
    NumberFormat format;
    // An Integer column neither summed nor aggregated reads ungrouped (a code such as 12345). The
    // same column summed reads 12,345.
    format.grouped = column.summed || column.aggregated || column.type.kind != db::ColumnType::Integer;
    // Money shows at least two places, and its other two where they are
    // not zero.
    if (column.type.money)
        format.atLeast = 2;
    return format;
}

QList<bool> AggregatedColumns(const QString& query)
{
    static const QSet<QString> aggregates{"count", "count_big", "sum", "avg",  "min",       "max",
                                          "stdev", "stdevp",    "var", "varp", "string_agg"};
    // Returns an empty list when the first token is not select.
    const sql::SqlTokens tokens(query);
    qsizetype i = tokens.next(-1);
    if (i < 0 || !tokens.is(i, QLatin1StringView("select")))
        return {};
    i = sql::FirstSelectItem(tokens, i);
    // The first item is open from the start; each top-level comma opens another. An aggregate name
    // followed by "(" at any depth marks the open item. For example, "select a, sum(b) from t"
    // gives [false, true].
    QList<bool> items{false};
    bool itemStart = true;
    for (int depth = 0; i >= 0; i = tokens.next(i)) {
        const QStringView text = tokens.text(i);
        const bool word = tokens[i].kind == sql::SqlToken::Word;
        // The keyword check applies only at depth 0, so a "from" inside a parenthesised subquery
        // does not end the list.
        if (depth == 0 && word &&
            QStringList{"from", "into", "where", "union", "order", "group", "having", "except", "intersect"}.contains(
                text.toString(), Qt::CaseInsensitive))
            break;
        // "*" or "t.*" stands for columns the text does not count.
        if (tokens.is(i, QLatin1StringView("*")) && depth == 0 &&
            (itemStart || tokens.is(tokens.previous(i), QLatin1StringView("."))))
            return {};
        // True only right after a top-level comma, or before the first token. A "*" seen while it
        // holds is a bare star that opens an item.
        itemStart = depth == 0 && tokens.is(i, QLatin1StringView(","));
        if (itemStart)
            items << false;
        else if (tokens.is(i, QLatin1StringView("(")))
            ++depth;
        else if (tokens.is(i, QLatin1StringView(")")))
            --depth;
        else if (word && tokens.next(i) >= 0 && tokens.is(tokens.next(i), QLatin1StringView("(")) &&
                 aggregates.contains(text.toString().toLower()))
            items.last() = true;
    }
    return items;
}

Presentation Presentation::written() const
{
    // The copy drops the tree order and gains a hidden Integer column at index columns.size();
    // levelColumn points at it so levelOf can read it back.
    if (!tree)
        return *this;
    Presentation p = *this;
    p.tree.reset();
    p.levelColumn = int(p.columns.size());
    PresentedColumn level;
    level.heading = kLevelHeading;
    level.hidden = true;
    level.type = db::ColumnType::Integer;
    p.columns << level;
    return p;
}

std::vector<int> Presentation::drawnColumns() const
{
    std::vector<int> drawn;
    for (int c = 0; c < columns.size(); ++c)
        if (!columns[c].hidden)
            drawn.push_back(c);
    return drawn;
}

Presentation Presentation::Plain(const QStringList& headings, const QString& title)
{
    Presentation p;
    p.title = title;
    for (const QString& h : headings) {
        PresentedColumn column;
        column.heading = h;
        p.columns << column;
    }
    return p;
}

Presentation PresentationOf(const ReportDefinition& definition, const QStringList& headings, bool distributed,
                            int keyColumns)
{
    Presentation p = Presentation::Plain(headings, definition.title);
    // The dictionary's words over the result's own columns.
    if (!distributed) {
        // A caption is set only where the dictionary's word differs from the heading. Otherwise it
        // stays empty and shownHeading falls back to the heading.
        const QStringList shown = definition.headings.applied(headings);
        for (int c = 0; c < p.columns.size() && c < shown.size(); ++c)
            if (shown[c] != headings[c])
                p.columns[c].caption = shown[c];
    }
    p.colours = definition.colours;
    // For example, 5 key columns over 3 headings gives 3, and -1 gives 0.
    p.keyColumns = std::clamp(keyColumns, 0, int(headings.size()));
    // The select list is read only for a query's own rows: not for a procedure's, and not for
    // distributed rows.
    if (!distributed && !definition.isStoredProcedure) {
        const QList<bool> aggregated = AggregatedColumns(definition.query);
        for (int c = 0; c < p.columns.size() && c < aggregated.size(); ++c)
            p.columns[c].aggregated = aggregated[c];
    }
    // The layout numbers grid columns: result column c is grid column c + 1.
    for (const ColumnLayout& l : distributed ? definition.transposeLayout : definition.layout) {
        // Grid column 0 (row numbers) and columns past the result are skipped. When several
        // entries name the same column, the last one wins.
        const int c = l.columnNumber - 1;
        if (c < 0 || c >= p.columns.size())
            continue;
        PresentedColumn& column = p.columns[c];
        column.alignment = l.alignment;
        column.width = l.width;
        column.summed = l.makeSum;
        column.hiddenInText = distributed && l.invisibleInTextFile;
        if (l.number) {
            column.number = *l.number;
            column.numberChosen = true;
        }
    }
    return p;
}

void PresentAsTree(Presentation& presentation, const TreeKeys& keys, std::shared_ptr<const TreeOrder> order)
{
    // Only the upper bound is checked before hiding. Both the drawn and the text-file flags are
    // set, so these columns appear nowhere.
    for (const int c : {keys.id, keys.mother})
        if (c < presentation.columns.size()) {
            presentation.columns[c].hidden = true;
            presentation.columns[c].hiddenInText = true;
        }
    presentation.tree = std::move(order);
}

// m_sums runs parallel to m_summed, one sum per summed column index. The headings are kept so
// Checked can name the column whose sum fails.
TotalsAccumulator::TotalsAccumulator(const Presentation& presentation) : m_columns(int(presentation.columns.size()))
{
    for (int c = 0; c < m_columns; ++c)
        if (presentation.columns[c].summed)
            m_summed.push_back(c);
    m_sums.assign(m_summed.size(), NumberSum());
    m_headings = presentation.headings();
}

void TotalsAccumulator::add(const db::RowBatch& batch, qsizetype row)
{
    // A summed column that the batch is too narrow to hold is skipped rather than read.
    for (size_t i = 0; i < m_summed.size(); ++i) {
        const int c = m_summed[i];
        if (c < batch.columnCount())
            m_sums[i].add(batch, row, c);
    }
}

void TotalsAccumulator::add(const db::RowBatch& batch)
{
    for (size_t i = 0; i < m_summed.size(); ++i)
        if (m_summed[i] < batch.columnCount())
            m_sums[i].addColumn(batch, m_summed[i]);
}

Totals TotalsAccumulator::totals() const
{
    // Otherwise there is one cell per column, with a value only at the summed ones.
    if (m_summed.empty())
        return {};
    Totals totals(m_columns);
    for (size_t i = 0; i < m_summed.size(); ++i)
        totals[m_summed[i]] = Checked(m_sums[i].value(), m_headings[m_summed[i]]);
    return totals;
}

Totals ColumnTotals(const ResultTable& table, const Presentation& presentation)
{
    TotalsAccumulator totals(presentation);
    for (const auto& batch : table.batches())
        totals.add(*batch);
    return totals.totals();
}

} // namespace kelvo::presentation
