#pragma once

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

namespace kelvo::front {
class Prompter;
}

namespace kelvo::controls {

// A Persian date box. The user types a date of the Persian calendar as
// people write it (yyyy/mm/dd, yyyymmdd, yyyy-mm-dd; Persian, Arabic-Indic
// or ASCII digits) or picks one from the calendar button. An entry that is
// not a date stays in the box, marked and explained in a tool tip, and the
// box has no value until it is mended (EntryFault says why). The date shows
// in Persian digits when the user chose them.
class KelvoDate final : public QWidget {
    Q_OBJECT
public:
    explicit KelvoDate(QWidget* parent = nullptr);

    // The date; null when the box is empty. Setting a null date empties it.
    QDate Value() const { return m_value; }
    void setValue(const QDate& date);
    // The date as Persian text yyyy/mm/dd with ASCII digits; empty when empty.
    QString Text() const;
    bool IsEmpty() const { return m_value.isNull(); }
    // Why the typed entry is not a date, in Persian; empty when it is one
    // or the box is empty.
    QString EntryFault() const;
    void Clear() { setValue({}); }
    void setActive(bool active) { setEnabled(active); }
    bool Active() const { return isEnabled(); }

private:
    void entryFinished();
    void showCalendar();
    void showValue();

    QLineEdit* txtDate;
    QToolButton* cmdCalendar;
    QCalendarWidget* m_calendar = nullptr;
    QDate m_value;
    bool m_entryRefused = false;
};

// Shows the date box's fault, if it holds an entry that is not a date, and
// puts the focus on it: true when the entry is refused, so that nothing runs
// or is saved with the date silently left out.
bool RefuseUnreadEntry(KelvoDate& date, front::Prompter& prompter);

} // namespace kelvo::controls
