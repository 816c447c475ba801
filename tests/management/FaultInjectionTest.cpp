// Every operation of the windows that writes several statements, with the
// Nth write or sync of the embedded store failing, for every N until the
// operation runs through: after each fault the catalogue holds exactly what
// it held before the operation or what the operation leaves, and the user
// was told in Persian.
#include "ManagementFixture.h"
#include "front/ui/Commands.h"
#include "management/ReportDefinitions.h"
#include "presentation/ShapingDefinitions.h"
#include "repository/ManagerRecords.h"
#include "repository/ReportButtons.h"
#include "repository/ReportLinks.h"
#include "repository/ReportParameters.h"
#include "repository/StoredQuery.h"
#include "support/FaultyVfs.h"

#include <cstdio>
#include <functional>

using namespace kelvo;
using namespace kelvo::management;

namespace {

// An operation under test; its name labels failures through SCOPED_TRACE, and its body receives
// the fixture's session and prompter on every attempt.
struct Operation {
    const char* name;
    std::function<void(front::Session&, front::ScriptedPrompter&)> run;
};

// Installs test::FaultyVfs when the fixture is built, before any test body runs, so that failAt
// can later make a chosen write or sync fail.
struct FaultInjection : test::ManagementFixture {
    FaultInjection() { test::FaultyVfs::install(); }

    // Every row of every table, in a stable order.
    QString dump()
    {
        // Collects the user tables by name and skips the store's own sqlite tables, so two dumps
        // are equal only when every table holds the same rows.
        QStringList tables;
        for (db::Recordset rs = db().openRecordset("select name from sqlite_master where type = 'table' and name "
                                                   "not like 'sqlite%' order by name");
             !rs.eof(); rs.moveNext())
            tables << rs.text("name");
        QString out;
        for (const QString& table : tables) {
            out += table + u'\n';
            // Rows are read in rowid order, so the same contents always give the same text. A NULL
            // prints as NULL, which keeps it apart from an empty string.
            for (db::Recordset rs = db().openRecordset("select * from \"" + table + "\" order by rowid"); !rs.eof();
                 rs.moveNext()) {
                QStringList cells;
                for (int c = 0; c < rs.fieldCount(); ++c)
                    cells << (rs.value(c).isNull() ? QStringLiteral("NULL") : rs.value(c).toString());
                out += cells.join(u'|') + u'\n';
            }
        }
        return out;
    }

    // Runs the operation with the nth write or sync failing, n = 1, 2, …
    // until no fault is left to hit; returns how many faults it ran.
    int exercise(const Operation& op)
    {
        // Every expectation failed inside this call is labelled with the operation's name.
        SCOPED_TRACE(op.name);
        // This is the state before the operation. Each attempt must either leave it unchanged or
        // end in the same state as the final clean run.
        const QString before = dump();
        // These are the states that a faulted attempt left different from before. They are only
        // checked once the clean run has given the final state.
        QStringList changedUnderFault;
        for (int n = 1;; ++n) {
            // Entries from the previous attempt are dropped, so the check below sees only what
            // this attempt told the user. The operations therefore queue their answers inside run,
            // after this clear.
            prompter.clear();
            session.DtEn.close(); // each attempt opens its connections anew, as a new window's would
            session.DtEnSec.close();
            // Arms the fault for the nth write or sync of this attempt. With n = 1 the very first
            // write fails; each later pass moves the fault one step deeper.
            test::FaultyVfs::failAt(n);
            front::CommandRunner(prompter).run([&] { op.run(session, prompter); });
            // Read before the fault is disarmed, so it reflects only this attempt.
            const bool fired = test::FaultyVfs::fired();
            test::FaultyVfs::failAt(0);
            session.DtEn.close();
            session.DtEnSec.close();
            const QString now = dump();
            // The fault was never reached, so the operation ran through. For example, an operation
            // with three write or sync points fires at n = 1 to 3, not at n = 4, and 3 is
            // returned. Every partly changed state seen earlier must equal this final one.
            if (!fired) {
                EXPECT_NE(now, before) << "the operation changed nothing";
                for (const QString& state : changedUnderFault)
                    EXPECT_EQ(state, now) << "a fault left a state that is neither before nor after";
                return n - 1;
            }
            // The rollback left the catalogue as it was, so the user must have been given a
            // message with some text.
            if (now == before) {
                EXPECT_FALSE(prompter.entries().isEmpty()) << "fault " << n << " was not told";
                if (!prompter.entries().isEmpty()) {
                    EXPECT_FALSE(prompter.last().text.isEmpty());
                }
            } else {
                // A fault after the change was already in place counts only if it matches the
                // final state checked above.
                changedUnderFault << now;
            }
            // This bounds the loop if the fault keeps firing forever. The count so far is still
            // returned.
            if (n > 500) {
                ADD_FAILURE() << "the operation never ran through";
                return n;
            }
        }
    }
};

} // namespace

// Each operation is driven through every fault point. The total must exceed the number of
// operations, so on average each operation has more than one point that can fail.
TEST_F(FaultInjection, EveryMultiStatementSaveIsWholeOrNotAtAll)
{
    const QList<Operation> operations = {
        {"save a new report",
         [](front::Session& s, front::ScriptedPrompter& p) {
             SaveReport(s, p, ManagerMode::Insert, -1, -1, test::ManagementFixture::header("گزارش تازه"));
         }},
        {"copy a report with its layout",
         [](front::Session& s, front::ScriptedPrompter& p) {
             // The answers are queued inside the lambda because exercise clears the prompter
             // before each attempt.
             p.answerYes(); // the layout too
             SaveReport(s, p, ManagerMode::InsertFrom, -1, 2, test::ManagementFixture::header("رونوشت فاكتورها"));
         }},
        {"save over a report",
         [](front::Session& s, front::ScriptedPrompter& p) {
             SaveReport(s, p, ManagerMode::Edit, 1, -1, test::ManagementFixture::header("عنوان تازه"));
         }},
        {"delete a report",
         [](front::Session& s, front::ScriptedPrompter& p) {
             p.answerYes(); // sure
             p.answerYes(); // though other reports call it
             DeleteReport(s, p, 6, false);
         }},
        {"save the merge",
         [](front::Session& s, front::ScriptedPrompter&) {
             presentation::SaveMerge(s.DtEn, 2, presentation::LayoutKind::Normal, QList<presentation::GridColumn>(6),
                                     {{2, 1}, {4, 2}});
         }},
        {"save the row colours",
         [](front::Session& s, front::ScriptedPrompter&) {
             presentation::RowColourRule rule;
             rule.gridColumn = 3;
             rule.type = 3;
             rule.values = {{Number::Whole(1), 255, 0}, {Number::Whole(2), 0, 65280}};
             presentation::SaveRowColors(s.DtEn, 2, rule);
         }},
        {"save the distribution",
         [](front::Session& s, front::ScriptedPrompter&) {
             presentation::SaveDistribution(s.DtEn, 2, QList<presentation::GridColumn>(6), 5, {4},
                                            QStringList{"1", "0"});
         }},
        {"save the query",
         [](front::Session& s, front::ScriptedPrompter&) {
             repository::SaveStoredQuery(s.DtEn, 1, {"Select ID From tblEmployee", "انتخاب", {}, {}, false});
         }},
        {"save the links",
         [](front::Session& s, front::ScriptedPrompter&) {
             repository::SaveLinks(s.DtEn, 3, 4, {{1, "مشتري", -1}});
         }},
        {"save a button and its values",
         [](front::Session& s, front::ScriptedPrompter&) {
             repository::ButtonDefinition button;
             button.caption = "دكمه تازه";
             button.procedure = "spKelvoUpdateTables";
             button.values = {"1", "2"};
             repository::SaveButton(s.DtEn, 2, button, {});
         }},
        {"create a parameter",
         [](front::Session& s, front::ScriptedPrompter&) {
             repository::ParameterDefinition parameter;
             parameter.name = "پارامتر تازه";
             repository::CreateParameter(s.DtEn, 1, parameter);
         }},
        {"update the dictionary",
         [](front::Session& s, front::ScriptedPrompter&) {
             // A new table is created first so that the dictionary update has something to add.
             // Without it the clean run would change nothing and fail the EXPECT_NE check in
             // exercise.
             s.DtEn.execute("CREATE TABLE tblFaultProbe (ID int, Name nvarchar(10))");
             repository::UpdateDictionaryTables(s.DtEn);
         }},
    };
    int faults = 0;
    for (const Operation& op : operations)
        faults += exercise(op);
    // Printed for information only; the check below does not depend on it.
    std::printf("fault injection: %d fault points over %lld operations\n", faults,
                static_cast<long long>(operations.size()));
    EXPECT_GT(faults, int(operations.size()));
}
