#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include "text/Decimal.h"

#include <vector>

namespace kelvo::db {

// What a cell holds.
enum class CellKind : quint8 { Null, Integer, Real, Text, Blob, Decimal };

// A run of result rows in a compact form, column by column. Each column keeps
// the tags of its cells (one byte a cell, or none while every cell has the
// same tag: the kind, and a decimal's scale) and one payload a cell in the
// narrowest width that holds the column's values so far: an integer, the
// bits of a real, a decimal's coefficient when it fits 64 bits, or the
// number of a text in the column's list of distinct texts (UTF-8), blobs
// and wider coefficients. A text that repeats within a batch is kept once,
// and small numbers take one or two bytes. Rows are appended cell by cell,
// left to right.
class RowBatch {
public:
    explicit RowBatch(int columnCount = 0);

    int columnCount() const { return m_columns; }
    qsizetype rowCount() const { return m_columns == 0 ? 0 : m_cells / m_columns; }
    bool isEmpty() const { return m_cells == 0; }
    // Empties the batch for columnCount columns, keeping its memory.
    void reset(int columnCount);
    // Room for rows rows of the columns, so that filling does not regrow.
    void reserve(qsizetype rows);
    // Gives back the room the rows did not take, and the look-up of texts.
    void shrink();
    // Bytes the batch holds.
    qsizetype byteSize() const;

    void appendNull() { push(CellKind::Null, 0); }
    void appendInteger(qint64 value) { push(CellKind::Integer, value); }
    void appendReal(double value);
    void appendText(const char* utf8, qsizetype length) { appendBytes(CellKind::Text, utf8, length); }
    void appendText(const QString& text);
    void appendBlob(const char* data, qsizetype length) { appendBytes(CellKind::Blob, data, length); }
    void appendDecimal(const Decimal& value);
    void appendValue(const QVariant& value);
    // Appends a copy of a cell of another batch.
    void appendCell(const RowBatch& from, qsizetype row, int column);
    // Whether a cell holds the same as a cell of another batch: the same
    // kind and the same number or bytes.
    bool sameCell(qsizetype row, int column, const RowBatch& other, qsizetype otherRow, int otherColumn) const;
    // Appends the cell's kind and stored form to key, so that two cells give
    // the same bytes exactly when sameCell holds.
    void appendCellKey(QByteArray& key, qsizetype row, int column) const;

    CellKind kind(qsizetype row, int column) const { return KindOfTag(m_cols[size_t(column)].tag(row)); }
    // The one kind of every cell of a column, and for decimals of 64 bits
    // their one scale (else -1); Null for a column of mixed cells or none.
    std::pair<CellKind, int> uniformKind(int column) const;
    qint64 integer(qsizetype row, int column) const { return m_cols[size_t(column)].load(row); }
    double real(qsizetype row, int column) const;
    Decimal decimal(qsizetype row, int column) const;
    // The bytes of a text or blob cell; empty for other kinds.
    QByteArrayView bytes(qsizetype row, int column) const;
    // The cell as a variant: NULL as a null QVariant, texts as QString,
    // decimals as Decimal.
    QVariant value(qsizetype row, int column) const;
    // The cell as text: integers and reals in their shortest exact form,
    // decimals with their scale's digits, NULL empty.
    QString text(qsizetype row, int column) const;

private:
    // A cell's tag: its kind, or for a decimal kDecimalTag or kWideDecimalTag
    // plus its scale.
    static constexpr quint8 kDecimalTag = 64;      // the coefficient is the payload
    static constexpr quint8 kWideDecimalTag = 128; // the payload numbers its 16 bytes in the pool
    static CellKind KindOfTag(quint8 tag) { return tag < kDecimalTag ? CellKind(tag) : CellKind::Decimal; }
    // Whether the payload numbers bytes in the pool.
    static bool Pooled(quint8 tag)
    {
        return tag >= kWideDecimalTag || tag == quint8(CellKind::Text) || tag == quint8(CellKind::Blob);
    }

    struct Column {
        quint8 uniform = 0; // the tag of every cell while tags is empty
        std::vector<quint8> tags;
        int width = 0; // bytes a payload: 0 (no number or text yet), 1, 2, 4 or 8
        std::vector<char> payload;
        qsizetype count = 0;
        std::vector<quint32> ends; // where each distinct text ends in pool
        QByteArray pool;
        std::vector<quint32> lookup; // a hash of the distinct texts (number + 1; 0 free) while filling

        quint8 tag(qsizetype row) const { return tags.empty() ? uniform : tags[size_t(row)]; }
        qint64 load(qsizetype row) const;
        void store(quint8 tag, qint64 value, qsizetype reserveRows);
        void widen(int width, qsizetype reserveRows);
        QByteArrayView textAt(qint64 number) const;
        qint64 intern(QByteArrayView bytes);
        void rehash(size_t size);
        void clear();
    };

    void push(CellKind kind, qint64 value) { push(quint8(kind), value); }
    void push(quint8 tag, qint64 value);
    void appendBytes(quint8 tag, const char* data, qsizetype length);
    void appendBytes(CellKind kind, const char* data, qsizetype length) { appendBytes(quint8(kind), data, length); }
    // The pooled bytes of a cell whose tag is Pooled.
    QByteArrayView pooled(qsizetype row, int column) const;
    qint64 raw(qsizetype row, int column) const { return m_cols[size_t(column)].load(row); }

    int m_columns;
    qsizetype m_cells = 0;   // cells appended
    int m_next = 0;          // the column the next cell goes to
    qsizetype m_reserve = 0; // rows to make room for when a column's payload first grows
    std::vector<Column> m_cols;
};

// Formats a real as the system writes it: the shortest text that reads
// back as the same number; "0" for -0, "Infinity", "-Infinity" and "NaN"
// for the values that are none.
QString RealText(double value);

} // namespace kelvo::db
