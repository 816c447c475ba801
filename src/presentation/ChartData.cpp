/*
 * Turns a result table and a chart definition into the labels and series a chart draws.
 * BuildChartData reads at most kMostChartRows rows but still records the full row count.
 * AccumulateChart adds running totals of each series; BuildChartData calls it itself when the
 * definition asks for them.
 */
#include "presentation/ChartData.h"

#include <algorithm>

namespace kelvo::presentation {

ChartData BuildChartData(const ResultTable& table, const ChartDefinition& d)
{
    ChartData data;
    // The definition counts grid columns from 1, so column 1 is result column 0. An axis column
    // outside the result, or no vertical columns at all, returns empty data.
    const int x = d.xColumn - 1;
    if (x < 0 || x >= table.columnCount() || d.yColumns.isEmpty())
        return data;
    data.xTitle = table.columns()[x];
    data.rows = table.rowCount();
    const qsizetype drawn = std::min(table.rowCount(), kMostChartRows);
    // A chart draws its values: a double is exact enough for a bar's height.
    const auto number = [&](qsizetype row, int column) {
        const std::optional<Number> n = table.cellNumber(row, column);
        // A cell with no number, such as NULL or text, is drawn as 0.
        return n ? n->toDouble() : 0.0;
    };
    const bool pie = d.typeID == kPieChart;
    // A pie uses only the first vertical column. If that column is out of range, the chart has no
    // categories and no series.
    if (pie) {
        const int y = d.yColumns.first() - 1;
        if (y < 0 || y >= table.columnCount())
            return data;
        ChartSeries s{table.columns()[y], {}};
        for (qsizetype r = 0; r < drawn; ++r) {
            data.categories << table.text(r, x);
            s.values << number(r, y);
        }
        data.series << s;
    } else {
        for (qsizetype r = 0; r < drawn; ++r)
            data.categories << table.text(r, x);
        for (int column : d.yColumns) {
            const int y = column - 1;
            // A vertical column outside the result is skipped, so there can be fewer series than
            // listed columns.
            if (y < 0 || y >= table.columnCount())
                continue;
            ChartSeries s{table.columns()[y], {}};
            for (qsizetype r = 0; r < drawn; ++r)
                s.values << number(r, y);
            data.series << s;
        }
    }
    if (d.accumulate)
        AccumulateChart(data, true);
    return data;
}

void AccumulateChart(ChartData& data, bool accumulate)
{
    // Clearing first makes a second call replace the running totals rather than add more. Called
    // with false, it only drops them.
    data.cumulative.clear();
    if (!accumulate)
        return;
    for (const ChartSeries& s : data.series) {
        // The suffix is the same word as kAccumulateCaption.
        ChartSeries running{s.label + QStringLiteral(" (تجمعي)"), {}};
        double total = 0;
        for (double v : s.values)
            running.values << (total += v);
        data.cumulative << running;
    }
}

} // namespace kelvo::presentation
