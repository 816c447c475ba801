/*
 * Implements the run subcommand, which runs a stored report without a window and writes it to a
 * csv, xlsx or pdf file. applicationKind parses the same options early, so only pdf output asks
 * for a Gui application. run validates the options, opens a db::Connection and checks rights
 * through repository::ReportAccess. It then loads the ReportDefinition, turns the --param texts
 * into ParameterValues and builds the RunStatement. WriteFile receives the ReportRun and gives it
 * a row sink for the chosen format. Each exception kind maps to exit code 1 or 2 in its own catch
 * clause.
 */
#include "Subcommand.h"

#include "platform/Failure.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "presentation/Messages.h"
#include "presentation/ReportDefinition.h"
#include "presentation/ReportExport.h"
#include "presentation/ReportRun.h"
#include "presentation/RowShaping.h"
#include "repository/ReportAccess.h"

#include <cstdio>
#include <unistd.h>

namespace kelvo::app {

namespace {

class RunCommand final : public Subcommand {
public:
    QString name() const override { return QStringLiteral("run"); }
    QString summary() const override { return QStringLiteral("run a report without a window and write it to a file"); }

    // A PDF file is drawn, and needs the GUI's fonts.
    ApplicationKind applicationKind(const QStringList& arguments) const override
    {
        // The parse result is not checked here; run parses again and reports any error. An unknown
        // format name gives an empty optional, which does not equal Pdf, so a Core application is
        // chosen.
        QCommandLineParser parser;
        addOptions(parser);
        parser.parse(QStringList{arguments.value(0)} + arguments.mid(2));
        return presentation::ExportFormatNamed(parser.value(m_format)) == presentation::ExportFormat::Pdf
                   ? ApplicationKind::Gui
                   : ApplicationKind::Core;
    }

    int run(const QStringList& arguments) override
    {
        QCommandLineParser parser;
        parser.setApplicationDescription(QStringLiteral(
            "Runs stored report REPORT on the connection STR through the same layers as the viewer and writes "
            "it to FILE as the viewer shows it before any sorting or filtering: the row expressions, the row "
            "merge and the distribution into columns the report stores, under its headings, with its totals "
            "row. The rows are piped from the database into the file batch by batch, so memory does not grow "
            "with their number; a distributed report holds only the cells of its distribution, and a "
            "hierarchical one (rows with ID and MotherID) its rows until the last came, then writes them as a "
            "tree: each row after the row it hangs under, with a level column in CSV, outline levels in xlsx "
            "and an indented first column in xlsx and pdf.\n\n"
            "Parameters are given as --param NAME=VALUE, NAME being the parameter's name or number; a "
            "multi-valued parameter takes its values separated by commas. Every shown parameter needs a "
            "value; a hidden one left out is NULL. The environment values of the query take the identity "
            "of --user, --employee and --position (default 1 each) and the current date and time. A report "
            "secure by position runs only for the position given with --position, never for the default.\n\n"
            "Formats: csv (UTF-8 with a byte-order mark, raw numbers; the columns the distribution hides "
            "from text files are left out), xlsx (an Excel workbook on a right-to-left sheet: typed cells, "
            "grouped number formats, the row colours, the layout's column widths, a bold totals row), pdf "
            "(A4 pages right to left, the title, the run date and page numbers, the headings on every page, "
            "the row colours and the totals row; a report wider than a page continues on further pages that "
            "repeat its key columns). The file appears whole or not at all.\n"
            "A progress line goes to standard error when it is a terminal. Exit codes: 0 done, 1 the report "
            "or the database failed, 2 a wrong argument."));
        addOptions(parser);
        int exitCode = 0;
        if (!ParseArguments(parser, arguments,
                            QStringLiteral("kelvo-report run --connection STR --report N [--param NAME=VALUE]... "
                                           "[--user N --employee N --position N] --format csv|xlsx|pdf --output FILE"),
                            exitCode))
            return exitCode;

        // fail adds the subcommand prefix, prints the message and returns the given code, so each
        // check ends in a single return.
        const auto fail = [](const QString& message, int code) {
            PrintError(QStringLiteral("kelvo-report run: ") + message);
            return code;
        };
        // --format and the identity options are not checked here because they have defaults ("csv"
        // and "1").
        if (!parser.isSet(m_connection) || !parser.isSet(m_report) || !parser.isSet(m_output))
            return fail(QStringLiteral("give --connection, --report and --output."), 2);
        const std::optional<presentation::ExportFormat> chosenFormat =
            presentation::ExportFormatNamed(parser.value(m_format));
        if (!chosenFormat)
            return fail(QStringLiteral("unknown format \"%1\" (csv, xlsx, pdf).").arg(parser.value(m_format)), 2);
        bool ok = false;
        // toInt accepts only a whole decimal number in the int range, so "7x" or an empty value is
        // refused with exit code 2.
        const qint32 reportID = parser.value(m_report).toInt(&ok);
        if (!ok)
            return fail(QStringLiteral("--report takes a report number."), 2);
        presentation::RunEnvironment environment;
        // Each entry binds an option to the environment field it fills by reference, so one loop
        // parses all three into qint16 fields.
        struct Identity {
            const QCommandLineOption& option;
            qint16& field;
        } identities[] = {
            {m_user, environment.userID}, {m_employee, environment.employeeID}, {m_position, environment.positionID}};
        for (Identity& id : identities) {
            // Because the identity options have defaults, a value is always read; for example,
            // when --user is absent the text is "1".
            const int value = parser.value(id.option).toInt(&ok);
            if (!ok || value < -32768 || value > 32767)
                return fail(QStringLiteral("--%1 takes a number from -32768 to 32767.").arg(id.option.names().first()),
                            2);
            id.field = qint16(value);
        }

        try {
            db::Connection db(parser.value(m_connection));
            environment.dialect = db.dialect();
            repository::ReportAccess access(db, environment.positionID);
            // isSet tells an explicit --position apart from the default 1. A report that is secure
            // by position is refused with exit code 1 when the position was only defaulted, even
            // if position 1 could see it.
            if (!parser.isSet(m_position) && access.rightsOn(reportID).secure)
                return fail(kPositionRequiredMessage.arg(reportID), 1);
            access.requireSee(reportID);
            std::optional<presentation::ReportDefinition> definition = presentation::LoadReportDefinition(db, reportID);
            if (!definition)
                return fail(presentation::kNoReportMessage.arg(reportID), 1);
            const presentation::ParameterValues values =
                presentation::ParameterValuesFromTexts(*definition, parser.values(m_param));
            presentation::RunStatement statement = presentation::BuildRunStatement(*definition, values, environment);
            // The title is copied out before the definition is moved into ReportRun, which then
            // owns it.
            const QString title = definition->title;
            presentation::ReportRun run(std::move(*definition), std::move(statement));

            const QString file = parser.value(m_output);
            // Progress is shown only when stderr is a terminal, so a redirected stderr gets no
            // carriage-return lines.
            const bool terminal = isatty(fileno(stderr));
            qint64 rows = 0;
            // WriteFile makes the sink for the chosen format and calls the lambda with it. writeTo
            // streams the rows into the sink and returns their count, which is stored in rows for
            // the final line.
            const QStringList notes = presentation::WriteFile(
                presentation::FileSinkFactory(*chosenFormat, title), file, [&](presentation::RowSink& sink) {
                    // The callback rewrites one line in place with a carriage return; for example,
                    // after 2500 rows it shows "2500 rows".
                    rows = run.writeTo(db, sink, [terminal](qint64 n) {
                        if (terminal)
                            std::fprintf(stderr, "\r%lld rows", static_cast<long long>(n));
                    });
                });
            if (terminal)
                std::fprintf(stderr, "\r%lld rows written to %s\n", static_cast<long long>(rows), qPrintable(file));
            // Notes from WriteFile are printed to standard error but leave the exit code at 0.
            for (const QString& note : notes)
                PrintError(QStringLiteral("kelvo-report run: ") + note);
            // Extra result sets are not written to the file; only a note with their count is
            // printed.
            if (run.otherResultSets() > 0)
                PrintError(QStringLiteral("kelvo-report run: ") +
                           presentation::kOtherResultSetsNote.arg(run.otherResultSets()));
        } catch (const repository::AccessDenied& e) {
            return fail(e.message(), 1);
        } catch (const presentation::RunError& e) {
            // A RunError counts as a wrong argument and exits with 2, while every other failure
            // caught here exits with 1.
            return fail(e.message(), 2);
        } catch (const UserError& e) {
            // A report that cannot be run as stored (too wide a distribution,
            // a sum past 38 digits, a damaged layout).
            return fail(e.message(), 1);
        } catch (const db::DbError& e) {
            return fail(e.fullText(), 1);
        } catch (const OutputError& e) {
            return fail(QString::fromUtf8(e.what()), 1);
        }
        return 0;
    }

private:
    // applicationKind and run both call this, so both parsers know the same eight options.
    void addOptions(QCommandLineParser& parser) const
    {
        for (const auto* option :
             {&m_connection, &m_report, &m_param, &m_user, &m_employee, &m_position, &m_format, &m_output})
            parser.addOption(*option);
    }

    // The options are members rather than locals, so the const applicationKind and run share one
    // set of definitions.
    const QCommandLineOption m_connection{QStringLiteral("connection"), QStringLiteral("Connection string."),
                                          QStringLiteral("STR")};
    const QCommandLineOption m_report{QStringLiteral("report"), QStringLiteral("Report number."), QStringLiteral("N")};
    const QCommandLineOption m_param{QStringLiteral("param"), QStringLiteral("A parameter's value (repeatable)."),
                                     QStringLiteral("NAME=VALUE")};
    // The identity options default to "1", which parser.value returns when they are not given.
    const QCommandLineOption m_user{QStringLiteral("user"), QStringLiteral("User identifier."), QStringLiteral("N"),
                                    QStringLiteral("1")};
    const QCommandLineOption m_employee{QStringLiteral("employee"), QStringLiteral("Employee identifier."),
                                        QStringLiteral("N"), QStringLiteral("1")};
    const QCommandLineOption m_position{QStringLiteral("position"), QStringLiteral("Position identifier."),
                                        QStringLiteral("N"), QStringLiteral("1")};
    // Without --format the output is csv, which also makes applicationKind choose Core.
    const QCommandLineOption m_format{QStringLiteral("format"), QStringLiteral("Output format: csv, xlsx or pdf."),
                                      QStringLiteral("FORMAT"), QStringLiteral("csv")};
    const QCommandLineOption m_output{QStringLiteral("output"), QStringLiteral("The file to write."),
                                      QStringLiteral("FILE")};
};

} // namespace

std::unique_ptr<Subcommand> MakeRunCommand()
{
    return std::make_unique<RunCommand>();
}

} // namespace kelvo::app
