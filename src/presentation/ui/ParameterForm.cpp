/*
 * Builds the dialog in which a report asks for its parameter values, and keeps the accepted values
 * for the rest of the session. The constructor lays each visible parameter out in a grid. For each
 * one, makeControl builds its control and fills an Entry with two closures: one reads the
 * control's values and one gives its shown text. values(), valuesCaption() and firstEmpty() work
 * only through those closures. accept() checks in a fixed order and closes only when every check
 * passes: unreadable dates, then empty controls, then whether values() reads without throwing,
 * then reversed date ranges.
 */
#include "presentation/ui/ParameterForm.h"

#include "controls/SelectorRows.h"
#include "controls/ui/KelvoDate.h"
#include "controls/ui/KelvoSelector.h"
#include "front/Messages.h"
#include "front/Prompter.h"
#include "front/ui/Commands.h"
#include "platform/db/Connection.h"
#include "presentation/Messages.h"
#include "query/Vocabulary.h"
#include "text/PersianDate.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::presentation {

namespace {

// Form sizes are stored in twips and divided by this to get pixels: a stored row height of 450
// becomes 30 pixels.
constexpr int kTwipsPerPixel = 15;
const QString kTitle = QStringLiteral("پارامترهاي گزارش");

} // namespace

ParameterForm::ParameterForm(const ReportDefinition& d, db::Connection& connection, front::Prompter& prompter,
                             const ParameterValues& fed, QWidget* parent)
    : QDialog(parent), m_definition(d), m_connection(connection), m_prompter(prompter), m_fed(fed)
{
    setObjectName(QStringLiteral("ParameterForm"));
    setWindowTitle(kTitle + QStringLiteral(" - ") + d.title);
    setLayoutDirection(Qt::RightToLeft);
    auto* grid = new QGridLayout;
    // At least one column, and at least 20 pixels a row: a stored height of 150 twips gives 10,
    // which is raised to 20.
    const int columns = std::max(1, d.formColumns);
    const int rowHeight = std::max(20, d.formRowHeight / kTwipsPerPixel);
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);

    // Controls fill the grid in form order, left to right in reading order
    // (right to left on screen), wrapping to the next row.
    int row = 0, column = 0, rowsTaken = 1;
    for (const ReportParameter& p : d.parameters) {
        // Hidden parameters get no cell and no Entry; values() supplies them from what was fed.
        if (!p.visible)
            continue;
        // A span wider than the grid is cut to the grid's width. A cell that would overflow the
        // current row starts a new one, moved down by the tallest row span placed so far. With 3
        // columns, spans 2 then 2 place the first at row 0, column 0 and the second at row 1,
        // column 0; if the first had rowSpan 2, the second goes to row 2.
        const int span = std::min(p.colSpan, columns);
        if (column + span > columns) {
            row += rowsTaken;
            column = 0;
            rowsTaken = 1;
        }
        Entry entry{&p, nullptr, {}};
        auto* cell = new QWidget;
        auto* cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(2, 2, 2, 2);
        auto* title = new QLabel(p.title());
        title->setObjectName(QStringLiteral("lbl") + p.name);
        cellLayout->addWidget(title);
        // fed.value gives an empty list for a parameter nothing was fed to, so its control starts
        // blank.
        QWidget* control = makeControl(p, entry, fed.value(p.parameterID));
        control->setObjectName(QStringLiteral("par") + p.name);
        // The control takes the rest of its cell after the title: with 30-pixel rows and rowSpan
        // 2, that is 60 minus the label's hinted height.
        control->setMinimumHeight(rowHeight * std::max(1, p.rowSpan) - title->sizeHint().height());
        cellLayout->addWidget(control, 1);
        title->setBuddy(control);
        entry.control = control;
        m_entries.append(entry);
        grid->addWidget(cell, row, column, std::max(1, p.rowSpan), span);
        column += span;
        rowsTaken = std::max(rowsTaken, p.rowSpan);
    }

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("تاييد"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("انصراف"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &ParameterForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ParameterForm::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(buttons);
    // As wide as its controls need (a selector's longest name), and its
    // title; the placement keeps it on the screen.
    const int titleWidth = fontMetrics().horizontalAdvance(windowTitle()) + 160;
    // The width is the largest of 360, a figure derived from the column count, the layout's size
    // hint and the title width plus margin; the height is the size hint's.
    resize(std::max({360, columns * 4000 / kTwipsPerPixel / 2 + 40, sizeHint().width(), titleWidth}),
           sizeHint().height());
}

ParameterForm::~ParameterForm() = default;

QWidget* ParameterForm::makeControl(const ReportParameter& p, Entry& entry, const QVariantList& fed)
{
    // Single-value controls use only the first fed value; the multi-choice list uses the whole
    // list.
    const QVariant first = fed.value(0);
    switch (p.controlTypeID) {
    case ControlDate: {
        auto* date = new controls::KelvoDate;
        if (!first.isNull())
            date->setValue(text::ParseJalaliText(first.toString()));
        // A blank date reads as an empty list, which firstEmpty treats as unfilled.
        entry.read = [date] { return date->IsEmpty() ? QVariantList() : QVariantList{date->Text()}; };
        entry.shown = [date] { return date->Text(); };
        return date;
    }
    case ControlSelector:
    case ControlSearchSelector:
    case ControlDropDown: {
        auto* selector = new controls::KelvoSelector;
        selector->setRightToLeft(true);
        selector->setConnection(m_connection);
        selector->setMajorView(p.majorView);
        // Without a minor view, the major view serves for both.
        selector->setMinorView(p.minorView.isEmpty() ? p.majorView : p.minorView);
        selector->setTitle(p.title());
        selector->Refresh();
        const bool numeric = query::IsNumericType(p.type);
        // A number names the row's ID, a text its code (as the form reads them back).
        if (!first.isNull()) {
            if (numeric) {
                selector->setID(first.toInt());
            } else {
                // There is no break, so if several rows share the code the last one is chosen;
                // with no match, setID is never called.
                for (const controls::SelectorRow& row : selector->rows())
                    if (row.code == first.toString())
                        selector->setID(row.id);
            }
        }
        // Numeric types read back the row's ID and other types its code, matching how a fed value
        // is applied above, so a remembered value restores the same row.
        entry.read = [selector, numeric] {
            if (selector->IsEmpty())
                return QVariantList();
            return QVariantList{numeric ? QVariant(selector->ID()) : QVariant(selector->Code())};
        };
        entry.shown = [selector] { return selector->Name().isEmpty() ? selector->Code() : selector->Name(); };
        return selector;
    }
    case ControlTreeSelector:
    case ControlMultiList: {
        auto* list = new QListWidget;
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        const QString view = p.minorView.isEmpty() ? p.majorView : p.minorView;
        // All rows of the view are loaded with an empty filter string. Each item keeps the row's
        // id in UserRole and starts selected when the fed list holds that id.
        for (const controls::SelectorRow& r : controls::LoadSelectorRows(m_connection, view, QString())) {
            auto* item = new QListWidgetItem(r.name.isEmpty() ? r.code : r.name, list);
            item->setData(Qt::UserRole, r.id);
            item->setSelected(fed.contains(QVariant(r.id)));
        }
        // Returns the ids of selected items in list order; with nothing selected the list is
        // empty, so firstEmpty reports it.
        entry.read = [list] {
            QVariantList values;
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->isSelected())
                    values << list->item(i)->data(Qt::UserRole);
            return values;
        };
        entry.shown = [list] {
            QStringList names;
            for (const QListWidgetItem* item : list->selectedItems())
                names << item->text();
            return names.join(QStringLiteral("، "));
        };
        return list;
    }
    case ControlCheckBox: {
        auto* box = new QCheckBox(p.title());
        box->setChecked(!first.isNull() && first.toInt() != 0);
        // Always exactly one value, 0 or 1, so a check box never counts as empty.
        entry.read = [box] { return QVariantList{box->isChecked() ? 1 : 0}; };
        entry.shown = [box] { return box->isChecked() ? kYesText : kNoText; };
        return box;
    }
    default: {
        auto* box = new QLineEdit;
        // A numeric type gets a double validator and left-to-right text inside the right-to-left
        // dialog.
        if (query::IsNumericType(p.type)) {
            box->setValidator(new QDoubleValidator(box));
            box->setLayoutDirection(Qt::LeftToRight);
        }
        if (!first.isNull())
            box->setText(first.toString());
        entry.read = [box, &p] {
            // ParameterValueFromText turns the text into the parameter's value; a null result
            // reads as an empty list and so counts as unfilled.
            const QVariant v = ParameterValueFromText(p, box->text());
            return v.isNull() ? QVariantList() : QVariantList{v};
        };
        entry.shown = [box] { return box->text().trimmed(); };
        return box;
    }
    }
}

ParameterValues ParameterForm::values() const
{
    ParameterValues values;
    // Hidden parameters take their fed values first, and a hidden one with nothing fed is absent.
    // Each visible parameter then gets its control's list, present even when that list is empty.
    for (const ReportParameter& p : m_definition.parameters)
        if (!p.visible && m_fed.contains(p.parameterID))
            values.insert(p.parameterID, m_fed.value(p.parameterID));
    for (const Entry& e : m_entries)
        values.insert(e.parameter->parameterID, e.read());
    return values;
}

QString ParameterForm::valuesCaption() const
{
    QStringList parts;
    // Parameters whose control shows nothing are left out of the caption.
    for (const Entry& e : m_entries)
        if (const QString shown = e.shown(); !shown.isEmpty())
            parts << e.parameter->title() + QStringLiteral(": ") + shown;
    return parts.join(QStringLiteral("، "));
}

const ReportParameter* ParameterForm::firstEmpty() const
{
    // The first unfilled parameter in form order wins.
    for (const Entry& e : m_entries)
        if (e.read().isEmpty())
            return e.parameter;
    return nullptr;
}

QWidget* ParameterForm::controlOf(const ReportParameter* parameter) const
{
    // Matched by pointer identity, so a hidden parameter, which has no Entry, gives nullptr.
    for (const Entry& e : m_entries)
        if (e.parameter == parameter)
            return e.control;
    return nullptr;
}

bool ParameterForm::rangesConfirmed()
{
    for (const DateRange& range : DateRanges(m_definition.parameters)) {
        const auto* from = qobject_cast<const controls::KelvoDate*>(controlOf(range.from));
        const auto* to = qobject_cast<const controls::KelvoDate*>(controlOf(range.to));
        // A range is skipped when either end has no date box (hidden, or another control type that
        // qobject_cast turns into null), when either end is blank, or when from is on or before
        // to. Equal dates pass without a question.
        if (!from || !to || from->IsEmpty() || to->IsEmpty() || from->Value() <= to->Value())
            continue;
        // Declining stops at the first reversed range and focuses its from-date; confirming moves
        // on to the next range.
        if (!m_prompter.Confirm(front::kWarningTitle, kReversedRangeQuestion.arg(range.from->title(), from->Text(),
                                                                                 range.to->title(), to->Text()))) {
            controlOf(range.from)->setFocus();
            return false;
        }
    }
    return true;
}

void ParameterForm::accept()
{
    // A date typed that is not one is named before anything else.
    for (const Entry& e : m_entries)
        if (auto* date = qobject_cast<controls::KelvoDate*>(e.control); date && RefuseUnreadEntry(*date, m_prompter))
            return;
    // Focus goes to the empty parameter's control and the dialog stays open.
    if (const ReportParameter* empty = firstEmpty()) {
        m_prompter.ShowMessage(front::kErrorTitle, kEmptyParameterMessage.arg(empty->title()));
        for (const Entry& e : m_entries)
            if (e.parameter == empty)
                e.control->setFocus();
        return;
    }
    // A value that cannot be read is shown by its message, and the form stays.
    bool read = false;
    // values() runs only to learn whether every control reads; its result is discarded, and read
    // stays false if it throws.
    front::CommandRunner(m_prompter).run([&] {
        values();
        read = true;
    });
    // Range questions come only after every value has read, so no question precedes an error
    // message.
    if (read && rangesConfirmed())
        QDialog::accept();
}

namespace {

// Used from the window thread only.
QHash<QString, ParameterValues>& SessionValues()
{
    // A function-local static, built on first use and shared by every form until the program ends.
    static QHash<QString, ParameterValues> values;
    return values;
}

QString MemoryKey(const db::Connection& connection, const ReportDefinition& definition)
{
    // The connection string, a newline, then the report id in decimal, so the same report id under
    // two connections is remembered separately.
    return connection.connectionString() + u'\n' + QString::number(definition.id);
}

} // namespace

QString FedValuesCaption(const ReportDefinition& definition, const ParameterValues& values)
{
    QStringList parts;
    for (const ReportParameter& p : definition.parameters) {
        QStringList texts;
        for (const QVariant& v : values.value(p.parameterID))
            if (!v.isNull())
                texts << v.toString();
        if (p.visible && !texts.isEmpty())
            parts << p.title() + QStringLiteral(": ") + texts.join(QStringLiteral("، "));
    }
    return parts.join(QStringLiteral("، "));
}

ParameterValues RememberedValues(const db::Connection& connection, const ReportDefinition& definition)
{
    // An unknown key gives an empty map, so the form starts as if nothing were remembered.
    return SessionValues().value(MemoryKey(connection, definition));
}

void RememberValues(const db::Connection& connection, const ReportDefinition& definition, const ParameterValues& values)
{
    // Only visible parameters are kept, so hidden values fed by a caller are never remembered; the
    // stored map for the key is replaced whole.
    ParameterValues shown;
    for (const ReportParameter& p : definition.parameters)
        if (p.visible && values.contains(p.parameterID))
            shown.insert(p.parameterID, values.value(p.parameterID));
    SessionValues().insert(MemoryKey(connection, definition), shown);
}

} // namespace kelvo::presentation
