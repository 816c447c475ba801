#pragma once

#include "platform/db/DbError.h"
#include "presentation/Presentation.h"
#include "presentation/ReportDefinition.h"
#include "presentation/RowSink.h"
#include "presentation/RowTree.h"
#include "presentation/RunStatement.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace kelvo::db {
class Connection;
class RowStream;
} // namespace kelvo::db

namespace kelvo::presentation {

// The stored shaping of a report over its rows as they stream: the row
// expressions, then the merge; the distribution, when the report has one,
// takes the shaped rows and gives its table after the last.
class ReportShaper {
public:
    ReportShaper(const ReportDefinition& definition, const QStringList& columns, const QList<db::ColumnType>& types);
    ~ReportShaper();

    // The headings and types of the shaped rows.
    const QStringList& columns() const { return m_columns; }
    const QList<db::ColumnType>& types() const { return m_types; }
    // The shaped rows a fetched batch completes (the same batch when no
    // step changes rows); finish gives the rest.
    Batch add(const Batch& fetched);
    Batch finish();
    bool distributes() const;
    // Feeds shaped rows to the distribution.
    void distribute(const Batch& shaped);
    // The distributed table; throws TooManyColumns.
    ResultTable distributed() const;
    // A hierarchical report's rows shaped once every row came: in tree
    // order when the expressions or the merge read the row before, so that
    // they meet parents before children; the distribution takes them.
    // The fetched rows are let go as they are shaped.
    ResultTable shapeTree(ResultTable fetched, const TreeKeys& keys);
    int keyColumns() const;

private:
    struct Steps;
    std::unique_ptr<Steps> m_steps;
    bool m_changesRows = false; // expressions or a merge: their result depends on the rows' order
    QStringList m_columns;
    QList<db::ColumnType> m_types;
};

// One run of a report, from its definition to what a reader sees: the run
// statement with its values, the rows fetched, the rows shaped by the
// stored steps in their order, and the presentation of the rows shown (the
// distributed ones when the report distributes). A hierarchical report
// whose rows carry ID and MotherID is shaped as a tree once every row came:
// until then its rows are passed on as they were fetched. The grid runs it on a
// worker and keeps the rows; the command line runs it on its own thread
// and writes into a sink without keeping them.
class ReportRun final : public QObject {
    Q_OBJECT
public:
    ReportRun(ReportDefinition definition, RunStatement statement, QObject* parent = nullptr);
    ~ReportRun() override;

    // Runs the statement on a worker over a connection like this one; the
    // rows are kept and the signals follow.
    void start(const db::Connection& like);
    // Stops a running statement; cancelled() follows.
    void cancel();
    bool isRunning() const;

    // Runs the statement on this thread and writes the stored presentation
    // into the sink batch by batch; only a distribution holds rows (its
    // accumulators). progress hears the rows fetched so far. Returns the
    // rows fetched. Throws db::DbError and TooManyColumns.
    qint64 writeTo(db::Connection& db, RowSink& sink, const std::function<void(qint64 rows)>& progress = {});

    const ReportDefinition& definition() const { return m_definition; }
    const RunStatement& statement() const { return m_statement; }
    // The rows as the statement gave them.
    const ResultTable& fetched() const { return m_fetched; }
    // The rows after the expressions and the merge, and how they are shown.
    const ResultTable& shaped() const { return m_shaped; }
    const Presentation& shapedPresentation() const { return m_shapedPresentation; }
    // The distributed rows and their presentation, once every row came;
    // none when the report does not distribute or its distribution was
    // refused (shapingMessage says why).
    const std::optional<ResultTable>& distributed() const { return m_distributed; }
    const Presentation& distributedPresentation() const { return m_distributedPresentation; }
    const QString& shapingMessage() const { return m_shapingMessage; }
    bool hasRows() const { return m_fetched.columnCount() > 0; }
    // The rows are shaped as a tree; treeMarkedRows counts those put at the
    // root for a repeated ID or a cycle.
    bool isTree() const { return m_tree.has_value(); }
    qsizetype treeMarkedRows() const { return m_treeMarkedRows; }
    // Result sets with columns the procedure gave after the one shown.
    int otherResultSets() const { return m_otherResultSets; }

    // Shapes the rows fetched anew with a changed definition's shaping and
    // layout, without running the statement again.
    void reshape(const ReportDefinition& definition);

Q_SIGNALS:
    // The first result set with columns began: shapedPresentation holds its
    // headings.
    void started();
    // Shaped rows, as they come.
    void rowsShaped(kelvo::presentation::Batch batch);
    // The rows fetched so far, after each batch.
    void progressed(qint64 fetchedRows);
    // Every row came and the shaping is done; rows counts those of the
    // result set shown.
    void finished(qint64 rows);
    void failed(const kelvo::db::DbError& error);
    void cancelled(qint64 rows);

private:
    void begin(const QStringList& columns, const QList<db::ColumnType>& types);
    // Keeps a fetched batch and its shaped rows, which it returns.
    Batch shape(const Batch& fetched);
    void take(const Batch& batch);
    // Ends the shaping after the last row: the merge's last group (which it
    // returns), then the distribution.
    Batch complete();
    void distribute();

    ReportDefinition m_definition;
    RunStatement m_statement;
    std::unique_ptr<db::RowStream> m_stream;
    std::unique_ptr<ReportShaper> m_shaper;
    ResultTable m_fetched, m_shaped;
    Presentation m_shapedPresentation, m_distributedPresentation;
    std::optional<ResultTable> m_distributed;
    QString m_shapingMessage;
    std::optional<TreeKeys> m_tree;
    qsizetype m_treeMarkedRows = 0;
    int m_resultSet = -1; // the result set whose rows are taken
    int m_otherResultSets = 0;
    bool m_taking = false; // the current result set's rows are taken
};

} // namespace kelvo::presentation
