#pragma once

#include "presentation/CellText.h"
#include "presentation/RowSink.h"

#include <QDateTime>
#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <memory>
#include <vector>

namespace kelvo::presentation {

// Draws rows on pages as they come, with Qt Gui only: right to left, the
// report's title and the run date (Persian calendar) at the head of every
// page, the headings repeated on every page, page numbers at the foot, the
// rows in their colours and the totals row in bold at the end. Column widths
// are taken from the headings and the first batch of rows. A report wider
// than a page continues on further pages: each page of rows is drawn once
// for every band of columns, each band repeating the key columns. The pages
// are a PDF file's (PdfWriter) or a printer's. Needs the application object
// of a GUI (for fonts); without a screen, the offscreen platform. Cells
// read as in the grid (grouped digits in the user's digits, dates of date
// columns in the Persian calendar). The
// columns a presentation hides are not drawn; a tree's first column is
// indented by the row's level.
class PageWriter : public RowSink {
public:
    // Throws std::runtime_error when the device cannot be drawn on.
    PageWriter(QPagedPaintDevice& device, const QString& title, const QDateTime& when = QDateTime::currentDateTime());
    ~PageWriter() override;

    void begin(const Presentation& presentation) override;
    void writeBatch(const db::RowBatch& batch) override;
    void writeTotals(const Totals& totals) override;
    bool writesOffMainThread() const override { return false; }
    void finish() override;

    int pages() const { return m_page; }
    // The bands of columns the pages show, each a list of columns.
    const std::vector<std::vector<int>>& bands() const { return m_bands; }

private:
    void layoutColumns(const db::RowBatch* sample);
    void startPage(const std::vector<int>& band);
    void drawCells(const std::vector<int>& band, const QStringList& cells, bool bold, const QColor& text,
                   const QColor& fill, int level = 0);
    QString cellText(const db::RowBatch& batch, qsizetype row, int column) const;
    // How far a tree's level indents its first column.
    double indentOf(int level) const;
    // Draws the rows held for one page, once for each band.
    void flushPage(bool withTotals);
    qsizetype rowsPerPage() const;

    QString m_title;
    QString m_date;
    QPagedPaintDevice* m_device;
    NumberStyle m_style;
    std::unique_ptr<QPainter> m_painter;
    QFont m_font, m_bold;
    Presentation m_presentation;
    std::vector<double> m_widths; // of each column, in device units, scaled within its band
    std::vector<std::vector<int>> m_bands;
    int m_indented = -1; // the column a tree's level indents
    double m_rowHeight = 0, m_top = 0, m_bottom = 0;
    double m_y = 0;
    int m_page = 0;
    bool m_laidOut = false;
    db::RowBatch m_held; // the rows of the page being filled
    Totals m_totals;
};

// The file of a PdfWriter, made before its pages are drawn on it.
struct PdfFile {
    PdfFile(const QString& path, const QString& title);
    QPdfWriter pdf;
};

// A PDF file of A4 landscape pages.
class PdfWriter final : private PdfFile, public PageWriter {
public:
    PdfWriter(const QString& path, const QString& title);
};

} // namespace kelvo::presentation
