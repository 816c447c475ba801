#include "presentation/ui/ReportChart.h"

#include "front/UserSettings.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QHash>
#include <QLineSeries>
#include <QPieSeries>
#include <QScatterSeries>
#include <QValueAxis>

namespace kelvo::presentation {

namespace {

const QString kUnknownKindNote = QStringLiteral("نوع نمودار %1 شناخته نيست؛ نمودار خطي رسم شد.");
const QString kFirstRowsNote = QStringLiteral("%1 سطر نخست از %2 سطر رسم شد.");

// A value axis over the values, with round steps and grouped digits.
QValueAxis* ValueAxis(const QList<ChartSeries>& series, const QString& title)
{
    double smallest = 0, largest = 0;
    bool whole = true;
    for (const ChartSeries& s : series)
        for (double v : s.values) {
            smallest = std::min(smallest, v);
            largest = std::max(largest, v);
            whole = whole && v == std::floor(v);
        }
    auto* axis = new QValueAxis;
    axis->setRange(smallest, largest > smallest ? largest : smallest + 1);
    axis->applyNiceNumbers();
    axis->setLabelFormat(whole ? QStringLiteral("%.0f") : QStringLiteral("%.2f"));
    axis->setTitleText(title);
    return axis;
}

// A number as invisible characters (four of them for its base-4 digits),
// empty for 0: it tells repeated labels apart without showing.
QString InvisibleNumber(int n)
{
    static const QChar kDigits[] = {QChar(0x200B), QChar(0x200C), QChar(0x200D), QChar(0x2060)};
    QString text;
    for (; n > 0; n /= 4)
        text += kDigits[n % 4];
    return text;
}

// A series of points at 0, 1, 2 … along the categories; steps hold each
// value until the next category.
template <class Series>
Series* LineOf(const ChartSeries& s, bool step, Series* series)
{
    series->setName(s.label);
    for (qsizetype i = 0; i < s.values.size(); ++i) {
        if (step && i > 0)
            series->append(double(i), s.values[i - 1]);
        series->append(double(i), s.values[i]);
    }
    return series;
}

} // namespace

int ChartWidthFor(const ChartData& data, const QFont& font, std::optional<int> typeID)
{
    if (ChartKindOf(typeID) == ChartKind::Pie)
        return 0; // a pie takes the view as it is
    // Each category as wide as the widest label, within bounds.
    constexpr int kNarrowest = 22, kWidest = 200, kFrame = 160;
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& category : data.categories)
        widest = std::max(widest, metrics.horizontalAdvance(category));
    const int each = std::clamp(widest + 12, kNarrowest, kWidest);
    return int(data.categories.size()) * each + kFrame;
}

std::optional<ChartKind> ChartKindOf(std::optional<int> typeID)
{
    switch (typeID.value_or(kDefaultChartType)) {
    case 0:
    case 1:
        return ChartKind::Bar;
    case 2:
    case 3:
        return ChartKind::Line;
    case 4:
    case 5:
        return ChartKind::Area;
    case 6:
    case 7:
        return ChartKind::Step;
    case kPieChart:
        return ChartKind::Pie;
    case 16:
        return ChartKind::Points;
    default:
        return std::nullopt;
    }
}

QChart* MakeChart(const ChartData& data, std::optional<int> typeID, const QString& title)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    // Numbers in the user's digits, grouped by thousands.
    chart->setLocalizeNumbers(true);
    chart->setLocale(front::PersianDigitsChosen() ? QLocale(QLocale::Persian, QLocale::Iran)
                                                  : QLocale(QLocale::English, QLocale::UnitedStates));
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    const std::optional<ChartKind> known = ChartKindOf(typeID);
    const ChartKind kind = known.value_or(ChartKind::Line);
    QStringList notes;
    if (!known)
        notes << kUnknownKindNote.arg(typeID.value_or(-1));
    if (data.categories.size() < data.rows)
        notes << kFirstRowsNote.arg(data.categories.size()).arg(data.rows);
    const QString footnote = notes.join(QStringLiteral(" - "));
    chart->setProperty("footnote", footnote);
    if (!footnote.isEmpty())
        chart->setTitle(title + u'\n' + footnote);
    if (data.series.isEmpty())
        return chart;

    if (kind == ChartKind::Pie) {
        auto* pie = new QPieSeries;
        pie->setName(data.series.first().label);
        for (qsizetype i = 0; i < data.categories.size(); ++i)
            pie->append(data.categories[i], data.series.first().values.value(i));
        chart->addSeries(pie);
        return chart;
    }
    QValueAxis* y = ValueAxis(data.series, QString());
    chart->addAxis(y, Qt::AlignLeft);
    // Every row has its category, labelled in full (ChartWidthFor gives the
    // room); the axis takes a label once, so a repeated one is told apart
    // invisibly.
    auto* x = new QBarCategoryAxis;
    QHash<QString, int> repeats;
    QStringList labels;
    for (const QString& category : data.categories)
        labels << category + InvisibleNumber(repeats[category]++);
    x->append(labels);
    x->setTitleText(data.xTitle);
    x->setGridLineVisible(false);
    chart->addAxis(x, Qt::AlignBottom);
    if (kind == ChartKind::Bar) {
        auto* bars = new QBarSeries;
        for (const ChartSeries& s : data.series) {
            auto* set = new QBarSet(s.label);
            for (double v : s.values)
                *set << v;
            bars->append(set);
        }
        chart->addSeries(bars);
        bars->attachAxis(x);
        bars->attachAxis(y);
    } else {
        for (const ChartSeries& s : data.series) {
            QAbstractSeries* series = nullptr;
            if (kind == ChartKind::Area) {
                auto* area = new QAreaSeries(LineOf(s, false, new QLineSeries(chart))); // the chart keeps the line
                area->setName(s.label);
                series = area;
            } else if (kind == ChartKind::Points) {
                series = LineOf(s, false, new QScatterSeries);
            } else {
                series = LineOf(s, kind == ChartKind::Step, new QLineSeries);
            }
            chart->addSeries(series);
            series->attachAxis(x);
            series->attachAxis(y);
        }
    }
    // The running totals on an axis of their own, at the right.
    if (!data.cumulative.isEmpty()) {
        QValueAxis* totals = ValueAxis(data.cumulative, QStringLiteral("تجمعي"));
        chart->addAxis(totals, Qt::AlignRight);
        for (const ChartSeries& s : data.cumulative) {
            QLineSeries* line = LineOf(s, false, new QLineSeries);
            chart->addSeries(line);
            line->attachAxis(x);
            line->attachAxis(totals);
        }
    }
    return chart;
}

void ShowChart(QChartView& view, const ChartData& data, std::optional<int> typeID, const QString& title)
{
    view.setMinimumWidth(ChartWidthFor(data, view.font(), typeID));
    QChart* before = view.chart();
    view.setChart(MakeChart(data, typeID, title));
    delete before; // the view gives its old chart back to whoever set it
}

} // namespace kelvo::presentation
