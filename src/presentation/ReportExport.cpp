#include "presentation/ReportExport.h"

#include "front/UserError.h"
#include "presentation/CsvSink.h"
#include "presentation/PdfSink.h"
#include "presentation/Messages.h"
#include "presentation/ResultTable.h"
#include "presentation/XlsxSink.h"

#include <QFile>


namespace kelvo::presentation {

namespace {

const QString kMalformedAssignment = QStringLiteral("«%1» را به شكل NAME=VALUE بنويسيد.");
const QString kUnknownName = QStringLiteral("گزارش پارامتري به نام «%1» ندارد.");

} // namespace

std::optional<ExportFormat> ExportFormatNamed(const QString& name)
{
    if (name.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        return ExportFormat::Csv;
    if (name.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return ExportFormat::Xlsx;
    if (name.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return ExportFormat::Pdf;
    return std::nullopt;
}

namespace {

// A file written whole or not at all: into a neighbour first, renamed over
// the target when complete.
class FileTarget {
public:
    explicit FileTarget(const QString& path) : m_path(path), m_part(path + QStringLiteral(".part")) {}
    ~FileTarget()
    {
        if (!m_done)
            QFile::remove(m_part);
    }
    const QString& part() const { return m_part; }
    void commit()
    {
        QFile::remove(m_path);
        if (!QFile::rename(m_part, m_path))
            throw front::OutputError("The file cannot be written: " + m_path.toStdString());
        m_done = true;
    }

private:
    QString m_path, m_part;
    bool m_done = false;
};

// A CSV file and its writer.
class CsvFileSink final : public RowSink {
public:
    explicit CsvFileSink(const QString& path) : m_file(path)
    {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw front::OutputError("The file cannot be written: " + m_file.errorString().toStdString());
        m_writer = std::make_unique<CsvWriter>(m_file);
    }
    void begin(const Presentation& presentation) override { m_writer->begin(presentation); }
    void writeBatch(const db::RowBatch& batch) override { m_writer->writeBatch(batch); }
    void writeTotals(const QList<std::optional<double>>& totals) override { m_writer->writeTotals(totals); }
    void finish() override
    {
        m_writer->finish();
        m_file.close();
    }

private:
    QFile m_file;
    std::unique_ptr<CsvWriter> m_writer;
};

// Rows copied in a given order into batches of this many before they are written.
constexpr qsizetype kOrderedBatchRows = 4096;

} // namespace

SinkFactory FileSinkFactory(ExportFormat format, const QString& title)
{
    switch (format) {
    case ExportFormat::Xlsx:
        return [title](const QString& path) { return std::unique_ptr<RowSink>(new XlsxWriter(path, title)); };
    case ExportFormat::Pdf:
        return [title](const QString& path) { return std::unique_ptr<RowSink>(new PdfWriter(path, title)); };
    case ExportFormat::Csv:
        break;
    }
    return [](const QString& path) { return std::unique_ptr<RowSink>(new CsvFileSink(path)); };
}

void WriteFile(const SinkFactory& factory, const QString& path, const std::function<void(RowSink&)>& write)
{
    FileTarget target(path);
    {
        std::unique_ptr<RowSink> sink = factory(target.part());
        write(*sink);
        sink->finish();
    }
    target.commit();
}

void WriteShownRows(RowSink& sink, const Presentation& presentation, const ResultTable& table,
                    const std::vector<qsizetype>* order, const QList<std::optional<double>>& totals)
{
    sink.begin(presentation);
    if (!order) {
        for (const Batch& batch : table.batches())
            sink.writeBatch(*batch);
    } else {
        db::RowBatch rows(table.columnCount());
        for (const qsizetype row : *order) {
            const auto [batch, at] = table.locate(row);
            for (int c = 0; c < table.columnCount(); ++c)
                rows.appendCell(*batch, at, c);
            if (rows.rowCount() >= kOrderedBatchRows) {
                sink.writeBatch(rows);
                rows.reset(table.columnCount());
            }
        }
        sink.writeBatch(rows);
    }
    sink.writeTotals(totals);
}

ParameterValues ParameterValuesFromTexts(const ReportDefinition& definition, const QStringList& assignments)
{
    ParameterValues values;
    for (const QString& assignment : assignments) {
        const qsizetype eq = assignment.indexOf(u'=');
        if (eq <= 0)
            throw RunError(kMalformedAssignment.arg(assignment));
        const QString name = assignment.left(eq).trimmed();
        bool number = false;
        const int id = name.toInt(&number);
        const ReportParameter* p = number ? definition.parameter(id) : definition.parameter(name);
        if (!p)
            throw RunError(kUnknownName.arg(name));
        const QString text = assignment.mid(eq + 1);
        QVariantList list;
        for (const QString& part : p->multiValued() ? text.split(u',') : QStringList{text}) {
            const QVariant v = ParameterValueFromText(*p, part);
            if (!v.isNull())
                list << v;
        }
        values.insert(p->parameterID, list);
    }
    for (const ReportParameter& p : definition.parameters)
        if (p.visible && values.value(p.parameterID).isEmpty())
            throw RunError(kEmptyParameterMessage.arg(p.title()));
    return values;
}

} // namespace kelvo::presentation
