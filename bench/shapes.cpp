// The shapes of data that hurt a report run, generated in memory and fed in
// batches of 4,096 rows as the row stream delivers them: for each, the time
// it takes and the peak resident memory it adds (VmHWM, reset before each).
//   sorted stream   1,000,000 rows streaming into the grid's model sorted by a
//                   text column of 50,000 values: the window thread's time in
//                   total (target < 2 s)
//   merge           one group of 200,000 rows with 50,000 distinct texts
//                   joined and an amount summed (target < 1 s)
//   distribution    20,000 keys x 200 values, 4,000,000 rows streamed through
//                   the distribution without keeping them (target < 10 s and
//                   < 1.5 GB)
//   unique cells    4,000 rows with unique keys, 1,000 unique values: the
//                   widest distribution allowed, sparse
//
//   shapes [ROWS_SCALE]   (a factor on every row count, 1 by default)
#include "presentation/ResultModel.h"
#include "presentation/RowShaping.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <functional>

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

void Measure(const char* name, const char* target, const std::function<QString()>& step)
{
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const double scale = argc > 1 ? std::max(0.001, std::atof(argv[1])) : 1.0;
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

    Measure("merge", "target < 1000 ms", [&] {
        MergeStep merge(3, {MergeType::Base, MergeType::Distinct, MergeType::Sum});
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
        return QStringLiteral("%1 rows x %2 columns, %3 MiB").arg(table.rowCount()).arg(table.columnCount()).arg(
            double(table.byteSize()) / (1 << 20), 0, 'f', 1);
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
    return 0;
}
