/*
 * Stores cells column by column in compact form. Each column keeps one tag per cell, or a single
 * uniform tag while every cell shares it. Its payload holds fixed-width little-endian integers,
 * and the width grows to fit the widest value stored. Text, blobs and wide decimals are interned
 * in a per-column pool, the payload holding their index. A hash table of indexes finds repeats, so
 * equal strings are stored once per column. push cycles through the columns, so cells must arrive
 * row by row, left to right. Readers turn stored integers back into values by tag: reals from
 * their bits, decimals with the scale taken from the tag.
 */
#include "platform/db/RowBatch.h"

#include "platform/VariantKinds.h"
#include "platform/db/DbError.h"
#include "text/Number.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QLocale>
#include <QtEndian>

#include <bit>
#include <cstring>
#include <limits>

namespace kelvo::db {

namespace {

// The narrowest payload width that holds a value.
int WidthOf(qint64 v)
{
    // 100 fits in 1 byte, 300 in 2, 70000 in 4.
    if (v >= std::numeric_limits<qint8>::min() && v <= std::numeric_limits<qint8>::max())
        return 1;
    if (v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max())
        return 2;
    if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
        return 4;
    return 8;
}

void Write(char* at, int width, qint64 v)
{
    // The value is cut to width bytes; callers pass at least WidthOf(v), so nothing is lost.
    switch (width) {
    case 1:
        *at = char(qint8(v));
        break;
    case 2:
        qToLittleEndian(qint16(v), at);
        break;
    case 4:
        qToLittleEndian(qint32(v), at);
        break;
    default:
        qToLittleEndian(v, at);
    }
}

qint64 Read(const char* at, int width)
{
    switch (width) {
    case 1:
        return qint8(*at);
    case 2:
        return qFromLittleEndian<qint16>(at);
    case 4:
        return qFromLittleEndian<qint32>(at);
    default:
        return qFromLittleEndian<qint64>(at);
    }
}

} // namespace

qint64 RowBatch::Column::load(qsizetype row) const
{
    // Width 0 means the column has held only NULLs so far, so every cell reads as 0.
    return width == 0 ? 0 : Read(payload.data() + size_t(row) * size_t(width), width);
}

void RowBatch::Column::widen(int to, qsizetype reserveRows)
{
    std::vector<char> wider;
    // Every stored value is rewritten at the new width, e.g. a byte-wide column that receives 300
    // becomes 2 bytes per row. Room is reserved for at least one more row, or for the reserved row
    // count.
    wider.reserve(size_t(std::max(count + 1, reserveRows)) * size_t(to));
    wider.resize(size_t(count) * size_t(to));
    for (qsizetype i = 0; i < count; ++i)
        Write(wider.data() + size_t(i) * size_t(to), to, load(i));
    payload.swap(wider);
    width = to;
}

void RowBatch::Column::store(quint8 tag, qint64 value, qsizetype reserveRows)
{
    // The first cell sets the uniform tag. On the first different tag, the tag list is filled with
    // count copies of it, so tag indexes keep matching rows.
    if (count == 0) {
        uniform = tag;
    } else if (tags.empty() && tag != uniform) {
        tags.reserve(size_t(std::max(count + 1, reserveRows)));
        tags.assign(size_t(count), uniform);
    }
    if (!tags.empty())
        tags.push_back(tag);
    // A NULL takes the width there is; a number or text may need more.
    const int needed = tag == quint8(CellKind::Real) ? 8 : tag == quint8(CellKind::Null) ? 0 : WidthOf(value);
    if (needed > width)
        widen(needed, reserveRows);
    // Once a payload exists, a NULL still takes a slot, so row r always sits at r × width.
    if (width > 0) {
        payload.resize(payload.size() + size_t(width));
        Write(payload.data() + payload.size() - size_t(width), width, value);
    }
    ++count;
}

QByteArrayView RowBatch::Column::textAt(qint64 number) const
{
    // ends holds end offsets: with ends {3,5}, text 0 is bytes 0..3 and text 1 is bytes 3..5.
    const quint32 start = number == 0 ? 0 : ends[size_t(number - 1)];
    return QByteArrayView(pool.constData() + start, qsizetype(ends[size_t(number)] - start));
}

void RowBatch::Column::rehash(size_t size)
{
    // The size is a power of two, so masking replaces modulo. Slots hold index + 1, so 0 marks an
    // empty slot; collisions probe the next slot.
    lookup.assign(size, 0);
    for (size_t n = 0; n < ends.size(); ++n) {
        size_t at = qHash(textAt(qint64(n))) & (size - 1);
        while (lookup[at] != 0)
            at = (at + 1) & (size - 1);
        lookup[at] = quint32(n + 1);
    }
}

qint64 RowBatch::Column::intern(QByteArrayView bytes)
{
    // The table is kept at most half full, so that a probe ends soon.
    if (lookup.size() < 2 * (ends.size() + 1))
        rehash(std::bit_ceil(std::max<size_t>(16, 4 * (ends.size() + 1))));
    size_t at = qHash(bytes) & (lookup.size() - 1);
    for (; lookup[at] != 0; at = (at + 1) & (lookup.size() - 1))
        if (textAt(lookup[at] - 1) == bytes)
            return lookup[at] - 1;
    // Pool offsets are quint32, which caps a column's text.
    if (pool.size() + bytes.size() > qsizetype(std::numeric_limits<quint32>::max()))
        throw DbError(QStringLiteral("A batch of rows cannot hold more than 4 GiB of text in a column."));
    pool.append(bytes.data(), bytes.size());
    ends.push_back(quint32(pool.size()));
    // The new string takes the empty slot where the probe stopped.
    lookup[at] = quint32(ends.size());
    return qint64(ends.size() - 1);
}

void RowBatch::Column::clear()
{
    uniform = 0;
    tags.clear();
    width = 0;
    payload.clear();
    count = 0;
    ends.clear();
    pool.clear();
    lookup.clear();
}

// A negative column count yields no columns.
RowBatch::RowBatch(int columnCount) : m_columns(columnCount), m_cols(size_t(std::max(columnCount, 0)))
{
}

void RowBatch::reset(int columnCount)
{
    m_columns = columnCount;
    m_cols.resize(size_t(std::max(columnCount, 0)));
    for (Column& c : m_cols)
        c.clear();
    m_cells = 0;
    m_next = 0;
}

void RowBatch::reserve(qsizetype rows)
{
    // The payloads are presized at their current widths; m_reserve also steers later widening and
    // tag lists.
    m_reserve = rows;
    for (Column& c : m_cols)
        c.payload.reserve(size_t(rows) * size_t(c.width));
}

void RowBatch::shrink()
{
    m_reserve = 0;
    for (Column& c : m_cols) {
        c.tags.shrink_to_fit();
        c.payload.shrink_to_fit();
        c.ends.shrink_to_fit();
        c.pool.squeeze();
        // Dropping the table is enough: intern rebuilds it, since an empty table fails its size
        // check.
        c.lookup.clear();
        c.lookup.shrink_to_fit();
    }
}

qsizetype RowBatch::byteSize() const
{
    // Counts reserved capacity, not only the bytes in use.
    qsizetype bytes = qsizetype(m_cols.capacity() * sizeof(Column));
    for (const Column& c : m_cols)
        bytes += qsizetype(c.tags.capacity() + c.payload.capacity() + c.ends.capacity() * sizeof(quint32) +
                           c.lookup.capacity() * sizeof(quint32)) +
                 c.pool.capacity();
    return bytes;
}

void RowBatch::push(quint8 tag, qint64 value)
{
    m_cols[size_t(m_next)].store(tag, value, m_reserve);
    ++m_cells;
    // With 3 columns, cells go to columns 0, 1, 2, 0, …; m_cells counts every cell.
    if (++m_next == m_columns)
        m_next = 0;
}

void RowBatch::appendReal(double value)
{
    qint64 bits = 0;
    // The bits are copied unchanged, and a Real cell is always stored 8 bytes wide.
    std::memcpy(&bits, &value, sizeof bits);
    push(CellKind::Real, bits);
}

void RowBatch::appendText(const QString& text)
{
    // Text is pooled as UTF-8.
    const QByteArray utf8 = text.toUtf8();
    appendText(utf8.constData(), utf8.size());
}

void RowBatch::appendBytes(quint8 tag, const char* data, qsizetype length)
{
    if (length < 0)
        throw DbError(QStringLiteral("A cell cannot have a negative length."));
    push(tag, m_cols[size_t(m_next)].intern(QByteArrayView(data, length)));
}

void RowBatch::appendDecimal(const Decimal& value)
{
    const Decimal::Coefficient c = value.coefficient();
    // A coefficient that fits 64 bits is stored inline under kDecimalTag + scale; a larger one is
    // pooled as raw bytes under kWideDecimalTag + scale.
    if (c >= std::numeric_limits<qint64>::min() && c <= std::numeric_limits<qint64>::max()) {
        push(quint8(kDecimalTag + value.scale()), qint64(c));
        return;
    }
    char bytes[sizeof c];
    std::memcpy(bytes, &c, sizeof c);
    appendBytes(quint8(kWideDecimalTag + value.scale()), bytes, sizeof c);
}

std::pair<CellKind, int> RowBatch::uniformKind(int column) const
{
    const Column& c = m_cols[size_t(column)];
    // A mixed or empty column has no uniform kind; the second value is the scale of inline
    // decimals only, else -1.
    if (!c.tags.empty() || c.count == 0)
        return {CellKind::Null, -1};
    const bool small = c.uniform >= kDecimalTag && c.uniform < kWideDecimalTag;
    return {KindOfTag(c.uniform), small ? c.uniform - kDecimalTag : -1};
}

Decimal RowBatch::decimal(qsizetype row, int column) const
{
    const quint8 tag = m_cols[size_t(column)].tag(row);
    // A tag below kDecimalTag is not a decimal, so a default Decimal comes back.
    if (tag < kDecimalTag)
        return {};
    if (tag < kWideDecimalTag)
        return Decimal::Small(raw(row, column), tag - kDecimalTag);
    Decimal::Coefficient c = 0;
    std::memcpy(&c, pooled(row, column).data(), sizeof c);
    return *Decimal::Of(c, tag - kWideDecimalTag);
}

QByteArrayView RowBatch::pooled(qsizetype row, int column) const
{
    const Column& c = m_cols[size_t(column)];
    return c.textAt(c.load(row));
}

void RowBatch::appendCell(const RowBatch& from, qsizetype row, int column)
{
    const quint8 tag = from.m_cols[size_t(column)].tag(row);
    // Pool indexes differ between batches, so pooled bytes are interned again here; other cells
    // copy their stored integer.
    if (Pooled(tag)) {
        const QByteArrayView b = from.pooled(row, column);
        appendBytes(tag, b.data(), b.size());
    } else {
        push(tag, from.raw(row, column));
    }
}

bool RowBatch::sameCell(qsizetype row, int column, const RowBatch& other, qsizetype otherRow, int otherColumn) const
{
    const quint8 tag = m_cols[size_t(column)].tag(row);
    if (tag != other.m_cols[size_t(otherColumn)].tag(otherRow))
        return false;
    if (Pooled(tag))
        return pooled(row, column) == other.pooled(otherRow, otherColumn);
    // Two NULLs are equal whatever their payload slots hold.
    return tag == quint8(CellKind::Null) || raw(row, column) == other.raw(otherRow, otherColumn);
}

void RowBatch::appendCellKey(QByteArray& key, qsizetype row, int column) const
{
    const quint8 tag = m_cols[size_t(column)].tag(row);
    // The key is a tag byte, then either a 4-byte length and the bytes, or 8 value bytes, in
    // native byte order. The length prefix keeps concatenated cell keys from running into each
    // other.
    key.append(char(tag));
    if (Pooled(tag)) {
        const QByteArrayView b = pooled(row, column);
        const quint32 length = quint32(b.size());
        key.append(reinterpret_cast<const char*>(&length), sizeof length);
        key.append(b.data(), b.size());
    } else if (tag != quint8(CellKind::Null)) {
        const qint64 value = raw(row, column);
        key.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
}

void RowBatch::appendValue(const QVariant& v)
{
    // Decimal is tested before integer, and a bool is stored as an integer. Dates become ISO text,
    // date-times text to the second.
    if (v.isNull())
        appendNull();
    else if (v.metaType() == QMetaType::fromType<Decimal>())
        appendDecimal(v.value<Decimal>());
    else if (IsIntegerValue(v) || v.typeId() == QMetaType::Bool)
        appendInteger(v.toLongLong());
    else if (IsRealValue(v))
        appendReal(v.toDouble());
    else if (v.typeId() == QMetaType::QByteArray) {
        const QByteArray b = v.toByteArray();
        appendBlob(b.constData(), b.size());
    } else if (v.typeId() == QMetaType::QDate)
        appendText(v.toDate().toString(Qt::ISODate));
    else if (v.typeId() == QMetaType::QDateTime)
        appendText(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    else
        appendText(v.toString());
}

double RowBatch::real(qsizetype row, int column) const
{
    double value = 0;
    const qint64 bits = raw(row, column);
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QByteArrayView RowBatch::bytes(qsizetype row, int column) const
{
    const CellKind k = kind(row, column);
    // Cells that are not text or blob give an empty view.
    if (k != CellKind::Text && k != CellKind::Blob)
        return {};
    return pooled(row, column);
}

QVariant RowBatch::value(qsizetype row, int column) const
{
    switch (kind(row, column)) {
    case CellKind::Null:
        return {};
    case CellKind::Integer:
        return integer(row, column);
    case CellKind::Real:
        return real(row, column);
    case CellKind::Text:
        return QString::fromUtf8(bytes(row, column));
    case CellKind::Blob:
        return bytes(row, column).toByteArray();
    case CellKind::Decimal:
        return decimal(row, column).toVariant();
    }
    return {};
}

QString RowBatch::text(qsizetype row, int column) const
{
    switch (kind(row, column)) {
    case CellKind::Null:
        return {};
    case CellKind::Integer:
        return QString::number(integer(row, column));
    case CellKind::Real:
        return RealText(real(row, column));
    case CellKind::Text:
        return QString::fromUtf8(bytes(row, column));
    case CellKind::Blob:
        // A blob's text is its bytes in hex.
        return QString::fromLatin1(bytes(row, column).toByteArray().toHex());
    case CellKind::Decimal:
        return decimal(row, column).toText();
    }
    return {};
}

QString RealText(double value)
{
    return Number::Float(value).toText();
}

} // namespace kelvo::db
