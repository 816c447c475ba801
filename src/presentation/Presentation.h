#pragma once

#include "presentation/CellText.h"
#include "presentation/ReportDefinition.h"
#include "presentation/ResultTable.h"
#include "presentation/RowTree.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// What a reader sees of a report, made from the layout and the headings of
// the shaped rows: the grid, print and every file writer take it, and
// nothing else decides what a report looks like.
namespace kelvo::presentation {

// One column as a reader sees it.
struct PresentedColumn {
    QString heading; // the column's name, by which links, buttons and trees find it
    QString caption; // what the grid and the files show over it; the heading when empty
    const QString& shownHeading() const { return caption.isEmpty() ? heading : caption; }
    int alignment = 4;                             // 1 left, 4 centre, 7 right
    int width = 1000;                              // twips (15 to a pixel)
    bool summed = false;                           // the totals row sums it
    bool aggregated = false;                       // the query computes it by an aggregate
    bool hiddenInText = false;                     // left out of text files
    bool hidden = false;                           // drawn nowhere: a tree's own columns, which shape the rows
    db::ColumnType type = db::ColumnType::Unknown; // a date column's dates read in the Persian calendar
    NumberFormat number;                           // how its numbers read
    bool numberChosen = false;                     // the layout stores the number format
};

// A totals row: one cell per column, a sum or none.
using Totals = QList<std::optional<Number>>;

// The label of the totals row.
inline const QString kTotalsHeading = QStringLiteral("جمع");
// The totals of a filtered tree count the rows found, not their ancestors.
inline const QString kMatchedTotalsHeading = QStringLiteral("جمع يافته ها");

struct Presentation {
    QString title;
    QList<PresentedColumn> columns; // one per column of the rows shown
    RowColourRule colours;
    // Leading columns that name a row (the keys of a distribution, else the
    // first column): a report wider than a page repeats them on each page.
    int keyColumns = 1;
    // A tree's rows as the grid shows them: their order, levels and marks,
    // by row of the table shown.
    std::shared_ptr<const TreeOrder> tree;
    // A tree's rows as a file gets them carry their level in this column,
    // after their own; -1 otherwise.
    int levelColumn = -1;

    QStringList headings() const;
    QStringList captions() const; // the headings as shown
    // Gives the columns the types of the rows' columns, and those without a
    // stored number format the default of their type (DefaultNumberFormat).
    void setTypes(const QList<db::ColumnType>& types);
    // The presentation of the rows a file gets: a tree's with the level
    // column after its own, written to text files only.
    Presentation written() const;
    // A written row's level in the tree; 0 for rows that are no tree.
    int levelOf(const db::RowBatch& batch, qsizetype row) const;
    // The columns drawn, in order; the first is the one a tree indents.
    std::vector<int> drawnColumns() const;
    bool hasTotals() const;
    // The column whose totals cell carries the label: the first drawn one
    // that is not summed; -1 when there is none.
    int totalsLabelColumn() const;
    // The colours of a row of rows under this presentation.
    std::optional<RowColours> coloursOf(const db::RowBatch& batch, qsizetype row) const;

    // Plain rows under these headings: centred, no totals, no colours.
    static Presentation Plain(const QStringList& headings, const QString& title = {});
};

// How a column's numbers read without a stored choice: amounts (decimals,
// floats, and columns the totals row sums or an aggregate computes) grouped
// by thousands, whole numbers (codes, numbers, years) not; a decimal with
// its scale's places, money with two, and its last two where they are not
// zero.
NumberFormat DefaultNumberFormat(const PresentedColumn& column);

// Which items of a query's select list an aggregate computes (count, sum,
// avg, min, max, stdev, var and their kin, anywhere in the item), in the
// order of the result's columns; empty when the list cannot be read so (a
// "*" in it, or no select).
QList<bool> AggregatedColumns(const QString& query);

// The presentation of a report's rows: the shaped rows under the layout, or
// the distributed rows (with keyColumns leading key columns) under the
// distribution's layout.
Presentation PresentationOf(const ReportDefinition& definition, const QStringList& headings, bool distributed = false,
                            int keyColumns = 1);

// Heading of the column a tree's written rows carry after their own: the
// level, 0 for a root.
inline const QString kLevelHeading = QStringLiteral("سطح");

// Shows rows as a tree in this order: the ID and MotherID columns are drawn
// nowhere and written to no file.
void PresentAsTree(Presentation& presentation, const TreeKeys& keys, std::shared_ptr<const TreeOrder> order);

// The totals row of a presentation, summed as rows pass: the exact sum of
// each summed column's numbers, numbers held as text among them (cells
// that are no number count as nothing). A sum past 38 digits throws
// NumberOverflow.
class TotalsAccumulator {
public:
    explicit TotalsAccumulator(const Presentation& presentation);
    void add(const db::RowBatch& batch);
    void add(const db::RowBatch& batch, qsizetype row);
    // Empty when no column is summed.
    Totals totals() const;

private:
    std::vector<int> m_summed;
    std::vector<NumberSum> m_sums;
    QStringList m_headings;
    int m_columns = 0;
};

// The totals of all rows of a table.
Totals ColumnTotals(const ResultTable& table, const Presentation& presentation);

} // namespace kelvo::presentation
