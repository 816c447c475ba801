/*
 * Draws a report onto a paged device as a right-to-left table. Each page carries the title, the
 * run date and a page number, then a heading row and the rows in the user's number style. Incoming
 * rows wait in a held batch until one page's worth has built up. The first batch, or none at
 * finish, fixes the column widths and splits a wide table into bands; each band draws the held
 * rows on its own page with the key columns repeated. begin must come first; writeTotals only
 * stores the totals, and finish draws the remaining rows with the totals and ends the painter.
 */
#include "presentation/PdfSink.h"

#include "text/PersianText.h"

#include "front/Look.h"
#include "platform/Failure.h"
#include "presentation/CellText.h"
#include "text/PersianDate.h"

#include <QFontMetricsF>
#include <QPageLayout>

#include <numeric>

namespace kelvo::presentation {

namespace {

// Device units per inch for the PDF, so layout sizes are in 96ths of an inch.
constexpr int kResolution = 96; // device units per inch
constexpr double kCellPadding = 4;
constexpr double kWidestColumn = 400;
// Only the first 200 rows of the first batch are measured for widths; wider texts that come later
// are elided.
constexpr qsizetype kSampleRows = 200;

const QString kPageText = QStringLiteral("صفحه %1");
const QString kDateText = QStringLiteral("تاريخ اجرا: %1");
const QColor kHeadingFill(0xE1, 0xDB, 0xDB);

} // namespace

// The date line is built once, from the given time in the Persian calendar with hours and minutes.
// With Persian digits chosen, its digits are converted too.
PageWriter::PageWriter(QPagedPaintDevice& device, const QString& title, const QDateTime& when)
    : m_title(title), m_date(kDateText.arg(text::JalaliText(when.date()) + u' ' + when.time().toString("HH:mm"))),
      m_device(&device), m_style(NumberStyle::OfUser())
{
    if (m_style.persianDigits)
        m_date = text::PersianDigits(m_date);
    m_painter = std::make_unique<QPainter>();
    // The painter begins here, so a device that cannot be written fails the constructor rather
    // than the first page.
    if (!m_painter->begin(m_device))
        throw OutputError("The pages cannot be drawn: the file or printer cannot be written.");
    m_font = front::PersianFont();
    m_font.setPointSizeF(9);
    m_bold = m_font;
    m_bold.setBold(true);
    m_painter->setLayoutDirection(Qt::RightToLeft);
}

PageWriter::~PageWriter()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

void PageWriter::begin(const Presentation& presentation)
{
    m_presentation = presentation;
    // One held column per presented column; rows wait here until a page is full.
    m_held = db::RowBatch(int(presentation.columns.size()));
}

void PageWriter::layoutColumns(const db::RowBatch* sample)
{
    const QFontMetricsF metrics(m_font, m_device);
    const QFontMetricsF boldMetrics(m_bold, m_device);
    // A row is the font's height plus padding above and below. The top leaves a line and a half
    // for the title and date, and the bottom as much of the plain font for the page number.
    m_rowHeight = metrics.height() + 2 * kCellPadding;
    const double line = boldMetrics.height();
    m_top = line * 1.5;
    m_bottom = m_device->height() - metrics.height() * 1.5;
    const int columns = int(m_presentation.columns.size());
    // Only the drawn columns take room; a tree's first one its deepest indent too.
    const std::vector<int> drawn = m_presentation.drawnColumns();
    // Indexed by presentation column, so columns that are not drawn keep a width of 0.
    std::vector<double> wanted(size_t(columns), 0);
    for (const int c : drawn) {
        double w = boldMetrics.horizontalAdvance(m_presentation.columns[c].shownHeading());
        if (sample && c < sample->columnCount())
            for (qsizetype r = 0; r < std::min(sample->rowCount(), kSampleRows); ++r)
                w = std::max(w, metrics.horizontalAdvance(cellText(*sample, r, c)) +
                                    (c == drawn.front() ? indentOf(m_presentation.levelOf(*sample, r)) : 0));
        // The width is capped before padding is added, so one long text cannot take the page: a
        // 500-unit text wants 400 + 8 = 408.
        wanted[size_t(c)] = std::min(w, kWidestColumn) + 2 * kCellPadding;
    }
    const auto widthOf = [&](auto begin, auto end) {
        return std::accumulate(begin, end, 0.0, [&](double sum, int c) { return sum + wanted[size_t(c)]; });
    };
    // Bands of columns as wide as a page, each after the key columns; keys
    // that would take more than half a page are not repeated.
    const double page = m_device->width();
    // The drawn key columns; when every key is hidden (a tree's ID), the
    // first drawn column names the row.
    int drawnKeys =
        int(std::count_if(drawn.begin(), drawn.end(), [&](int c) { return c < m_presentation.keyColumns; }));
    // Keys are the columns whose index is below keyColumns.
    if (drawnKeys == 0 && m_presentation.keyColumns > 0 && !drawn.empty())
        drawnKeys = 1;
    auto keys = drawn.begin() + drawnKeys;
    // Keys are dropped from the end until those repeated take at most half a page. On a page of
    // 1000 with keys wanting 300 and 250, only the first is repeated; the dropped key is laid out
    // like any other column.
    while (keys != drawn.begin() && widthOf(drawn.begin(), keys) > page / 2)
        --keys;
    const double keyWidth = widthOf(drawn.begin(), keys);
    m_bands.clear();
    // A table that fits one page is a single band, with nothing repeated.
    if (widthOf(drawn.begin(), drawn.end()) <= page) {
        m_bands.push_back(drawn);
    } else {
        std::vector<int> band;
        double used = keyWidth;
        for (auto it = keys; it != drawn.end(); ++it) {
            const int c = *it;
            // A band closes when the next column would overflow the page. Every band takes at
            // least one column, so a column wider than the page stands alone.
            if (!band.empty() && used + wanted[size_t(c)] > page) {
                m_bands.push_back(band);
                band.clear();
                used = keyWidth;
            }
            band.push_back(c);
            used += wanted[size_t(c)];
        }
        // With no columns past the keys, one empty band still gives the keys a page.
        if (!band.empty() || m_bands.empty())
            m_bands.push_back(band);
        for (std::vector<int>& b : m_bands)
            b.insert(b.begin(), drawn.begin(), keys);
    }
    m_indented = drawn.empty() ? -1 : drawn.front();
    // Within a band the widths are scaled to the page's width; a column
    // narrower than it wants (one wider than a page) is elided.
    m_widths.assign(size_t(columns), 0);
    for (const std::vector<int>& b : m_bands) {
        double total = 0;
        for (int c : b)
            total += wanted[size_t(c)];
        for (int c : b)
            m_widths[size_t(c)] = total > 0 ? wanted[size_t(c)] * page / total : page;
    }
    m_laidOut = true;
}

// A page always holds at least one row, even when a row is taller than the room between top and
// bottom.
qsizetype PageWriter::rowsPerPage() const
{
    // The headings take the first row of every page.
    return std::max<qsizetype>(1, qsizetype((m_bottom - m_top) / m_rowHeight) - 1);
}

void PageWriter::startPage(const std::vector<int>& band)
{
    // The first page is the one the painter began on; each later page needs newPage.
    if (m_page > 0)
        m_device->newPage();
    ++m_page;
    QPainter& p = *m_painter;
    const QRectF page(0, 0, m_device->width(), m_device->height());
    p.setFont(m_bold);
    const double line = QFontMetricsF(m_bold, m_device).height();
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 0, page.width(), line), Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter, m_title);
    p.setFont(m_font);
    p.drawText(QRectF(0, 0, page.width(), line), Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter, m_date);
    p.drawText(QRectF(0, page.height() - line, page.width(), line), Qt::AlignHCenter | Qt::AlignVCenter,
               m_style.persianDigits ? text::PersianDigits(kPageText.arg(m_page)) : kPageText.arg(m_page));
    m_y = m_top;
    // The heading row is drawn bold on the heading fill; m_y then stands below it for the data
    // rows.
    drawCells(band, m_presentation.captions(), true, Qt::black, kHeadingFill);
}

QString PageWriter::cellText(const db::RowBatch& batch, qsizetype row, int column) const
{
    const PresentedColumn& presented = m_presentation.columns[column];
    QString text = ReadableCell(batch, row, column, presented.type, presented.number, m_style);
    // A cell is one line high: a text's line breaks are drawn as blanks.
    for (QChar& c : text)
        if (c == u'\n' || c == u'\r')
            c = u' ';
    return text;
}

double PageWriter::indentOf(int level) const
{
    // Each level indents by one line height of the plain font.
    return level * QFontMetricsF(m_font, m_device).height();
}

void PageWriter::drawCells(const std::vector<int>& band, const QStringList& cells, bool bold, const QColor& text,
                           const QColor& fill, int level)
{
    QPainter& p = *m_painter;
    p.setFont(bold ? m_bold : m_font);
    const QFontMetricsF metrics(p.font(), m_device);
    // The first column stands at the right edge.
    double right = m_device->width();
    for (int c : band) {
        const double width = m_widths[size_t(c)];
        const QRectF cell(right - width, m_y, width, m_rowHeight);
        if (fill.isValid())
            p.fillRect(cell, fill);
        p.setPen(Qt::black);
        p.drawRect(cell);
        p.setPen(text);
        // A tree's level indents its first column from the right edge.
        const double indent = c == m_indented ? std::min(indentOf(level), cell.width() / 2) : 0;
        // Padding is taken off both sides, and the indent off the right side where the text is
        // aligned. The indent is capped at half the cell.
        const QRectF inner = cell.adjusted(kCellPadding, 0, -kCellPadding - indent, 0);
        p.drawText(inner, Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter,
                   metrics.elidedText(cells.value(c), Qt::ElideLeft, inner.width()));
        right -= width;
    }
    m_y += m_rowHeight;
}

void PageWriter::flushPage(bool withTotals)
{
    QStringList totals;
    if (withTotals) {
        // The totals row is text for every presentation column, so drawCells indexes it by column
        // the same way as data rows.
        const int label = m_presentation.totalsLabelColumn();
        for (int c = 0; c < m_presentation.columns.size(); ++c)
            totals << (c == label ? kTotalsHeading
                       : c < m_totals.size() && m_totals[c]
                           ? ReadableNumber(*m_totals[c], m_presentation.columns[c].number, m_style)
                           : QString());
    }
    QStringList cells;
    // Each band draws all held rows on a page of its own, so a wide table prints one page per band
    // for each set of rows.
    for (const std::vector<int>& band : m_bands) {
        startPage(band);
        for (qsizetype r = 0; r < m_held.rowCount(); ++r) {
            cells.clear();
            for (int c = 0; c < m_held.columnCount(); ++c)
                cells << cellText(m_held, r, c);
            // Colours are OLE codes. A missing text colour means black; a missing background gives
            // an invalid colour, which drawCells takes as no fill.
            const std::optional<RowColours> colours = m_presentation.coloursOf(m_held, r);
            drawCells(band, cells, false,
                      colours && colours->text ? front::OleColor(*colours->text) : QColor(Qt::black),
                      colours && colours->background ? front::OleColor(*colours->background) : QColor(),
                      m_presentation.levelOf(m_held, r));
        }
        if (withTotals)
            drawCells(band, totals, true, Qt::black, kHeadingFill);
    }
    // Emptied but keeping its column count, ready for the next page's rows.
    m_held.reset(m_held.columnCount());
}

void PageWriter::writeBatch(const db::RowBatch& batch)
{
    // The widths are fixed from the first batch only.
    if (!m_laidOut)
        layoutColumns(&batch);
    const int columns = std::min(batch.columnCount(), m_held.columnCount());
    for (qsizetype r = 0; r < batch.rowCount(); ++r) {
        // Flushing before appending keeps each page at rowsPerPage rows. A full page is drawn only
        // when a further row arrives, so the last rows wait for finish.
        if (m_held.rowCount() >= rowsPerPage())
            flushPage(false);
        // Columns the batch lacks are filled with NULL, so every held row has the full width.
        for (int c = 0; c < m_held.columnCount(); ++c)
            if (c < columns)
                m_held.appendCell(batch, r, c);
            else
                m_held.appendNull();
    }
}

void PageWriter::writeTotals(const Totals& totals)
{
    // The totals are only stored here; finish decides which page they go on.
    m_totals = totals;
}

void PageWriter::finish()
{
    // When no batch was ever written, the widths come from the headings alone.
    if (!m_laidOut)
        layoutColumns(nullptr);
    const bool totals = !m_totals.isEmpty();
    // The totals row goes under the last rows when there is room for it.
    if (totals && m_held.rowCount() >= rowsPerPage())
        flushPage(false);
    // A page is drawn even when no rows came, so an empty report still gets one page of headings.
    // When a full page was just flushed, the totals stand alone on a last page.
    if (m_page == 0 || m_held.rowCount() > 0 || totals)
        flushPage(totals);
    // A false return from end is reported as the file not being written.
    if (!m_painter->end())
        throw OutputError("The PDF file cannot be written.");
}

PdfFile::PdfFile(const QString& path, const QString& title) : pdf(path)
{
    pdf.setTitle(title);
    // The resolution and page layout set the device's width and height, which PageWriter reads for
    // its layout.
    pdf.setResolution(kResolution);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12),
                                  QPageLayout::Millimeter));
    pdf.setCreator(QStringLiteral("kelvo-report"));
}

PdfWriter::PdfWriter(const QString& path, const QString& title) : PdfFile(path, title), PageWriter(pdf, title)
{
}

} // namespace kelvo::presentation
