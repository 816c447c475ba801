#include "presentation/ReportExport.h"

#include "platform/Failure.h"
#include "presentation/CsvSink.h"
#include "presentation/Messages.h"
#include "presentation/PdfSink.h"
#include "presentation/ResultTable.h"
#include "presentation/XlsxSink.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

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

// The process's umask, read without changing it (Linux tells it in /proc).
mode_t CurrentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
    return 022;
}

// A file written whole or not at all. The rows go into a new file beside
// the target, under a unique name created exclusively (so no link is
// followed and two runs never share it), which replaces the target in one
// rename once complete: until then the old file stays as it was, and a
// failed write leaves nothing behind.
class FileTarget {
public:
    explicit FileTarget(const QString& path) : m_path(path), m_part(path + QStringLiteral(".XXXXXX.part"))
    {
        if (!m_part.open())
            throw OutputError("The file cannot be written: " + path.toStdString() + ": " +
                              m_part.errorString().toStdString());
        // An old file keeps its permissions; a new one gets those any program
        // would give it (0666 less the user's umask).
        const QFileInfo old(path);
        if (old.exists())
            m_part.setPermissions(old.permissions());
        else
            ::fchmod(m_part.handle(), 0666 & ~CurrentUmask());
        m_part.close(); // the name stays reserved until the file is renamed or removed
    }
    QString part() const { return m_part.fileName(); }
    void commit()
    {
        // Whatever wrote the file, its bytes are on the disk before it takes the target's name.
        QFile written(part());
        if (!written.open(QIODevice::ReadOnly) || ::fsync(written.handle()) != 0)
            throw OutputError("The file cannot be written: " + m_path.toStdString() + ": " + std::strerror(errno));
        written.close();
        if (std::rename(QFile::encodeName(part()).constData(), QFile::encodeName(m_path).constData()) != 0)
            throw OutputError("The file cannot be written: " + m_path.toStdString() + ": " + std::strerror(errno));
        m_part.setAutoRemove(false);
    }

private:
    QString m_path;
    QTemporaryFile m_part;
};

// A CSV file and its writer.
class CsvFileSink final : public RowSink {
public:
    explicit CsvFileSink(const QString& path) : m_file(path)
    {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw OutputError("The file cannot be written: " + m_file.errorString().toStdString());
        m_writer = std::make_unique<CsvWriter>(m_file);
    }
    void begin(const Presentation& presentation) override { m_writer->begin(presentation); }
    void writeBatch(const db::RowBatch& batch) override { m_writer->writeBatch(batch); }
    void writeTotals(const Totals& totals) override { m_writer->writeTotals(totals); }
    void finish() override
    {
        m_writer->finish();
        // The last buffer is written here: a full disk is a failure, never a short file.
        if (!m_file.flush())
            throw OutputError("The file cannot be written: " + m_file.errorString().toStdString());
        m_file.close();
        if (m_file.error() != QFileDevice::NoError)
            throw OutputError("The file cannot be written: " + m_file.errorString().toStdString());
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

QStringList WriteFile(const SinkFactory& factory, const QString& path, const std::function<void(RowSink&)>& write)
{
    FileTarget target(path);
    QStringList notes;
    {
        std::unique_ptr<RowSink> sink = factory(target.part());
        write(*sink);
        sink->finish();
        notes = sink->notes();
    }
    target.commit();
    return notes;
}

void WriteShownRows(RowSink& sink, const Presentation& presentation, const ResultTable& table,
                    const std::vector<qsizetype>* order, const Totals& totals)
{
    // A tree's rows go in its order, each with its level.
    const TreeOrder* tree = presentation.tree.get();
    if (tree && !order)
        order = &tree->rows;
    Presentation written = presentation;
    written.setTypes(table.types());
    written = written.written();
    sink.begin(written);
    if (!order) {
        for (const Batch& batch : table.batches())
            sink.writeBatch(*batch);
    } else {
        const int width = table.columnCount();
        db::RowBatch rows(int(written.columns.size()));
        for (const qsizetype row : *order) {
            const auto [batch, at] = table.locate(row);
            for (int c = 0; c < width; ++c)
                rows.appendCell(*batch, at, c);
            if (tree)
                rows.appendInteger(tree->levels[size_t(row)]);
            if (rows.rowCount() >= kOrderedBatchRows) {
                sink.writeBatch(rows);
                rows.reset(rows.columnCount());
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
