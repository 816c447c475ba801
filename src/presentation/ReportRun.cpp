#include "presentation/ReportRun.h"

#include "platform/db/Connection.h"
#include "platform/db/RowStream.h"
#include "presentation/BatchPipeline.h"
#include "presentation/ReportExport.h"
#include "presentation/RowExpressions.h"
#include "presentation/RowShaping.h"

namespace kelvo::presentation {

namespace {

// The rows' keys of a hierarchical report; none for any other.
std::optional<TreeKeys> TreeKeysOf(const ReportDefinition& definition, const QStringList& columns)
{
    return definition.isTree ? FindTreeKeys(columns) : std::nullopt;
}

// The presentation of a table of a report's rows: a tree's when the report
// is hierarchical and the rows carry ID and MotherID, in tree order once
// they are all in (ordered).
Presentation ShownAs(const ReportDefinition& definition, const ResultTable& table, bool ordered,
                     bool distributed = false, int keyColumns = 1)
{
    Presentation p = PresentationOf(definition, table.columns(), distributed, keyColumns);
    p.setTypes(table.types());
    if (const std::optional<TreeKeys> keys = TreeKeysOf(definition, table.columns()))
        PresentAsTree(p, *keys, ordered ? std::make_shared<const TreeOrder>(OrderAsTree(table, *keys)) : nullptr);
    return p;
}

// Writes a whole table under a presentation, with its totals row.
void WriteTable(RowSink& sink, const ResultTable& table, const Presentation& presentation)
{
    WriteShownRows(sink, presentation, table, nullptr, ColumnTotals(table, presentation));
}

} // namespace

struct ReportShaper::Steps {
    RowExpressionStep expressions;
    MergeStep merge;
    std::optional<DistributeStep> distribution;
};

ReportShaper::ReportShaper(const ReportDefinition& d, const QStringList& columns, const QList<db::ColumnType>& types)
    : m_columns(RowExpressionStep::columns(columns, d.expressions)), m_types(types)
{
    m_types.resize(columns.size(), db::ColumnType::Unknown);
    m_types.resize(m_columns.size(), db::ColumnType::Real);
    m_changesRows = !d.expressions.isEmpty() || (d.isMerged && !d.mergeTypes().isEmpty());
    m_steps = std::make_unique<Steps>(Steps{RowExpressionStep(int(columns.size()), d.expressions),
                                            MergeStep(m_columns, d.isMerged ? d.mergeTypes() : QList<MergeType>()),
                                            std::nullopt});
    if (d.makeTranspose) {
        m_steps->distribution.emplace(m_columns, m_types, d.distribution());
        if (!m_steps->distribution->distributes())
            m_steps->distribution.reset();
    }
}

ReportShaper::~ReportShaper() = default;

Batch ReportShaper::add(const Batch& fetched)
{
    return m_steps->merge.add(m_steps->expressions.add(fetched));
}

Batch ReportShaper::finish()
{
    return m_steps->merge.finish();
}

bool ReportShaper::distributes() const
{
    return m_steps->distribution.has_value();
}

void ReportShaper::distribute(const Batch& shaped)
{
    if (m_steps->distribution)
        m_steps->distribution->add(shaped);
}

ResultTable ReportShaper::distributed() const
{
    return m_steps->distribution ? m_steps->distribution->finish() : ResultTable();
}

ResultTable ReportShaper::shapeTree(ResultTable fetched, const TreeKeys& keys)
{
    // Steps that read the row before need the tree order first; the shaped
    // rows' own ID and MotherID then give their tree (a merged row keeps
    // its first row's ID, which its rows' children then name).
    if (m_changesRows)
        fetched = Reordered(fetched, OrderAsTree(fetched, keys).rows);
    m_steps->merge.keepTree(keys.id, keys.mother);
    ResultTable shaped(m_columns, m_types);
    const auto take = [&](const Batch& batch) {
        shaped.append(batch);
        distribute(batch);
    };
    // Each batch is let go once shaped, so that the rows are not held twice.
    std::vector<Batch> batches = fetched.batches();
    fetched = ResultTable();
    for (Batch& batch : batches) {
        take(add(batch));
        batch.reset();
    }
    take(finish());
    return shaped;
}

int ReportShaper::keyColumns() const
{
    return m_steps->distribution ? m_steps->distribution->keyColumns() : 1;
}

ReportRun::ReportRun(ReportDefinition definition, RunStatement statement, QObject* parent)
    : QObject(parent), m_definition(std::move(definition)), m_statement(std::move(statement))
{
}

ReportRun::~ReportRun() = default;

void ReportRun::begin(const QStringList& columns, const QList<db::ColumnType>& types)
{
    m_fetched = ResultTable(columns, types);
    m_shaper = std::make_unique<ReportShaper>(m_definition, columns, types);
    m_tree = TreeKeysOf(m_definition, columns);
    m_treeMarkedRows = 0;
    // A tree's rows are passed on as fetched until every row came.
    m_shaped = m_tree ? ResultTable(columns, types) : ResultTable(m_shaper->columns(), m_shaper->types());
    m_shapedPresentation = ShownAs(m_definition, m_shaped, false);
    m_distributed.reset();
    m_shapingMessage.clear();
}

Batch ReportRun::shape(const Batch& fetched)
{
    m_fetched.append(fetched);
    if (m_tree)
        return fetched;
    const Batch shaped = m_shaper->add(fetched);
    m_shaped.append(shaped);
    // The distribution takes the rows as they come, so that its end costs
    // only its output.
    m_shaper->distribute(shaped);
    return shaped;
}

void ReportRun::take(const Batch& batch)
{
    const Batch shaped = shape(batch);
    if (shaped && shaped->rowCount() > 0)
        Q_EMIT rowsShaped(shaped);
    Q_EMIT progressed(m_fetched.rowCount());
}

Batch ReportRun::complete()
{
    if (!m_shaper)
        return {};
    if (m_tree) {
        m_shaped = m_shaper->shapeTree(m_fetched, *m_tree);
        m_shapedPresentation = ShownAs(m_definition, m_shaped, true);
        m_treeMarkedRows = m_shapedPresentation.tree ? m_shapedPresentation.tree->markedRows : 0;
        if (m_shaper->distributes())
            distribute();
        return {};
    }
    const Batch last = m_shaper->finish();
    m_shaped.append(last);
    m_shaper->distribute(last);
    if (m_shaper->distributes())
        distribute();
    return last;
}

void ReportRun::distribute()
{
    try {
        m_distributed = m_shaper->distributed();
        m_distributedPresentation = ShownAs(m_definition, *m_distributed, true, true, m_shaper->keyColumns());
    } catch (const TooManyColumns& e) {
        m_shapingMessage = e.message();
    }
}

void ReportRun::start(const db::Connection& like)
{
    m_stream = std::make_unique<db::RowStream>(like, m_statement.sql, m_statement.values);
    // A query only reads; a procedure does what the host's procedure does.
    m_stream->setReadOnly(!m_definition.isStoredProcedure);
    connect(m_stream.get(), &db::RowStream::resultSetStarted, this,
            [this](int resultSet, const QStringList& columns, const QList<db::ColumnType>& types) {
                // The rows shown are those of the first result set with
                // columns; later ones are only counted.
                m_taking = m_resultSet < 0 && !columns.isEmpty();
                if (!m_taking) {
                    if (m_resultSet >= 0 && !columns.isEmpty())
                        ++m_otherResultSets;
                    return;
                }
                m_resultSet = resultSet;
                begin(columns, types);
                Q_EMIT started();
            });
    connect(m_stream.get(), &db::RowStream::batchReady, this, [this](const Batch& batch, qint64) {
        if (m_taking)
            take(batch);
    });
    connect(m_stream.get(), &db::RowStream::finished, this, [this](qint64) {
        const Batch last = complete();
        if (last && last->rowCount() > 0)
            Q_EMIT rowsShaped(last);
        Q_EMIT finished(m_fetched.rowCount());
    });
    connect(m_stream.get(), &db::RowStream::cancelled, this, &ReportRun::cancelled);
    connect(m_stream.get(), &db::RowStream::failed, this, &ReportRun::failed);
    m_stream->start();
}

void ReportRun::cancel()
{
    if (m_stream)
        m_stream->cancel();
}

bool ReportRun::isRunning() const
{
    return m_stream && m_stream->isRunning();
}

qint64 ReportRun::writeTo(db::Connection& db, RowSink& sink, const std::function<void(qint64)>& progress)
{
    std::optional<db::Connection::ReadOnly> reading;
    if (!m_definition.isStoredProcedure)
        reading.emplace(db);
    db::RowReader reader(db, m_statement.sql, m_statement.values);
    while (reader.columns().isEmpty() && reader.nextResultSet()) {
    }
    ReportShaper shaper(m_definition, reader.columns(), reader.columnTypes());
    const std::optional<TreeKeys> tree = TreeKeysOf(m_definition, reader.columns());
    const bool distributes = shaper.distributes();
    // A tree, like a distribution, needs every row before its first is
    // written; other rows are written as they are shaped.
    const bool streams = !distributes && !tree;
    Presentation shaped = PresentationOf(m_definition, shaper.columns());
    shaped.setTypes(shaper.types());
    TotalsAccumulator totals(shaped);
    if (streams)
        sink.begin(shaped);
    const auto pass = [&](const Batch& batch) {
        if (!batch || batch->rowCount() == 0)
            return;
        if (!streams) {
            shaper.distribute(batch);
            return;
        }
        totals.add(*batch);
        sink.writeBatch(*batch);
    };
    ResultTable held(reader.columns(), reader.columnTypes());
    {
        // The rows are shaped and written on a worker while the next ones
        // are read here, on the connection's own thread.
        BatchPipeline pipeline(
            [&](const Batch& batch) {
                if (tree)
                    held.append(batch);
                else
                    pass(shaper.add(batch));
            },
            sink.writesOffMainThread());
        for (auto batch = std::make_shared<db::RowBatch>(); reader.next(*batch);
             batch = std::make_shared<db::RowBatch>()) {
            if (!pipeline.push(batch))
                break;
            if (progress)
                progress(reader.rowsRead());
        }
        pipeline.finish();
    }
    ResultTable treeRows;
    if (tree)
        treeRows = shaper.shapeTree(std::move(held), *tree);
    else
        pass(shaper.finish());
    const qint64 rows = reader.rowsRead();
    m_otherResultSets = 0;
    while (reader.nextResultSet())
        if (!reader.columns().isEmpty())
            ++m_otherResultSets;
    if (streams) {
        sink.writeTotals(totals.totals());
        return rows;
    }
    if (!distributes) {
        const Presentation presentation = ShownAs(m_definition, treeRows, true);
        m_treeMarkedRows = presentation.tree ? presentation.tree->markedRows : 0;
        WriteTable(sink, treeRows, presentation);
        return rows;
    }
    const ResultTable table = shaper.distributed();
    WriteTable(sink, table, ShownAs(m_definition, table, true, true, shaper.keyColumns()));
    return rows;
}

void ReportRun::reshape(const ReportDefinition& definition)
{
    m_definition = definition;
    if (!hasRows())
        return;
    const ResultTable fetched = m_fetched;
    begin(fetched.columns(), fetched.types());
    for (const Batch& batch : fetched.batches())
        shape(batch);
    complete();
}

} // namespace kelvo::presentation
