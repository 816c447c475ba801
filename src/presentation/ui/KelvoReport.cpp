/*
 * Hosts one stored report at a time: the constructor builds the filter line, progress label,
 * buttons, two grids and a scrollable chart in a splitter, and wires their signals. A run checks
 * sight, loads the definition, asks for parameters when needed, builds the statement and hands it
 * to a ReportRun, whose started, rowsShaped, progressed, finished, cancelled and failed signals
 * fill ResultModel and the status line. Only one ReportRun is kept; a new run or a button press
 * first drops the old one. Once every row is in, showCompleted picks the plain or distributed
 * grid, colours it, lays it out and draws the chart. Export and print write whichever model is
 * shown, and both are refused while a run is going.
 */
#include "presentation/ui/KelvoReport.h"

#include "front/Messages.h"
#include "front/Prompter.h"
#include "front/UserSettings.h"
#include "front/ui/Windows.h"
#include "presentation/Messages.h"
#include "presentation/PdfSink.h"
#include "presentation/ReportRun.h"
#include "presentation/ResultModel.h"
#include "presentation/ui/ParameterForm.h"
#include "presentation/ui/ReportChart.h"
#include "presentation/ui/ReportGrid.h"
#include "repository/ReportAccess.h"
#include "text/PersianText.h"

#include <QChart>
#include <QChartView>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QSet>
#include <QSplitter>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace kelvo::presentation {

namespace {

// A grid row height stored in twips is divided by this to get pixels.
constexpr int kTwipsPerPixel = 15;
// %1 takes the row count and %2 the elapsed seconds with one decimal.
const QString kProgressText = QStringLiteral("%1 سطر، %2 ثانيه");
const QString kDoneText = QStringLiteral("%1 سطر در %2 ثانيه");
const QString kFilteredText = QStringLiteral("%1 از %2 سطر");
const QString kWrittenText = QStringLiteral("فايل نوشته شد: %1");
const QString kOpenFolderCaption = QStringLiteral("باز كردن پوشه");

// Numbers of the status line in the digits the user chose.
QString InChosenDigits(const QString& text)
{
    return front::PersianDigitsChosen() ? text::PersianDigits(text) : text;
}
const QString kFilterHint = QStringLiteral("جستجو در نتيجه");
const QString kExportCaption = QStringLiteral("خروجي");
const QString kExportCsv = QStringLiteral("فايل متني (CSV)");
const QString kExportXlsx = QStringLiteral("فايل اكسل (XLSX)");
const QString kExportPdf = QStringLiteral("فايل PDF");
const QString kPrintCaption = QStringLiteral("چاپ…");
const QString kExportFailed = QStringLiteral("نوشتن فايل خروجي انجام نشد.");
const QString kPersianDigitsCaption = QStringLiteral("۱۲۳");
const QString kPersianDigitsTip = QStringLiteral("نمايش اعداد با ارقام فارسي");

} // namespace

// Every child widget and both models are parented to this widget, so Qt deletes them with it.
KelvoReport::KelvoReport(front::Prompter& prompter, front::Windows& windows, QWidget* parent)
    : QWidget(parent), m_prompter(prompter), m_windows(windows), m_commands(prompter), m_model(new ResultModel(this)),
      m_alternateModel(new ResultModel(this)), m_resultGrid(new ReportGrid(this)),
      m_alternateGrid(new ReportGrid(this)), m_filter(new QLineEdit(this)), m_progress(new QLabel(this)),
      m_cancel(new QToolButton(this)), m_export(new QToolButton(this)), m_buttonBar(new QWidget(this)),
      m_chartView(new QChartView(this))
{
    setObjectName(QStringLiteral("KelvoReport1"));
    setLayoutDirection(Qt::RightToLeft);
    m_resultGrid->setObjectName(QStringLiteral("ResultGrid"));
    m_alternateGrid->setObjectName(QStringLiteral("AlternateGrid"));
    // The alternate grid stays hidden until a finished run has a distributed table.
    m_alternateGrid->hide();
    m_resultGrid->setResultModel(m_model);
    m_alternateGrid->setResultModel(m_alternateModel);
    m_filter->setObjectName(QStringLiteral("txtFilter"));
    m_filter->setPlaceholderText(kFilterHint);
    m_filter->setClearButtonEnabled(true);
    m_progress->setObjectName(QStringLiteral("lblProgress"));
    // The label is sized once for the widest likely status, seven-digit rows and four-digit
    // seconds, so the bar does not shift as the numbers grow.
    m_progress->setMinimumWidth(m_progress->fontMetrics().horizontalAdvance(kDoneText.arg(9999999).arg(9999.9)));
    m_cancel->setObjectName(QStringLiteral("cmdCancelRun"));
    m_cancel->setText(front::kStopCaption);
    m_cancel->setEnabled(false);
    m_export->setObjectName(QStringLiteral("cmdExport"));
    m_export->setText(kExportCaption);
    m_export->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_export);
    menu->setObjectName(QStringLiteral("mnuExport"));
    QAction* csv = menu->addAction(kExportCsv);
    csv->setObjectName(QStringLiteral("mnuExportCsv"));
    QAction* xlsx = menu->addAction(kExportXlsx);
    xlsx->setObjectName(QStringLiteral("mnuExportXlsx"));
    QAction* pdf = menu->addAction(kExportPdf);
    pdf->setObjectName(QStringLiteral("mnuExportPdf"));
    // Each export action passes its format to chooseExport, which refuses while a run is going.
    connect(pdf, &QAction::triggered, this, [this] { chooseExport(ExportFormat::Pdf); });
    QAction* print = menu->addAction(kPrintCaption);
    print->setObjectName(QStringLiteral("mnuPrint"));
    connect(print, &QAction::triggered, this, &KelvoReport::printPreview);
    m_export->setMenu(menu);
    // The digits numbers are shown in, chosen once for every report.
    auto* digits = new QToolButton(this);
    digits->setObjectName(QStringLiteral("cmdPersianDigits"));
    digits->setText(kPersianDigitsCaption);
    digits->setToolTip(kPersianDigitsTip);
    digits->setCheckable(true);
    digits->setChecked(front::PersianDigitsChosen());
    // The choice is stored for every report, both models restyle their numbers, and the status
    // line is rewritten in the new digits.
    connect(digits, &QToolButton::toggled, this, [this](bool persian) {
        front::ChoosePersianDigits(persian);
        m_model->setNumberStyle({persian});
        m_alternateModel->setNumberStyle({persian});
        showRowCount();
    });
    connect(csv, &QAction::triggered, this, [this] { chooseExport(ExportFormat::Csv); });
    connect(xlsx, &QAction::triggered, this, [this] { chooseExport(ExportFormat::Xlsx); });
    connect(m_cancel, &QToolButton::clicked, this, &KelvoReport::cancel);
    // The filter applies to whichever model is shown, so after a distributed run it filters the
    // alternate grid.
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        shownModel().setFilterText(text);
        showRowCount();
    });
    m_buttonBar->setObjectName(QStringLiteral("fraButtons"));
    new QHBoxLayout(m_buttonBar);
    m_buttonBar->layout()->setContentsMargins(0, 0, 0, 0);
    // The action button bar stays hidden until buildButtonBar finds buttons in the definition.
    m_buttonBar->hide();
    for (ReportGrid* grid : {m_resultGrid, m_alternateGrid}) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        // Each grid passes itself along, so showRowMenu knows whether the click was on the plain
        // result.
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, grid](const QPoint& at) { showRowMenu(*grid, at); });
    }
    // A single called report opens straight from the double-clicked row; with several, the row
    // menu opens at the mouse position so the user can pick one.
    connect(m_resultGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!m_definition)
            return;
        const QList<CalledReport> called = CalledReports(*m_definition);
        if (called.size() == 1)
            openCalledReport(called.first(), index.row());
        else if (called.size() > 1)
            showRowMenu(*m_resultGrid, m_resultGrid->viewport()->mapFromGlobal(QCursor::pos()));
    });
    // Action buttons need a current row with table data, so they are re-enabled on each
    // current-row change and each model reset.
    connect(m_resultGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, &KelvoReport::updateButtons);
    connect(m_model, &QAbstractItemModel::modelReset, this, &KelvoReport::updateButtons);

    m_openFolder = new QToolButton(this);
    m_openFolder->setObjectName(QStringLiteral("cmdOpenFolder"));
    m_openFolder->setText(kOpenFolderCaption);
    m_openFolder->hide();
    connect(m_openFolder, &QToolButton::clicked, this, &KelvoReport::openWrittenFolder);
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_filter, 1);
    bar->addWidget(m_progress);
    bar->addWidget(m_openFolder);
    bar->addWidget(m_cancel);
    bar->addWidget(digits);
    bar->addWidget(m_export);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(m_buttonBar);
    m_chartView->setObjectName(QStringLiteral("ChartView"));
    // The chart keeps left-to-right so its axes do not mirror inside the right-to-left control.
    m_chartView->setLayoutDirection(Qt::LeftToRight);
    m_chartView->hide();
    // A chart of many rows is as wide as its labels need, and scrolls.
    m_chartScroll = new QScrollArea(this);
    m_chartScroll->setObjectName(QStringLiteral("scrChart"));
    m_chartScroll->setWidgetResizable(true);
    m_chartScroll->setLayoutDirection(Qt::LeftToRight); // opens at the vertical axis
    m_chartScroll->setWidget(m_chartView);
    m_chartScroll->setMinimumWidth(320);
    m_chartScroll->hide();
    auto* shown = new QSplitter(Qt::Horizontal, this);
    shown->addWidget(m_resultGrid);
    shown->addWidget(m_alternateGrid);
    shown->addWidget(m_chartScroll);
    // The grids weigh 3 and the chart 2; only one grid is visible at a time.
    shown->setStretchFactor(0, 3);
    shown->setStretchFactor(1, 3);
    shown->setStretchFactor(2, 2);
    layout->addWidget(shown, 1);
}

KelvoReport::~KelvoReport() = default;

void KelvoReport::setOleConnectionString(const QString& connectionString)
{
    m_connectionString = connectionString;
    m_connection.setConnectionString(connectionString);
    // The dialect is copied into the run environment, which BuildRunStatement receives.
    m_environment.dialect = m_connection.dialect();
}

bool KelvoReport::isRunning() const
{
    // There is no run before the first report, so a null m_run counts as not running.
    return m_run && m_run->isRunning();
}

void KelvoReport::RunReport(qint32 reportID, const QString& caller, const QString&)
{
    m_caller = caller;
    // A report opened by the host always shows the parameter form when it has a visible parameter,
    // even if values are remembered.
    run(reportID, {}, true);
}

void KelvoReport::RunCalledReport(qint32 reportID, const ParameterValues& fed)
{
    // A called report has no caller; its fed values come from the calling row.
    m_caller.clear();
    run(reportID, fed, false);
}

bool KelvoReport::RefusesSight(qint32 reportID)
{
    bool refused = true;
    // If requireSee throws, the assignment below is skipped and refused stays true; m_commands
    // shows the error.
    m_commands.run([&] {
        repository::ReportAccess(m_connection, m_environment.positionID).requireSee(reportID);
        refused = false;
    });
    return refused;
}

void KelvoReport::run(qint32 reportID, const ParameterValues& fed, bool askAlways)
{
    m_commands.run(
        [&] {
            // The report shown, its rows, buttons and run stay as they are
            // until the new run starts: a refused or cancelled parameter form
            // changes nothing.
            // A report the position may not see is refused before anything
            // of it is read or shown.
            repository::ReportAccess(m_connection, m_environment.positionID).requireSee(reportID);
            // A missing definition becomes a RunError, shown with kRunFailedMessage.
            std::optional<ReportDefinition> definition = LoadReportDefinition(m_connection, reportID);
            if (!definition)
                throw RunError(kNoReportMessage.arg(reportID));
            ParameterValues values = fed;
            QString valuesCaption;
            // The form is needed when any visible parameter must be asked: every one when
            // askAlways, otherwise only those the caller did not feed. With all visible parameters
            // fed, no form opens.
            const bool asks = std::any_of(
                definition->parameters.begin(), definition->parameters.end(),
                [&](const ReportParameter& p) { return p.visible && (askAlways || !fed.contains(p.parameterID)); });
            if (asks) {
                ParameterValues shown = RememberedValues(m_connection, *definition);
                // Fed values override the remembered ones for the same parameters.
                shown.insert(fed);
                ParameterForm form(*definition, m_connection, m_prompter, shown, this);
                // A form that is not accepted returns before any member changes, leaving the
                // current run shown.
                if (m_windows.show(form, true) != QDialog::Accepted)
                    return;
                values = form.values();
                valuesCaption = form.valuesCaption();
                RememberValues(m_connection, *definition, values);
            } else {
                valuesCaption = FedValuesCaption(*definition, values);
            }
            // The environment is updated on a copy, so a throw from BuildRunStatement leaves
            // m_environment and the current report untouched.
            RunEnvironment environment = m_environment;
            environment.when = QDateTime::currentDateTime();
            const RunStatement statement = BuildRunStatement(*definition, values, environment);
            m_environment = environment;
            m_valuesCaption = valuesCaption;
            m_definition = std::move(definition);
            Q_EMIT captionChanged(caption());
            // Sight of called reports is read again lazily for the new definition.
            m_calledSeen.clear();
            m_values = values;
            // A fresh run restores no current row; only pressButton sets one after startRun.
            m_keptRow = -1;
            buildButtonBar();
            startRun(statement);
        },
        kRunFailedMessage);
}

void KelvoReport::dropRun()
{
    if (!m_run)
        return;
    // What the old run still has queued must reach nothing of the new one;
    // it may be the very run whose signal is being handled, so it goes
    // once control is back in the event loop.
    ReportRun* old = m_run.release();
    old->disconnect(this);
    // rowsShaped is connected straight to m_model, so that connection has to be cut separately
    // from those made with this as the context.
    old->disconnect(m_model);
    old->cancel();
    old->deleteLater();
}

void KelvoReport::startRun(const RunStatement& statement)
{
    dropRun();
    m_run = std::make_unique<ReportRun>(*m_definition, statement);
    // The models are emptied before the run starts, and the plain grid shown, so no rows from the
    // previous report stay visible.
    m_model->reset(Presentation());
    m_alternateShown = false;
    m_alternateModel->reset(Presentation());
    m_alternateGrid->hide();
    m_resultGrid->show();
    // The rows are coloured as they come; a distributed report is coloured
    // on its distributed grid once every row is in.
    m_resultGrid->setRowColours(m_definition->makeTranspose ? RowColourRule() : m_definition->colours);
    m_filter->clear();
    ReportRun* run = m_run.get();
    // The run is captured as a raw pointer; dropRun disconnects these lambdas before the run is
    // released.
    connect(run, &ReportRun::started, this, [this, run] {
        m_model->reset(run->shapedPresentation(), run->shaped().types());
        applyLayout();
    });
    connect(run, &ReportRun::rowsShaped, m_model, &ResultModel::appendBatch);
    // The first rows to come fit the columns no layout sizes.
    connect(run, &ReportRun::rowsShaped, this, [this] {
        if (!m_widthsFitted && m_model->rowCount() > 0) {
            m_widthsFitted = true;
            fitColumnWidths();
        }
    });
    connect(run, &ReportRun::progressed, this, &KelvoReport::showProgress);
    connect(run, &ReportRun::finished, this, [this, run](qint64 rows) {
        // A tree's rows came as fetched; they show anew, shaped as a tree.
        if (run->isTree())
            showShaped();
        else
            showCompleted();
        m_allRowsCame = true;
        // The elapsed time is shown in seconds with one decimal, for example 12345 ms gives 12.3.
        QString status = kDoneText.arg(rows).arg(m_clock.elapsed() / 1000.0, 0, 'f', 1);
        if (run->otherResultSets() > 0)
            status += QStringLiteral("؛ ") + kOtherResultSetsNote.arg(run->otherResultSets());
        if (run->treeMarkedRows() > 0)
            status += QStringLiteral("؛ ") + kTreeMarkedNote.arg(run->treeMarkedRows());
        ended(status);
    });
    // A cancelled run shows its message both on the status line and in a message box; the rows
    // already shown stay.
    connect(run, &ReportRun::cancelled, this, [this](qint64) {
        ended(kRunCancelledMessage);
        m_prompter.ShowMessage(front::kErrorTitle, kRunCancelledMessage);
    });
    connect(run, &ReportRun::failed, this, [this](const db::DbError& e) {
        ended(kRunFailedMessage);
        m_prompter.DisplayError(e, kRunFailedMessage);
    });
    m_clock.start();
    m_allRowsCame = false;
    m_widthsFitted = false;
    // The enabled Cancel button is the running flag showRowCount checks.
    m_cancel->setEnabled(true);
    // Files and paper take the whole report, with its totals: not before
    // its last row came.
    m_export->setEnabled(false);
    // The status line shows zero rows at once, before any batch arrives.
    showProgress(0);
    run->start(m_connection);
}

void KelvoReport::showProgress(qint64 rows)
{
    m_openFolder->hide();
    // Progress always hides the open-folder button so a stale written path is not offered during a
    // run.
    m_progress->setText(InChosenDigits(kProgressText.arg(rows).arg(m_clock.elapsed() / 1000.0, 0, 'f', 1)));
}

// The run's status, or while the quick filter holds "5 از 16 سطر".
void KelvoReport::showRowCount()
{
    m_openFolder->hide();
    if (m_cancel->isEnabled())
        return; // still running: the progress says how far
    const ResultModel& model = shownModel();
    // A failed or cancelled run keeps saying so.
    m_progress->setText(model.filtered() && m_allRowsCame
                            ? InChosenDigits(kFilteredText.arg(model.matchedRows()).arg(model.resultRows()))
                            : InChosenDigits(m_doneStatus));
}

void KelvoReport::ended(const QString& status)
{
    // Disabling Cancel before showRowCount lets that method write the end status instead of
    // returning early.
    m_cancel->setEnabled(false);
    m_export->setEnabled(true);
    m_doneStatus = status;
    showRowCount();
    // A run again after a button keeps the current row where it still is.
    if (m_keptRow >= 0 && m_keptRow < m_model->rowCount())
        m_resultGrid->setCurrentIndex(m_model->index(m_keptRow, 0));
    m_keptRow = -1;
    updateButtons();
    Q_EMIT runEnded();
}

void KelvoReport::applyLayout()
{
    if (!m_definition)
        return;
    // Stored layout widths go to the plain grid and transpose widths to the distributed grid.
    for (const ColumnLayout& l : m_definition->layout)
        m_resultGrid->setColWidth(l.columnNumber, l.width);
    for (const ColumnLayout& l : m_definition->transposeLayout)
        m_alternateGrid->setColWidth(l.columnNumber, l.width);
    // For example a stored height of 300 twips gives 20 pixels, while anything below 240 twips,
    // including zero, is raised to 16 pixels.
    const int height = std::max(16, m_definition->gridRowHeight / kTwipsPerPixel);
    m_resultGrid->verticalHeader()->setDefaultSectionSize(height);
    m_alternateGrid->verticalHeader()->setDefaultSectionSize(height);
    // Rows shown anew (a tree, a refresh) keep fitted columns.
    if (m_model->rowCount() > 0)
        fitColumnWidths();
}

void KelvoReport::fitColumnWidths()
{
    constexpr int kWidestFitted = 360; // pixels: a long text is cut rather than crowding out the rest
    QSet<int> laidOut;
    if (m_definition)
        for (const ColumnLayout& l : m_definition->layout)
            laidOut.insert(l.columnNumber - 1);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // Hidden columns and columns with a stored width keep their size.
        if (laidOut.contains(c) || m_resultGrid->isColumnHidden(c))
            continue;
        m_resultGrid->resizeColumnToContents(c); // its heading and the rows in view
        if (m_resultGrid->columnWidth(c) > kWidestFitted)
            m_resultGrid->setColumnWidth(c, kWidestFitted);
    }
}

void KelvoReport::RefreshReport()
{
    // No refresh while rows are still arriving or before any report was loaded.
    if (isRunning() || !m_definition)
        return;
    m_commands.run(
        [this] {
            // The shaping and the layout are read anew; the links, the
            // buttons and the parameters stay those of the run.
            const std::optional<ReportDefinition> fresh = LoadReportDefinition(m_connection, m_definition->id);
            // A definition that is gone leaves the shown report as it is.
            if (!fresh)
                return;
            // Only shaping and layout fields are replaced; links, buttons and parameters keep the
            // values of the run shown.
            ReportDefinition& d = *m_definition;
            d.layout = fresh->layout;
            d.gridRowHeight = fresh->gridRowHeight;
            d.expressions = fresh->expressions;
            d.isMerged = fresh->isMerged;
            d.makeTranspose = fresh->makeTranspose;
            d.transposeLayout = fresh->transposeLayout;
            d.distributionOrder = fresh->distributionOrder;
            d.colours = fresh->colours;
            d.chart = fresh->chart;
            // Without fetched rows the new shaping waits for the next run.
            if (m_run && m_run->hasRows()) {
                m_run->reshape(d);
                showShaped();
            }
        },
        kRunFailedMessage);
}

void KelvoReport::ReapplyLayout()
{
    // A layout change needs the same reload and reshape as a refresh.
    RefreshReport();
}

namespace {

// Shows a table in a model under its presentation, with its totals row.
void ShowTable(ResultModel& model, const ResultTable& table, const Presentation& presentation)
{
    // The model is reset before the batches are appended, and finish is called after the last one.
    model.reset(presentation, table.types());
    for (const auto& batch : table.batches())
        model.appendBatch(batch);
    model.finish();
}

} // namespace

void KelvoReport::showShaped()
{
    // The filter text is read before the reset so it can be applied to whichever model
    // showCompleted leaves shown.
    const QString filter = m_filter->text();
    m_model->reset(m_run->shapedPresentation(), m_run->shaped().types());
    for (const auto& batch : m_run->shaped().batches())
        m_model->appendBatch(batch);
    showCompleted();
    shownModel().setFilterText(filter);
    // The order the user chose stays (a tree's rows come anew at its end).
    const QHeaderView& header = *m_resultGrid->horizontalHeader();
    // The sort column is checked against the new column count because reshaping may remove
    // columns.
    if (header.sortIndicatorSection() >= 0 && header.sortIndicatorSection() < m_model->columnCount())
        m_model->sort(header.sortIndicatorSection(), header.sortIndicatorOrder());
}

ResultModel& KelvoReport::shownModel() const
{
    // The distributed model is shown only after a finished run with a distributed table.
    return m_alternateShown ? *m_alternateModel : *m_model;
}

void KelvoReport::showCompleted()
{
    const ReportDefinition& d = *m_definition;
    // The plain model is finished here even when the distributed grid is the one shown.
    m_model->finish();
    m_alternateShown = m_run->distributed().has_value();
    if (m_alternateShown)
        ShowTable(*m_alternateModel, *m_run->distributed(), m_run->distributedPresentation());
    else
        m_alternateModel->reset(Presentation());
    m_resultGrid->setVisible(!m_alternateShown);
    m_alternateGrid->setVisible(m_alternateShown);
    ReportGrid& shown = m_alternateShown ? *m_alternateGrid : *m_resultGrid;
    (m_alternateShown ? m_resultGrid : m_alternateGrid)->setRowColours({});
    shown.setRowColours(d.colours);
    applyLayout();
    // A chart needs the show flag, an x column above zero and at least one y column.
    const bool chart = d.chart.showWithReport && d.chart.xColumn > 0 && !d.chart.yColumns.isEmpty();
    if (chart) {
        // The chart data come from the shown grid's table, so a distributed report charts its
        // distributed rows.
        ShowChart(*m_chartView, BuildChartData(shown.resultModel()->table(), d.chart), d.chart.typeID, d.title);
    }
    m_chartView->setVisible(chart);
    m_chartScroll->setVisible(chart);
    // A distribution past its limit leaves the plain result shown.
    if (!m_run->shapingMessage().isEmpty())
        m_prompter.ShowMessage(front::kErrorTitle, m_run->shapingMessage());
}

void KelvoReport::cancel()
{
    // Only the request is sent; the run's cancelled signal ends the run.
    if (m_run)
        m_run->cancel();
}

void KelvoReport::exportTo(ExportFormat format, const QString& path)
{
    const ResultModel& shown = shownModel();
    // With no written order the pointer is null and the table's order is used.
    const std::optional<std::vector<qsizetype>> order = shown.writtenOrder();
    const QStringList notes =
        WriteFile(FileSinkFactory(format, m_definition ? m_definition->title : QString()), path, [&](RowSink& sink) {
            WriteShownRows(sink, shown.presentation(), shown.table(), order ? &*order : nullptr, shown.totals());
        });
    // Notes from the writer, if any, are shown together after the file is written.
    if (!notes.isEmpty())
        m_prompter.ShowMessage(kExportCaption, notes.join(u'\n'));
}

void KelvoReport::printTo(QPagedPaintDevice& device)
{
    const ResultModel& shown = shownModel();
    PageWriter pages(device, m_definition ? m_definition->title : QString());
    const std::optional<std::vector<qsizetype>> order = shown.writtenOrder();
    // The same shown rows, order and totals as a file export are drawn on the pages.
    WriteShownRows(pages, shown.presentation(), shown.table(), order ? &*order : nullptr, shown.totals());
    pages.finish();
}

bool KelvoReport::refusedWhileRunning()
{
    if (!isRunning())
        return false;
    // The user is told to wait; callers return without writing anything.
    m_prompter.ShowMessage(kExportCaption, kStillRunningMessage);
    return true;
}

void KelvoReport::printPreview()
{
    if (refusedWhileRunning())
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Pages print in landscape at high resolution.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { m_commands.run([&] { printTo(*target); }, kExportFailed); });
    m_windows.show(preview, true);
}

void KelvoReport::chooseExport(ExportFormat format)
{
    if (refusedWhileRunning())
        return;
    struct Kind {
        const char* suffix;
        const char* filter;
    };
    const Kind kinds[] = {{".csv", "CSV (*.csv)"}, {".xlsx", "Excel (*.xlsx)"}, {".pdf", "PDF (*.pdf)"}};
    // The entry is picked by the enum's integer value, so this table's order has to follow
    // ExportFormat's order.
    const Kind& kind = kinds[int(format)];
    // A report without a definition is offered the name report plus the suffix.
    const QString name = (m_definition ? m_definition->title : QStringLiteral("report")) + QLatin1String(kind.suffix);
    // The dialog opens in the last folder written to; an empty result means the user cancelled.
    const std::optional<QString> path = m_windows.ChooseSaveFile(
        kExportCaption, QDir(front::LastExportFolder()).filePath(name), QLatin1String(kind.filter));
    if (!path)
        return;
    bool written = false;
    m_commands.run(
        [&] {
            exportTo(format, *path);
            // written is set only when exportTo returns without throwing, so a failed write does
            // not change the status line or the remembered folder.
            written = true;
        },
        kExportFailed);
    if (!written)
        return;
    // The status line says where it went, and offers its folder.
    const QFileInfo file(*path);
    // The folder is kept for the next export's dialog as well as for the open-folder button.
    front::KeepExportFolder(file.absolutePath());
    m_writtenFolder = file.absolutePath();
    // The path reads left to right inside the Persian sentence.
    m_progress->setText(
        kWrittenText.arg(QChar(0x2066) + QDir::toNativeSeparators(file.absoluteFilePath()) + QChar(0x2069)));
    m_openFolder->show();
}

void KelvoReport::openWrittenFolder()
{
    // Nothing opens before a file was written in this control.
    if (!m_writtenFolder.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_writtenFolder));
}

} // namespace kelvo::presentation
