#pragma once

#include "front/ui/Commands.h"
#include "platform/db/Connection.h"
#include "presentation/ReportDefinition.h"
#include "presentation/ReportExport.h"
#include "presentation/RowActions.h"
#include "presentation/RunStatement.h"

#include <QElapsedTimer>
#include <QHash>
#include <QWidget>

#include <memory>
#include <optional>

class QChartView;
class QLabel;
class QPagedPaintDevice;
class QLineEdit;
class QScrollArea;
class QToolButton;

namespace kelvo::front {
class Prompter;
class Windows;
} // namespace kelvo::front

namespace kelvo::presentation {

class ReportGrid;
class ReportRun;
class ResultModel;

// The report display control ("KelvoReport.KelvoReport1"): runs a stored
// report and shows its result. The window that hosts it sets the connection
// string and the identity, then calls RunReport. The control reads the
// definition, asks for the shown parameters on its parameter form, and
// shows a ReportRun: the statement runs on a worker thread (a progress line
// and a Cancel button while the rows arrive; the first rows show at once,
// shaped as they come) and ResultGrid shows its presentation, with a totals
// row and the grid row height; a distributed report shows AlternateGrid
// once every row is in. The grid sorts by a heading and filters on a text;
// the control's menu writes what is shown (its order, filter and totals
// row) to CSV, Excel or PDF, and prints it.
//
// A row leads on: when the report calls other reports, a double-click or the
// row's context menu opens one in a new viewer, its parameters fed from the
// row and from this run's parameter values; the report's action buttons,
// above the grid, call their procedures with the current row's values and
// then run the report again.
class KelvoReport final : public QWidget {
    Q_OBJECT
public:
    KelvoReport(front::Prompter& prompter, front::Windows& windows, QWidget* parent = nullptr);
    ~KelvoReport() override;

    void setOleConnectionString(const QString& connectionString);
    const QString& OleConnectionString() const { return m_connectionString; }
    void setUserID(qint16 id) { m_environment.userID = id; }
    void setEmployeeID(qint16 id) { m_environment.employeeID = id; }
    void setPositionID(qint16 id) { m_environment.positionID = id; }

    // Runs report reportID; caller and extra are kept for the calling
    // report's feeds. Returns when the run has started (or was refused).
    void RunReport(qint32 reportID, const QString& caller = {}, const QString& extra = {});
    // Runs a report opened from a row of another: the fed parameters take
    // these values; the form asks only when a shown parameter is not fed.
    void RunCalledReport(qint32 reportID, const ParameterValues& fed);
    // Whether the control's position may not see the report; a refusal (or
    // a failure to read the access rows) is shown.
    bool RefusesSight(qint32 reportID);
    // Reads the report's links and buttons anew, after they were edited.
    void ReloadRowActions();
    // Opens the called report from a row of the grid shown.
    void openCalledReport(const CalledReport& called, int gridRow);
    // Presses an action button on the current row.
    void pressButton(const ActionButton& button);
    // Reads the report's shaping anew (expressions, merge, distribution,
    // colours, layout) and applies it to the rows already fetched, without
    // running the statement again.
    void RefreshReport();
    void ReapplyLayout();
    ReportGrid* ResultGrid() const { return m_resultGrid; }
    ReportGrid* AlternateGrid() const { return m_alternateGrid; }
    // The stored chart beside the result; hidden unless the report shows one.
    QChartView* ChartView() const { return m_chartView; }
    bool AlternateShown() const { return m_alternateShown; }
    bool IsTreeReport() const { return m_definition && m_definition->isTree; }

    // Stops a running report; the rows already shown stay.
    void cancel();
    bool isRunning() const;
    // Writes the rows shown to a file; throws OutputError when it
    // cannot be written.
    void exportTo(ExportFormat format, const QString& path);
    // Asks for a file (through Windows) and writes the rows shown to it; a
    // failure is shown.
    void chooseExport(ExportFormat format);
    // The rows shown on the pages of a printer or a file, as the PDF export
    // draws them.
    void printTo(QPagedPaintDevice& device);
    // The print preview, from which the pages are printed.
    void printPreview();
    const std::optional<ReportDefinition>& definition() const { return m_definition; }
    // The run shown; null before the first.
    const ReportRun* currentRun() const { return m_run.get(); }

    // The report's title and its parameter values as the user gave them,
    // for the window's title; empty before the first run.
    QString caption() const { return TitledCaption(m_definition ? m_definition->title : QString()); }
    // A title followed by the parameter values of the run shown, if any.
    QString TitledCaption(const QString& title) const
    {
        return m_valuesCaption.isEmpty() ? title : title + QStringLiteral(" — ") + m_valuesCaption;
    }

Q_SIGNALS:
    // A run ended: all its rows came, it failed, or it was cancelled.
    void runEnded();
    // A run started with a new caption.
    void captionChanged(const QString& caption);

private:
    // Says that the report still runs, when it does: files and paper wait
    // for its end.
    bool refusedWhileRunning();
    void run(qint32 reportID, const ParameterValues& fed, bool askAlways);
    void startRun(const RunStatement& statement);
    // Lets go of the run shown: cancelled, cut off from the grid, deleted later.
    void dropRun();
    void buildButtonBar();
    void showRowCount();
    // Columns no layout sizes take the width of their heading and first
    // rows, within a bound.
    void fitColumnWidths();
    void openWrittenFolder();
    void updateButtons();
    // The row menu of a grid: the reports a row opens, and for a tree,
    // opening and closing every row.
    void showRowMenu(ReportGrid& grid, const QPoint& at);
    QVariantList rowValues(int gridRow) const;
    void applyLayout();
    // Shows the run's shaped rows anew (after a reshape), then what the end
    // of a run shows.
    void showShaped();
    // The distributed grid, the colours, the totals and the chart, once
    // every row is in.
    void showCompleted();
    ResultModel& shownModel() const;
    void showProgress(qint64 rows);
    void ended(const QString& status);

    front::Prompter& m_prompter;
    front::Windows& m_windows;
    front::CommandRunner m_commands;
    QString m_connectionString;
    db::Connection m_connection;
    RunEnvironment m_environment;
    std::optional<ReportDefinition> m_definition;
    QString m_doneStatus;        // how the last run ended
    bool m_allRowsCame = false;  // the last run ended with all its rows
    bool m_widthsFitted = false; // the run's first rows fitted the columns
    QString m_writtenFolder;     // where the last file was written
    QToolButton* m_openFolder = nullptr;
    QString m_valuesCaption; // the parameter values of the run shown, as shown
    // Whether the position may see each related report, read once per run
    // (and again when the links are reloaded).
    QHash<qint32, bool> m_calledSeen;
    QString m_caller;
    ParameterValues m_values; // of the last run
    int m_keptRow = -1;       // the current row to restore after a run again
    ResultModel* m_model;
    ResultModel* m_alternateModel;
    bool m_alternateShown = false;
    ReportGrid* m_resultGrid;
    ReportGrid* m_alternateGrid;
    QLineEdit* m_filter;
    QLabel* m_progress;
    QToolButton* m_cancel;
    QToolButton* m_export;
    QWidget* m_buttonBar;
    QChartView* m_chartView;
    QScrollArea* m_chartScroll = nullptr; // holds the chart view
    std::unique_ptr<ReportRun> m_run;
    QElapsedTimer m_clock;
};

} // namespace kelvo::presentation
