#pragma once

#include "presentation/Presentation.h"
#include "presentation/RunStatement.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelvo::presentation {

class ResultTable;
class RowSink;

enum class ExportFormat { Csv, Xlsx, Pdf };

// The format a name stands for ("csv", "xlsx", "pdf", without regard to case).
std::optional<ExportFormat> ExportFormatNamed(const QString& name);

// Makes the sink of a file format on a path (the file being written).
using SinkFactory = std::function<std::unique_ptr<RowSink>(const QString& path)>;
// The sink of a file format; title names the sheet of a workbook and heads
// the pages of a PDF file (which needs the application object of a GUI).
SinkFactory FileSinkFactory(ExportFormat format, const QString& title);

// Writes a file through a sink made on the path's neighbour, which is
// renamed over the path when complete: the file appears whole or not at
// all. Returns the sink's notes on what it could not hold whole. Throws what
// write throws, and std::runtime_error when the file cannot be written.
QStringList WriteFile(const SinkFactory& sink, const QString& path, const std::function<void(RowSink&)>& write);

// Writes rows as a reader sees them: the rows of a table under a
// presentation, those of order in its order (every row in its own order
// when order is null, a tree's in tree order), then the totals row. A
// tree's rows carry their level after their own columns.
void WriteShownRows(RowSink& sink, const Presentation& presentation, const ResultTable& table,
                    const std::vector<qsizetype>* order, const Totals& totals);

// The values of a run from NAME=VALUE texts: NAME is a parameter's name or
// number, a multi-valued parameter takes its values separated by ",".
// Throws RunError for an unknown name, a malformed text, a value of the
// wrong kind, and a shown parameter left without a value.
ParameterValues ParameterValuesFromTexts(const ReportDefinition& definition, const QStringList& assignments);

} // namespace kelvo::presentation
