/*
 * Sets up a report's distribution: one distributing column whose distinct values become new
 * headings, and value columns laid out under them. The combo and list hold grid headings from
 * column 1 on, so index i stands for grid column i+1. Stored and saved column numbers are 1-based.
 * An optional preview lists the distinct values in the grid's sort order, adjusted by a stored
 * order, and the user can move them. save stores the columns, plus the preview order when the
 * preview is open. A tree report allows only one value column.
 */
#include "presentation/ui/FormInColumns.h"

#include "front/HostContext.h"
#include "front/Prompter.h"
#include "front/ui/AppStyle.h"
#include "front/ui/WaitCursor.h"
#include "front/ui/WindowParts.h"
#include "front/ui/Windows.h"
#include "presentation/Messages.h"
#include "presentation/ResultModel.h"
#include "presentation/ShapingDefinitions.h"
#include "presentation/ui/FormMerge.h"
#include "presentation/ui/KelvoReport.h"
#include "presentation/ui/ReportGrid.h"
#include "text/Collation.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace kelvo::presentation {

namespace {

// With fewer distinct values than this the stored order applies.
constexpr int kOrderedValuesBelow = 20;

// Indexes of the selected items, ascending in list order rather than in the order they were
// selected.
QList<int> SelectedRows(const QListWidget& list)
{
    QList<int> rows;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->isSelected())
            rows << i;
    return rows;
}

} // namespace

FormInColumns::FormInColumns(front::Session& session, front::Prompter& prompter, front::Windows& windows,
                             qint32 reportID, KelvoReport& control, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_windows(windows), m_commands(prompter),
      m_reportID(reportID), m_control(control), m_grid(*control.ResultGrid()), m_distributing(new QComboBox(this)),
      m_valueColumns(new QListWidget(this)), m_preview(new QListWidget(this)),
      m_count(front::MakeLabel(*this, kNewHeadingsLabel, "lblCount"))
{
    setObjectName(QStringLiteral("FormInColumns"));
    setWindowTitle(kInColumnsCaption);
    front::StyleWindow(*this, front::ColoursOf(session.context));
    m_distributing->setObjectName(QStringLiteral("cmbDisColumn"));
    m_valueColumns->setObjectName(QStringLiteral("lstValueColumns"));
    m_valueColumns->setSelectionMode(QAbstractItemView::MultiSelection);
    m_preview->setObjectName(QStringLiteral("lstDistinctVals"));
    for (int c = 1; c < m_grid.Cols(); ++c) {
        m_distributing->addItem(m_grid.TextMatrix(0, c));
        m_valueColumns->addItem(m_grid.TextMatrix(0, c));
    }
    m_distributing->setCurrentIndex(-1);

    QAction& order = front::MakeCommand(*this, "cmdOrderColumns", QStringLiteral(">>"));
    m_commands.connect(order, [this] { togglePreview(); });
    // The preview button stays off until a distributing column is chosen.
    order.setEnabled(false);
    m_commands.connect(front::MakeCommand(*this, "cmdMoveUp", QStringLiteral("▲")), [this] { moveValue(-1); });
    m_commands.connect(front::MakeCommand(*this, "cmdMoveDown", QStringLiteral("▼")), [this] { moveValue(1); });
    m_commands.connect(front::MakeCommand(*this, "cmdContinue", kConfirmCaption), [this] { save(); });
    m_commands.connect(front::MakeCommand(*this, "cmdDelete", kDeleteCaption), [this] { removeDistribution(); });
    m_commands.connect(front::MakeCommand(*this, "cmdCancel", kCancelCaption), [this] { reject(); });
    // Changing the column refills an open preview and clears a closed one.
    connect(m_distributing, &QComboBox::currentIndexChanged, this, [this, &order] {
        order.setEnabled(m_distributing->currentIndex() >= 0);
        if (m_previewOpen)
            m_commands.run([this] { fillPreview(); });
        else
            m_preview->clear();
    });
    connect(m_valueColumns, &QListWidget::itemSelectionChanged, this, &FormInColumns::valueColumnsChanged);

    auto* grid = new QGridLayout;
    grid->addWidget(front::MakeLabel(*this, kDistributingColumnLabel), 0, 0);
    grid->addWidget(m_distributing, 0, 1);
    grid->addWidget(&front::CommandButton(*this, "cmdOrderColumns"), 0, 2);
    grid->addWidget(front::MakeLabel(*this, kValueColumnsLabel), 1, 0);
    grid->addWidget(m_valueColumns, 2, 0, 1, 2);
    auto* preview = new QVBoxLayout;
    preview->addWidget(m_count);
    preview->addWidget(m_preview, 1);
    preview->addLayout(front::ButtonRow(*this, {"cmdMoveUp", "cmdMoveDown"}));
    grid->addLayout(preview, 1, 3, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(front::ButtonRow(*this, {"cmdContinue", "cmdDelete", "cmdCancel"}));
    resize(640, 360);

    m_commands.run([this] {
        const StoredDistribution stored = LoadStoredDistribution(m_session.DtEn, m_reportID);
        // The blocker keeps restoring the selection from running valueColumnsChanged.
        // m_lastValueRows is then taken from whatever got selected.
        const QSignalBlocker blocker(m_valueColumns);
        // Stored columns are 1-based and out-of-range ones are ignored. For example, stored column
        // 3 selects index 2.
        if (stored.distributingColumn >= 1 && stored.distributingColumn <= m_distributing->count())
            m_distributing->setCurrentIndex(stored.distributingColumn - 1);
        for (int c : stored.valueColumns)
            if (c >= 1 && c <= m_valueColumns->count())
                m_valueColumns->item(c - 1)->setSelected(true);
    });
    m_lastValueRows = SelectedRows(*m_valueColumns);
}

bool FormInColumns::showDistribution()
{
    m_saved = false;
    m_windows.show(*this, true);
    return m_saved;
}

// The button reads << while the preview is open and >> while it is closed.
void FormInColumns::togglePreview()
{
    m_previewOpen = !m_previewOpen;
    findChild<QAction*>(QStringLiteral("cmdOrderColumns"))
        ->setText(m_previewOpen ? QStringLiteral("<<") : QStringLiteral(">>"));
    if (m_previewOpen)
        fillPreview();
    else
        m_preview->clear();
}

namespace {

// A distinct value of the distributing column, with what the grid sorts
// it by: the kind of its first cell (NULL, number, text, bytes) and its number.
struct DistinctValue {
    QString text;
    // 0 for NULL, 1 for a number, 2 for text, 3 for anything else, as KindOrder gives them.
    int kindOrder = 0;
    // Present when the cell yields a number; numbers compare by it.
    std::optional<Number> number;
};

// Integer, decimal and real share rank 1, so all numbers sort together by value.
int KindOrder(db::CellKind kind)
{
    switch (kind) {
    case db::CellKind::Null:
        return 0;
    case db::CellKind::Integer:
    case db::CellKind::Decimal:
    case db::CellKind::Real:
        return 1;
    case db::CellKind::Text:
        return 2;
    default:
        return 3;
    }
}

// The distinct values in the order the grid sorts the column in: NULL
// first, numbers by value, a date column's texts as dates, other texts in
// Persian order, bytes last.
QStringList SortedAsTheGridSorts(const QList<DistinctValue>& values, bool dateColumn)
{
    QStringList texts;
    for (const DistinctValue& v : values)
        texts << v.text;
    // Persian ranks are computed once for all texts and indexed by position.
    const std::vector<int> ranks = text::TextRanks(texts);
    std::vector<qsizetype> order(size_t(values.size()));
    std::iota(order.begin(), order.end(), 0);
    // Indexes are sorted stably, so ties keep the order in which the values were met. Kinds
    // compare first. Numbers compare by value when both have one, so 9 comes before 10. Texts
    // outside date columns compare by Persian rank, and everything else, including date texts, by
    // plain string order.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const DistinctValue &x = values[a], &y = values[b];
        if (x.kindOrder != y.kindOrder)
            return x.kindOrder < y.kindOrder;
        if (x.kindOrder == 1 && x.number && y.number)
            return x.number->compare(*y.number) < 0;
        if (x.kindOrder == 2 && !dateColumn)
            return ranks[size_t(a)] < ranks[size_t(b)];
        return x.text < y.text;
    });
    QStringList sorted;
    for (const qsizetype i : order)
        sorted << values[i].text;
    return sorted;
}

} // namespace

void FormInColumns::fillPreview()
{
    const front::WaitCursor hourglass;
    m_preview->clear();
    m_previewMoved = false;
    const int column = m_distributing->currentIndex();
    if (column < 0)
        return;
    const ResultTable& table = m_grid.resultModel()->table();
    QList<DistinctValue> distinct;
    QSet<QString> seen;
    // Every row is scanned. The first occurrence of each text supplies its kind and number, and
    // later rows with the same text are skipped.
    for (qsizetype r = 0; r < table.rowCount(); ++r) {
        const QString value = table.text(r, column);
        if (!seen.contains(value)) {
            seen.insert(value);
            // locate gives the batch holding row r and its place in that batch, from which the
            // cell's kind is read.
            const auto [batch, at] = table.locate(r);
            distinct.append({value, KindOrder(batch->kind(at, column)), table.cellNumber(r, column)});
        }
    }
    QStringList values = SortedAsTheGridSorts(distinct, table.types().value(column).kind == db::ColumnType::Date);
    // The stored order applies only to a report with an id above 0 and fewer than 20 values.
    // Values missing from it keep their sorted order after the listed ones. For example, stored
    // [b, a] and sorted [a, b, c] give b, a, c.
    if (m_reportID > 0 && values.size() < kOrderedValuesBelow) {
        const QStringList stored = LoadDistributionOrder(m_session.DtEn, m_reportID);
        std::stable_sort(values.begin(), values.end(), [&](const QString& a, const QString& b) {
            const qsizetype ia = stored.indexOf(a), ib = stored.indexOf(b);
            return (ia < 0 ? stored.size() : ia) < (ib < 0 ? stored.size() : ib);
        });
    }
    m_preview->addItems(values);
    m_count->setText(kNewHeadingsLabel + kItemsCount.arg(values.size()));
}

// Moves the current preview item one place up or down within the list's bounds, and keeps it
// current.
void FormInColumns::moveValue(int by)
{
    const int row = m_preview->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= m_preview->count())
        return;
    QListWidgetItem* item = m_preview->takeItem(row);
    m_preview->insertItem(to, item);
    m_preview->setCurrentRow(to);
    m_previewMoved = true;
}

// A tree report takes only one value column. Selecting a second shows a message and restores the
// previous selection under a blocker, so this handler does not run again.
void FormInColumns::valueColumnsChanged()
{
    const QList<int> rows = SelectedRows(*m_valueColumns);
    if (m_control.IsTreeReport() && rows.size() > 1) {
        m_prompter.ShowMessage(front::kErrorTitle, kTreeMultipleMessage);
        const QSignalBlocker blocker(m_valueColumns);
        for (int i = 0; i < m_valueColumns->count(); ++i)
            m_valueColumns->item(i)->setSelected(m_lastValueRows.contains(i));
        return;
    }
    m_lastValueRows = rows;
}

// The distributing column is dropped from the value columns, and values are stored 1-based. For
// example, distributing index 1 with selected rows 0, 1 and 3 stores distributing 2 and values 1
// and 4. With no distributing column, or no value column left, nothing is saved and the dialog
// stays open.
void FormInColumns::save()
{
    const int distributing = m_distributing->currentIndex();
    QList<int> values;
    for (int row : SelectedRows(*m_valueColumns))
        if (row != distributing)
            values << row + 1;
    if (distributing < 0 || values.isEmpty())
        return;
    // The preview's order is kept when the user looked at it.
    std::optional<QStringList> order;
    // Only an open preview supplies the order; otherwise none is passed.
    if (m_previewOpen) {
        QStringList shown;
        for (int i = 0; i < m_preview->count(); ++i)
            shown << m_preview->item(i)->text();
        order = shown;
    }
    SaveDistribution(m_session.DtEn, m_reportID, GridColumnsOf(m_grid), distributing + 1, values, order);
    m_saved = true;
    accept();
}

// After confirmation the stored distribution is removed and m_saved is set, so showDistribution
// returns true once the dialog closes. The dialog itself stays open.
void FormInColumns::removeDistribution()
{
    if (!m_prompter.Confirm(kDeleteTitle, kDeleteDistributionQuestion))
        return;
    RemoveDistribution(m_session.DtEn, m_reportID);
    m_saved = true;
}

} // namespace kelvo::presentation
