// The result grid's model over a small result: layout, totals, sorting and
// the quick filter, and rows that arrive while the model is shown.
#include "presentation/ResultModel.h"
#include "presentation/CellText.h"
#include "presentation/Presentation.h"
#include "support/PersianOrderCases.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::presentation;

namespace {

std::shared_ptr<db::RowBatch> Rows(std::initializer_list<std::tuple<QString, QVariant, QVariant>> rows)
{
    auto batch = std::make_shared<db::RowBatch>(3);
    for (const auto& [name, amount, note] : rows) {
        batch->appendText(name);
        batch->appendValue(amount);
        batch->appendValue(note);
    }
    return batch;
}

// Customers, amounts and notes; the amount (grid column 2) is summed and
// right-aligned.
struct ResultModelTest : ::testing::Test {
    ResultModel model;
    ResultModelTest()
    {
        ReportDefinition d;
        ColumnLayout amount;
        amount.columnNumber = 2;
        amount.alignment = 7;
        amount.makeSum = true;
        d.layout = {amount};
        model.reset(PresentationOf(d, {"مشتري", "مبلغ", "توضيح"}));
        model.appendBatch(Rows({{"كاوه", 300, "تسويه شده"}, {"بهار", 1200.5, QVariant()}}));
        model.appendBatch(Rows({{"آرش", 50, "نقدي ۱۴۰۳"}, {"ياسمن", QVariant(), "Cash"}}));
    }
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.index(r, c).data().toString();
        return out;
    }
};

} // namespace

// Cells as a reader sees them: grouped digits in either style (none for a
// column of codes), a decimal with its scale's places, a minus that stays
// before the number right to left, dates of date columns in the Persian
// calendar (a merge's joined dates each), everything else as it is.
TEST(CellText, NumbersAndDatesReadAsAPersianReaderExpects)
{
    const QString lrm(QChar(0x200E));
    const auto decimal = [](const char* text) { return Decimal::Parse(std::string_view(text))->toVariant(); };
    const NumberFormat grouped, codes{false, -1}, twoPlaces{true, 2};
    struct Case {
        QVariant value;
        db::ColumnType type;
        bool persian;
        QString expected;
        NumberFormat format = {};
    };
    const double infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {568220000, db::ColumnType::Integer, false, "568,220,000"},
        {14001, db::ColumnType::Integer, false, "14001", codes},
        {-1234.5, db::ColumnType::Real, false, lrm + "-1,234.5"},
        {0.1, db::ColumnType::Real, false, "0.1"},
        {3.407e9, db::ColumnType::Real, false, "3,407,000,000"},
        {999, db::ColumnType::Integer, false, "999"},
        {1234.5, db::ColumnType::Real, true, "۱٬۲۳۴٫۵"},
        {-7, db::ColumnType::Integer, true, lrm + "-۷"},
        {-0.0, db::ColumnType::Real, false, "0"},
        {infinity, db::ColumnType::Real, false, "Infinity"},
        {-infinity, db::ColumnType::Real, false, "-Infinity"},
        {std::nan(""), db::ColumnType::Real, false, "NaN"},
        {decimal("0.50"), {db::ColumnType::Decimal, 2}, false, "0.50"},
        {decimal("0.00"), {db::ColumnType::Decimal, 2}, false, "0.00"},
        {decimal("-0.005"), {db::ColumnType::Decimal, 3}, false, lrm + "-0.01", twoPlaces},
        {decimal("-0.004"), {db::ColumnType::Decimal, 3}, false, "0.00", twoPlaces},
        {decimal("12345678901234567890123456.123456789012"),
         {db::ColumnType::Decimal, 12},
         false,
         "12,345,678,901,234,567,890,123,456.123456789012"},
        {decimal("-1234567.5"), {db::ColumnType::Decimal, 1}, true, lrm + "-۱٬۲۳۴٬۵۶۷٫۵"},
        {qint64(1234567890123456789), db::ColumnType::Integer, false, "1,234,567,890,123,456,789"},
        {"2024-05-01 13:45:00", db::ColumnType::Date, false, "1403/02/12 13:45"},
        {"2024-05-01", db::ColumnType::Date, true, "۱۴۰۳/۰۲/۱۲"},
        {"2024-05-01، 2024-06-01", db::ColumnType::Date, false, "1403/02/12، 1403/03/12"},
        {"2024-05-01 then more", db::ColumnType::Date, false, "2024-05-01 then more"},
        {"2024-05-01", db::ColumnType::Text, false, "2024-05-01"},
        {"1403/02/12", db::ColumnType::Date, false, "1403/02/12"},
        {"12345", db::ColumnType::Text, true, "12345"},
        {QVariant(), db::ColumnType::Real, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        db::RowBatch batch(1);
        batch.appendValue(c.value);
        EXPECT_EQ(ReadableCell(batch, 0, 0, c.type, c.format, {c.persian}), c.expected);
    }
}

TEST_F(ResultModelTest, RowsArriveInBatchesAndTheTotalsRowComesLast)
{
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "مبلغ");
    EXPECT_EQ(model.headerData(3, Qt::Vertical).toString(), "4");
    EXPECT_EQ(model.index(1, 1).data().toString(), "1,200.5");
    EXPECT_EQ(model.index(1, 1).data(ResultModel::RawTextRole).toString(), "1200.5");
    EXPECT_EQ(model.index(1, 2).data().toString(), ""); // NULL
    EXPECT_EQ(model.index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(model.index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);

    model.finish();
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.headerData(4, Qt::Vertical).toString(), "جمع");
    EXPECT_EQ(model.index(4, 1).data().toString(), "1,550.5");
    model.setNumberStyle({true});
    EXPECT_EQ(model.index(4, 1).data().toString(), "۱٬۵۵۰٫۵");
    EXPECT_EQ(model.index(4, 0).data().toString(), "");
    EXPECT_EQ(model.sourceRow(4), -1);
}

TEST_F(ResultModelTest, SortingAndFilteringShowTheLoadedRowsInAnotherOrder)
{
    model.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(column(0), (QStringList{"ياسمن", "آرش", "كاوه", "بهار"})); // NULL first, numbers as numbers
    model.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(column(0).first(), "بهار");

    // Persian letters find Arabic ones, Latin digits Persian ones, case aside.
    model.setFilterText("کاوه");
    EXPECT_EQ(column(0), QStringList{"كاوه"});
    model.setFilterText("1403");
    EXPECT_EQ(column(0), QStringList{"آرش"});
    model.setFilterText("cash");
    EXPECT_EQ(column(0), QStringList{"ياسمن"});
    // A number is found as it is shown too.
    model.setFilterText("1,200");
    EXPECT_EQ(column(0), QStringList{"بهار"});
    model.setFilterText("");
    EXPECT_EQ(model.rowCount(), 4);

    // Rows that come while the model is sorted take their places.
    model.sort(1, Qt::AscendingOrder);
    model.appendBatch(Rows({{"ميلاد", 100, QVariant()}}));
    EXPECT_EQ(column(0), (QStringList{"ياسمن", "آرش", "ميلاد", "كاوه", "بهار"}));
}

TEST(Shaping, TotalsSumTheNumbersOfTheColumnsThatAskForIt)
{
    ResultTable table({"a", "b"}, {});
    auto batch = std::make_shared<db::RowBatch>(2);
    for (const auto& [a, b] :
         std::initializer_list<std::pair<QVariant, QVariant>>{{1, "x"}, {2.5, 7}, {"text", QVariant()}}) {
        batch->appendValue(a);
        batch->appendValue(b);
    }
    table.append(batch);
    ColumnLayout first;
    first.columnNumber = 1;
    first.makeSum = true;
    ColumnLayout past; // a layout row past the last column is ignored
    past.columnNumber = 9;
    past.makeSum = true;
    ReportDefinition d;
    d.layout = {first, past};
    const Totals totals = ColumnTotals(table, PresentationOf(d, table.columns()));
    ASSERT_EQ(totals.size(), 2);
    ASSERT_TRUE(totals[0].has_value());
    EXPECT_EQ(totals[0]->toText(), "3.5");
    EXPECT_FALSE(totals[1].has_value());
    EXPECT_TRUE(ColumnTotals(table, Presentation::Plain(table.columns())).isEmpty());
}

// Rows streaming in while the model is sorted and filtered, in many batches:
// once every row came, the rows shown are exactly those a full sort of the
// matching rows gives (equal cells in their own order), in either direction.
TEST(ResultModelStream, RowsThatStreamInWhileSortedEndInTheOrderOfAFullSort)
{
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        for (const QString& filter : {QString(), QStringLiteral("۷")}) {
            SCOPED_TRACE(order);
            SCOPED_TRACE(filter.toStdString());
            ResultModel model;
            model.reset(Presentation::Plain({"نام", "شماره"}));
            model.sort(0, order);
            model.setFilterText(filter);
            struct Row {
                QString name;
                int number;
            };
            QList<Row> expected;
            for (int first = 0; first < 3000; first += 37) {
                auto batch = std::make_shared<db::RowBatch>(2);
                for (int i = first; i < std::min(3000, first + 37); ++i) {
                    // Few distinct names, so that many cells are equal.
                    const QString name = QStringLiteral("نام %1").arg((i * 7919) % 113);
                    batch->appendText(name);
                    batch->appendInteger(i);
                    if (filter.isEmpty() || name.contains(u'7') || QString::number(i).contains(u'7'))
                        expected << Row{name, i};
                }
                model.appendBatch(batch);
            }
            model.finish();
            std::stable_sort(expected.begin(), expected.end(), [&](const Row& a, const Row& b) {
                const int c = a.name.toUtf8().compare(b.name.toUtf8());
                return order == Qt::AscendingOrder ? c < 0 : c > 0;
            });
            ASSERT_EQ(model.rowCount(), expected.size());
            for (int r = 0; r < model.rowCount(); ++r)
                ASSERT_EQ(model.index(r, 1).data(Qt::EditRole).toInt(), expected[r].number) << r;
        }
    }
}

// Whole numbers are codes unless summed or computed by an aggregate: the
// select list says which items an aggregate computes.
TEST(NumberFormats, AggregatesInTheSelectListAreAmounts)
{
    const struct {
        const char* query;
        QList<bool> aggregated;
    } cases[] = {
        {"Select ID, count(*) as N, isnull(sum(Amount), 0) from t group by ID", {false, true, true}},
        {"select distinct top (5) a, MAX(b) from t", {false, true}},
        {"Select a * b, c from t", {false, false}},
        {"Select 'count(x)' as s, Code, (select count(*) from u) from t", {false, false, true}},
        {"Select * from t", {}},
        {"Select t.*, count(*) from t", {}},
        {"exec spReport 1", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AggregatedColumns(c.query), c.aggregated) << c.query;

    ReportDefinition d;
    d.query = "Select Code, count(*), Year from t group by Code, Year";
    Presentation p = PresentationOf(d, {"كد", "تعداد", "سال"});
    p.setTypes({db::ColumnType::Integer, db::ColumnType::Integer, db::ColumnType::Integer});
    EXPECT_FALSE(p.columns[0].number.grouped);
    EXPECT_TRUE(p.columns[1].number.grouped);
    EXPECT_FALSE(p.columns[2].number.grouped);
}

// The quick filter finds a date column's dates as they are shown, in the
// Persian calendar, never by their stored Gregorian text; exact numbers are
// found raw and as shown; sorting orders them by their exact value.
TEST(ResultModelFilter, DatesAreFoundAsShownAndDecimalsSortExactly)
{
    ResultModel model;
    model.reset(Presentation::Plain({"تاريخ", "مبلغ"}), {db::ColumnType::Date, {db::ColumnType::Decimal, 2}});
    auto batch = std::make_shared<db::RowBatch>(2);
    const char* amounts[] = {"9007199254740993.01", "9007199254740993.00", "1234.50"};
    const char* dates[] = {"2024-01-01", "2023-06-15 10:30:00", "2024-03-20"};
    for (int i = 0; i < 3; ++i) {
        batch->appendText(QString::fromLatin1(dates[i]));
        batch->appendDecimal(*Decimal::Parse(std::string_view(amounts[i])));
    }
    model.appendBatch(batch);
    model.setFilterText("2024");
    EXPECT_EQ(model.rowCount(), 0);
    model.setFilterText("1402/10");
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, 0).data().toString(), "1402/10/11");
    model.setFilterText("۱۴۰۳");
    EXPECT_EQ(model.rowCount(), 1);
    model.setFilterText("1,234.50");
    EXPECT_EQ(model.rowCount(), 1);
    model.setFilterText("");
    model.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(model.index(1, 1).data(ResultModel::RawTextRole).toString(), "9007199254740993.00");
    EXPECT_EQ(model.index(2, 1).data(ResultModel::RawTextRole).toString(), "9007199254740993.01");
}

// The grid sorts text in the Persian collation, as the embedded store's
// ORDER BY does (the same cases run there): NULL first, in either direction
// the reverse of the other.
TEST(ResultModelSort, TextSortsInPersianOrder)
{
    const QVariantList expected = test::PersianOrder();
    ResultModel model;
    model.reset(Presentation::Plain({"نام"}));
    auto batch = std::make_shared<db::RowBatch>(1);
    for (const QVariant& text : test::Shuffled(expected))
        batch->appendValue(text);
    model.appendBatch(batch);
    model.finish();
    const auto shown = [&] {
        QVariantList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.index(r, 0).data(Qt::EditRole);
        return out;
    };
    model.sort(0, Qt::AscendingOrder);
    QStringList texts, want;
    for (const QVariant& v : shown())
        texts << (v.isNull() ? "NULL" : v.toString());
    for (const QVariant& v : expected)
        want << (v.isNull() ? "NULL" : v.toString());
    EXPECT_EQ(texts, want);
    model.sort(0, Qt::DescendingOrder);
    QStringList descending;
    for (const QVariant& v : shown())
        descending.prepend(v.isNull() ? "NULL" : v.toString());
    EXPECT_EQ(descending, want);

    // Bytes in a column of texts come after the texts, by their bytes.
    auto blobs = std::make_shared<db::RowBatch>(1);
    for (const char* bytes : {"Z", "a", "B"})
        blobs->appendValue(QByteArray(bytes));
    model.appendBatch(blobs);
    model.sort(0, Qt::AscendingOrder);
    ASSERT_EQ(model.rowCount(), expected.size() + 3);
    EXPECT_EQ(model.index(int(expected.size()), 0).data(Qt::EditRole).toByteArray(), "B");
    EXPECT_EQ(model.index(int(expected.size()) + 2, 0).data(Qt::EditRole).toByteArray(), "a");
}
