/*
 * Implements the "translate" subcommand. It parses the options and requires --connection plus
 * exactly one mode: a single positional statement, --report, or --missing (which also needs
 * --store). It then opens the connection and a ReportAccess for the given position, or -1 without
 * one. A statement is read through FarsiReader, and a stored report through StoredReportReading
 * once the access checks pass. --missing hands over to fillMissing, which prints one line per
 * report and the totals. Argument mistakes exit 2. DbError and AccessDenied, caught around all the
 * database work, exit 1 with their message.
 */
#include "Subcommand.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "query/FarsiReading.h"
#include "query/StoredReadings.h"
#include "repository/ReportAccess.h"

#include <algorithm>

namespace kelvo::app {

namespace {

// Prints the Persian reading of an English query, of a stored report, or
// writes the readings that stored reports lack.
class TranslateCommand final : public Subcommand {
public:
    QString name() const override { return QStringLiteral("translate"); }
    QString summary() const override { return QStringLiteral("print or store the Persian reading of queries"); }

    int run(const QStringList& arguments) override
    {
        QCommandLineParser parser;
        parser.setApplicationDescription(QStringLiteral(
            "Prints the Persian reading of the English query STATEMENT, or of the stored report N (--report). "
            "With --missing --store it writes the reading of every stored report that has none (of those the "
            "--position may change, when the catalogue has a report secure by position), each report in "
            "its own transaction, and prints what it did."));
        const QCommandLineOption connection(QStringLiteral("connection"), QStringLiteral("Connection string."),
                                            QStringLiteral("STR"));
        const QCommandLineOption report(QStringLiteral("report"), QStringLiteral("A stored report's number."),
                                        QStringLiteral("N"));
        const QCommandLineOption missing(QStringLiteral("missing"),
                                         QStringLiteral("The stored reports whose reading is empty."));
        const QCommandLineOption store(QStringLiteral("store"), QStringLiteral("Write the readings (with --missing)."));
        const QCommandLineOption position(QStringLiteral("position"),
                                          QStringLiteral("The position the reports are read for (needed when "
                                                         "the catalogue has a report secure by position)."),
                                          QStringLiteral("N"));
        for (const QCommandLineOption* option : {&connection, &report, &missing, &store, &position})
            parser.addOption(*option);
        parser.addPositionalArgument(QStringLiteral("STATEMENT"), QStringLiteral("An English query."),
                                     QStringLiteral("[STATEMENT]"));
        int exitCode = 0;
        if (!ParseArguments(parser, arguments,
                            QStringLiteral("kelvo-report translate --connection STR "
                                           "(\"STATEMENT\" | --report N | --missing --store)"),
                            exitCode))
            return exitCode;
        // Every error message carries the command's prefix, and the caller returns the code the
        // lambda hands back.
        const auto fail = [](const QString& message, int code) {
            PrintError(QStringLiteral("kelvo-report translate: ") + message);
            return code;
        };
        // Counts the modes given. A statement together with --report counts 2 and is refused. The
        // explicit check for more than one positional catches "--report 5 a b", where the
        // statement term is 0 and ways would still be 1.
        const int ways =
            int(parser.positionalArguments().size() == 1) + int(parser.isSet(report)) + int(parser.isSet(missing));
        if (!parser.isSet(connection) || ways != 1 || parser.positionalArguments().size() > 1)
            return fail(QStringLiteral("give --connection STR and one of: a statement, --report N, --missing --store."),
                        2);
        if (parser.isSet(missing) && !parser.isSet(store))
            return fail(QStringLiteral("--missing writes the readings: give --store with it."), 2);
        bool ok = true;
        // -1 stands for no report. ok stays true when --report is absent, and toInt sets it false
        // on text that is not a number.
        const qint32 reportID = parser.isSet(report) ? parser.value(report).toInt(&ok) : -1;
        if (!ok)
            return fail(QStringLiteral("--report takes a report number."), 2);

        // ok is only tested when --position was given, so a value left over from the --report
        // parse never decides this check.
        const qint32 positionID = parser.isSet(position) ? parser.value(position).toInt(&ok) : -1;
        if (parser.isSet(position) && !ok)
            return fail(QStringLiteral("--position takes a position number."), 2);
        try {
            db::Connection db(parser.value(connection));
            // Without --position, the access checks run for position -1.
            repository::ReportAccess access(db, positionID);
            if (parser.isSet(missing)) {
                // The fill-in writes only what the position may change.
                if (!parser.isSet(position) && access.anySecure())
                    return fail(QStringLiteral("the catalogue has reports secure by position: give --position; "
                                               "only the readings of the reports it may change are written."),
                                1);
                return fillMissing(db, parser.isSet(position) ? access.changeCondition() : QString());
            }
            if (parser.isSet(report)) {
                // A secure report needs an explicit position, and gets exit 1 with the shared
                // message. requireSee then throws AccessDenied, caught below, when the position
                // may not see the report.
                if (!parser.isSet(position) && access.rightsOn(reportID).secure)
                    return fail(kPositionRequiredMessage.arg(reportID), 1);
                access.requireSee(reportID);
            }
            // --report reads the stored reading. Otherwise the single statement is read afresh
            // through FarsiReader.
            const QString reading = parser.isSet(report)
                                        ? query::StoredReportReading(db, reportID)
                                        : query::FarsiReader(db).query(parser.positionalArguments().first());
            // Surrounding whitespace is dropped, so the output always ends with exactly one
            // newline.
            PrintOut(reading.trimmed() + u'\n');
        } catch (const db::DbError& e) {
            return fail(e.fullText(), 1);
        } catch (const repository::AccessDenied& e) {
            return fail(e.message(), 1);
        }
        return 0;
    }

private:
    // Each result is kept, written, or failed, checked in that order, so a kept result is never
    // counted as failed. The written total is size minus failed minus kept. For example, 5 results
    // with 1 kept and 1 failed print "3 readings written, 1 failed." and exit 1.
    static int fillMissing(db::Connection& db, const QString& listCondition)
    {
        const QList<query::FilledReading> filled = query::FillMissingReadings(db, listCondition);
        int failed = 0;
        for (const query::FilledReading& r : filled) {
            if (r.kept) {
                PrintOut(
                    QStringLiteral("%1\t%2\tkept: a reading was written meanwhile\n").arg(r.reportID).arg(r.title));
            } else if (r.error.isEmpty()) {
                PrintOut(QStringLiteral("%1\t%2\twritten\n").arg(r.reportID).arg(r.title));
            } else {
                ++failed;
                PrintOut(QStringLiteral("%1\t%2\tfailed: %3\n").arg(r.reportID).arg(r.title, r.error));
            }
        }
        const qsizetype kept = std::count_if(filled.begin(), filled.end(), [](const auto& r) { return r.kept; });
        PrintOut(QStringLiteral("%1 readings written, %2 failed.\n").arg(filled.size() - failed - kept).arg(failed));
        return failed ? 1 : 0;
    }
};

} // namespace

// main keeps the command in its list for the life of the program.
std::unique_ptr<Subcommand> MakeTranslateCommand()
{
    return std::make_unique<TranslateCommand>();
}

} // namespace kelvo::app
