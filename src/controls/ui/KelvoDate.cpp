/*
 * Provides a Jalali date entry: a text box that parses when editing finishes, plus a popup
 * calendar, built on first use, that writes back through setValue. m_value holds the parsed date
 * and m_entryRefused marks text that could not be read; the box keeps such text, turns red and
 * explains it, and RefuseUnreadEntry lets a form's OK handler stop on it.
 */
#include "controls/ui/KelvoDate.h"

#include "controls/Messages.h"
#include "front/Prompter.h"
#include "front/UserSettings.h"
#include "text/PersianDate.h"
#include "text/PersianText.h"

#include <QCalendar>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QTextCharFormat>
#include <QToolButton>
#include <QToolTip>

namespace kelvo::controls {

KelvoDate::KelvoDate(QWidget* parent) : QWidget(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    txtDate = new QLineEdit(this);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    // Dates read left to right even in a right-to-left window: 1400/01/01.
    txtDate->setLayoutDirection(Qt::LeftToRight);
    txtDate->setAlignment(Qt::AlignCenter);
    txtDate->setPlaceholderText(QStringLiteral("----/--/--"));
    // Only up to ten ASCII, Persian or Arabic-Indic digits and the separators / . - can be typed;
    // whether they form a real date is left to entryFinished.
    txtDate->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9\\x{06F0}-\\x{06F9}\\x{0660}-\\x{0669}/.\\-]{0,10}")), txtDate));
    txtDate->setMaximumWidth(120);

    cmdCalendar = new QToolButton(this);
    cmdCalendar->setObjectName(QStringLiteral("cmdCalendar"));
    cmdCalendar->setText(QStringLiteral("…"));
    cmdCalendar->setToolTip(QStringLiteral("تقويم"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(txtDate);
    layout->addWidget(cmdCalendar);
    layout->addStretch(1);
    setFocusProxy(txtDate);

    connect(txtDate, &QLineEdit::editingFinished, this, &KelvoDate::entryFinished);
    connect(cmdCalendar, &QToolButton::clicked, this, &KelvoDate::showCalendar);
}

void KelvoDate::setValue(const QDate& date)
{
    // An invalid date becomes the null date, and any earlier refusal is cleared.
    m_value = date.isValid() ? date : QDate();
    m_entryRefused = false;
    showValue();
}

QString KelvoDate::EntryFault() const
{
    if (!m_entryRefused)
        return {};
    const QString entry = txtDate->text().trimmed();
    // A text in the year/month/day form gets the no-such-day message, anything else the
    // unreadable-form one; both name the entry.
    return (text::HasJalaliDateForm(entry) ? kNoSuchDayMessage : kUnreadDateMessage).arg(entry);
}

QString KelvoDate::Text() const
{
    return text::JalaliText(m_value);
}

void KelvoDate::showValue()
{
    // The digit setting changes only how the box shows the value, not m_value.
    txtDate->setText(front::PersianDigitsChosen() ? text::PersianDigits(Text()) : Text());
    txtDate->setStyleSheet(QString());
    txtDate->setToolTip(QString());
}

void KelvoDate::entryFinished()
{
    const QString entry = txtDate->text().trimmed();
    // An empty entry clears the value; a parse failure falls through to the refusal below.
    const QDate date = entry.isEmpty() ? QDate() : text::ParseJalaliText(entry);
    if (entry.isEmpty() || date.isValid()) {
        setValue(date);
        return;
    }
    // Kept as typed, to be mended: nothing is dropped without a word.
    m_value = QDate();
    m_entryRefused = true;
    txtDate->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid #c0392b; }"));
    txtDate->setToolTip(EntryFault());
    // The tip pops up only when the box is on screen; the tooltip set above still holds the
    // message.
    if (txtDate->isVisible())
        QToolTip::showText(txtDate->mapToGlobal(QPoint(0, txtDate->height())), EntryFault(), txtDate);
}

void KelvoDate::showCalendar()
{
    // Built once and kept as a child, so later opens only reselect and move it.
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setObjectName(QStringLiteral("calDate"));
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setCalendar(QCalendar(QCalendar::System::Jalali));
        m_calendar->setLayoutDirection(Qt::RightToLeft);
        m_calendar->setLocale(QLocale(QLocale::Persian, QLocale::Iran));
        m_calendar->setFirstDayOfWeek(Qt::Saturday);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        // The weekend is Friday.
        QTextCharFormat workday = m_calendar->weekdayTextFormat(Qt::Monday);
        m_calendar->setWeekdayTextFormat(Qt::Saturday, workday);
        m_calendar->setWeekdayTextFormat(Qt::Sunday, workday);
        QTextCharFormat weekend = workday;
        weekend.setForeground(Qt::red);
        m_calendar->setWeekdayTextFormat(Qt::Friday, weekend);
        m_calendar->setGridVisible(true);
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate date) {
            setValue(date);
            m_calendar->hide();
            txtDate->setFocus();
        });
    }
    // Opens on the current value, or on today when there is none.
    m_calendar->setSelectedDate(m_value.isValid() ? m_value : QDate::currentDate());
    m_calendar->adjustSize();
    // Placed just under the widget, in screen coordinates.
    const QPoint below = mapToGlobal(QPoint(0, height()));
    m_calendar->move(below);
    m_calendar->show();
}

bool RefuseUnreadEntry(KelvoDate& date, front::Prompter& prompter)
{
    const QString fault = date.EntryFault();
    if (fault.isEmpty())
        return false;
    prompter.ShowMessage(kErrorTitle, fault);
    // Focus returns to the box so the user can mend the entry; true tells the caller to stop.
    date.setFocus();
    return true;
}

} // namespace kelvo::controls
