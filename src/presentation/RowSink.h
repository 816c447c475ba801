#pragma once

#include "platform/db/RowBatch.h"
#include "presentation/Presentation.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace kelvo::presentation {

// Where the rows of a run go, batch by batch: a file format or the pages of
// a printer. A sink holds no more than a batch's worth of rows (a page's,
// for pages), so writing does not grow with them.
class RowSink {
public:
    virtual ~RowSink() = default;
    // The presentation the rows are written under: headings, widths,
    // alignment, colours, the columns a text file leaves out.
    virtual void begin(const Presentation& presentation) = 0;
    virtual void writeBatch(const db::RowBatch& batch) = 0;
    // The totals row, after the last batch (one cell per column).
    virtual void writeTotals(const Totals& totals) = 0;
    // Completes the output; throws std::runtime_error when it cannot be written.
    virtual void finish() = 0;
    // Whether the rows may be written on a thread other than the main one
    // (pages drawn with fonts may not).
    virtual bool writesOffMainThread() const { return true; }
    // What a reader of the output should know of it (values the format
    // could not hold whole), in Persian; empty when nothing.
    virtual QStringList notes() const { return {}; }
};

} // namespace kelvo::presentation
