#include "presentation/XlsxSink.h"

#include "platform/Failure.h"
#include "presentation/Messages.h"

#include <xlsxwriter.h>

#include <QDate>
#include <QTime>

#include <cmath>
#include <optional>

namespace kelvo::presentation {

namespace {

// Excel's limits: characters in a cell, and a sheet name's length.
constexpr qsizetype kCellCharacters = 32767;
constexpr qsizetype kSheetNameCharacters = 31;
// Ends a text cut to fit a cell.
const QString kCutMark = QStringLiteral("…");
// Twips in the width of one character of a column: about seven pixels.
constexpr double kTwipsPerCharacter = 105;
// Excel's deepest row outline, and the indents a tree's first column takes.
constexpr int kOutlineLevels = 7;
constexpr int kMostIndent = 15;

// A sheet name without the characters Excel refuses in one.
QString SheetName(QString title, int number)
{
    for (QChar& c : title)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = u' ';
    title = title.trimmed();
    if (title.isEmpty())
        title = QStringLiteral("Report");
    if (number > 1)
        title = title.left(kSheetNameCharacters - 6) + QStringLiteral(" (%1)").arg(number);
    return title.left(kSheetNameCharacters);
}

// An ISO date or date and time ("2024-05-01", "2024-05-01 13:45:00") as
// Excel takes it; none for any other text and for a year Excel has not.
std::optional<lxw_datetime> ExcelDate(QByteArrayView bytes)
{
    const QString text = QString::fromUtf8(bytes).trimmed();
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid() || date.year() < 1900 || date.year() > 9999)
        return std::nullopt;
    QTime time = text.size() > 10 ? QTime::fromString(text.mid(11, 8), Qt::ISODate) : QTime(0, 0);
    if (!time.isValid())
        time = QTime(0, 0);
    return lxw_datetime{date.year(), date.month(), date.day(), time.hour(), time.minute(), double(time.second())};
}

} // namespace

XlsxWriter::XlsxWriter(const QString& path, const QString& sheetTitle) : m_title(sheetTitle)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    m_workbook = workbook_new_opt(path.toUtf8().constData(), &options);
    if (!m_workbook)
        throw OutputError("The Excel file cannot be created: " + path.toStdString());
    m_heading = workbook_add_format(m_workbook);
    format_set_bold(m_heading);
    addSheet();
}

XlsxWriter::~XlsxWriter()
{
    if (m_workbook)
        workbook_close(m_workbook);
}

void XlsxWriter::check(int error, const char* what) const
{
    if (error != LXW_NO_ERROR)
        throw OutputError(std::string("The Excel file cannot be written (") + what +
                          "): " + lxw_strerror(lxw_error(error)));
}

void XlsxWriter::addSheet()
{
    ++m_sheets;
    m_sheet = workbook_add_worksheet(m_workbook, SheetName(m_title, m_sheets).toUtf8().constData());
    if (!m_sheet)
        throw OutputError("The Excel file cannot take another sheet.");
    worksheet_right_to_left(m_sheet);
    // A tree's parents stand above their children.
    worksheet_outline_settings(m_sheet, LXW_TRUE, LXW_FALSE, LXW_TRUE, LXW_FALSE);
    m_row = 0;
    if (!m_presentation.columns.isEmpty())
        writeHeadings();
}

void XlsxWriter::begin(const Presentation& presentation)
{
    m_presentation = presentation;
    m_drawn = presentation.drawnColumns();
    writeHeadings();
}

void XlsxWriter::writeHeadings()
{
    const QList<PresentedColumn>& columns = m_presentation.columns;
    for (size_t i = 0; i < m_drawn.size(); ++i) {
        const PresentedColumn& column = columns[m_drawn[i]];
        check(worksheet_write_string(m_sheet, m_row, lxw_col_t(i), column.heading.toUtf8().constData(), m_heading),
              "heading");
        // Column widths must be set before the rows: the layout's, in
        // characters of about seven pixels.
        worksheet_set_column(m_sheet, lxw_col_t(i), lxw_col_t(i), std::max(4.0, column.width / kTwipsPerCharacter),
                             nullptr);
    }
    worksheet_freeze_panes(m_sheet, 1, 0);
    ++m_row;
}

lxw_format* XlsxWriter::format(CellFormat kind, const std::optional<RowColours>& colours, bool bold, int indent)
{
    if (kind == CellFormat::Text && !colours && !bold && indent == 0)
        return nullptr;
    QByteArray key;
    key.append(char(kind)).append(bold ? 'b' : '-').append(char(indent));
    if (colours) {
        key.append(QByteArray::number(colours->text.value_or(0xFFFFFFFF))).append(':');
        key.append(QByteArray::number(colours->background.value_or(0xFFFFFFFF)));
    }
    if (lxw_format* known = m_formats.value(key))
        return known;
    lxw_format* f = workbook_add_format(m_workbook);
    static const char* const numberFormats[] = {nullptr, "#,##0", "#,##0.00", "yyyy-mm-dd", "yyyy-mm-dd hh:mm"};
    if (kind != CellFormat::Text)
        format_set_num_format(f, numberFormats[int(kind)]);
    if (bold)
        format_set_bold(f);
    if (indent > 0)
        format_set_indent(f, uint8_t(indent));
    // OLE colours are 0x00BBGGRR; Excel's are 0xRRGGBB.
    const auto rgb = [](quint32 ole) { return lxw_color_t((ole & 0xFF) << 16 | (ole & 0xFF00) | (ole >> 16 & 0xFF)); };
    if (colours && colours->text)
        format_set_font_color(f, rgb(*colours->text));
    if (colours && colours->background) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, rgb(*colours->background));
    }
    m_formats.insert(key, f);
    return f;
}

void XlsxWriter::writeNumber(int column, double value, const std::optional<RowColours>& colours, bool bold, int indent)
{
    // Excel refuses a file that holds infinity or NaN: such a cell is left empty.
    if (!std::isfinite(value)) {
        if (colours && colours->background)
            check(worksheet_write_blank(m_sheet, m_row, lxw_col_t(column),
                                        format(CellFormat::Text, colours, false, indent)),
                  "blank");
        return;
    }
    const CellFormat kind = value == double(qint64(value)) ? CellFormat::Integer : CellFormat::Decimal;
    check(worksheet_write_number(m_sheet, m_row, lxw_col_t(column), value, format(kind, colours, bold, indent)),
          "number");
}

void XlsxWriter::writeBatch(const db::RowBatch& batch)
{
    QByteArray text;
    for (qsizetype r = 0; r < batch.rowCount(); ++r) {
        if (m_row >= LXW_ROW_MAX)
            addSheet();
        const std::optional<RowColours> colours = m_presentation.coloursOf(batch, r);
        // A tree's row: an outline level (Excel groups up to seven) and its
        // first column indented.
        const int level = m_presentation.levelOf(batch, r);
        if (level > 0) {
            lxw_row_col_options outline{0, uint8_t(std::min(level, kOutlineLevels)), 0};
            check(worksheet_set_row_opt(m_sheet, m_row, LXW_DEF_ROW_HEIGHT, nullptr, &outline), "outline");
        }
        for (size_t i = 0; i < m_drawn.size(); ++i) {
            const int c = m_drawn[i];
            if (c >= batch.columnCount())
                continue;
            const lxw_col_t col = lxw_col_t(i);
            const int indent = i == 0 ? std::min(level, kMostIndent) : 0;
            switch (batch.kind(r, c)) {
            case db::CellKind::Null:
                if ((colours && colours->background) || indent > 0)
                    check(worksheet_write_blank(m_sheet, m_row, col, format(CellFormat::Text, colours, false, indent)),
                          "blank");
                break;
            case db::CellKind::Integer:
                writeNumber(int(i), double(batch.integer(r, c)), colours, false, indent);
                break;
            case db::CellKind::Real:
                writeNumber(int(i), batch.real(r, c), colours, false, indent);
                break;
            case db::CellKind::Text: {
                const QByteArrayView bytes = batch.bytes(r, c);
                // A date column's dates are real dates, shown as ISO dates.
                if (m_presentation.columns[c].type == db::ColumnType::Date) {
                    if (std::optional<lxw_datetime> date = ExcelDate(bytes)) {
                        const bool timed = date->hour != 0 || date->min != 0 || date->sec != 0;
                        check(worksheet_write_datetime(
                                  m_sheet, m_row, col, &*date,
                                  format(timed ? CellFormat::DateTime : CellFormat::Date, colours, false, indent)),
                              "date");
                        break;
                    }
                }
                text = bytes.toByteArray();
                // No more UTF-16 units than bytes: only a long text can be too long.
                if (bytes.size() > kCellCharacters) {
                    const QString whole = QString::fromUtf8(bytes);
                    if (whole.size() > kCellCharacters) {
                        qsizetype keep = kCellCharacters - kCutMark.size();
                        if (whole[keep - 1].isHighSurrogate())
                            --keep;
                        text = (whole.left(keep) + kCutMark).toUtf8();
                        ++m_cutTexts;
                    }
                }
                check(worksheet_write_string(m_sheet, m_row, col, text.constData(),
                                             format(CellFormat::Text, colours, false, indent)),
                      "text");
                break;
            }
            case db::CellKind::Blob:
                text = QStringLiteral("(binary, %1 bytes)").arg(batch.bytes(r, c).size()).toUtf8();
                check(worksheet_write_string(m_sheet, m_row, col, text.constData(),
                                             format(CellFormat::Text, colours, false, indent)),
                      "binary");
                break;
            }
        }
        ++m_row;
    }
}

void XlsxWriter::writeTotals(const QList<std::optional<double>>& totals)
{
    if (totals.isEmpty())
        return;
    if (m_row >= LXW_ROW_MAX)
        addSheet();
    const int label = m_presentation.totalsLabelColumn();
    for (size_t i = 0; i < m_drawn.size(); ++i) {
        const int c = m_drawn[i];
        if (c == label)
            check(worksheet_write_string(m_sheet, m_row, lxw_col_t(i), kTotalsHeading.toUtf8().constData(), m_heading),
                  "totals");
        else if (c < totals.size() && totals[c])
            writeNumber(int(i), *totals[c], std::nullopt, true, 0);
    }
    ++m_row;
}

QStringList XlsxWriter::notes() const
{
    if (m_cutTexts == 0)
        return {};
    return {kCutTextsNote.arg(m_cutTexts)};
}

void XlsxWriter::finish()
{
    lxw_workbook* workbook = m_workbook;
    m_workbook = nullptr;
    if (workbook)
        check(workbook_close(workbook), "closing");
}

} // namespace kelvo::presentation
