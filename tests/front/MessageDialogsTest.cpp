// The three message dialogs as real windows (offscreen), driven through the
// dialog prompter and a scripted window runner.
#include "front/ui/MessageDialogs.h"
#include "front/ui/DialogPrompter.h"
#include "front/ui/WindowRunner.h"
#include "support/ScriptedWindowRunner.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace kelvo::front;

namespace {

// Finds a descendant of the given type by objectName and records a non-fatal failure naming it
// when nothing matches. It still returns the null pointer, so Click skips a missing button, while
// callers that dereference the result directly rely on the child being there.
template <class T = QWidget>
T* Child(QWidget& window, const char* name)
{
    T* child = window.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// QAbstractButton::click emits clicked synchronously, so the dialog has already reacted when Click
// returns; a missing button leaves only the failure that Child recorded.
void Click(QWidget& window, const char* button)
{
    if (auto* b = Child<QPushButton>(window, button))
        b->click();
}

// Sends the press and then the release through sendEvent, which delivers each event at once
// without the event queue or the window system, so it also works offscreen. The text argument
// matters to widgets that act on the event's text; Return is sent with "\r" further down.
void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

// One way of ending the yes/no dialog: name becomes the test's suffix, act is applied to the open
// dialog, and expected is the answer AskYesNo must then return.
struct AnswerCase {
    const char* name;
    std::function<void(QWidget&)> act;
    YesNoAnswer expected;
};

class YesNoAnswers : public ::testing::TestWithParam<AnswerCase> {};

} // namespace

// The script runs while the prompter has the dialog open. It reads the title and question before
// calling act, because after act the dialog may already be closed. AskYesNo returns only after
// that, so the captured strings can be checked once it has returned.
TEST_P(YesNoAnswers, AskYesNoGivesOneOnlyForTheYesButton)
{
    ScriptedWindowRunner runner;
    DialogPrompter prompter(runner);
    QString shownTitle, shownQuestion;
    runner.expect([&](QWidget& dialog) {
        shownTitle = dialog.windowTitle();
        shownQuestion = Child<QLabel>(dialog, "lblQuestion")->text();
        GetParam().act(dialog);
    });

    const YesNoAnswer answer = prompter.AskYesNo("خروج از گزارشساز", "آيا مطمئن هستيد؟");

    EXPECT_EQ(answer, GetParam().expected);
    // Comparing with a one-element list requires the prompter to open exactly one window, and that
    // window must be named FormYesNo.
    EXPECT_EQ(runner.opened(), QStringList{"FormYesNo"});
    EXPECT_EQ(shownTitle, QStringLiteral("خروج از گزارشساز"));
    EXPECT_EQ(shownQuestion, QStringLiteral("آيا مطمئن هستيد؟"));
}

// Of the five endings only cmdYes gives Yes. cmdContinue, the title-bar close and Escape all
// answer like cmdNo. The name generator turns each case into a suffix, for example
// Buttons/YesNoAnswers.AskYesNoGivesOneOnlyForTheYesButton/Cancel.
INSTANTIATE_TEST_SUITE_P(
    Buttons, YesNoAnswers,
    ::testing::Values(AnswerCase{"Yes", [](QWidget& d) { Click(d, "cmdYes"); }, YesNoAnswer::Yes},
                      AnswerCase{"No", [](QWidget& d) { Click(d, "cmdNo"); }, YesNoAnswer::No},
                      AnswerCase{"Cancel", [](QWidget& d) { Click(d, "cmdContinue"); }, YesNoAnswer::No},
                      AnswerCase{"TitleBarClose", [](QWidget& d) { d.close(); }, YesNoAnswer::No},
                      AnswerCase{"Escape", [](QWidget& d) { PressKey(&d, Qt::Key_Escape); }, YesNoAnswer::No}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds the dialog directly, with no runner and no prompter, to check its fixed design: the three
// button captions, the Image2 label and the right-to-left layout.
TEST(MessageDialogs, YesNoButtonsCarryTheirCaptions)
{
    FormYesNo dialog;
    EXPECT_EQ(Child<QPushButton>(dialog, "cmdYes")->text(), QStringLiteral("بلي"));
    EXPECT_EQ(Child<QPushButton>(dialog, "cmdNo")->text(), QStringLiteral("خير"));
    EXPECT_EQ(Child<QPushButton>(dialog, "cmdContinue")->text(), QStringLiteral("انصراف"));
    EXPECT_NE(Child<QLabel>(dialog, "Image2"), nullptr);
    EXPECT_EQ(dialog.layoutDirection(), Qt::RightToLeft);
}

// Uses the real modal runner. The zero-delay timer fires only once an event loop runs, and the
// first one to run is the modal loop inside AskYesNo, so activeModalWidget is the dialog at that
// moment. If ASSERT_NE fails, it leaves only the lambda, and no click is made.
TEST(MessageDialogs, AskYesNoRunsAModalLoopThatABUttonEnds)
{
    ModalLoopRunner runner;
    DialogPrompter prompter(runner);
    QString modalName;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        modalName = modal->objectName();
        Click(*modal, "cmdYes");
    });
    // Yes comes back only if the timer's click on cmdYes ended the modal loop.
    EXPECT_EQ(prompter.AskYesNo("t", "q"), YesNoAnswer::Yes);
    EXPECT_EQ(modalName, QStringLiteral("FormYesNo"));
}

// The script checks the title, the message label, the button caption and the icon, then clicks
// Continue. Because click acts synchronously, visibility is read right after it and the dialog
// must already be hidden.
TEST(MessageDialogs, ShowMessageShowsTitleAndTextUntilContinue)
{
    ScriptedWindowRunner runner;
    DialogPrompter prompter(runner);
    bool closedByContinue = false;
    runner.expect([&](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("صحت پرسوجو"));
        EXPECT_EQ(Child<QLabel>(dialog, "lblMessage")->text(), QStringLiteral("پرسوجوي داده شده صحيح است."));
        EXPECT_EQ(Child<QPushButton>(dialog, "cmdContinue")->text(), QStringLiteral("ادامه"));
        EXPECT_NE(Child<QLabel>(dialog, "Image1"), nullptr);
        Click(dialog, "cmdContinue");
        closedByContinue = !dialog.isVisible();
    });
    prompter.ShowMessage("صحت پرسوجو", "پرسوجوي داده شده صحيح است.");
    EXPECT_TRUE(closedByContinue);
    // No script is left over, so ShowMessage used the one window script it was given.
    EXPECT_EQ(runner.pendingScripts(), 0);
}

// DisplayError is given empty details with the provider check on, so the details box must show the
// description of the recorded provider error. The caption is built from the absolute error number:
// -2147217900 becomes 2147217900 in the caption.
TEST(MessageDialogs, DisplayErrorFillsTheErrorDialog)
{
    ScriptedWindowRunner runner;
    DialogPrompter prompter(runner);
    RecordedProviderErrors errors;
    errors.record(kelvo::db::DbError("Invalid column name 'Titel'.", 207));
    prompter.setProviderErrors(&errors);
    QString caption, message, details;
    runner.expect([&](QWidget& dialog) {
        caption = dialog.windowTitle();
        message = Child<QLabel>(dialog, "lblError")->text();
        details = Child<QPlainTextEdit>(dialog, "txtError")->toPlainText();
        Click(dialog, "cmdOK");
    });
    // The fourth argument is not the caption; the window title checked below comes from the number
    // alone.
    prompter.DisplayError(true, "پرسوجوي داده شده ايراد نحوي دارد.", "", "عمل مورد نظر غير مجاز است", -2147217900);
    EXPECT_EQ(caption, QStringLiteral("خطاي شماره :  2147217900"));
    EXPECT_EQ(message, QStringLiteral("پرسوجوي داده شده ايراد نحوي دارد."));
    EXPECT_EQ(details, QStringLiteral("Invalid column name 'Titel'."));
}

// Each test gets a shown, activated FormError with a message and two-line details. processEvents
// lets showing and focusing finish before the test body runs. The child pointers are looked up
// before show and stay valid for the dialog's lifetime.
struct ErrorDialogFixture : ::testing::Test {
    FormError dialog;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdDetail = nullptr;
    QPlainTextEdit* txtError = nullptr;

    void SetUp() override
    {
        cmdOK = Child<QPushButton>(dialog, "cmdOK");
        cmdDetail = Child<QPushButton>(dialog, "cmdDetail");
        txtError = Child<QPlainTextEdit>(dialog, "txtError");
        dialog.setMessage("m");
        dialog.setDetails("line 1\nline 2");
        dialog.show();
        dialog.activateWindow();
        QApplication::processEvents();
    }
};

// A fresh FormError is used for the title, which shows that the title is set at construction and
// not by setMessage. The fixture's dialog opens at half of kDesignHeight with the details box
// hidden and focus on cmdOK.
TEST_F(ErrorDialogFixture, OpensAtHalfItsDesignHeightWithFocusOnConfirm)
{
    EXPECT_EQ(FormError().windowTitle(), QStringLiteral("بروز خطا"));
    EXPECT_EQ(dialog.height(), FormError::kDesignHeight / 2);
    EXPECT_FALSE(txtError->isVisible());
    EXPECT_EQ(cmdOK->text(), QStringLiteral("تاييد"));
    EXPECT_EQ(cmdDetail->text(), QStringLiteral("جزييات >>"));
    EXPECT_EQ(QApplication::focusWidget(), cmdOK);
}

// The first click shows the details box and doubles the height, for example from h to 2h. The
// second click hides it again, may come back up to one pixel away from the first height, and must
// not close the dialog.
TEST_F(ErrorDialogFixture, DetailsToggleDoublesAndRestoresTheHeight)
{
    const int first = dialog.height();
    cmdDetail->click();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.detailsShown());
    EXPECT_TRUE(txtError->isVisible());
    EXPECT_EQ(dialog.height(), first * 2);
    EXPECT_EQ(cmdDetail->text(), QStringLiteral("جزييات <<"));

    cmdDetail->click();
    QApplication::processEvents();
    EXPECT_FALSE(dialog.detailsShown());
    EXPECT_FALSE(txtError->isVisible());
    EXPECT_LE(std::abs(dialog.height() - first), 1);
    EXPECT_EQ(cmdDetail->text(), QStringLiteral("جزييات >>"));
    EXPECT_TRUE(dialog.isVisible());
}

// closes states whether the dialog must be hidden after the key press.
struct KeyCase {
    const char* name;
    const char* focus; // objectName of the control that has the focus
    int key;
    Qt::KeyboardModifiers modifiers;
    bool closes;
};

// Combining the fixture with WithParamInterface gives each key case the shown dialog from SetUp
// and the case from GetParam.
class ErrorDialogKeys : public ErrorDialogFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ErrorDialogKeys, CloseTheDialogAsPreviewed)
{
    const KeyCase& c = GetParam();
    // Uses the default QWidget type because focus names either a button or the text box.
    QWidget* target = Child(dialog, c.focus);
    // The comparison goes through std::string because c.focus is a const char*, and == on two
    // pointers would compare addresses.
    if (c.focus == std::string("txtError"))
        cmdDetail->click(); // the details box must show to take the focus
    // If focus did not land on the control, the case stops, because the key would otherwise be
    // tested on a different control than the one it names.
    target->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), target);

    // Only Return carries "\r" as its text. Every other key, including X with and without Alt, is
    // sent with empty text.
    PressKey(target, c.key, c.modifiers, c.key == Qt::Key_Return ? QStringLiteral("\r") : QString());
    QApplication::processEvents();

    // Hidden must equal closes: a case with closes false fails if the dialog went away.
    EXPECT_EQ(!dialog.isVisible(), c.closes);
}

// Enter closes from the details box and from the confirm button. Plain Enter on the detail button
// toggles the details instead, while Ctrl+Enter there closes. Keypad Enter, Escape and Alt+X
// close. A plain X typed in the details box does not.
INSTANTIATE_TEST_SUITE_P(
    Keys, ErrorDialogKeys,
    ::testing::Values(KeyCase{"EnterInDetailsBox", "txtError", Qt::Key_Return, Qt::NoModifier, true},
                      KeyCase{"EnterOnConfirm", "cmdOK", Qt::Key_Return, Qt::NoModifier, true}, // the button closes it
                      KeyCase{"EnterOnDetailButtonToggles", "cmdDetail", Qt::Key_Return, Qt::NoModifier, false},
                      KeyCase{"CtrlEnterOnDetailButton", "cmdDetail", Qt::Key_Return, Qt::ControlModifier, true},
                      KeyCase{"KeypadEnterInDetailsBox", "txtError", Qt::Key_Enter, Qt::KeypadModifier, true},
                      KeyCase{"Escape", "txtError", Qt::Key_Escape, Qt::NoModifier, true},
                      KeyCase{"AltX", "cmdDetail", Qt::Key_X, Qt::AltModifier, true},
                      KeyCase{"PlainX", "txtError", Qt::Key_X, Qt::NoModifier, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The key case above only shows that Enter on the detail button leaves the dialog open; this test
// checks that it also shows the details.
TEST_F(ErrorDialogFixture, EnterOnTheDetailButtonTogglesTheDetails)
{
    cmdDetail->setFocus();
    PressKey(cmdDetail, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::processEvents();
    EXPECT_TRUE(dialog.detailsShown());
}
