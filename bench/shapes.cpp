// The shapes of data that hurt a report run, generated in memory and fed in
// batches of 4,096 rows as the row stream delivers them: for each, the time
// it takes and the peak resident memory it adds (VmHWM, reset before each).
//   sorted stream   1,000,000 rows streaming into the grid's model sorted by a
//                   text column of 50,000 values: the window thread's time in
//                   total (target < 2 s)
//   quick filter    a number found in one of 1,000,000 rows of a text and
//                   two number columns, typed raw and grouped: a grouped one
//                   is also sought in each number as shown, so each is formatted
//   merge           one group of 200,000 rows with 50,000 distinct texts
//                   joined and an amount summed (target < 1 s)
//   distribution    20,000 keys x 200 values, 4,000,000 rows streamed through
//                   the distribution without keeping them (target < 10 s and
//                   < 1.5 GB)
//   unique cells    4,000 rows with unique keys, 1,000 unique values: the
//                   widest distribution allowed, sparse
//   tree 6 levels   1,000,000 rows of a 6-level tree arriving children
//                   before parents: the first screen (the first batch in the
//                   grid's model), then the tree built and shown from the
//                   last row (target < 1 s)
//   tree wide       1,000,000 children of one root, sorted by a text column
//   tree deep       a chain of 1,000,000 rows, each under the one before
//   persian sort    1,000,000 loaded rows sorted by a Persian text column of
//                   50,000 names, against a sort of the same rows by their
//                   bytes (the grid's order before the collation): target at
//                   most 1.5 times it
//
//   shapes [ROWS_SCALE [NAME]]   (a factor on every row count, 1 by default;
//                                 only the shapes whose name begins NAME)
#include "presentation/ReportRun.h"
#include "presentation/ResultModel.h"
#include "presentation/RowShaping.h"
#include "presentation/RowTree.h"

#include "PersianNames.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <functional>
#include <numeric>

using namespace kelvo;
using namespace kelvo::presentation;

namespace {

constexpr qsizetype kBatchRows = 4096;

qint64 StatusKib(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Resets the peak resident memory to the current one (Linux 4.0 on).
void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QByteArray g_only; // the shapes measured: those whose name begins so

void Measure(const char* name, const char* target, const std::function<QString()>& step)
{
    if (!QByteArray(name).startsWith(g_only))
        return;
    ResetPeak();
    const qint64 before = StatusKib("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    const QString outcome = step();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const double peak = double(StatusKib("VmHWM:") - before) / 1024;
    std::printf("%-15s %9.0f ms  peak +%7.1f MiB  (%s)  %s\n", name, ms, peak, target, qPrintable(outcome));
    std::fflush(stdout);
}

// Generates rows batch by batch: make(row, batch) appends one row.
void Stream(qsizetype rows, int columns, const std::function<void(qsizetype, db::RowBatch&)>& make,
            const std::function<void(const Batch&)>& take)
{
    for (qsizetype first = 0; first < rows; first += kBatchRows) {
        auto batch = std::make_shared<db::RowBatch>(columns);
        for (qsizetype r = first; r < std::min(rows, first + kBatchRows); ++r)
            make(r, *batch);
        batch->shrink();
        take(batch);
    }
}

// A text of one of count values, scattered over the rows.
QByteArray Name(qsizetype row, qsizetype count)
{
    return "مشتری " + QByteArray::number((row * 7919) % count);
}

// A tree of rows streamed as a hierarchical report's, then built and shown
// as the viewer does once the last row came. mother(k) gives node k's
// mother (-1 for a root); the rows arrive in a scrambled order.
QString TreeRun(qsizetype rows, const std::function<qsizetype(qsizetype)>& mother, bool sorted)
{
    const QStringList columns{"ID", "MotherID", "Name", "Amount"};
    ReportDefinition d;
    d.isTree = true;
    ColumnLayout amount;
    amount.columnNumber = 4;
    amount.makeSum = true;
    d.layout = {amount};
    QElapsedTimer clock;
    clock.start();
    ResultTable fetched(columns, {});
    ResultModel model;
    Presentation preview = PresentationOf(d, columns);
    PresentAsTree(preview, {0, 1}, nullptr);
    model.reset(preview);
    double firstScreen = -1;
    // A bijection that scatters the nodes over the arrival order.
    const auto node = [rows](qsizetype r) { return qsizetype((quint64(r) * 2654435761ULL + 12345) % quint64(rows)); };
    Stream(
        rows, 4,
        [&](qsizetype r, db::RowBatch& b) {
            const qsizetype k = rows > 1 ? node(r) : r;
            const qsizetype m = mother(k);
            const QByteArray name = Name(k, 50000);
            b.appendInteger(k);
            if (m < 0)
                b.appendNull();
            else
                b.appendInteger(m);
            b.appendText(name.constData(), name.size());
            b.appendInteger(k % 100);
        },
        [&](const Batch& batch) {
            fetched.append(batch);
            model.appendBatch(batch);
            if (firstScreen < 0)
                firstScreen = double(clock.nsecsElapsed()) / 1e6;
        });
    const double arrived = double(clock.nsecsElapsed()) / 1e6;
    QElapsedTimer step;
    step.start();
    ReportShaper shaper(d, columns, fetched.types());
    const ResultTable shaped = shaper.shapeTree(fetched, {0, 1});
    const auto tree = std::make_shared<const TreeOrder>(OrderAsTree(shaped, {0, 1}));
    const double ordered = double(step.nsecsElapsed()) / 1e6;
    step.start();
    Presentation shown = PresentationOf(d, shaped.columns());
    PresentAsTree(shown, {0, 1}, tree);
    model.reset(shown, shaped.types());
    for (const Batch& batch : shaped.batches())
        model.appendBatch(batch);
    model.finish();
    if (sorted)
        model.sort(2, Qt::AscendingOrder);
    const double grid = double(step.nsecsElapsed()) / 1e6;
    const int deepest = *std::max_element(tree->levels.begin(), tree->levels.end());
    const qsizetype marked = tree->markedRows;
    return QStringLiteral("first screen after %1 ms, last row after %2 ms; tree %3 ms (order and shaping %4 ms, "
                          "grid%5 %6 ms); %7 rows, %8 levels, %9 marked")
        .arg(firstScreen, 0, 'f', 0)
        .arg(arrived, 0, 'f', 0)
        .arg(ordered + grid, 0, 'f', 0)
        .arg(ordered, 0, 'f', 0)
        .arg(sorted ? QStringLiteral(" sorted") : QString())
        .arg(grid, 0, 'f', 0)
        .arg(model.rowCount() - 1)
        .arg(deepest + 1)
        .arg(marked);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const double scale = argc > 1 ? std::max(0.001, std::atof(argv[1])) : 1.0;
    g_only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    const auto rows = [scale](qsizetype n) { return std::max<qsizetype>(1, qsizetype(double(n) * scale)); };

    Measure("sorted stream", "target < 2000 ms in the model", [&] {
        ResultModel model;
        model.reset(Presentation::Plain({"ID", "Name", "Amount"}));
        model.sort(1, Qt::AscendingOrder);
        // The window thread's share: the model placing the rows, not their making.
        QElapsedTimer inModel;
        qint64 modelNs = 0;
        Stream(
            rows(1000000), 3,
            [](qsizetype r, db::RowBatch& b) {
                const QByteArray name = Name(r, 50000);
                b.appendInteger(r);
                b.appendText(name.constData(), name.size());
                b.appendReal(double(r % 1000) * 1.5);
            },
            [&](const Batch& batch) {
                inModel.start();
                model.appendBatch(batch);
                modelNs += inModel.nsecsElapsed();
            });
        inModel.start();
        model.finish();
        modelNs += inModel.nsecsElapsed();
        return QStringLiteral("%1 ms in the model, %2 rows, first %3")
            .arg(double(modelNs) / 1e6, 0, 'f', 0)
            .arg(model.rowCount())
            .arg(model.data(model.index(0, 1)).toString());
    });

    Measure("quick filter", "one pass over the rows", [&] {
        ResultModel model;
        model.reset(Presentation::Plain({"ID", "Name", "Amount"}));
        Stream(
            rows(1000000), 3,
            [](qsizetype r, db::RowBatch& b) {
                const QByteArray name = Name(r, 50000);
                b.appendInteger(r * 1000);
                b.appendText(name.constData(), name.size());
                b.appendReal(double(r % 1000) * 1.5);
            },
            [&](const Batch& batch) { model.appendBatch(batch); });
        model.finish();
        // The raw digits, then the grouped ones, which only shown numbers have.
        QStringList figures;
        for (const QString& text : {QStringLiteral("123456000"), QStringLiteral("123,456,000")}) {
            QElapsedTimer filtering;
            filtering.start();
            model.setFilterText(text);
            figures << QStringLiteral("\"%1\" %2 ms, %3 found")
                           .arg(text)
                           .arg(double(filtering.nsecsElapsed()) / 1e6, 0, 'f', 0)
                           .arg(model.writtenOrder()->size());
        }
        return figures.join(QStringLiteral("; "));
    });

    Measure("merge", "target < 1000 ms", [&] {
        MergeStep merge({"Key", "Value", "Amount"}, {MergeType::Base, MergeType::Distinct, MergeType::Sum});
        qsizetype merged = 0, joined = 0;
        const auto count = [&](const Batch& out) {
            merged += out->rowCount();
            for (qsizetype r = 0; r < out->rowCount(); ++r)
                joined += out->bytes(r, 1).size();
        };
        Stream(
            rows(200000), 3,
            [](qsizetype r, db::RowBatch& b) {
                const QByteArray name = Name(r, 50000);
                b.appendInteger(1);
                b.appendText(name.constData(), name.size());
                b.appendInteger(r % 100);
            },
            [&](const Batch& batch) { count(merge.add(batch)); });
        count(merge.finish());
        return QStringLiteral("%1 row of %2 bytes of joined texts").arg(merged).arg(joined);
    });

    const auto distribute = [&](qsizetype keys, qsizetype values, qsizetype total) {
        DistributeStep step({"Key", "Value", "Amount"}, {}, {1, {2}, {}});
        Stream(
            total, 3,
            [&](qsizetype r, db::RowBatch& b) {
                b.appendInteger(r % keys);
                b.appendInteger((r / keys) % values);
                b.appendInteger(r % 97);
            },
            [&](const Batch& batch) { step.add(batch); });
        const ResultTable table = step.finish();
        return QStringLiteral("%1 rows x %2 columns, %3 MiB")
            .arg(table.rowCount())
            .arg(table.columnCount())
            .arg(double(table.byteSize()) / (1 << 20), 0, 'f', 1);
    };
    Measure("distribution", "target < 10000 ms, < 1536 MiB",
            [&] { return distribute(rows(20000), 200, rows(20000) * 200); });
    Measure("unique cells", "sparse: memory of 4,000 cells", [&] {
        DistributeStep step({"Key", "Value", "Amount"}, {}, {1, {2}, {}});
        Stream(
            4000, 3,
            [](qsizetype r, db::RowBatch& b) {
                b.appendInteger(r);
                b.appendInteger(r % 1000);
                b.appendInteger(r);
            },
            [&](const Batch& batch) { step.add(batch); });
        const ResultTable table = step.finish();
        return QStringLiteral("%1 rows x %2 columns").arg(table.rowCount()).arg(table.columnCount());
    });

    // Six levels: 10 roots, then each level ten times the one above, the
    // rest on the sixth; a node's mother is scattered over the level above.
    const qsizetype treeRows = rows(1000000);
    std::vector<qsizetype> levelStart{0};
    for (qsizetype size = 10; levelStart.size() < 6; size *= 10)
        levelStart.push_back(std::min(treeRows, levelStart.back() + size));
    levelStart.push_back(treeRows);
    Measure("tree 6 levels", "target < 1000 ms from the last row", [&] {
        return TreeRun(
            treeRows,
            [&](qsizetype k) -> qsizetype {
                int level = 0;
                while (level + 1 < int(levelStart.size()) - 1 && k >= levelStart[size_t(level) + 1])
                    ++level;
                if (level == 0)
                    return -1;
                const qsizetype first = levelStart[size_t(level) - 1], size = levelStart[size_t(level)] - first;
                return size > 0 ? first + (k * 7919) % size : -1;
            },
            false);
    });
    Measure("tree wide", "one sibling list, sorted", [&] {
        return TreeRun(
            treeRows, [](qsizetype k) -> qsizetype { return k == 0 ? -1 : 0; }, true);
    });
    Measure("tree deep", "a chain", [&] {
        return TreeRun(
            treeRows, [](qsizetype k) -> qsizetype { return k - 1; }, false);
    });
    Measure("persian sort", "target < 1.5 x the byte order", [&] {
        ResultModel model;
        model.reset(Presentation::Plain({"ID", "Name"}));
        ResultTable bytes({"ID", "Name"}, {});
        Stream(
            rows(1000000), 2,
            [](qsizetype r, db::RowBatch& b) {
                const QByteArray name = bench::PersianName(r);
                b.appendInteger(r);
                b.appendText(name.constData(), name.size());
            },
            [&](const Batch& batch) {
                model.appendBatch(batch);
                bytes.append(batch);
            });
        model.finish();
        // The rows' order by their bytes, as the grid sorted before.
        QElapsedTimer timer;
        timer.start();
        std::vector<QByteArrayView> keys;
        keys.reserve(size_t(bytes.rowCount()));
        for (const Batch& batch : bytes.batches())
            for (qsizetype r = 0; r < batch->rowCount(); ++r)
                keys.push_back(batch->bytes(r, 1));
        std::vector<qsizetype> order(keys.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            const int c = keys[size_t(a)].compare(keys[size_t(b)]);
            return c != 0 ? c < 0 : a < b;
        });
        const double byteMs = double(timer.nsecsElapsed()) / 1e6;
        timer.start();
        model.sort(1, Qt::AscendingOrder);
        const double persianMs = double(timer.nsecsElapsed()) / 1e6;
        return QStringLiteral("Persian %1 ms, bytes %2 ms: %3 x; first %4")
            .arg(persianMs, 0, 'f', 0)
            .arg(byteMs, 0, 'f', 0)
            .arg(persianMs / byteMs, 0, 'f', 2)
            .arg(model.data(model.index(0, 1)).toString());
    });
    return 0;
}
