#include "platform/db/RowBatch.h"

#include "platform/VariantKinds.h"
#include "platform/db/DbError.h"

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
    return width == 0 ? 0 : Read(payload.data() + size_t(row) * size_t(width), width);
}

void RowBatch::Column::widen(int to, qsizetype reserveRows)
{
    std::vector<char> wider;
    wider.reserve(size_t(std::max(count + 1, reserveRows)) * size_t(to));
    wider.resize(size_t(count) * size_t(to));
    for (qsizetype i = 0; i < count; ++i)
        Write(wider.data() + size_t(i) * size_t(to), to, load(i));
    payload.swap(wider);
    width = to;
}

void RowBatch::Column::store(CellKind kind, qint64 value, qsizetype reserveRows)
{
    if (count == 0) {
        uniform = kind;
    } else if (kinds.empty() && kind != uniform) {
        kinds.reserve(size_t(std::max(count + 1, reserveRows)));
        kinds.assign(size_t(count), quint8(uniform));
    }
    if (!kinds.empty())
        kinds.push_back(quint8(kind));
    // A NULL takes the width there is; a number or text may need more.
    const int needed = kind == CellKind::Real ? 8 : kind == CellKind::Null ? 0 : WidthOf(value);
    if (needed > width)
        widen(needed, reserveRows);
    if (width > 0) {
        payload.resize(payload.size() + size_t(width));
        Write(payload.data() + payload.size() - size_t(width), width, value);
    }
    ++count;
}

QByteArrayView RowBatch::Column::textAt(qint64 number) const
{
    const quint32 start = number == 0 ? 0 : ends[size_t(number - 1)];
    return QByteArrayView(pool.constData() + start, qsizetype(ends[size_t(number)] - start));
}

void RowBatch::Column::rehash(size_t size)
{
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
    if (pool.size() + bytes.size() > qsizetype(std::numeric_limits<quint32>::max()))
        throw DbError(QStringLiteral("A batch of rows cannot hold more than 4 GiB of text in a column."));
    pool.append(bytes.data(), bytes.size());
    ends.push_back(quint32(pool.size()));
    lookup[at] = quint32(ends.size());
    return qint64(ends.size() - 1);
}

void RowBatch::Column::clear()
{
    uniform = CellKind::Null;
    kinds.clear();
    width = 0;
    payload.clear();
    count = 0;
    ends.clear();
    pool.clear();
    lookup.clear();
}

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
    m_reserve = rows;
    for (Column& c : m_cols)
        c.payload.reserve(size_t(rows) * size_t(c.width));
}

void RowBatch::shrink()
{
    m_reserve = 0;
    for (Column& c : m_cols) {
        c.kinds.shrink_to_fit();
        c.payload.shrink_to_fit();
        c.ends.shrink_to_fit();
        c.pool.squeeze();
        c.lookup.clear();
        c.lookup.shrink_to_fit();
    }
}

qsizetype RowBatch::byteSize() const
{
    qsizetype bytes = qsizetype(m_cols.capacity() * sizeof(Column));
    for (const Column& c : m_cols)
        bytes += qsizetype(c.kinds.capacity() + c.payload.capacity() + c.ends.capacity() * sizeof(quint32) +
                           c.lookup.capacity() * sizeof(quint32)) +
                 c.pool.capacity();
    return bytes;
}

void RowBatch::push(CellKind kind, qint64 value)
{
    m_cols[size_t(m_next)].store(kind, value, m_reserve);
    ++m_cells;
    if (++m_next == m_columns)
        m_next = 0;
}

void RowBatch::appendReal(double value)
{
    qint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    push(CellKind::Real, bits);
}

void RowBatch::appendText(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    appendText(utf8.constData(), utf8.size());
}

void RowBatch::appendBytes(CellKind kind, const char* data, qsizetype length)
{
    if (length < 0)
        throw DbError(QStringLiteral("A cell cannot have a negative length."));
    push(kind, m_cols[size_t(m_next)].intern(QByteArrayView(data, length)));
}

void RowBatch::appendCell(const RowBatch& from, qsizetype row, int column)
{
    const CellKind kind = from.kind(row, column);
    if (kind == CellKind::Text || kind == CellKind::Blob) {
        const QByteArrayView b = from.bytes(row, column);
        appendBytes(kind, b.data(), b.size());
    } else {
        push(kind, from.raw(row, column));
    }
}

bool RowBatch::sameCell(qsizetype row, int column, const RowBatch& other, qsizetype otherRow, int otherColumn) const
{
    const CellKind kind = this->kind(row, column);
    if (kind != other.kind(otherRow, otherColumn))
        return false;
    if (kind == CellKind::Text || kind == CellKind::Blob)
        return bytes(row, column) == other.bytes(otherRow, otherColumn);
    return kind == CellKind::Null || raw(row, column) == other.raw(otherRow, otherColumn);
}

void RowBatch::appendCellKey(QByteArray& key, qsizetype row, int column) const
{
    const CellKind kind = this->kind(row, column);
    key.append(char(kind));
    if (kind == CellKind::Text || kind == CellKind::Blob) {
        const QByteArrayView b = bytes(row, column);
        const quint32 length = quint32(b.size());
        key.append(reinterpret_cast<const char*>(&length), sizeof length);
        key.append(b.data(), b.size());
    } else if (kind != CellKind::Null) {
        const qint64 value = raw(row, column);
        key.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
}

void RowBatch::appendValue(const QVariant& v)
{
    if (v.isNull())
        appendNull();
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
    const Column& c = m_cols[size_t(column)];
    const CellKind k = c.kind(row);
    if (k != CellKind::Text && k != CellKind::Blob)
        return {};
    return c.textAt(c.load(row));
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
        return QString::fromLatin1(bytes(row, column).toByteArray().toHex());
    }
    return {};
}

QString RealText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace kelvo::db
