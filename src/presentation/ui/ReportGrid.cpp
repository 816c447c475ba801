/*
 * Shows a ResultModel as a sortable, row-selecting table. Every cell is painted by a delegate that
 * applies the colours a row rule gives. When the model is a tree, the first drawn column gets a
 * second delegate that indents by level, draws a branch arrow and a warning sign, and turns arrow
 * clicks into setExpanded calls on the model. setResultModel hooks showPresentation to each model
 * reset, so hidden columns and the tree column are set again whenever the data changes. A
 * grid-style accessor set treats row 0 and column 0 as headers and measures widths in twips.
 */
#include "presentation/ui/ReportGrid.h"

#include "front/ui/AppStyle.h"
#include "presentation/ResultModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace kelvo::presentation {

namespace {

// Widths convert at 15 per pixel: a 100-pixel column reports 1500, and setting 1500 gives 100
// pixels back.
constexpr int kTwipsPerPixel = 15;

// Paints the text and background colours the grid's rule gives a row.
class RowColourDelegate : public QStyledItemDelegate {
public:
    // Parented to the grid, which therefore owns it.
    explicit RowColourDelegate(ReportGrid& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // With no model, or a rule holding no values, coloursOf gives nothing and the default
        // style stands.
        const std::optional<RowColours> colours = m_grid.coloursOf(index.row());
        if (!colours)
            return;
        if (colours->text) {
            // HighlightedText is set too, so selected rows keep the rule's text colour; the
            // background changes only when the rule gives one.
            option->palette.setColor(QPalette::Text, front::OleColor(*colours->text));
            option->palette.setColor(QPalette::HighlightedText, front::OleColor(*colours->text));
        }
        if (colours->background)
            option->backgroundBrush = front::OleColor(*colours->background);
    }

    ReportGrid& m_grid;
};

// The first drawn column of a tree's rows: indented by the row's level,
// after a branch arrow that opens and closes the row's descendants, with a
// warning sign on a row put at the root.
class TreeCellDelegate final : public RowColourDelegate {
public:
    using RowColourDelegate::RowColourDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        // The background over the whole cell, then the text beside the indent.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);
        const QRect arrow = arrowRect(option, index);
        const int branch = index.data(ResultModel::TreeBranchRole).toInt();
        // A branch of 0 has no arrow. Branch 2 draws a down arrow; any other nonzero branch draws
        // a closed arrow pointing in the reading direction, left when right to left. The arrow is
        // inset 3 pixels on each side.
        if (branch != 0) {
            QStyleOption arrowOption = opt;
            arrowOption.rect = arrow.adjusted(3, 3, -3, -3);
            const QStyle::PrimitiveElement closed =
                opt.direction == Qt::RightToLeft ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowRight;
            style->drawPrimitive(branch == 2 ? QStyle::PE_IndicatorArrowDown : closed, &arrowOption, painter,
                                 opt.widget);
        }
        QRect content = contentRect(option, index);
        if (index.data(ResultModel::TreeMarkedRole).toBool()) {
            // The sign is at most 14 pixels square, shrinking in short cells (a 16-pixel-tall cell
            // gives 12). It sits at the content's leading edge. The double visualRect turns
            // content into logical coordinates, trims side plus 2 from its leading edge, then maps
            // it back.
            const int side = std::min(content.height() - 4, 14);
            const QRect sign =
                QStyle::alignedRect(opt.direction, Qt::AlignLeading | Qt::AlignVCenter, QSize(side, side), content);
            style->standardIcon(QStyle::SP_MessageBoxWarning, &opt, opt.widget).paint(painter, sign);
            content =
                QStyle::visualRect(opt.direction, content,
                                   QStyle::visualRect(opt.direction, content, content).adjusted(side + 2, 0, 0, 0));
        }
        opt.rect = content;
        opt.showDecorationSelected = false;
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The indent is added so that resizing the column to its contents leaves room for it:
        // level 0 adds 16, level 2 adds 48.
        QSize size = RowColourDelegate::sizeHint(option, index);
        size.rwidth() += indent(index);
        return size;
    }

    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        // Only presses and double clicks inside the arrow are consumed; everything else goes on to
        // the view.
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        const int branch = index.data(ResultModel::TreeBranchRole).toInt();
        if (branch == 0 || !arrowRect(option, index).contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            return false;
        // A double click's press already turned the arrow; its second half
        // neither turns it back nor opens a report.
        if (event->type() == QEvent::MouseButtonPress)
            if (ResultModel* model = m_grid.resultModel())
                model->setExpanded(index.row(), branch == 1);
        return true;
    }

private:
    static constexpr int kIndent = 16;

    static int indent(const QModelIndex& index)
    {
        // Level 0 gives 16, exactly one arrow width. The arrow always fills the last 16 pixels of
        // the indent, so at level 1 it spans 16 to 32 and the content starts at 32.
        return (index.data(ResultModel::TreeLevelRole).toInt() + 1) * kIndent;
    }
    // Rectangles laid out from the cell's leading edge (the right one, right to left).
    static QRect arrowRect(const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        const QRect& r = option.rect;
        const QRect logical(r.left() + indent(index) - kIndent, r.top(), kIndent, r.height());
        return QStyle::visualRect(option.direction, r, logical);
    }
    static QRect contentRect(const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        const QRect& r = option.rect;
        // The indent is clamped to the cell width so a narrow column never gets a negative content
        // rectangle.
        return QStyle::visualRect(option.direction, r, r.adjusted(std::min(indent(index), r.width()), 0, 0, 0));
    }
};

} // namespace

ReportGrid::ReportGrid(QWidget* parent) : QTableView(parent)
{
    setSortingEnabled(true);
    setAlternatingRowColors(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setSortIndicatorShown(true);
    // Index -1 shows no column as sorted until the user clicks a header.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setItemDelegate(new RowColourDelegate(*this));
    // Both delegates are owned by the grid; the tree delegate is assigned to a column only in
    // showPresentation.
    m_treeDelegate = new TreeCellDelegate(*this);
}

void ReportGrid::showPresentation()
{
    // A tree's own columns are drawn nowhere; its first drawn column is indented.
    if (m_treeColumn >= 0)
        setItemDelegateForColumn(m_treeColumn, nullptr);
    m_treeColumn = -1;
    if (!m_model)
        return;
    const Presentation& p = m_model->presentation();
    for (int c = 0; c < m_model->columnCount(); ++c)
        setColumnHidden(c, c < p.columns.size() && p.columns[c].hidden);
    const std::vector<int> drawn = p.drawnColumns();
    if (m_model->isTree() && !drawn.empty()) {
        m_treeColumn = drawn.front();
        setItemDelegateForColumn(m_treeColumn, m_treeDelegate);
    }
}

void ReportGrid::keyPressEvent(QKeyEvent* event)
{
    // + and - open and close the current row of a tree; * opens everything.
    if (m_model && m_model->isTree() && currentIndex().isValid()) {
        const int row = currentIndex().row();
        // These keys are consumed without reaching QTableView; other keys, and every key outside a
        // tree or without a current cell, take the normal path.
        switch (event->key()) {
        case Qt::Key_Plus:
            m_model->setExpanded(row, true);
            return;
        case Qt::Key_Minus:
            m_model->setExpanded(row, false);
            return;
        case Qt::Key_Asterisk:
            m_model->setAllExpanded(true);
            return;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

void ReportGrid::setRowColours(const RowColourRule& rule)
{
    m_colours = rule;
    // Repainting the viewport makes the new rule take effect at once.
    viewport()->update();
}

std::optional<RowColours> ReportGrid::coloursOf(int row) const
{
    if (!m_model || m_colours.values.isEmpty())
        return std::nullopt;
    // sourceRow maps the view's row, after sorting or tree folding, to the table row that the rule
    // is tested against.
    return ColoursOfRow(m_colours, m_model->table(), m_model->sourceRow(row));
}

void ReportGrid::setResultModel(ResultModel* model)
{
    m_model = model;
    setModel(model);
    // showPresentation runs now and again after each reset of the new model.
    if (model)
        connect(model, &QAbstractItemModel::modelReset, this, &ReportGrid::showPresentation);
    showPresentation();
}

QString ReportGrid::TextMatrix(int row, int column) const
{
    if (!m_model)
        return {};
    // Addresses are shifted by one: (0, 0) is empty, (0, c) is header c-1, (r, 0) is row header
    // r-1, and (1, 1) is model cell (0, 0) as raw text.
    if (row == 0)
        return column == 0 ? QString() : m_model->headerData(column - 1, Qt::Horizontal).toString();
    if (column == 0)
        return m_model->headerData(row - 1, Qt::Vertical).toString();
    return m_model->index(row - 1, column - 1).data(ResultModel::RawTextRole).toString();
}

int ReportGrid::Rows() const
{
    // The header row is counted: 10 model rows give 11, and no model gives 1.
    return m_model ? m_model->rowCount() + 1 : 1;
}

int ReportGrid::Cols() const
{
    return m_model ? m_model->columnCount() + 1 : 1;
}

int ReportGrid::ColAlignment(int column) const
{
    // Column 0, or no model, gives 4; a left alignment gives 1, a right one 7, anything else 4.
    // Left is tested first.
    if (!m_model || column < 1)
        return 4;
    const Qt::Alignment a = m_model->columnAlignment(column - 1);
    if (a & Qt::AlignLeft)
        return 1;
    if (a & Qt::AlignRight)
        return 7;
    return 4;
}

int ReportGrid::ColWidth(int column) const
{
    // Column 0 measures the row-header width.
    const int pixels = column == 0 ? verticalHeader()->width() : columnWidth(column - 1);
    return pixels * kTwipsPerPixel;
}

void ReportGrid::setColWidth(int column, int twips)
{
    // Column 0 is ignored; integer division can round to 0, so at least 1 pixel is kept (10 twips
    // gives 1).
    if (column >= 1)
        setColumnWidth(column - 1, std::max(1, twips / kTwipsPerPixel));
}

} // namespace kelvo::presentation
