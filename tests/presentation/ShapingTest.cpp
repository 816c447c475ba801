// The shaping steps over fetched rows: row expressions, row merge,
// distribution into columns and row colours, on small tables.
#include "presentation/ChartData.h"
#include "presentation/RowExpressions.h"
#include "presentation/RowShaping.h"
#include "presentation/RowTree.h"
#include "support/QStringPrinter.h"

#include "presentation/ui/ReportChart.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::presentation;

namespace {

// A table of these columns and rows, split into batches of two rows so that
// every step crosses a batch boundary.
ResultTable Table(const QStringList& columns, const QList<QVariantList>& rows)
{
    ResultTable table(columns, QList<db::ColumnType>(columns.size(), db::ColumnType::Text));
    for (qsizetype r = 0; r < rows.size(); r += 2) {
        auto batch = std::make_shared<db::RowBatch>(int(columns.size()));
        for (qsizetype i = r; i < std::min(rows.size(), r + 2); ++i)
            for (const QVariant& v : rows[i])
                batch->appendValue(v);
        table.append(batch);
    }
    return table;
}

QList<QStringList> Texts(const ResultTable& table)
{
    QList<QStringList> rows;
    for (qsizetype r = 0; r < table.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < table.columnCount(); ++c)
            row << table.text(r, c);
        rows << row;
    }
    return rows;
}

// The value of a formula over rows of whole numbers, as exact text; empty
// for none.
QString Evaluate(const QString& text, const QList<qint64>& current, const QList<qint64>& previous)
{
    const std::optional<ExpressionFormula> f = ExpressionFormula::parse(text);
    if (!f)
        return {};
    const auto cells = [](const QList<qint64>& row) {
        return [row](int i) {
            return i >= 1 && i <= row.size() ? std::optional<Number>(Number::Whole(row[i - 1])) : std::nullopt;
        };
    };
    const std::optional<Number> value =
        f->evaluate(cells(current), previous.isEmpty() ? ExpressionFormula::Cells([](int) { return std::nullopt; })
                                                       : ExpressionFormula::Cells(cells(previous)));
    return value ? value->toText() : QString();
}

} // namespace

TEST(RowExpressionFormulas, ReadNumbersReferencesOperatorsAndParentheses)
{
    const QList<qint64> current{2, 10, 4, 0, 5, 6, 7, 8, 9, 10, 11, 120};
    const QList<qint64> previous{1, 3};
    // Whole numbers stay whole under + - *; a quotient has six places.
    const struct {
        const char* text;
        const char* value;
    } cases[] = {
        {"C1+C2", "12"},
        {"C2-C1*C3", "2"},
        {"(C2-C1)*C3", "32"},
        {"C2/C3", "2.500000"},
        {"C12", "120"},
        {"C12-C1", "118"},
        {"P2+C1", "5"},
        {"-C1+3", "1"},
        {"1.5*2", "3.0"},
        {"C2/C4", ""},
        {"C13", ""},
        {"C0", ""},
        {"۲*C1", "4"},
        {" C1 + 1 ", "3"},
        {"C2/(C1-2)", ""},
        {"C2-C1-C3", "4"},
        {"C12/C1/C1", "30.000000"},
        {"-(C1+C2)", "-12"},
        {"--C1", "2"},
        {"C3*-C1", "-8"},
        {"-C1*C3", "-8"},
        {"C2-(-C1)", "12"},
        {"((C1))", "2"},
        {"C4/C4+1", ""},
        {"0.1+0.2-0.3", "0.0"},
        {"C2/3", "3.333333"},
        {"2/3*3", "2.000001"},
        {"C1*0.125", "0.250"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Evaluate(QString::fromUtf8(c.text), current, previous), QString::fromUtf8(c.value)) << c.text;
    // On the first row there is no previous row.
    EXPECT_EQ(Evaluate("P1+C1", current, {}), "");
    for (const char* bad : {"", "C", "1+", "(C1", "C1)", "C1 C2", "X1", "C1**2"})
        EXPECT_FALSE(ExpressionFormula::parse(bad)) << bad;
}

// A stored expression nested or chained to any length reads and works out
// without exhausting the call stack, so opening its report cannot end the host.
TEST(RowExpressionFormulas, DeepAndLongExpressionsReadAndWorkOut)
{
    const int n = 100000;
    const QString nested = QString(n, u'(') + QStringLiteral("C1") + QString(n, u')');
    EXPECT_EQ(Evaluate(nested, {2}, {}), "2");
    QString chained = QStringLiteral("C1");
    for (int i = 0; i < n; ++i)
        chained += QStringLiteral("+1");
    EXPECT_EQ(Evaluate(chained, {2}, {}), QString::number(n + 2));
    EXPECT_EQ(Evaluate(QString(n, u'-') + QStringLiteral("C1"), {2}, {}), "2");
    EXPECT_FALSE(ExpressionFormula::parse(QString(n, u'(') + QStringLiteral("C1") + QString(n - 1, u')')));
}

TEST(RowExpressionFormulas, FarsiReadsColumnTwelveBeforeColumnOne)
{
    const QStringList headings{"رديف", "الف", "ب", "پ", "ت", "ث", "ج", "چ", "ح", "خ", "د", "ذ", "ر"};
    EXPECT_EQ(FarsiExpression("C3-P3", headings), "پ (سطر جاري)-پ (سطر قبلي)");
    EXPECT_EQ(FarsiExpression("C12+C1", headings), "ر (سطر جاري)+الف (سطر جاري)");
}

TEST(RowExpressionColumns, FollowTheResultWithARunningTotalAndTheSignFilters)
{
    const ResultTable table = Table({"ماه", "مبلغ"}, {{"1", 100}, {"2", -40}, {"3", 25}, {"4", QVariant()}, {"5", 10}});
    const QList<RowExpression> expressions{
        {"جمع", "P3+C2", "C2", std::nullopt}, // running total: grid column 3 is itself
        {"تغيير", "C2-P2", "", true},         // only positive changes; the first row uses the general one
        {"منفي", "C2", "", false},
        {"نسبت", "C2/(C2-C2)", "", std::nullopt},
    };
    const ResultTable shaped = AddRowExpressions(table, expressions);
    EXPECT_EQ(shaped.columns(), (QStringList{"ماه", "مبلغ", "جمع", "تغيير", "منفي", "نسبت"}));
    EXPECT_EQ(Texts(shaped), (QList<QStringList>{
                                 {"1", "100", "100", "", "", ""},
                                 {"2", "-40", "60", "", "-40", ""},
                                 {"3", "25", "85", "65", "", ""},
                                 {"4", "", "", "", "", ""},
                                 {"5", "10", "", "", "", ""},
                             }));
}

// A tree's rows merged in tree order: a row whose parent was merged into
// another names that one instead, so it keeps its place under the group
// and none is put at the root (batches of two rows: groups cross them).
TEST(RowMerge, InATreeTheChildrenOfAMergedRowHangUnderItsGroup)
{
    const ResultTable table = Table(
        {"ID", "MotherID", "واحد", "حقوق"},
        {{1, QVariant(), "الف", 10}, {2, 1, "ب", 5}, {3, 2, "ب", 4}, {4, 3, "ج", 1}, {5, 4, "ج", 2}, {6, 5, "د", 7}});
    MergeStep merge(table.columns(), {MergeType::First, MergeType::First, MergeType::Base, MergeType::Sum});
    merge.keepTree(0, 1);
    ResultTable merged(table.columns(), table.types());
    for (const Batch& batch : table.batches())
        merged.append(merge.add(batch));
    merged.append(merge.finish());
    EXPECT_EQ(
        Texts(merged),
        (QList<QStringList>{{"1", "", "الف", "10"}, {"2", "1", "ب", "9"}, {"4", "2", "ج", "3"}, {"6", "4", "د", "7"}}));
    const TreeOrder order = OrderAsTree(merged, {0, 1});
    EXPECT_EQ(order.markedRows, 0);
    EXPECT_EQ(order.levels, (std::vector<int>{0, 1, 2, 3}));
}

TEST(RowMerge, JoinsConsecutiveRowsOfEqualBasesBySumDistinctAndFirstValue)
{
    const ResultTable table =
        Table({"مشتري", "شهر", "مبلغ", "فروشنده", "شماره"}, {{"الف", "تهران", 10, "علي", 1},
                                                             {"الف", "تهران", 5.5, "رضا", 2},
                                                             {"الف", "تهران", QVariant(), "علي", 3},
                                                             {"ب", "تهران", 7, "رضا", 4},
                                                             {"الف", "قم", 1, "علي", 5}});
    using M = MergeType;
    const ResultTable merged = MergeRows(table, {M::Base, M::Base, M::Sum, M::Distinct, M::First});
    EXPECT_EQ(Texts(merged), (QList<QStringList>{
                                 {"الف", "تهران", "15.5", "علي، رضا", "1"},
                                 {"ب", "تهران", "7", "رضا", "4"},
                                 {"الف", "قم", "1", "علي", "5"},
                             }));
    // Integers stay integers; without a base column nothing merges.
    EXPECT_EQ(MergeRows(table, {M::Base, M::First, M::First, M::First, M::Sum}).text(0, 4), "6");
    EXPECT_EQ(MergeRows(table, {M::Sum}).rowCount(), 5);
}

TEST(Distribution, SpreadsValuesUnderTheDistinctHeadingsOfOneColumn)
{
    const ResultTable table = Table({"مشتري", "ماه", "مبلغ", "تعداد"}, {{"الف", "فروردين", 10, 1},
                                                                        {"الف", "ارديبهشت", 5, 2},
                                                                        {"ب", "فروردين", 7, 1},
                                                                        {"الف", "فروردين", 3, 4},
                                                                        {"ب", "خرداد", "بدون", 1}});
    // One value column: first-seen order of the months, cells summed.
    const ResultTable one = Distribute(table, {1, {2}, {}});
    EXPECT_EQ(one.columns(), (QStringList{"مشتري", "تعداد", "فروردين", "ارديبهشت", "خرداد"}));
    EXPECT_EQ(one.rowCount(), 4); // rows are keyed by customer and count
    const ResultTable sums = Distribute(table, {1, {2, 3}, {"خرداد", "فروردين"}});
    // Two value columns: one heading per month and value column, the stored
    // order first; a text cell makes its column text.
    EXPECT_EQ(sums.columns(), (QStringList{"مشتري", "خرداد - مبلغ", "خرداد - تعداد", "فروردين - مبلغ",
                                           "فروردين - تعداد", "ارديبهشت - مبلغ", "ارديبهشت - تعداد"}));
    EXPECT_EQ(Texts(sums), (QList<QStringList>{
                               {"الف", "", "", "13", "5", "5", "2"},
                               {"ب", "بدون", "1", "7", "1", "", ""},
                           }));
    // The distributing column is never a value column too.
    EXPECT_EQ(Distribute(table, {1, {1}, {}}).columns(), table.columns());
}

TEST(Distribution, KeepsTwentyOrMoreValuesInFirstSeenOrder)
{
    QList<QVariantList> rows;
    for (int i = 25; i > 0; --i)
        rows << QVariantList{"x", QString::number(i), i};
    const ResultTable spread = Distribute(Table({"k", "v", "n"}, rows), {1, {2}, {}});
    ASSERT_EQ(spread.columnCount(), 26);
    EXPECT_EQ(spread.columns()[1], "25");
    EXPECT_EQ(spread.columns()[25], "1");
    EXPECT_EQ(spread.text(0, 25), "1");
}

TEST(RowColours, ColourTheRowsWhoseColumnHoldsAListedValue)
{
    const ResultTable table = Table({"شماره", "تسويه"}, {{1, 0}, {2, 1}, {3, "0"}, {4, QVariant()}});
    RowColourRule rule;
    rule.gridColumn = 2;
    rule.values = {{Number::Whole(0), 0x0000FF, 0xC0FFFF}};
    const struct {
        int type;
        bool text, background;
    } types[] = {{1, true, false}, {2, false, true}, {3, true, true}, {0, false, false}};
    for (const auto& t : types) {
        rule.type = t.type;
        const std::optional<RowColours> colours = ColoursOfRow(rule, table, 0);
        ASSERT_EQ(colours.has_value(), t.text || t.background) << t.type;
        if (colours) {
            EXPECT_EQ(colours->text, t.text ? std::optional<quint32>(0x0000FF) : std::nullopt);
            EXPECT_EQ(colours->background, t.background ? std::optional<quint32>(0xC0FFFF) : std::nullopt);
        }
    }
    rule.type = 3;
    EXPECT_FALSE(ColoursOfRow(rule, table, 1));
    EXPECT_TRUE(ColoursOfRow(rule, table, 2)); // compared as numbers
    EXPECT_FALSE(ColoursOfRow(rule, table, 3));
    rule.gridColumn = -1;
    EXPECT_FALSE(ColoursOfRow(rule, table, 0));
}

// The chart's numbers are the rows' own, every row; the running totals
// come beside them.
TEST(ChartNumbers, TakeEveryRowInItsOwnUnitsAndAccumulateBeside)
{
    const ResultTable table =
        Table({"ماه", "فروش", "تعداد"}, {{"فروردين", 2000000, 3}, {"ارديبهشت", 5000000, "x"}, {"خرداد", 1250000, 1}});
    ChartDefinition d;
    d.xColumn = 1;
    d.yColumns = {2, 3};
    ChartData data = BuildChartData(table, d);
    EXPECT_EQ(data.categories, (QStringList{"فروردين", "ارديبهشت", "خرداد"}));
    ASSERT_EQ(data.series.size(), 2);
    EXPECT_EQ(data.series[0].label, "فروش");
    EXPECT_EQ(data.series[0].values, (QList<double>{2000000, 5000000, 1250000})); // never divided
    EXPECT_EQ(data.series[1].values, (QList<double>{3, 0, 1}));                   // text reads as 0
    EXPECT_TRUE(data.cumulative.isEmpty());
    AccumulateChart(data, true);
    EXPECT_EQ(data.series[0].values, (QList<double>{2000000, 5000000, 1250000})); // kept as they are
    ASSERT_EQ(data.cumulative.size(), 2);
    EXPECT_EQ(data.cumulative[0].values, (QList<double>{2000000, 7000000, 8250000}));
    AccumulateChart(data, false);
    EXPECT_TRUE(data.cumulative.isEmpty());

    // Past its most rows a chart draws the first of them, and says so.
    QList<QVariantList> many;
    for (qsizetype r = 0; r < kMostChartRows + 5; ++r)
        many.push_back({QString::number(r % 7), int(r)});
    ChartDefinition all;
    all.xColumn = 1;
    all.yColumns = {2};
    const ChartData capped = BuildChartData(Table({"x", "y"}, many), all);
    EXPECT_EQ(capped.categories.size(), kMostChartRows);
    EXPECT_EQ(capped.rows, kMostChartRows + 5);
    std::unique_ptr<QChart> chart(MakeChart(capped, 1, "x"));
    EXPECT_EQ(chart->property("footnote").toString(),
              QStringLiteral("%1 سطر نخست از %2 سطر رسم شد.").arg(kMostChartRows).arg(kMostChartRows + 5));
    // Repeated labels are told apart: the axis keeps one per row.
    EXPECT_EQ(qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).first())->count(), kMostChartRows);

    // A pie has one series.
    d.typeID = kPieChart;
    d.yColumns = {3};
    const ChartData pie = BuildChartData(table, d);
    ASSERT_EQ(pie.series.size(), 1);
    EXPECT_EQ(pie.series[0].label, "تعداد");
    EXPECT_EQ(pie.series[0].values, (QList<double>{3, 0, 1}));
}
