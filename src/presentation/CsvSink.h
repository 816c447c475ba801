#pragma once

#include "presentation/RowSink.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

class QIODevice;

namespace kelvo::presentation {

// Writes rows as CSV in UTF-8 with a byte-order mark (so that spreadsheet
// programs read Persian): the headings first, then each batch as it comes,
// fields quoted when they hold a comma, a quote or a line break; a text
// that starts with = + - @, a tab or a carriage return is written after an
// apostrophe, so that a spreadsheet never reads it as a formula. Numbers are
// written as they are stored (a decimal's exact digits at its scale, a
// float's shortest exact form, as Number::toText writes them), NULL as an
// empty field. The columns the
// presentation hides from text files are left out; the totals row comes
// last, labelled in its first column that is not summed.
class CsvWriter final : public RowSink {
public:
    explicit CsvWriter(QIODevice& out);
    ~CsvWriter() override;

    void begin(const Presentation& presentation) override;
    void writeBatch(const db::RowBatch& batch) override;
    void writeTotals(const Totals& totals) override;
    // Writes what is buffered; throws std::runtime_error when the device fails.
    void finish() override { flush(); }
    void flush();

private:
    void field(QByteArrayView utf8);
    void endRow();

    QIODevice& m_out;
    QByteArray m_buffer;
    std::vector<int> m_written; // the columns written, in order
    int m_labelColumn = -1;
};

} // namespace kelvo::presentation
