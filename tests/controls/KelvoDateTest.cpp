// The Persian date box as a real widget.
#include "controls/ui/KelvoDate.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kelvo::controls;

namespace {

// Each test gets a fresh window holding a date box. The inner line edit is found by its object
// name, so renaming txtDate breaks every test.
struct DateBox : ::testing::Test {
    QWidget window;
    KelvoDate* date = new KelvoDate(&window);
    // Declared after date so that it is initialised once the box exists, since members initialise
    // in declaration order.
    QLineEdit* txtDate = date->findChild<QLineEdit*>("txtDate");

    void SetUp() override
    {
        ASSERT_NE(txtDate, nullptr);
        window.show();
        // Processing events after show lets the widget finish showing before any keys are sent.
        QApplication::processEvents();
    }

    // Sends one key press per character carrying only text, no key code, so the line edit inserts
    // whatever its input rules let through.
    void TypeKeys(const QString& text)
    {
        txtDate->setFocus();
        for (QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(txtDate, &key);
        }
    }

    // Replaces the box's text by typing, then leaves it with Enter.
    void Type(const QString& text)
    {
        txtDate->setFocus();
        // All text is selected and then deleted, so the typed text replaces the current text
        // rather than joining it.
        txtDate->selectAll();
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(txtDate, &del);
        TypeKeys(text);
        // Enter is what commits the text. The tests rely on this step to turn typing into a value
        // or a fault.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(txtDate, &enter);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(DateBox, ShowsTheValueAsPersianText)
{
    EXPECT_TRUE(date->IsEmpty());
    EXPECT_EQ(date->Text(), QString());
    // 2021-03-21 is 1400/01/01, the first day of the year 1400.
    date->setValue(QDate(2021, 3, 21));
    EXPECT_FALSE(date->IsEmpty());
    EXPECT_EQ(date->Text(), QStringLiteral("1400/01/01"));
    EXPECT_EQ(txtDate->text(), QStringLiteral("1400/01/01"));
}

TEST_F(DateBox, ClearEmptiesTheBox)
{
    date->setValue(QDate(2021, 3, 21));
    date->Clear();
    EXPECT_TRUE(date->IsEmpty());
    EXPECT_TRUE(date->Value().isNull());
    EXPECT_EQ(date->Text(), QString());
    EXPECT_EQ(txtDate->text(), QString());
}

TEST_F(DateBox, TypedDateBecomesTheValue)
{
    Type("1401/1/1");
    EXPECT_EQ(date->Value(), QDate(2022, 3, 21));
    EXPECT_EQ(txtDate->text(), QStringLiteral("1401/01/01"));

    // Persian digits are accepted, and the result is shown with Latin digits.
    Type(QStringLiteral("۱۳۹۹/۱۲/۳۰"));
    EXPECT_EQ(date->Value(), QDate(2021, 3, 20));
    EXPECT_EQ(date->Text(), QStringLiteral("1399/12/30"));
}

TEST_F(DateBox, DatesTypedAsPeopleTypeThem)
{
    // Four spellings of one day: no separators, Persian digits, short fields and dashes. Each
    // gives 1403/01/01 and leaves no fault.
    for (const QString& typed : {QStringLiteral("14030101"), QStringLiteral("۱۴۰۳۰۱۰۱"), QStringLiteral("۱۴۰۳/۱/۱"),
                                 QStringLiteral("1403-01-01")}) {
        date->Clear();
        Type(typed);
        EXPECT_EQ(date->Value(), QDate(2024, 3, 20)) << typed.toStdString();
        EXPECT_EQ(txtDate->text(), QStringLiteral("1403/01/01"));
        EXPECT_TRUE(date->EntryFault().isEmpty());
    }
}

// An impossible date is kept as typed, marked and explained, and the box
// has no value until it is mended: never the previous date in silence.
TEST_F(DateBox, AnImpossibleDateIsKeptAndExplained)
{
    date->setValue(QDate(2021, 3, 21));
    // Month 13 clears the earlier value of 2021-03-21 instead of keeping it, and the box keeps the
    // text exactly as typed.
    Type("1400/13/01");
    EXPECT_TRUE(date->IsEmpty());
    EXPECT_EQ(txtDate->text(), QStringLiteral("1400/13/01"));
    EXPECT_EQ(date->EntryFault(), QStringLiteral("«1400/13/01» تاريخ درستي نيست: چنين ماه يا روزي در تقويم نيست."));
    // The fault is also shown as the line edit's tooltip. Both are cleared once a valid date is
    // entered.
    EXPECT_EQ(txtDate->toolTip(), date->EntryFault());
    Type("1400/1");
    // Too few fields give a different fault, one that describes the expected form.
    EXPECT_TRUE(date->EntryFault().startsWith(QStringLiteral("«1400/1» تاريخ درستي نيست. تاريخ را به صورت")));
    Type("1400/12/01");
    EXPECT_EQ(date->Value(), QDate(2022, 2, 20));
    EXPECT_TRUE(date->EntryFault().isEmpty());
    EXPECT_TRUE(txtDate->toolTip().isEmpty());

    // Moves the cursor to the end without selecting, so any letter that got through would be
    // appended and show up in the text.
    txtDate->end(false);
    TypeKeys("abc"); // letters do not even reach the box
    EXPECT_EQ(txtDate->text(), QStringLiteral("1400/12/01"));
}

TEST_F(DateBox, EmptiedBoxIsEmpty)
{
    date->setValue(QDate(2021, 3, 21));
    Type("");
    EXPECT_TRUE(date->IsEmpty());
}

TEST_F(DateBox, CalendarPopupPicksADateInThePersianCalendar)
{
    date->setValue(QDate(2021, 3, 21));
    // The popup button and the calendar are found by object name.
    date->findChild<QToolButton*>("cmdCalendar")->click();
    QApplication::processEvents();
    auto* calendar = date->findChild<QCalendarWidget*>("calDate");
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->calendar().name(), QStringLiteral("Jalali"));
    EXPECT_EQ(calendar->selectedDate(), QDate(2021, 3, 21));

    Q_EMIT calendar->clicked(QDate(2021, 4, 21)); // a click on 1400/02/01
    // A click on a day writes its Jalali text into the box and closes the popup.
    EXPECT_EQ(date->Text(), QStringLiteral("1400/02/01"));
    EXPECT_FALSE(calendar->isVisible());
}

TEST_F(DateBox, ActiveEnablesTheBox)
{
    // Active maps to the line edit's enabled state.
    date->setActive(false);
    EXPECT_FALSE(txtDate->isEnabled());
    date->setActive(true);
    EXPECT_TRUE(date->Active());
}
