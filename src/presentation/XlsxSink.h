#pragma once

#include "presentation/RowSink.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace kelvo::presentation {

// Writes rows to an Excel workbook (.xlsx) through libxlsxwriter, row by
// row in its constant-memory mode: a right-to-left sheet with the headings
// in bold, numbers of up to 15 significant digits (all Excel keeps) as
// number cells in their column's format (grouped or not, a decimal with its
// scale's places, a float with two where it has decimals), longer ones as
// their exact digits in a right-aligned text cell (with a note saying how
// many), the ISO dates of a date column as date cells, texts as text
// cells, NULL as an empty cell; a text past a cell's 32,767 characters cut
// with a visible mark (and a note saying so), a binary value as "(binary,
// N bytes)", infinity and NaN as their words; the columns as wide as the
// layout says, the rows in their colours
// (fill and font), the totals row in bold. Rows past a sheet's last row
// continue on a new sheet that repeats the headings. A tree's rows are
// grouped by outline level under their parents, their first column
// indented; its own columns are not written.
class XlsxWriter final : public RowSink {
public:
    // Throws std::runtime_error when the file cannot be created.
    XlsxWriter(const QString& path, const QString& sheetTitle);
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    void begin(const Presentation& presentation) override;
    void writeBatch(const db::RowBatch& batch) override;
    void writeTotals(const Totals& totals) override;
    // Finishes the file; throws std::runtime_error when it cannot be written.
    void finish() override;
    QStringList notes() const override;

private:
    void addSheet();
    void writeHeadings();
    void check(int error, const char* what) const;
    // The format of a cell: a text, a number with its grouping and places,
    // a date, or a number's digits as right-aligned text; in the row's
    // colours, bold or not, indented or not; made once for each combination.
    enum class CellKind : char { Text, Number, Date, DateTime, Digits };
    struct CellFormat {
        CellKind kind = CellKind::Text;
        NumberFormat number;
    };
    lxw_format* format(const CellFormat& cell, const std::optional<RowColours>& colours, bool bold, int indent);
    void writeNumber(int column, const Number& value, const NumberFormat& columnFormat,
                     const std::optional<RowColours>& colours, bool bold, int indent);

    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_heading = nullptr;
    QHash<QByteArray, lxw_format*> m_formats;
    QString m_title;
    Presentation m_presentation;
    std::vector<int> m_drawn; // the columns written, one a sheet column
    int m_sheets = 0;
    quint32 m_row = 0;
    qint64 m_cutTexts = 0;
    qint64 m_longNumbers = 0; // written as text, past Excel's 15 digits
};

} // namespace kelvo::presentation
