#pragma once

#include "presentation/ResultTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A report's chart as numbers: what the chart definition takes from the
// result rows.
namespace kelvo::presentation {

// The chart kinds by their stored codes.
inline constexpr int kPieChart = 14;
inline constexpr int kDefaultChartType = 3; // two-dimensional line

struct ChartDefinition {
    int xColumn = -1;    // grid column of the horizontal axis (result column + 1)
    QList<int> yColumns; // grid columns of the vertical axis, in list order
    std::optional<int> typeID;
    bool accumulate = false;
    bool showWithReport = false;
};

struct ChartSeries {
    QString label;
    QList<double> values; // one per category, in the column's own units
};

// The rows a chart draws at most; past them it draws the first and says so.
inline constexpr qsizetype kMostChartRows = 2000;

struct ChartData {
    QStringList categories; // the horizontal axis's labels, one per row drawn
    qsizetype rows = 0;     // the result's rows, drawn or not
    QList<ChartSeries> series;
    QList<ChartSeries> cumulative; // the running totals of each series, when asked for
    QString xTitle;
};

// The chart's numbers from the result rows, every row and in their own
// units; a pie has one series labelled with the first vertical column's
// heading and one category per row.
ChartData BuildChartData(const ResultTable& table, const ChartDefinition& definition);
// Adds (or drops) the running totals of each series, drawn on an axis of
// their own so that the rows' own values stay readable beside them.
void AccumulateChart(ChartData& data, bool accumulate);

} // namespace kelvo::presentation
