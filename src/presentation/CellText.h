#pragma once

#include "platform/db/Backend.h"
#include "platform/db/RowBatch.h"
#include "text/Number.h"

#include <QString>

#include <optional>

// How a cell reads in the grid and on paper. Files that are read by
// programs (CSV) keep the raw values.
namespace kelvo::presentation {

// The digits numbers are shown in: Latin with "," and ".", or Persian
// (۰–۹) with the Persian separators "٬" and "٫".
struct NumberStyle {
    bool persianDigits = false;
    // The style the user chose.
    static NumberStyle OfUser();
};

// How a column's numbers read.
struct NumberFormat {
    bool grouped = true; // digits grouped by thousands
    int decimals = -1;   // places shown, rounded half away from zero; -1: the value's own
    int atLeast = -1;    // with the value's own: zeros past this many places left off
    friend bool operator==(const NumberFormat&, const NumberFormat&) = default;
    // The places an exact value shows.
    int placesOf(const Decimal& value) const;
};

// A number format as the layout stores it: "#,##0" (grouped) or "0", then
// "." and one "0" a place, or ".*" for the value's own places: "#,##0.00",
// "0", "#,##0.*". None for any other text.
QString NumberFormatText(const NumberFormat& format);
std::optional<NumberFormat> ParseNumberFormat(QStringView text);

// A number never with an exponent, with the format's grouping and places: a
// decimal with its scale's digits ("0.50"), a float with as few decimals as
// hold it exactly; -0 reads 0, and infinity and NaN as Number::toText has
// them in every view and file. A negative one keeps its minus before the
// digits in right-to-left text.
QString ReadableNumber(const Number& value, const NumberFormat& format, const NumberStyle& style);

// A cell as a reader sees it: numbers readable; in a date column, a date
// (or dates joined by a merge) in the Persian calendar with its time when
// it has one; other cells as they are.
QString ReadableCell(const db::RowBatch& batch, qsizetype row, int column, db::ColumnType type,
                     const NumberFormat& format, const NumberStyle& style);

} // namespace kelvo::presentation
