/*
 * Builds CSV text in a memory buffer and writes it to the device in chunks of about a megabyte.
 * begin must come first: it picks the columns to write and writes the heading row. writeBatch then
 * adds each row's fields in that column order, and writeTotals adds the totals row. finish, or the
 * destructor, writes what remains. Every row ends in CR LF, and each row end may flush the buffer,
 * so a device failure can surface from any call that writes a row.
 */
#include "presentation/CsvSink.h"

#include "platform/Failure.h"

#include <QIODevice>

#include <charconv>
#include <cmath>

namespace kelvo::presentation {

namespace {

// About a megabyte; the buffer is written out once a row end leaves it at this size or more.
constexpr qsizetype kFlushBytes = 1 << 20;

bool NeedsQuotes(QByteArrayView s)
{
    for (char c : s)
        if (c == ',' || c == '"' || c == '\n' || c == '\r')
            return true;
    return false;
}

} // namespace

CsvWriter::CsvWriter(QIODevice& out) : m_out(out)
{
    // The spare room lets the row that crosses the threshold fit without the buffer growing.
    m_buffer.reserve(kFlushBytes + 4096);
    // The UTF-8 byte-order mark comes before the headings.
    m_buffer.append("\xEF\xBB\xBF");
}

CsvWriter::~CsvWriter()
{
    // An exception must not leave a destructor, so a failing flush here is swallowed.
    try {
        flush();
    } catch (const std::exception&) {
        // A failing device was reported by the explicit flush, if any.
    }
}

void CsvWriter::field(QByteArrayView utf8)
{
    // A text a spreadsheet would take for a formula gets a leading
    // apostrophe, so that it is shown as the text it is and never run.
    const bool formula = !utf8.isEmpty() && QByteArrayView("=+-@\t\r").contains(utf8.front());
    // Without quotes, the apostrophe simply leads the field, so =1 is written as '=1.
    if (!NeedsQuotes(utf8)) {
        if (formula)
            m_buffer.append('\'');
        m_buffer.append(utf8);
        return;
    }
    // In quotes, the apostrophe goes inside the opening quote and each quote in the text is
    // doubled: a"b becomes "a""b".
    m_buffer.append('"');
    if (formula)
        m_buffer.append('\'');
    for (char c : utf8) {
        if (c == '"')
            m_buffer.append('"');
        m_buffer.append(c);
    }
    m_buffer.append('"');
}

void CsvWriter::endRow()
{
    m_buffer.append("\r\n");
    // The size is checked only at row ends, so the buffer can pass kFlushBytes by up to one row.
    if (m_buffer.size() >= kFlushBytes)
        flush();
}

void CsvWriter::begin(const Presentation& presentation)
{
    m_written.clear();
    // The written columns are the presentation's indices in order, with hidden ones left out.
    // writeBatch and writeTotals follow this list, so begin must run before them.
    for (int c = 0; c < presentation.columns.size(); ++c)
        if (!presentation.columns[c].hiddenInText)
            m_written.push_back(c);
    m_labelColumn = presentation.totalsLabelColumn();
    for (size_t i = 0; i < m_written.size(); ++i) {
        if (i > 0)
            m_buffer.append(',');
        field(presentation.columns[m_written[i]].shownHeading().toUtf8());
    }
    endRow();
}

void CsvWriter::writeBatch(const db::RowBatch& batch)
{
    char text[32];
    for (qsizetype r = 0; r < batch.rowCount(); ++r) {
        for (size_t i = 0; i < m_written.size(); ++i) {
            if (i > 0)
                m_buffer.append(',');
            const int c = m_written[i];
            // A column the batch lacks gets an empty field; the comma before it keeps later fields
            // under their headings.
            if (c >= batch.columnCount())
                continue;
            switch (batch.kind(r, c)) {
            case db::CellKind::Null:
                break;
            case db::CellKind::Integer: {
                // Numbers bypass field(), so a negative number's leading minus gets no apostrophe
                // and no quotes.
                const auto end = std::to_chars(text, text + sizeof text, batch.integer(r, c)).ptr;
                m_buffer.append(text, end - text);
                break;
            }
            case db::CellKind::Real: {
                const double real = batch.real(r, c);
                // A finite non-zero double uses std::to_chars with no format, which gives the
                // shortest text that reads back as the same double.
                if (std::isfinite(real) && real != 0) {
                    const auto end = std::to_chars(text, text + sizeof text, real).ptr;
                    m_buffer.append(text, end - text);
                } else {
                    m_buffer.append(Number::Float(real).toText().toLatin1()); // 0, or a word
                }
                break;
            }
            case db::CellKind::Decimal: {
                char digits[Decimal::kTextSize];
                // toChars fills digits, which is sized by Decimal::kTextSize, and returns the
                // count of characters to append.
                m_buffer.append(digits, batch.decimal(r, c).toChars(digits));
                break;
            }
            case db::CellKind::Text:
                field(batch.bytes(r, c));
                break;
            case db::CellKind::Blob:
                // A blob is written as hexadecimal text, two characters per byte, and never
                // quoted.
                m_buffer.append(batch.bytes(r, c).toByteArray().toHex());
                break;
            }
        }
        endRow();
    }
}

void CsvWriter::writeTotals(const Totals& totals)
{
    if (totals.isEmpty())
        return;
    for (size_t i = 0; i < m_written.size(); ++i) {
        if (i > 0)
            m_buffer.append(',');
        const int c = m_written[i];
        // The label goes in the presentation's totals label column. A column with no total is left
        // empty.
        if (c == m_labelColumn)
            field(kTotalsHeading.toUtf8());
        else if (c < totals.size() && totals[c])
            m_buffer.append(totals[c]->toText().toLatin1());
    }
    endRow();
}

void CsvWriter::flush()
{
    if (m_buffer.isEmpty())
        return;
    // A short write counts as a failure. The buffer is then left as it was, because the resize
    // below is skipped.
    if (m_out.write(m_buffer) != m_buffer.size())
        throw OutputError("The CSV file cannot be written: " + m_out.errorString().toStdString());
    m_buffer.resize(0); // keeps its room
}

} // namespace kelvo::presentation
