/*
 * Streams a presentation's rows into an .xlsx workbook through libxlsxwriter's constant-memory
 * mode, so rows go out once, top to bottom, and an earlier row cannot be written again. begin
 * keeps the presentation and its drawn columns and writes the heading row. writeBatch then writes
 * each row cell by cell, picking a number, date, text or blank cell from the cell's kind and its
 * column's type, and writeTotals adds a bold totals row. finish closes the file and turns a
 * closing error into an exception. Formats are made on first need by format and shared through
 * m_formats, and when a sheet reaches LXW_ROW_MAX rows addSheet opens the next one and repeats the
 * headings.
 */
#include "presentation/XlsxSink.h"

#include "platform/Failure.h"
#include "presentation/Messages.h"
#include "text/PersianDate.h"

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
// The significant digits a number cell keeps.
constexpr int kExcelDigits = 15;
// Twips in the width of one character of a column: about seven pixels.
constexpr double kTwipsPerCharacter = 105;
// Excel's deepest row outline, and the indents a tree's first column takes.
constexpr int kOutlineLevels = 7;
constexpr int kMostIndent = 15;

// A sheet name without the characters Excel refuses in one, nor an
// apostrophe at either end.
QString SheetName(QString title, int number)
{
    for (QChar& c : title)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = u' ';
    title = title.trimmed();
    // Trimming after each removal lets the loop reach an apostrophe that stood behind spaces, as
    // in "' Sales'".
    while (title.startsWith(u'\'') || title.endsWith(u'\''))
        title = (title.startsWith(u'\'') ? title.mid(1) : title.chopped(1)).trimmed();
    if (title.isEmpty())
        title = QStringLiteral("Report");
    if (number > 1)
        title = title.left(kSheetNameCharacters - 6) + QStringLiteral(" (%1)").arg(number);
    // Cutting to 31 characters can leave an apostrophe at the end again, which the loop below
    // drops.
    title.truncate(kSheetNameCharacters);
    while (title.endsWith(u'\''))
        title.chop(1);
    return title;
}

// A date of the stores' form ("2024-05-01", "2024-05-01 13:45:00") as Excel
// takes it; none for any other text and for a year Excel has not.
std::optional<lxw_datetime> ExcelDate(QByteArrayView bytes)
{
    const std::optional<QDateTime> when = text::ParseIsoDateTime(QString::fromUtf8(bytes));
    if (!when || when->date().year() < 1900 || when->date().year() > 9999)
        return std::nullopt;
    const QDate date = when->date();
    const QTime time = when->time();
    return lxw_datetime{date.year(), date.month(),  date.day(),
                        time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
}

} // namespace

// The workbook opens first; the bold heading format and the first sheet follow, so begin can write
// headings at once. If the workbook cannot be created, OutputError is thrown and no workbook is
// left to close.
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

// Closes a workbook that finish did not close; an error from this close is not checked.
XlsxWriter::~XlsxWriter()
{
    if (m_workbook)
        workbook_close(m_workbook);
}

// Turns any libxlsxwriter error code into an OutputError naming the step and giving the library's
// message for that code.
void XlsxWriter::check(int error, const char* what) const
{
    if (error != LXW_NO_ERROR)
        throw OutputError(std::string("The Excel file cannot be written (") + what +
                          "): " + lxw_strerror(lxw_error(error)));
}

// Sheets are counted from 1, so the first keeps the bare title and later ones get " (2)", " (3)"
// and so on. The row restarts at 0, and the headings are repeated only once begin has supplied
// columns; when the constructor calls this, there are none yet.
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

// Keeps a copy of the presentation so later batches can ask it for colours, levels and column
// formats. It also fixes the drawn columns: sheet column i shows presentation column m_drawn[i].
void XlsxWriter::begin(const Presentation& presentation)
{
    m_presentation = presentation;
    m_drawn = presentation.drawnColumns();
    writeHeadings();
}

void XlsxWriter::writeHeadings()
{
    const QList<PresentedColumn>& columns = m_presentation.columns;
    // A layout width of 1,575 twips gives 15 characters; anything under 420 twips gets the minimum
    // of 4.
    for (size_t i = 0; i < m_drawn.size(); ++i) {
        const PresentedColumn& column = columns[m_drawn[i]];
        check(
            worksheet_write_string(m_sheet, m_row, lxw_col_t(i), column.shownHeading().toUtf8().constData(), m_heading),
            "heading");
        // Column widths must be set before the rows: the layout's, in
        // characters of about seven pixels.
        worksheet_set_column(m_sheet, lxw_col_t(i), lxw_col_t(i), std::max(4.0, column.width / kTwipsPerCharacter),
                             nullptr);
    }
    // Freezing the first row keeps the headings in view as the sheet scrolls; m_row then points
    // below them.
    worksheet_freeze_panes(m_sheet, 1, 0);
    ++m_row;
}

// Plain text with no colours, bold or indent gets a null format, which libxlsxwriter treats as its
// default. Otherwise the key packs the kind, bold flag, indent, a number's grouping and places,
// and both colours. A combination already made is reused, so every bold, grouped, two-place number
// shares one lxw_format.
lxw_format* XlsxWriter::format(const CellFormat& cell, const std::optional<RowColours>& colours, bool bold, int indent)
{
    if (cell.kind == CellKind::Text && !colours && !bold && indent == 0)
        return nullptr;
    QByteArray key;
    key.append(char(cell.kind)).append(bold ? 'b' : '-').append(char(indent));
    if (cell.kind == CellKind::Number)
        key.append(cell.number.grouped ? 'g' : '-').append(char(cell.number.decimals));
    if (colours) {
        key.append(QByteArray::number(colours->text.value_or(0xFFFFFFFF))).append(':');
        key.append(QByteArray::number(colours->background.value_or(0xFFFFFFFF)));
    }
    if (lxw_format* known = m_formats.value(key))
        return known;
    lxw_format* f = workbook_add_format(m_workbook);
    switch (cell.kind) {
    case CellKind::Number: {
        // This builds "#,##0.00" for a grouped number of two places and "0" for an ungrouped whole
        // one.
        QByteArray pattern = cell.number.grouped ? "#,##0" : "0";
        if (cell.number.decimals > 0)
            pattern += '.' + QByteArray(cell.number.decimals, '0');
        format_set_num_format(f, pattern.constData());
        break;
    }
    case CellKind::Date:
        format_set_num_format(f, "yyyy-mm-dd");
        break;
    case CellKind::DateTime:
        format_set_num_format(f, "yyyy-mm-dd hh:mm");
        break;
    case CellKind::Digits:
        format_set_align(f, LXW_ALIGN_RIGHT);
        break;
    case CellKind::Text:
        break;
    }
    if (bold)
        format_set_bold(f);
    // The sheets read right to left: an indent counts from the right edge
    // only when the cell is aligned to it.
    if (indent > 0) {
        format_set_align(f, LXW_ALIGN_RIGHT);
        format_set_indent(f, uint8_t(indent));
    }
    // OLE colours are 0x00BBGGRR; Excel's are 0xRRGGBB.
    const auto rgb = [](quint32 ole) { return lxw_color_t((ole & 0xFF) << 16 | (ole & 0xFF00) | (ole >> 16 & 0xFF)); };
    // Through rgb, a colour of 0x00336699 (red 0x99) becomes 0x996633.
    if (colours && colours->text)
        format_set_font_color(f, rgb(*colours->text));
    if (colours && colours->background) {
        // The solid pattern fills the whole cell with the background colour.
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, rgb(*colours->background));
    }
    m_formats.insert(key, f);
    return f;
}

// A value a double can hold goes as a number cell; any other goes as right-aligned text of its
// digits. An exact number's places come from the column format's placesOf for that value. A float
// keeps the column's places or, when the column sets none (negative), gets 0 for a whole value and
// 2 otherwise, so 3.0 shows as 3 and 3.25 as 3.25.
void XlsxWriter::writeNumber(int column, const Number& value, const NumberFormat& columnFormat,
                             const std::optional<RowColours>& colours, bool bold, int indent)
{
    const lxw_col_t col = lxw_col_t(column);
    // A double keeps 15 significant digits: a longer exact number (the
    // zeros that end its decimals aside), and the words of infinity and NaN,
    // go as text, every digit kept.
    const bool digits =
        value.isFloat() ? !std::isfinite(value.toDouble()) : value.exact().trimmed().digits() > kExcelDigits;
    if (digits) {
        if (!value.isFloat())
            ++m_longNumbers;
        check(worksheet_write_string(m_sheet, m_row, col, value.toText().toUtf8().constData(),
                                     format({CellKind::Digits, {}}, colours, bold, indent)),
              "number");
        return;
    }
    NumberFormat shown = columnFormat;
    if (!value.isFloat())
        shown.decimals = shown.placesOf(value.exact());
    else if (shown.decimals < 0)
        shown.decimals = value.toDouble() == std::trunc(value.toDouble()) ? 0 : 2;
    shown.atLeast = -1;
    check(worksheet_write_number(m_sheet, m_row, col, value.toDouble(),
                                 format({CellKind::Number, shown}, colours, bold, indent)),
          "number");
}

// The row limit is checked before each row, so one batch can spill onto a new sheet partway
// through. Each row gets its colours and tree level, then its outline, then one cell per drawn
// column. A drawn column past the batch's columns is left empty.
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
            // Neither hidden nor collapsed; only the level is set, capped at 7, so a level-9 row
            // groups at 7.
            lxw_row_col_options outline{0, uint8_t(std::min(level, kOutlineLevels)), 0};
            check(worksheet_set_row_opt(m_sheet, m_row, LXW_DEF_ROW_HEIGHT, nullptr, &outline), "outline");
        }
        for (size_t i = 0; i < m_drawn.size(); ++i) {
            const int c = m_drawn[i];
            if (c >= batch.columnCount())
                continue;
            const lxw_col_t col = lxw_col_t(i);
            // Only the first sheet column is indented: level 3 indents it by 3, and level 20 stops
            // at 15.
            const int indent = i == 0 ? std::min(level, kMostIndent) : 0;
            const PresentedColumn& column = m_presentation.columns[c];
            switch (batch.kind(r, c)) {
            case db::CellKind::Null:
                // A NULL writes nothing unless a fill or an indent must show on the empty cell; a
                // font colour alone has nothing to colour.
                if ((colours && colours->background) || indent > 0)
                    check(worksheet_write_blank(m_sheet, m_row, col, format({}, colours, false, indent)), "blank");
                break;
            case db::CellKind::Integer:
            case db::CellKind::Decimal:
            case db::CellKind::Real:
                writeNumber(int(i), *CellNumber(batch, r, c), column.number, colours, false, indent);
                break;
            case db::CellKind::Text: {
                const QByteArrayView bytes = batch.bytes(r, c);
                // A date column's dates are real dates, shown as ISO dates.
                if (column.type.kind == db::ColumnType::Date) {
                    // A text ExcelDate refuses, or one outside its years, falls through and is
                    // written as plain text below.
                    if (std::optional<lxw_datetime> date = ExcelDate(bytes)) {
                        // A time of exactly 00:00:00 shows as a date alone with yyyy-mm-dd; any
                        // other time adds hh:mm.
                        const bool timed = date->hour != 0 || date->min != 0 || date->sec != 0;
                        check(worksheet_write_datetime(
                                  m_sheet, m_row, col, &*date,
                                  format({timed ? CellKind::DateTime : CellKind::Date, {}}, colours, false, indent)),
                              "date");
                        break;
                    }
                }
                // Decoding to QString happens only when the byte count is over the limit, since
                // each UTF-16 unit needs at least one UTF-8 byte.
                text = bytes.toByteArray();
                // No more UTF-16 units than bytes: only a long text can be too long.
                if (bytes.size() > kCellCharacters) {
                    const QString whole = QString::fromUtf8(bytes);
                    if (whole.size() > kCellCharacters) {
                        // Keeps 32,766 units plus the one-character mark, 32,767 in all. If the
                        // last kept unit is a high surrogate, it is dropped too, so no half of a
                        // pair is written.
                        qsizetype keep = kCellCharacters - kCutMark.size();
                        if (whole[keep - 1].isHighSurrogate())
                            --keep;
                        text = (whole.left(keep) + kCutMark).toUtf8();
                        ++m_cutTexts;
                    }
                }
                check(worksheet_write_string(m_sheet, m_row, col, text.constData(), format({}, colours, false, indent)),
                      "text");
                break;
            }
            case db::CellKind::Blob:
                // A binary value of 2048 bytes shows as "(binary, 2048 bytes)".
                text = QStringLiteral("(binary, %1 bytes)").arg(batch.bytes(r, c).size()).toUtf8();
                check(worksheet_write_string(m_sheet, m_row, col, text.constData(), format({}, colours, false, indent)),
                      "binary");
                break;
            }
        }
        ++m_row;
    }
}

// Writes one bold row: the totals heading in the label column, and each drawn column's total
// through writeNumber with no colours or indent. A column past the totals' size, or one without a
// total, stays empty. Empty totals write nothing, and the row limit is checked as for a data row.
void XlsxWriter::writeTotals(const Totals& totals)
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
            writeNumber(int(i), *totals[c], m_presentation.columns[c].number, std::nullopt, true, 0);
    }
    ++m_row;
}

// Counts gathered while writing become notes only when they are above zero, the cut texts first.
QStringList XlsxWriter::notes() const
{
    QStringList notes;
    if (m_cutTexts > 0)
        notes << kCutTextsNote.arg(m_cutTexts);
    if (m_longNumbers > 0)
        notes << kLongNumbersNote.arg(m_longNumbers);
    return notes;
}

// m_workbook is cleared before closing, so the destructor does not close the workbook again even
// when closing fails and check throws.
void XlsxWriter::finish()
{
    lxw_workbook* workbook = m_workbook;
    m_workbook = nullptr;
    if (workbook)
        check(workbook_close(workbook), "closing");
}

} // namespace kelvo::presentation
