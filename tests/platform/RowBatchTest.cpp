// The compact batch of rows: every cell reads back as it was appended while
// a column's payloads widen, a text that repeats is kept once, and cells
// compare alike across batches whose columns chose different widths.
#include "platform/db/RowBatch.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kelvo::db;

namespace {

// One column whose cells start small and grow, with every kind between.
const QVariant kCells[] = {
    QVariant(),
    qint64(1),
    qint64(-1),
    QStringLiteral("تهران"),
    qint64(300),
    QStringLiteral("تهران"),
    qint64(-70000),
    QVariant(),
    0.1,
    QByteArray("تهران"), // a blob of the same bytes as a text stays a blob
    std::numeric_limits<qint64>::min(),
    std::numeric_limits<qint64>::max(),
    QString(),
    -0.0,
    kelvo::Decimal::Parse(std::string_view("12.50"))->toVariant(),                          // a coefficient of 64 bits
    kelvo::Decimal::Parse(std::string_view("-12345678901234567890123456.78"))->toVariant(), // one of 128
    kelvo::Decimal::Parse(std::string_view("12.5"))->toVariant(), // another scale: another cell
};

} // namespace

TEST(RowBatch, EveryCellReadsBackAsAppendedWhileAColumnWidens)
{
    RowBatch batch(2);
    qint64 row = 0;
    for (const QVariant& cell : kCells) {
        batch.appendValue(cell);
        batch.appendInteger(row++); // a second column that stays narrow
    }
    ASSERT_EQ(batch.rowCount(), qsizetype(std::size(kCells)));
    for (qsizetype r = 0; r < batch.rowCount(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(batch.value(r, 0), kCells[r]);
        EXPECT_EQ(batch.value(r, 0).typeId(), kCells[r].typeId());
        EXPECT_EQ(batch.integer(r, 1), r);
    }
    EXPECT_EQ(batch.kind(9, 0), CellKind::Blob);
    EXPECT_EQ(batch.kind(12, 0), CellKind::Text);
    EXPECT_TRUE(batch.bytes(12, 0).isEmpty());
    EXPECT_EQ(batch.text(8, 0), "0.1");

    // Copies into another batch, whose column starts narrow again, are the
    // same cells and give the same keys.
    RowBatch copy(1);
    for (qsizetype r = batch.rowCount() - 1; r >= 0; --r)
        copy.appendCell(batch, r, 0);
    for (qsizetype r = 0; r < batch.rowCount(); ++r) {
        SCOPED_TRACE(r);
        const qsizetype mirrored = batch.rowCount() - 1 - r;
        EXPECT_TRUE(copy.sameCell(mirrored, 0, batch, r, 0));
        QByteArray a, b;
        batch.appendCellKey(a, r, 0);
        copy.appendCellKey(b, mirrored, 0);
        EXPECT_EQ(a, b);
    }
    EXPECT_FALSE(batch.sameCell(3, 0, batch, 9, 0)); // text and blob of the same bytes
    EXPECT_FALSE(batch.sameCell(1, 0, batch, 2, 0));
    EXPECT_TRUE(batch.sameCell(3, 0, batch, 5, 0));
    EXPECT_TRUE(batch.sameCell(0, 0, batch, 7, 0));
    EXPECT_EQ(batch.text(15, 0), "-12345678901234567890123456.78");
    EXPECT_EQ(batch.kind(15, 0), CellKind::Decimal);
    EXPECT_FALSE(batch.sameCell(14, 0, batch, 16, 0)); // 12.50 and 12.5 are kept apart
}

TEST(RowBatch, RepeatedTextsAndSmallNumbersTakeLittleRoom)
{
    const QString city = QStringLiteral("شهر با نامی نسبتا بلند");
    RowBatch repeated(2), distinct(2);
    for (int r = 0; r < 10000; ++r) {
        repeated.appendText(city);
        repeated.appendInteger(r % 100);
        distinct.appendText(city + QString::number(r));
        distinct.appendInteger(r);
    }
    repeated.shrink();
    distinct.shrink();
    const qsizetype utf8 = city.toUtf8().size();
    // One copy of the text, a one-byte number for it and for the integer.
    EXPECT_LT(repeated.byteSize(), 10000 * 3);
    // Distinct texts are kept whole, with a two-byte number each.
    EXPECT_LT(distinct.byteSize(), 10000 * (utf8 + 5 + 4 + 2 + 2));
    EXPECT_EQ(distinct.text(9999, 0), city + "9999");
    EXPECT_EQ(repeated.text(9999, 0), city);

    // Appending after shrinking goes on from the texts already kept.
    repeated.appendText(city);
    repeated.appendInteger(1);
    repeated.appendText(QStringLiteral("دیگر"));
    repeated.appendInteger(2);
    EXPECT_EQ(repeated.text(10000, 0), city);
    EXPECT_EQ(repeated.text(10001, 0), "دیگر");
    EXPECT_EQ(repeated.text(9999, 0), city);

    // A reset empties the batch for another width.
    repeated.reset(1);
    EXPECT_TRUE(repeated.isEmpty());
    repeated.appendReal(2.5);
    EXPECT_EQ(repeated.rowCount(), 1);
    EXPECT_EQ(repeated.real(0, 0), 2.5);
}
