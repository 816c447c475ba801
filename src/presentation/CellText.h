#pragma once

#include "platform/db/Backend.h"
#include "platform/db/RowBatch.h"

#include <QString>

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

// A number with its digits grouped by thousands and as few decimals as
// hold it exactly, never with an exponent; a negative one keeps its minus
// before the digits in right-to-left text.
QString ReadableNumber(double value, const NumberStyle& style);
QString ReadableInteger(qint64 value, const NumberStyle& style);

// A cell as a reader sees it: numbers readable; in a date column, an ISO
// date in the Persian calendar (with its time when it has one); other
// cells as they are.
QString ReadableCell(const db::RowBatch& batch, qsizetype row, int column, db::ColumnType type,
                     const NumberStyle& style);

} // namespace kelvo::presentation
