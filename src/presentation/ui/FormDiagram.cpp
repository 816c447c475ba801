/*
 * Runs a dialog that charts the grid on display: the alternate grid when the report shows it, else
 * the result grid. The user picks one column for the horizontal axis, one or more for the
 * vertical, a chart type, accumulation, and whether the chart shows with the report. The
 * constructor fills both column lists from the grid's headings, loads the types and the stored
 * definition inside the command runner, then draws once. definition reads the controls back, draw
 * turns that into m_data through BuildChartData, and showChart renders it into the chart view,
 * which move, zoom, print and saveImage then act on. save stores the definition under the report
 * and accepts the dialog.
 */
#include "presentation/ui/FormDiagram.h"

#include "front/HostContext.h"
#include "front/Prompter.h"
#include "front/ui/AppStyle.h"
#include "front/ui/WindowParts.h"
#include "front/ui/Windows.h"
#include "presentation/Messages.h"
#include "presentation/ResultModel.h"
#include "presentation/ShapingDefinitions.h"
#include "presentation/ui/KelvoReport.h"
#include "presentation/ui/ReportChart.h"
#include "presentation/ui/ReportGrid.h"

#include <QAction>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvo::presentation {

namespace {

// Integer division: 100 / 15 gives 6 pixels a step.
constexpr int kMoveStep = 100 / 15; // 100 twips, in pixels
// Zoom in scales by 1.1 and zoom out by 1/1.1, so one of each returns to the same scale.
constexpr qreal kZoomStep = 1.1;

// Returns the grid column numbers held under Qt::UserRole by the selected items, in list order
// rather than the order they were picked.
QList<int> Chosen(const QListWidget& list)
{
    QList<int> columns;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->isSelected())
            columns << list.item(i)->data(Qt::UserRole).toInt();
    return columns;
}

} // namespace

// The grid is chosen once, here: switching the report between its grids later does not change what
// this dialog charts.
FormDiagram::FormDiagram(front::Session& session, front::Prompter& prompter, front::Windows& windows, qint32 reportID,
                         const QString& title, KelvoReport& control, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_windows(windows), m_commands(prompter),
      m_reportID(reportID), m_title(title),
      m_grid(control.AlternateShown() ? *control.AlternateGrid() : *control.ResultGrid()),
      m_define(new QRadioButton(kDefineChartOption, this)), m_view_(new QRadioButton(kViewChartOption, this)),
      m_panel(new QWidget(this)), m_rows(new QListWidget(m_panel)), m_columns(new QListWidget(m_panel)),
      m_type(new QComboBox(m_panel)), m_accumulate(new QCheckBox(kAccumulateCaption, m_panel)),
      m_showWithReport(new QCheckBox(kShowChartCaption, m_panel)), m_view(new QChartView(this))
{
    setObjectName(QStringLiteral("FormDiagram"));
    setWindowTitle(kChartCaption);
    front::StyleWindow(*this, front::ColoursOf(session.context));
    m_define->setObjectName(QStringLiteral("optDefReport"));
    m_view_->setObjectName(QStringLiteral("optViewReport"));
    m_panel->setObjectName(QStringLiteral("Frame1"));
    m_rows->setObjectName(QStringLiteral("lstRow"));
    m_columns->setObjectName(QStringLiteral("lstColumns"));
    // The vertical axis takes several columns, toggled item by item; the horizontal list keeps
    // QListWidget's default single selection.
    m_columns->setSelectionMode(QAbstractItemView::MultiSelection);
    m_type->setObjectName(QStringLiteral("cmbDiagramType"));
    m_accumulate->setObjectName(QStringLiteral("chkAffair"));
    m_showWithReport->setObjectName(QStringLiteral("chkShowDiagram"));
    m_view->setObjectName(QStringLiteral("PicDiagram"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setLayoutDirection(Qt::LeftToRight); // the axes run left to right
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_define);
    modes->addButton(m_view_);
    // Viewing hides the definition panel and redraws from the controls as they stand; defining
    // shows the panel again.
    connect(m_view_, &QRadioButton::toggled, this, [this](bool viewing) {
        m_panel->setVisible(!viewing);
        if (viewing)
            draw();
    });
    // A new type redraws through draw, which rebuilds m_data from the grid.
    connect(m_type, &QComboBox::currentIndexChanged, this, &FormDiagram::draw);
    // Accumulation changes the data already built instead of rebuilding it from the grid; with no
    // series yet there is nothing to change. The type comes from the combo box's data, or none
    // when no item is chosen.
    connect(m_accumulate, &QCheckBox::toggled, this, [this](bool on) {
        if (m_data.series.isEmpty())
            return;
        AccumulateChart(m_data, on);
        showChart(m_type->currentData().isValid() ? std::optional<int>(m_type->currentData().toInt()) : std::nullopt);
    });

    m_commands.connect(front::MakeCommand(*this, "cmdOK", kSaveCaption), [this] { save(); });
    m_commands.connect(front::MakeCommand(*this, "cmdRefresh", kDrawCaption), [this] { draw(); });
    // Each move button scrolls the chart by one step, with up as positive dy and left as positive
    // dx, matching the Ctrl+arrow keys in keyPressEvent.
    const std::tuple<const char*, const char*, int, int> moves[] = {{"cmdTop", "▲", 0, kMoveStep},
                                                                    {"cmdDown", "▼", 0, -kMoveStep},
                                                                    {"cmdLeft", "◀", kMoveStep, 0},
                                                                    {"cmdRight", "▶", -kMoveStep, 0}};
    // dx and dy are copied into each lambda, which outlives this loop and its array.
    for (const auto& [name, caption, dx, dy] : moves)
        m_commands.connect(front::MakeCommand(*this, name, QString::fromUtf8(caption)),
                           [this, dx = dx, dy = dy] { move(dx, dy); });
    m_commands.connect(front::MakeCommand(*this, "cmdZoomIn", QStringLiteral("+")), [this] { zoom(true); });
    m_commands.connect(front::MakeCommand(*this, "cmdZoomOut", QStringLiteral("-")), [this] { zoom(false); });
    m_commands.connect(front::MakeCommand(*this, "btmPrint", kPrintChartCaption), [this] { print(); });
    m_commands.connect(front::MakeCommand(*this, "cmdSaveImage", kSaveImageCaption), [this] { saveImage(); });
    m_commands.connect(front::MakeCommand(*this, "btmExit", kExitCaption), [this] { reject(); });

    auto* panel = new QGridLayout(m_panel);
    panel->addWidget(front::MakeLabel(*m_panel, kChartRowsLabel), 0, 0, 1, 2);
    panel->addWidget(front::MakeLabel(*m_panel, kHorizontalAxisLabel), 1, 0);
    panel->addWidget(front::MakeLabel(*m_panel, kVerticalAxisLabel), 1, 1);
    panel->addWidget(m_rows, 2, 0);
    panel->addWidget(m_columns, 2, 1);
    panel->addWidget(front::MakeLabel(*m_panel, kChartTypeLabel), 3, 0);
    panel->addWidget(m_type, 3, 1);
    panel->addWidget(m_accumulate, 4, 0);
    panel->addWidget(m_showWithReport, 4, 1);
    auto* panelButtons = new QHBoxLayout;
    panelButtons->addWidget(&front::CommandButton(*this, "cmdRefresh"));
    panelButtons->addWidget(&front::CommandButton(*this, "cmdOK"));
    panelButtons->addStretch();
    panel->addLayout(panelButtons, 5, 0, 1, 2);
    auto* top = new QHBoxLayout;
    top->addWidget(m_define);
    top->addWidget(m_view_);
    top->addStretch();
    for (const char* name :
         {"cmdTop", "cmdDown", "cmdLeft", "cmdRight", "cmdZoomIn", "cmdZoomOut", "btmPrint", "cmdSaveImage", "btmExit"})
        top->addWidget(&front::CommandButton(*this, name));
    // A chart of many rows is as wide as its labels need, and scrolls.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrDiagram"));
    scroll->setWidgetResizable(true);
    scroll->setLayoutDirection(Qt::LeftToRight); // opens at the vertical axis
    scroll->setWidget(m_view);
    auto* body = new QHBoxLayout;
    body->addWidget(m_panel);
    body->addWidget(scroll, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    resize(960, 560);

    // Column 0 is skipped. Each later column's heading, read from row 0 of the grid, becomes an
    // item in both lists carrying its column number, so the two lists hold the same columns at the
    // same indices.
    for (int c = 1; c < m_grid.Cols(); ++c) {
        for (QListWidget* list : {m_rows, m_columns}) {
            auto* item = new QListWidgetItem(m_grid.TextMatrix(0, c), list);
            item->setData(Qt::UserRole, c);
        }
    }
    // The type box's signals are blocked while it fills, so adding items draws nothing. The
    // default type is looked up by name, then by ID, and otherwise falls back to the first item,
    // or to none in an empty list; a stored type that exists replaces it.
    m_commands.run([this] {
        const QSignalBlocker blocker(m_type);
        for (const ChartType& t : ChartTypes(m_session.DtEn))
            m_type->addItem(t.name, t.id);
        int preferred = m_type->findText(kDefaultChartTypeName);
        if (preferred < 0)
            preferred = m_type->findData(kDefaultChartType);
        m_type->setCurrentIndex(preferred >= 0 ? preferred : (m_type->count() > 0 ? 0 : -1));
        const ChartDefinition stored = LoadChartDefinition(m_session.DtEn, m_reportID);
        // Relies on both lists sharing indices to select the stored horizontal column and each
        // stored vertical one.
        for (int i = 0; i < m_rows->count(); ++i) {
            const int column = m_rows->item(i)->data(Qt::UserRole).toInt();
            m_rows->item(i)->setSelected(column == stored.xColumn);
            m_columns->item(i)->setSelected(stored.yColumns.contains(column));
        }
        if (stored.typeID && m_type->findData(*stored.typeID) >= 0)
            m_type->setCurrentIndex(m_type->findData(*stored.typeID));
        // Blocking the checkbox stops its toggled handler from accumulating data not yet drawn;
        // the show-with-report box has no handler to block.
        const QSignalBlocker accumulate(m_accumulate);
        m_accumulate->setChecked(stored.accumulate);
        m_showWithReport->setChecked(stored.showWithReport);
    });
    // Define mode is set before the first draw, so the panel stays visible.
    m_define->setChecked(true);
    // A stored chart is drawn at once.
    m_commands.run([this] { draw(); });
}

// Reads the controls as they stand: the first selected horizontal column (-1 for none), the
// selected vertical columns in list order, and a type ID only when an item is chosen.
ChartDefinition FormDiagram::definition() const
{
    ChartDefinition d;
    const QList<int> x = Chosen(*m_rows);
    d.xColumn = x.isEmpty() ? -1 : x.first();
    d.yColumns = Chosen(*m_columns);
    if (m_type->currentIndex() >= 0)
        d.typeID = m_type->currentData().toInt();
    d.accumulate = m_accumulate->isChecked();
    d.showWithReport = m_showWithReport->isChecked();
    return d;
}

void FormDiagram::draw()
{
    const ChartDefinition d = definition();
    // Without a horizontal column or any vertical column, m_data and the chart stay as they were.
    if (d.xColumn < 0 || d.yColumns.isEmpty())
        return;
    m_data = BuildChartData(m_grid.resultModel()->table(), d);
    showChart(d.typeID);
}

void FormDiagram::showChart(std::optional<int> typeID)
{
    ShowChart(*m_view, m_data, typeID, m_title);
}

void FormDiagram::move(int dx, int dy)
{
    m_view->chart()->scroll(dx, dy);
}

void FormDiagram::zoom(bool in)
{
    m_view->chart()->zoom(in ? kZoomStep : 1 / kZoomStep);
}

// With Ctrl held, the arrows move the chart one step, plus and minus zoom, and Page Up and Page
// Down move it 25 steps, which is 150 pixels. Any other key, and any key without Ctrl, goes to
// QDialog, so Escape still rejects.
void FormDiagram::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Up:
            return move(0, kMoveStep);
        case Qt::Key_Down:
            return move(0, -kMoveStep);
        case Qt::Key_Left:
            return move(kMoveStep, 0);
        case Qt::Key_Right:
            return move(-kMoveStep, 0);
        case Qt::Key_Plus:
            return zoom(true);
        case Qt::Key_Minus:
            return zoom(false);
        case Qt::Key_PageDown:
            return move(0, -25 * kMoveStep);
        case Qt::Key_PageUp:
            return move(0, 25 * kMoveStep);
        default:
            break;
        }
    }
    QDialog::keyPressEvent(event);
}

void FormDiagram::print()
{
    // Each page the preview asks for is painted from the chart view, in landscape at the printer's
    // high resolution.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        QPainter painter(target);
        m_view->render(&painter);
    });
    m_windows.show(preview, true);
}

// Nothing is written when the choice is cancelled; the suggested name is the chart's title plus
// ".png".
void FormDiagram::saveImage()
{
    const std::optional<QString> path =
        m_windows.ChooseSaveFile(kSaveImageCaption, m_title + QStringLiteral(".png"), QStringLiteral("PNG (*.png)"));
    if (path)
        m_view->grab().save(*path, "PNG");
}

// Stores the definition the controls show under the report's ID, whether or not it was drawn, then
// accepts the dialog.
void FormDiagram::save()
{
    SaveChartDefinition(m_session.DtEn, m_reportID, definition());
    accept();
}

} // namespace kelvo::presentation
