// What a row of the display control leads to: the reports it opens and the
// action buttons that call procedures on it.
#include "front/Messages.h"
#include "front/Prompter.h"
#include "front/ui/Windows.h"
#include "presentation/Messages.h"
#include "presentation/ResultModel.h"
#include "presentation/ui/KelvoReport.h"
#include "presentation/ui/ReportGrid.h"

#include "repository/ReportAccess.h"
#include <QLayout>

#include <QMenu>
#include <QToolButton>

namespace kelvo::presentation {

void KelvoReport::ReloadRowActions()
{
    if (!m_definition)
        return;
    m_commands.run(
        [this] {
            // Only links and buttons are replaced; shaping and parameters stay those of the run
            // shown.
            if (const std::optional<ReportDefinition> fresh = LoadReportDefinition(m_connection, m_definition->id)) {
                m_definition->links = fresh->links;
                m_definition->buttons = fresh->buttons;
                // Cached sight is dropped because the linked reports may have changed.
                m_calledSeen.clear();
            }
        },
        kRunFailedMessage);
    // The bar is rebuilt even if reading failed, from whatever buttons the definition holds.
    buildButtonBar();
}

void KelvoReport::buildButtonBar()
{
    QLayout* row = m_buttonBar->layout();
    // Each old button and its layout item are deleted, including the stretch added last, whose
    // widget is null.
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<ActionButton> buttons = m_definition ? m_definition->buttons : QList<ActionButton>();
    for (const ActionButton& button : buttons) {
        auto* press = new QToolButton(m_buttonBar);
        press->setObjectName(QStringLiteral("cmdButton%1").arg(button.id));
        press->setText(button.caption);
        press->setToolTip(button.procedure);
        connect(press, &QToolButton::clicked, this, [this, button] { pressButton(button); });
        row->addWidget(press);
    }
    // The bar's layout is the QHBoxLayout made in the constructor, so the cast holds; the stretch
    // pushes the buttons to one side.
    static_cast<QBoxLayout*>(row)->addStretch();
    m_buttonBar->setVisible(!buttons.isEmpty());
    updateButtons();
}

void KelvoReport::updateButtons()
{
    const QModelIndex current = m_resultGrid->currentIndex();
    // A grid row with no table row behind it (a negative sourceRow) does not count as a row for
    // buttons.
    const bool onRow = current.isValid() && m_model->sourceRow(current.row()) >= 0;
    for (QToolButton* button : m_buttonBar->findChildren<QToolButton*>())
        button->setEnabled(onRow && !isRunning());
}

QVariantList KelvoReport::rowValues(int gridRow) const
{
    QVariantList values;
    // A grid row is mapped to its table row so sorting or filtering does not change which values
    // are read.
    const qsizetype row = m_model->sourceRow(gridRow);
    if (row < 0)
        return values;
    const ResultTable& table = m_model->table();
    // Values are listed in table column order, the order LinkFeeds and PressButton receive
    // together with the columns.
    for (int c = 0; c < table.columnCount(); ++c)
        values << table.value(row, c);
    return values;
}

void KelvoReport::showRowMenu(ReportGrid& grid, const QPoint& at)
{
    if (!m_definition)
        return;
    ResultModel* model = grid.resultModel();
    const QModelIndex index = grid.indexAt(at);
    // Called reports are offered only for a data row of the plain grid; the distributed grid
    // offers at most tree expand and collapse.
    const bool onRow = &grid == m_resultGrid && index.isValid() && m_model->sourceRow(index.row()) >= 0;
    // Only the related reports the position may see are named.
    QList<CalledReport> called;
    if (onRow) {
        try {
            std::optional<repository::ReportAccess> access;
            for (const CalledReport& report : CalledReports(*m_definition)) {
                auto seen = m_calledSeen.constFind(report.id);
                if (seen == m_calledSeen.constEnd()) {
                    // The access object is created only when some report is not yet cached, and at
                    // most once per menu.
                    if (!access)
                        access.emplace(m_connection, m_environment.positionID);
                    seen = m_calledSeen.insert(report.id, access->maySee(report.id));
                }
                if (*seen)
                    called << report;
            }
        } catch (const db::DbError&) {
            // Sight already cached stays in m_calledSeen; only this menu offers nothing.
            called.clear(); // the rule cannot be read: nothing is offered
        }
    }
    // With nothing to offer and no tree, no menu pops up.
    if (called.isEmpty() && !model->isTree())
        return;
    // One menu, filled for the row; it is not modal, its choice opens the report.
    auto* menu = findChild<QMenu*>(QStringLiteral("mnuRow"));
    if (!menu) {
        menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("mnuRow"));
        menu->setLayoutDirection(Qt::RightToLeft);
    }
    menu->clear();
    for (const CalledReport& report : called) {
        QAction* open = menu->addAction(kOpenReportCaption.arg(report.title));
        open->setObjectName(QStringLiteral("mnuOpenReport%1").arg(report.id));
        // The row number is captured by value so the chosen report opens for the row that was
        // clicked.
        connect(open, &QAction::triggered, this, [this, report, row = index.row()] { openCalledReport(report, row); });
    }
    if (model->isTree()) {
        if (!called.isEmpty())
            menu->addSeparator();
        QAction* expand = menu->addAction(kExpandAllCaption);
        expand->setObjectName(QStringLiteral("mnuExpandAll"));
        // The model is the connection context, so the action does nothing once the model is gone.
        connect(expand, &QAction::triggered, model, [model] { model->setAllExpanded(true); });
        QAction* collapse = menu->addAction(kCollapseAllCaption);
        collapse->setObjectName(QStringLiteral("mnuCollapseAll"));
        connect(collapse, &QAction::triggered, model, [model] { model->setAllExpanded(false); });
    }
    menu->popup(grid.viewport()->mapToGlobal(at));
}

void KelvoReport::openCalledReport(const CalledReport& called, int gridRow)
{
    // A grid row with no table row behind it opens nothing.
    if (!m_definition || m_model->sourceRow(gridRow) < 0)
        return;
    m_commands.run([&] {
        front::CalledReportRun run;
        run.connectionString = m_connectionString;
        run.userID = m_environment.userID;
        run.employeeID = m_environment.employeeID;
        run.positionID = m_environment.positionID;
        run.reportID = called.id;
        run.title = called.title;
        // The new report's fed values come from the link, the row's columns and values, and this
        // run's parameter values.
        run.fed = LinkFeeds(*m_definition, called, m_model->table().columns(), rowValues(gridRow), m_values);
        m_windows.ShowCalledReport(run);
    });
}

void KelvoReport::pressButton(const ActionButton& button)
{
    const QModelIndex current = m_resultGrid->currentIndex();
    // A button works only on a data row of the plain grid, and never while a run is going.
    if (!m_definition || !current.isValid() || m_model->sourceRow(current.row()) < 0 || isRunning())
        return;
    if (!m_prompter.Confirm(kButtonTitle, kButtonQuestion.arg(button.caption, button.procedure)))
        return;
    bool pressed = false;
    m_commands.run(
        [&] {
            const db::ProcedureResult result =
                PressButton(m_connection, button, m_model->table().columns(), rowValues(current.row()));
            // pressed is set only after PressButton returns, so a failed procedure shows
            // kButtonFailedMessage and skips the run below.
            pressed = true;
            m_prompter.ShowMessage(kButtonTitle, ButtonOutcome(button, result));
        },
        kButtonFailedMessage.arg(button.procedure));
    if (!pressed)
        return;
    // The same run again, with the same values, to show what the procedure did.
    m_commands.run(
        [&] {
            m_environment.when = QDateTime::currentDateTime();
            const RunStatement statement = BuildRunStatement(*m_definition, m_values, m_environment);
            // The row is read before startRun resets the model, then kept so ended can restore it
            // when the new rows are in.
            const int kept = current.row();
            startRun(statement);
            m_keptRow = kept;
        },
        kRunFailedMessage);
}

} // namespace kelvo::presentation
