/*
 * Runs the value picker dialog. prepare loads the column's distinct values and dictionary type off
 * the window thread, then chooses which single-value entry to show (selector, date box or plain
 * text). On OK, cmdOK_Click takes either the selected run-time values or normalValue's result,
 * which renders list picks first and otherwise the visible entry as SQL text in the column's type,
 * and wraps both readings in parentheses. getValues ties it together: prepare, show modally, then
 * read Accepted and Picked.
 */
#include "controls/ui/FormValues.h"

#include "controls/Messages.h"
#include "controls/ui/KelvoDate.h"
#include "controls/ui/KelvoSelector.h"
#include "front/HostContext.h"
#include "front/Prompter.h"
#include "front/ui/AppStyle.h"
#include "front/ui/OffWindowThread.h"
#include "front/ui/WindowParts.h"
#include "front/ui/Windows.h"
#include "query/Vocabulary.h"
#include "sql/SqlDialect.h"
#include "text/Number.h"
#include "text/PersianText.h"
#include "text/TextPrimitives.h"

#include <QAbstractListModel>
#include <QAction>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvo::controls {

// The distinct values of the column, as shown and as stored.
class ColumnValuesModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    // The list is replaced outright, so the whole model is reset; attached views drop their
    // current selection with it.
    void setValues(QList<repository::ColumnValue> values)
    {
        beginResetModel();
        m_values = std::move(values);
        endResetModel();
    }
    const repository::ColumnValue& at(int row) const { return m_values[row]; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_values.size()); }
    // Display and tooltip show the readable form; UserRole carries the raw stored text, while
    // normalValue reads raw through at() instead.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_values.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return m_values[index.row()].shown;
        if (role == Qt::UserRole)
            return m_values[index.row()].raw;
        return {};
    }

private:
    QList<repository::ColumnValue> m_values;
};

namespace {

// The numeric value of a text as a statement writes it: a number's exact
// digits, else the text's leading number.
QString NumericValue(const QString& text)
{
    // A text that IsNumber accepts keeps the exact form Number gives it; anything else falls back
    // to its leading number, printed with up to 17 significant digits so the double is written in
    // full.
    const QString digits = text::AsciiDigits(text).trimmed();
    if (const std::optional<Number> number = text::IsNumber(digits) ? Number::Parse(digits) : std::nullopt)
        return number->toText();
    return QString::number(text::LeadingNumber(digits), 'g', 17);
}

// A coded value with the name it stands for, as the Persian reading shows it.
QString NamedValue(const QString& value, const QString& name)
{
    const QString plain = text::TrimBlanks(name);
    if (plain.isEmpty())
        return value;
    return value + QStringLiteral(" /*") + QString(plain).replace(QLatin1String("*/"), QLatin1String("* /")) +
           QStringLiteral("*/");
}

} // namespace

FormValues::FormValues(front::Session& session, front::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_commands(prompter),
      m_normal(new QRadioButton(kNormalValuesCaption, this)), m_environment(new QRadioButton(kEnvValuesCaption, this)),
      m_normalFrame(new QWidget(this)), m_environmentFrame(new QWidget(this)), m_text(new QLineEdit(m_normalFrame)),
      m_hint(new QLabel(kInexactHint, m_normalFrame)), m_selector(new KelvoSelector(m_normalFrame)),
      m_date(new KelvoDate(m_normalFrame)), m_values(new QListView(m_normalFrame)),
      m_valuesModel(new ColumnValuesModel(this)), m_environmentValues(new QListWidget(m_environmentFrame))
{
    setObjectName(QStringLiteral("FormValues"));
    setWindowTitle(kValuesWindowCaption);
    front::StyleWindow(*this, front::ColoursOf(session.context));
    m_normal->setObjectName(QStringLiteral("optNormalValues"));
    m_environment->setObjectName(QStringLiteral("optEnvValues"));
    m_normalFrame->setObjectName(QStringLiteral("FormNormalValues"));
    m_environmentFrame->setObjectName(QStringLiteral("FormEnvValues"));
    m_text->setObjectName(QStringLiteral("txtValue"));
    m_hint->setObjectName(QStringLiteral("lblHint"));
    m_selector->setObjectName(QStringLiteral("gmpValue"));
    m_selector->setConnection(session.DtEn);
    m_selector->setRightToLeft(true);
    m_date->setObjectName(QStringLiteral("gdcValue"));
    m_values->setObjectName(QStringLiteral("lstValues"));
    m_values->setModel(m_valuesModel);
    m_values->setUniformItemSizes(true);
    m_environmentValues->setObjectName(QStringLiteral("lstEnvValues"));
    // The run-time values offered on the second page; cmdOK_Click writes the chosen items' texts
    // as they are, joined by commas.
    m_environmentValues->addItems({query::kEmployeeIdValue, query::kPositionIdValue, query::kUserIdValue,
                                   query::kRunDateValue, query::kRunTimeValue});

    connect(m_normal, &QRadioButton::toggled, this, [this](bool on) { showPage(on); });
    m_commands.connect(front::MakeCommand(*this, "cmdOK", kConfirmCaption), [this] { cmdOK_Click(); });
    m_commands.connect(front::MakeCommand(*this, "cmdCancel", kCancelCaption), [this] {
        m_accepted = false;
        reject();
    });

    auto* normal = new QGridLayout(m_normalFrame);
    normal->addWidget(front::MakeLabel(*m_normalFrame, kValueLabel, "lblValue"), 0, 0);
    normal->addWidget(m_text, 0, 1);
    normal->addWidget(m_selector, 1, 1);
    normal->addWidget(m_date, 2, 1);
    normal->addWidget(m_hint, 3, 1);
    normal->addWidget(front::MakeLabel(*m_normalFrame, kChooseValuesLabel, "lbl1"), 4, 0, 1, 2);
    normal->addWidget(m_values, 5, 0, 1, 2);
    normal->setColumnStretch(1, 1);
    normal->setRowStretch(5, 1);
    auto* environment = new QVBoxLayout(m_environmentFrame);
    environment->addWidget(m_environmentValues);

    auto* pages = new QHBoxLayout;
    pages->addWidget(m_normal);
    pages->addWidget(m_environment);
    pages->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pages);
    layout->addWidget(m_normalFrame, 1);
    layout->addWidget(m_environmentFrame, 1);
    layout->addLayout(front::ButtonRow(*this, {"cmdOK", "cmdCancel"}));
    resize(460, 460);
}

FormValues::~FormValues() = default;

void FormValues::prepare(const QString& table, const QString& column, bool multiSelect,
                         const std::optional<QString>& type)
{
    // Result and acceptance are reset so a reused window never reports an earlier pick.
    m_result = {};
    m_accepted = false;
    m_multiSelect = multiSelect;
    m_values->setSelectionMode(multiSelect ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    m_environmentValues->setSelectionMode(multiSelect ? QAbstractItemView::MultiSelection
                                                      : QAbstractItemView::SingleSelection);
    m_environmentValues->clearSelection();
    m_date->setValue(QDate::currentDate());
    m_text->clear();

    // The source is cleared before loading so that, if the load does not complete, no values from
    // an earlier column remain.
    m_source = repository::ColumnValueSource();
    m_commands.run([&] {
        m_source = front::OffWindowThread(*this, m_session.DtEn, [table, column](db::Connection& db) {
            return repository::LoadColumnValues(db, table, column);
        });
    });
    // A caller's type overrides the dictionary's, and it drives the date check below and every
    // quoting choice in normalValue.
    if (type)
        m_source.type = *type;
    m_valuesModel->setValues(m_source.values);

    const bool views = !m_source.majorView.isEmpty();
    // A date box is shown only for columns without selector views whose type ends in DATE, in any
    // case.
    const bool date = !views && m_source.type.right(4).toUpper() == QLatin1String("DATE");
    if (views) {
        m_selector->setMajorView(m_source.majorView);
        m_selector->setMinorView(m_source.minorView);
        m_commands.run([this] { m_selector->Refresh(); });
    }
    // In multi-select mode the single-value entries, hint and label are hidden and only the list
    // counts; the active flags still follow the source.
    m_selector->setVisible(!multiSelect && views);
    m_selector->setActive(views);
    m_date->setVisible(!multiSelect && date);
    m_date->setActive(date);
    m_text->setVisible(!multiSelect && !views && !date);
    m_hint->setVisible(!multiSelect);
    // The label is found by name because the pointer from MakeLabel is not kept; this relies on
    // the constructor's "lblValue" label.
    findChild<QLabel*>(QStringLiteral("lblValue"))->setVisible(!multiSelect);
    m_normal->setChecked(true);
    showPage(true);
}

void FormValues::ClearValues()
{
    m_values->clearSelection();
}

void FormValues::showPage(bool normal)
{
    m_normalFrame->setVisible(normal);
    m_environmentFrame->setVisible(!normal);
}

QString FormValues::quoted(const QString& value) const
{
    return m_session.DtEn.dialect().text(value.trimmed());
}

QString FormValues::dateValue(const QString& value, bool blanks) const
{
    const QString call =
        QStringLiteral(" to_date('") + query::QuoteEscape(value.trimmed()) + QStringLiteral("','yyyy/mm/dd')");
    return blanks ? call + u' ' : call;
}

PickedValue FormValues::normalValue() const
{
    const bool oracle = m_session.DtEn.isOracle();
    const QString& type = m_source.type;
    QStringList picked, named;
    // Selected indexes come in click order, so they are sorted to keep the list's order in the
    // output.
    const QModelIndexList selected = m_values->selectionModel()->selectedIndexes();
    QList<int> rows;
    for (const QModelIndex& index : selected)
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    for (int row : rows) {
        const repository::ColumnValue& value = m_valuesModel->at(row);
        // Oracle date columns get to_date calls, other quoted types become dialect literals, and
        // the rest are written as numbers.
        if (oracle && query::IsDateType(type))
            picked << dateValue(value.raw, false);
        else if (query::IsQuotedType(type))
            picked << quoted(value.raw);
        else
            picked << NumericValue(value.raw);
        named << NamedValue(picked.last(), value.name);
        // In single-select mode only the first selected row counts.
        if (!m_multiSelect)
            break;
    }
    // A list pick wins over the entries; in multi-select mode an empty selection returns empty
    // texts, which cmdOK_Click refuses.
    if (!picked.isEmpty() || m_multiSelect)
        return {picked.join(u','), named.join(u',')};

    const auto plain = [](const QString& value) { return PickedValue{value, value}; };
    // Only one entry is visible after prepare, so these checks follow the one the source chose; an
    // empty entry gives an empty result.
    if (m_selector->isVisible()) {
        if (m_selector->IsEmpty())
            return {};
        const QString value =
            query::IsNumericType(type) ? QString::number(m_selector->ID()) : quoted(m_selector->Code());
        return {value, NamedValue(value, m_selector->Name())};
    }
    if (m_date->isVisible()) {
        if (m_date->IsEmpty())
            return {};
        return plain(oracle && query::IsDateType(type) ? dateValue(m_date->Text(), true) : quoted(m_date->Text()));
    }
    if (m_text->text().trimmed().isEmpty())
        return {};
    // Typed text in a type that is not quoted is read as a number, so only quoted types reach the
    // date and text cases.
    if (!query::IsQuotedType(type))
        return plain(NumericValue(m_text->text()));
    if (oracle && query::IsDateType(type))
        return plain(dateValue(m_text->text(), true));
    return plain(quoted(m_text->text()));
}

void FormValues::cmdOK_Click()
{
    PickedValue value;
    if (m_environment->isChecked()) {
        QStringList texts;
        for (int i = 0; i < m_environmentValues->count(); ++i) {
            if (m_environmentValues->item(i)->isSelected())
                texts << m_environmentValues->item(i)->text();
        }
        value.english = value.farsi = texts.join(u',');
    } else {
        // A date the box refused stops OK here with its own message, before the generic
        // empty-value one.
        if (m_date->isVisible() && RefuseUnreadEntry(*m_date, m_prompter))
            return;
        value = normalValue();
    }
    // A value is always given: an empty one would write "()" into the condition.
    if (value.english.trimmed().isEmpty()) {
        m_prompter.ShowMessage(kErrorTitle, kNoValueMessage);
        return;
    }
    // Both readings get parentheses, so picks "1" and "2" become "(1,2)"; for run-time values both
    // readings are the same.
    m_result = {u'(' + value.english + u')', u'(' + value.farsi + u')'};
    m_accepted = true;
    accept();
}

std::optional<PickedValue> getValues(front::Session& session, front::Prompter& prompter, front::Windows& windows,
                                     const QString& table, const QString& column, bool multiSelect,
                                     const std::optional<QString>& type)
{
    // The window lives on the stack and is shown modally; the picked value is copied out before it
    // is destroyed.
    FormValues window(session, prompter);
    window.prepare(table, column, multiSelect, type);
    windows.show(window, true);
    if (!window.Accepted())
        return std::nullopt;
    return window.Picked();
}

} // namespace kelvo::controls
