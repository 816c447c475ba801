// The rules of AskYesNo and DisplayError, checked through the scripted
// prompter that window tests use.
#include "front/Prompter.h"
#include "front/ui/Commands.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kelvo::front;
using Kind = ScriptedPrompter::Kind;

namespace {

// Provider errors that count how often DisplayError asks for them.
class CountingErrors final : public ProviderErrorSource {
public:
    // Returns the fixed list on every call. asked is mutable so that the const override can count
    // how often it is called.
    explicit CountingErrors(QList<kelvo::db::ProviderError> errors) : m_errors(std::move(errors)) {}
    QList<kelvo::db::ProviderError> providerErrors() const override
    {
        ++asked;
        return m_errors;
    }
    mutable int asked = 0;

private:
    QList<kelvo::db::ProviderError> m_errors;
};

// Holds two errors; the FirstProviderError case expects only the first description as the details.
const QList<kelvo::db::ProviderError> kTwoErrors{
    {QStringLiteral("Invalid object name 'tblX'."), 208, "42S02", "SQL Server"},
    {QStringLiteral("Statement(s) could not be prepared."), 8180, "42000", "SQL Server"}};

} // namespace

// Scripted answers are used in order, one per AskYesNo. The third, Cancel, is returned as No, yet
// the recorded entry keeps Cancel, which questions[2] checks.
TEST(MessagePrompter, AskYesNoIsOneOnlyForYes)
{
    ScriptedPrompter prompter;
    prompter.answerYes();
    prompter.answerNo();
    prompter.answerCancel();
    EXPECT_EQ(prompter.AskYesNo("انصراف از ثبت گزارش", "آيا مطمئن هستيد؟"), YesNoAnswer::Yes);
    EXPECT_EQ(prompter.AskYesNo("t2", "q2"), YesNoAnswer::No);
    EXPECT_EQ(prompter.AskYesNo("t3", "q3"), YesNoAnswer::No); // cancel answers like no
    EXPECT_EQ(prompter.unexpectedQuestions(), 0);

    // A question nobody scripted is answered no, and noticed.
    EXPECT_EQ(prompter.AskYesNo("t4", "q4"), YesNoAnswer::No);
    // The fourth question found no scripted answer left, so the count of unexpected questions went
    // from 0 to 1.
    EXPECT_EQ(prompter.unexpectedQuestions(), 1);

    // All four questions are recorded, including the unscripted one.
    const auto questions = prompter.entriesOf(Kind::Question);
    ASSERT_EQ(questions.size(), 4);
    EXPECT_EQ(questions[0].title, QStringLiteral("انصراف از ثبت گزارش"));
    EXPECT_EQ(questions[0].text, QStringLiteral("آيا مطمئن هستيد؟"));
    EXPECT_EQ(questions[2].answer, YesNoAnswer::Cancel);
}

TEST(MessagePrompter, ShowMessageRecordsTitleAndText)
{
    ScriptedPrompter prompter;
    prompter.ShowMessage("خطا", "مسير فايل راهنما مشخص نيست.");
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.last().kind, Kind::Message);
    EXPECT_EQ(prompter.last().title, QStringLiteral("خطا"));
    EXPECT_EQ(prompter.last().text, QStringLiteral("مسير فايل راهنما مشخص نيست."));
}

// expectedAsks is how many times DisplayError must call providerErrors: 0 or 1.
struct DetailsCase {
    const char* name;
    bool checkProvider;
    QString details;
    bool providerHasErrors;
    QString expectedDetails;
    int expectedAsks;
};

class DisplayErrorDetails : public ::testing::TestWithParam<DetailsCase> {};

TEST_P(DisplayErrorDetails, TakeTheFirstProviderErrorOnlyWhenAskedAndEmpty)
{
    const DetailsCase& c = GetParam();
    // The source holds either kTwoErrors or nothing, so an empty result can be told apart from
    // provider errors that were never asked for.
    CountingErrors source(c.providerHasErrors ? kTwoErrors : QList<kelvo::db::ProviderError>{});
    ScriptedPrompter prompter;
    prompter.setProviderErrors(&source);

    // 3704 must show in the title. The fourth argument is stored as callerTitle instead.
    prompter.DisplayError(c.checkProvider, "پرسوجوي داده شده ايراد نحوي دارد.", c.details, "عمل مورد نظر غير مجاز است",
                          3704);

    ASSERT_EQ(prompter.entries().size(), 1);
    const auto& shown = prompter.last();
    EXPECT_EQ(shown.kind, Kind::Error);
    EXPECT_EQ(shown.details, c.expectedDetails);
    EXPECT_EQ(source.asked, c.expectedAsks);
    EXPECT_EQ(shown.text, QStringLiteral("پرسوجوي داده شده ايراد نحوي دارد."));
    EXPECT_EQ(shown.callerTitle, QStringLiteral("عمل مورد نظر غير مجاز است"));
    EXPECT_EQ(shown.title, QStringLiteral("خطاي شماره :  3704")); // the title argument is not shown
}

// Non-empty details win, and the provider is never asked, even with the flag on. With the flag off
// the provider is never asked and empty details stay empty. Only the flag on with empty details
// asks once, giving the first error's description or, with no errors, an empty string.
INSTANTIATE_TEST_SUITE_P(Cases, DisplayErrorDetails,
                         ::testing::Values(DetailsCase{"GivenDetailsWin", true, "near 'FROM': syntax error", true,
                                                       "near 'FROM': syntax error", 0},
                                           DetailsCase{"GivenDetailsFlagOff", false, "x", true, "x", 0},
                                           DetailsCase{"FlagOffStaysEmpty", false, "", true, "", 0},
                                           DetailsCase{"FirstProviderError", true, "", true,
                                                       "Invalid object name 'tblX'.", 1},
                                           DetailsCase{"NoProviderErrors", true, "", false, "", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no error source set, turning the flag on with empty details leaves the details empty.
TEST(MessagePrompter, DisplayErrorWithoutASourceLeavesDetailsEmpty)
{
    ScriptedPrompter prompter;
    prompter.DisplayError(true, "m", "", "t", 5);
    EXPECT_EQ(prompter.last().details, QString());
}

// The caption shows the absolute value, with two spaces after the colon. For qint32's minimum,
// -2147483648, it must show 2147483648, one more than any qint32 can hold.
TEST(MessagePrompter, ErrorCaptionShowsTheAbsoluteNumber)
{
    EXPECT_EQ(Prompter::ErrorCaption(-2147217900), QStringLiteral("خطاي شماره :  2147217900"));
    EXPECT_EQ(Prompter::ErrorCaption(13), QStringLiteral("خطاي شماره :  13"));
    EXPECT_EQ(Prompter::ErrorCaption(0), QStringLiteral("خطاي شماره :  0"));
    EXPECT_EQ(Prompter::ErrorCaption(std::numeric_limits<qint32>::min()), QStringLiteral("خطاي شماره :  2147483648"));
}

// Each record replaces the previous failure, so after two records the details come from the
// second. clear then leaves nothing, and the details are empty.
TEST(MessagePrompter, RecordedProviderErrorsKeepTheLastFailure)
{
    RecordedProviderErrors recorded;
    ScriptedPrompter prompter;
    prompter.setProviderErrors(&recorded);

    recorded.record(kelvo::db::DbError(kTwoErrors, "select * from tblX"));
    recorded.record(kelvo::db::DbError("no such table: tblY", 1));
    prompter.DisplayError(true, "m", "", "t", 1);
    EXPECT_EQ(prompter.last().details, QStringLiteral("no such table: tblY"));

    recorded.clear();
    prompter.DisplayError(true, "m", "", "t", 1);
    EXPECT_EQ(prompter.last().details, QString());
}

// No exception of a command leaves it for the event loop: memory that ran
// out (a stored count sizing a list) and anything else reach the error
// dialog as the command's failure, and the next command runs.
TEST(CommandRunnerFailures, EveryExceptionReachesTheErrorDialog)
{
    // bad_alloc with no message given shows kOutOfMemoryMessage. length_error with a given message
    // shows that message. The third command still runs after both failures.
    ScriptedPrompter prompter;
    const CommandRunner runner(prompter);
    runner.run([] { throw std::bad_alloc(); });
    EXPECT_EQ(prompter.last().kind, Kind::Error);
    EXPECT_EQ(prompter.last().text, kOutOfMemoryMessage);
    runner.run([] { throw std::length_error("vector::reserve"); }, QStringLiteral("ذخيره انجام نشد."));
    EXPECT_EQ(prompter.last().kind, Kind::Error);
    EXPECT_EQ(prompter.last().text, QStringLiteral("ذخيره انجام نشد."));
    bool ran = false;
    runner.run([&] { ran = true; });
    EXPECT_TRUE(ran);
}
