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
// in bold, numbers as number cells in a grouped format ("#,##0", with two
// decimals where a number has them), the ISO dates of a date column as
// date cells, texts as text cells, NULL as an empty
// cell; a text past a cell's 32,767 characters cut with a visible mark (and
// a note saying so), a binary value as "(binary, N bytes)", infinity and
// NaN as empty cells; the columns as wide as the layout says, the rows in their colours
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
    void writeTotals(const QList<std::optional<double>>& totals) override;
    // Finishes the file; throws std::runtime_error when it cannot be written.
    void finish() override;
    QStringList notes() const override;

private:
    void addSheet();
    void writeHeadings();
    void check(int error, const char* what) const;
    // The format of a cell: a number (integral or not) or a text, in the
    // row's colours, bold or not; made once for each combination.
    enum class CellFormat { Text, Integer, Decimal, Date, DateTime };
    lxw_format* format(CellFormat kind, const std::optional<RowColours>& colours, bool bold, int indent);
    void writeNumber(int column, double value, const std::optional<RowColours>& colours, bool bold, int indent);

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
};

} // namespace kelvo::presentation
