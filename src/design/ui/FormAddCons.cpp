/*
 * Dialog that builds a report query's WHERE condition in two parallel texts: English SQL in EWhere
 * and its Persian reading in FWhere, both in m_stores.clauses. The user picks a column, an
 * operator and a value, and addComparison appends both readings. The value can be another column,
 * a report parameter shown as "@name", or one literal picked through getValues. The connective
 * buttons append words to both texts, and the join button appends missing relation conditions. The
 * text box shows one text at a time, and hand edits, once allowed, write back only to the text
 * shown. FillLists must run before the lists and m_columnItems hold anything; the constructor
 * calls it.
 */
#include "design/ui/FormAddCons.h"

#include "text/Collation.h"

#include "controls/ui/FormValues.h"
#include "design/Messages.h"
#include "design/QueryDesign.h"
#include "design/ui/DialogParts.h"
#include "front/HostContext.h"
#include "front/Prompter.h"
#include "front/ui/AppStyle.h"
#include "front/ui/LeftToRightText.h"
#include "query/Vocabulary.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

namespace kelvo::design {

using namespace query;

namespace {

// Clears a list's choice on Delete.
class DeleteClears final : public QObject {
public:
    using QObject::QObject;
    // Swallows a Delete key press and clears the combo box's choice. The cast assumes a QComboBox;
    // the filter is installed only on the three lists. Clearing emits currentIndexChanged, so
    // updateCommands runs.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            static_cast<QComboBox*>(watched)->setCurrentIndex(-1);
            return true;
        }
        return false;
    }
};

} // namespace

FormAddCons::FormAddCons(front::Session& session, front::Prompter& prompter, front::Windows& windows,
                         QueryStores& stores, qint32 reportID, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_windows(windows), m_commands(prompter),
      m_stores(stores), m_reportID(reportID), m_column(new QComboBox(this)), m_operator(new QComboBox(this)),
      m_value(new QComboBox(this)), m_query(MakeFarsiBox(*this, "txtQuery", 6)),
      m_farsi(new QRadioButton(kFarsiCaption, this)), m_english(new QRadioButton(kEnglishCaption, this))
{
    setObjectName(QStringLiteral("FormAddCons"));
    setWindowTitle(kConditionsCaption);
    front::StyleWindow(*this, front::ColoursOf(session.context));
    m_column->setObjectName(QStringLiteral("cmbColumn"));
    m_operator->setObjectName(QStringLiteral("cmbOperator"));
    m_value->setObjectName(QStringLiteral("cmbValCol"));
    // English names, "@Name" and SQL values read left to right in the lists.
    for (QComboBox* box : {m_column, m_value})
        front::ShowLeftToRightItems(*box->view());
    m_farsi->setObjectName(QStringLiteral("optFarsi"));
    m_english->setObjectName(QStringLiteral("optEnglish"));
    auto* deleteClears = new DeleteClears(this);
    for (QComboBox* list : {m_column, m_operator, m_value}) {
        list->installEventFilter(deleteClears);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // Every list change re-evaluates which commands are enabled.
        connect(list, &QComboBox::currentIndexChanged, this, &FormAddCons::updateCommands);
    }
    // activated fires only on a user pick, so fillColumnItems restoring an index does not rebuild
    // the operators and drop the chosen one.
    connect(m_column, &QComboBox::activated, this, [this] { fillOperators(); });

    m_commands.connect(MakeCommand(*this, "cmdAdd", kAddCaption), [this] { addComparison(); });
    m_commands.connect(MakeCommand(*this, "cmdAnd", kAndCaption),
                       [this] { append(QStringLiteral("AND "), QStringLiteral("و ")); });
    m_commands.connect(MakeCommand(*this, "cmdOr", kOrCaption),
                       [this] { append(QStringLiteral("OR "), QStringLiteral("يا ")); });
    m_commands.connect(MakeCommand(*this, "cmdNot", kNotCaption),
                       [this] { append(QStringLiteral("NOT "), QStringLiteral("غير ")); });
    // The two parenthesis buttons trade places when the English text is shown.
    m_commands.connect(MakeCommand(*this, "cmdOpenPar", QStringLiteral("(")), [this] {
        if (farsiShown())
            append(QStringLiteral("( "), QStringLiteral(" ("));
        else
            append(QStringLiteral(") "), QStringLiteral(" )"));
    });
    m_commands.connect(MakeCommand(*this, "cmdClosePar", QStringLiteral(")")), [this] {
        if (farsiShown())
            append(QStringLiteral(") "), QStringLiteral(" )"));
        else
            append(QStringLiteral("( "), QStringLiteral(" ("));
    });
    // Clears both readings at once, starting a new condition.
    m_commands.connect(MakeCommand(*this, "cmdDelete", kNewCaption), [this] {
        m_stores.clauses.EWhere.clear();
        m_stores.clauses.FWhere.clear();
        showLanguage();
    });
    m_commands.connect(MakeCommand(*this, "cmdAddDeps", kCreateJoinCaption), [this] { addRelations(); });
    m_commands.connect(MakeCommand(*this, "cmdValues", kValuesCaption), [this] { pickValues(); });
    m_commands.connect(MakeCommand(*this, "cmdModify", kDisallowEditCaption), [this] { toggleEditing(); });
    m_commands.connect(MakeCommand(*this, "cmdBack", kConfirmCaption), [this] { accept(); });
    m_commands.connect(MakeCommand(*this, "cmdCancel", kCancelCaption), [this] { reject(); });
    // Switching language reloads the box and relabels the column lists. The two radio buttons are
    // auto-exclusive, so a change of either toggles m_farsi.
    connect(m_farsi, &QRadioButton::toggled, this, [this] {
        showLanguage();
        fillColumnItems();
    });
    connect(m_query, &QPlainTextEdit::textChanged, this, [this] {
        // m_showing ignores showLanguage's own setPlainText, and a locked box ignores changes.
        // Only the shown reading is updated, so hand edits leave the other one as it was.
        if (m_showing || !m_editing)
            return;
        (farsiShown() ? m_stores.clauses.FWhere : m_stores.clauses.EWhere) = m_query->toPlainText();
        updateCommands();
    });

    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeLabel(*this, kConditionsHelp), 0, 0, 1, 3);
    grid->addWidget(MakeLabel(*this, kColumnLabel), 1, 0);
    grid->addWidget(MakeLabel(*this, kOperatorLabel), 1, 1);
    grid->addWidget(MakeLabel(*this, kValueColumnLabel), 1, 2);
    grid->addWidget(m_column, 2, 0);
    grid->addWidget(m_operator, 2, 1);
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(m_value, 1);
    valueRow->addWidget(&CommandButton(*this, "cmdValues"));
    grid->addLayout(valueRow, 2, 2);
    auto* connectives = new QHBoxLayout;
    for (const char* name :
         {"cmdAdd", "cmdAnd", "cmdOr", "cmdNot", "cmdOpenPar", "cmdClosePar", "cmdAddDeps", "cmdDelete"})
        connectives->addWidget(&CommandButton(*this, name));
    connectives->addStretch();
    grid->addLayout(connectives, 3, 0, 1, 3);
    auto* languages = new QHBoxLayout;
    languages->addWidget(m_farsi);
    languages->addWidget(m_english);
    languages->addStretch();
    languages->addWidget(&CommandButton(*this, "cmdModify"));
    grid->addLayout(languages, 4, 0, 1, 3);
    grid->addWidget(m_query, 5, 0, 1, 3);
    grid->addLayout(ButtonRow(*this, {"cmdBack", "cmdCancel"}), 6, 0, 1, 3);
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    grid->setRowStretch(5, 1);
    resize(820, 420);

    // Opens locked: the caption offers to allow editing.
    toggleEditing();
    FillLists();
}

bool FormAddCons::farsiShown() const
{
    return m_farsi->isChecked();
}

void FormAddCons::FillLists()
{
    {
        // Blocked so the toggled handler does not refill lists that are about to be cleared; this
        // method calls showLanguage and fillColumnItems itself.
        const QSignalBlocker blocker(m_farsi);
        m_farsi->setChecked(true);
    }
    m_column->clear();
    m_value->clear();
    m_operator->clear();
    m_columnItems = 0;
    // Only the columns the dictionary describes, as the column tree offers them.
    for (int t = 1; t <= m_stores.tables.count(); ++t) {
        const QueryTable& table = m_stores.tables.tables[t - 1];
        for (int c = 1; c <= table.ColumnCount(); ++c) {
            if (table.Columns[c - 1].Description.trimmed().isEmpty())
                continue;
            m_column->addItem(QString(), MakeColumnId(t, c));
            m_value->addItem(QString(), MakeColumnId(t, c));
            ++m_columnItems;
        }
    }
    fillColumnItems();
    // Parameters follow the columns in m_value, with text "@" plus the name and the parameterID as
    // data. valueKind relies on this layout.
    m_commands.run([this] {
        for (const ReportParameterName& p : ReportParameters(m_session.DtEn, m_reportID))
            m_value->addItem(u'@' + p.name, p.parameterID);
    });
    m_relations.clear();
    // Each unordered pair of tables is queried once (i < j); e.g. three tables give three pairs.
    m_commands.run([this] {
        const QList<QueryTable>& tables = m_stores.tables.tables;
        for (qsizetype i = 0; i < tables.size(); ++i) {
            for (qsizetype j = i + 1; j < tables.size(); ++j)
                m_relations += repository::RelationsBetween(m_session.DtEn, tables[i].Name, tables[j].Name);
        }
    });
    m_column->setCurrentIndex(-1);
    m_value->setCurrentIndex(-1);
    showLanguage();
    updateCommands();
}

void FormAddCons::fillColumnItems()
{
    // The columns in the Persian order of the text shown; each list keeps
    // the column chosen in it.
    const bool farsi = farsiShown();
    // Labels are "description_description" in Persian and "Name#Name" in English. After sorting
    // they overwrite the text and data of the first m_columnItems items, so an id can move to a
    // new position.
    QList<std::pair<ColumnId, QString>> items;
    for (int i = 0; i < m_columnItems; ++i) {
        const ColumnId id = m_column->itemData(i).toInt();
        const QueryTable& table = m_stores.tables.tables[ColumnIdTable(id) - 1];
        const QueryColumn& column = table.Columns[ColumnIdColumn(id) - 1];
        items.append({id, farsi ? table.Description + u'_' + column.Description : table.Name + u'#' + column.Name});
    }
    text::SortByText(items, [](const auto& item) { return item.second; });
    for (QComboBox* list : {m_column, m_value}) {
        // Blocked so restoring the choice emits no currentIndexChanged.
        const QSignalBlocker blocker(list);
        const int current = list->currentIndex();
        // Only a column choice is saved and found again by its id. A parameter or literal lies
        // past m_columnItems, is not rewritten and keeps its index.
        const QVariant chosen = current >= 0 && current < m_columnItems ? list->currentData() : QVariant();
        for (int i = 0; i < m_columnItems; ++i) {
            list->setItemData(i, items[i].first);
            list->setItemText(i, items[i].second);
        }
        if (chosen.isValid())
            list->setCurrentIndex(list->findData(chosen));
    }
}

void FormAddCons::fillOperators()
{
    // With no column chosen, the operator list is left as it is.
    if (m_column->currentIndex() < 0)
        return;
    m_operator->clear();
    const bool character = IsCharType(ColumnType(m_stores.tables, m_column->currentData().toInt()));
    // "Like" comes last, and only for a character column.
    for (const OperatorWord& word : Operators()) {
        const QString farsi = QString::fromUtf16(word.farsi);
        if (farsi != kLikeOperator)
            m_operator->addItem(farsi);
    }
    if (character)
        m_operator->addItem(kLikeOperator);
    // Choosing a column again always clears the operator choice.
    m_operator->setCurrentIndex(-1);
}

// Relies on the value list's layout: column items first, then "@" parameters, then any literal.
FormAddCons::ValueKind FormAddCons::valueKind(int index) const
{
    if (index < m_columnItems)
        return ValueKind::Column;
    return m_value->itemText(index).startsWith(u'@') ? ValueKind::Parameter : ValueKind::Literal;
}

void FormAddCons::updateCommands()
{
    const bool column = m_column->currentIndex() >= 0;
    const QString op = m_operator->currentText();
    // The two null tests need no value, so cmdAdd is enabled by a column and an operator alone.
    const bool nullTest = op == kHasValueOperator || op == kHasNoValueOperator;
    const bool operatorChosen = m_operator->currentIndex() >= 0;
    for (QAction* action : actions()) {
        const QString name = action->objectName();
        if (name == QLatin1String("cmdAdd"))
            action->setEnabled(column && operatorChosen && (nullTest || m_value->currentIndex() >= 0));
        else if (name == QLatin1String("cmdValues"))
            action->setEnabled(column && operatorChosen);
        else if (name == QLatin1String("cmdAddDeps"))
            action->setEnabled(!MissingJoinConditions(m_stores.clauses, m_stores.tables, m_relations).isEmpty());
    }
}

void FormAddCons::showLanguage()
{
    const bool farsi = farsiShown();
    // Marks the text change as programmatic, so the textChanged handler does not write it back.
    m_showing = true;
    SetTextDirection(*m_query, farsi ? Qt::RightToLeft : Qt::LeftToRight);
    m_query->setPlainText(farsi ? m_stores.clauses.FWhere : m_stores.clauses.EWhere);
    m_showing = false;
    updateCommands();
}

void FormAddCons::append(const QString& english, const QString& farsi)
{
    // Both readings grow whichever one is shown.
    m_stores.clauses.EWhere += english;
    m_stores.clauses.FWhere += farsi;
    showLanguage();
}

void FormAddCons::addComparison()
{
    const int valueIndex = m_value->currentIndex();
    const ColumnId column = m_column->currentData().toInt();
    const QString columnText = m_column->currentText();
    QString op = m_operator->currentText();
    // Before a parameter is compared, its stored type and views are aligned with the column's
    // dictionary row; null tests skip this.
    if (valueIndex >= 0 && valueKind(valueIndex) == ValueKind::Parameter && op != kHasValueOperator &&
        op != kHasNoValueOperator) {
        const qint32 parameterID = m_value->itemData(valueIndex).toInt();
        if (std::optional<ConditionParameter> p = LoadConditionParameter(m_session.DtEn, m_reportID, parameterID)) {
            const repository::DictionaryColumnRow row = repository::LoadDictionaryColumn(
                m_session.DtEn, ColumnTableName(m_stores.tables, column), ColumnName(m_stores.tables, column));
            // On a type mismatch, Yes takes the column's type and No keeps the parameter's. Views
            // are filled only when blank, and the record is written back either way.
            if (p->type.trimmed() != row.type.trimmed() &&
                m_prompter.AskYesNo(kErrorTitle, kTypeMismatchQuestion) == front::YesNoAnswer::Yes)
                p->type = row.type;
            if (p->majorView.trimmed().isEmpty())
                p->majorView = row.majorView;
            if (p->minorView.trimmed().isEmpty())
                p->minorView = row.minorView;
            UpdateParameterTypeAndViews(m_session.DtEn, m_reportID, *p);
            // For controlTypeID 4 or 1007 the user is offered kAmongOperator, and the operator
            // list shows the switch.
            if ((p->controlTypeID == 4 || p->controlTypeID == 1007) && op != kAmongOperator &&
                m_prompter.Confirm(kWarningTitle, kUseAmongQuestion.arg(p->componentName))) {
                op = kAmongOperator;
                m_operator->setCurrentText(op);
            }
        }
    }
    const QString reference = ColumnReference(m_stores.tables, column);
    const QString sql = OperatorToSql(op);
    ConditionText condition;
    if (op == kHasNoValueOperator || op == kHasValueOperator) {
        // The English reading is "(reference sql)" and the Persian one "(column caption
        // operator)"; no value is used.
        condition = {u'(' + reference + u' ' + sql + u')', u'(' + columnText + u' ' + op + u')'};
    } else {
        const QString valueText = m_value->itemText(valueIndex);
        condition.farsi = u'(' + columnText + u' ' + op + u' ' + valueText + u')';
        QString value;
        switch (valueKind(valueIndex)) {
        case ValueKind::Column:
            value = ColumnReference(m_stores.tables, m_value->itemData(valueIndex).toInt());
            break;
        case ValueKind::Parameter:
            // Example: parameter 12 named Start reads "@Start" in Persian and "@12" in the SQL.
            value = u'@' + QString::number(m_value->itemData(valueIndex).toInt());
            break;
        case ValueKind::Literal:
            // The value as the column holds it; the list shows its Persian reading.
            value = m_value->itemData(valueIndex).toString();
            if (op == kLikeOperator)
                value.replace(u'*', u'%');
            break;
        }
        condition.english = u'(' + reference + u' ' + sql + u' ' + value + u')';
    }
    AppendCondition(m_stores.clauses, condition);
    // A picked literal is used once; afterwards all three lists are cleared for the next
    // condition.
    removeLiterals();
    m_column->setCurrentIndex(-1);
    m_operator->setCurrentIndex(-1);
    m_value->setCurrentIndex(-1);
    showLanguage();
}

void FormAddCons::removeLiterals()
{
    // Walks backwards, so removing an item does not shift the indices still to visit, and never
    // touches the column items.
    for (int i = m_value->count() - 1; i >= m_columnItems; --i) {
        if (valueKind(i) == ValueKind::Literal)
            m_value->removeItem(i);
    }
}

void FormAddCons::addRelations()
{
    AppendJoinConditions(m_stores.clauses, m_stores.tables, m_relations);
    showLanguage();
}

void FormAddCons::pickValues()
{
    // Values can be picked only for a chosen column; the among operator asks getValues for more
    // than one value.
    if (m_column->currentIndex() < 0)
        return;
    const ColumnId column = m_column->currentData().toInt();
    const std::optional<controls::PickedValue> value =
        controls::getValues(m_session, m_prompter, m_windows, ColumnTableName(m_stores.tables, column),
                            ColumnName(m_stores.tables, column), m_operator->currentText() == kAmongOperator);
    if (!value)
        return;
    // Keeps at most one literal in the list: the new pick replaces any earlier one and becomes the
    // choice.
    removeLiterals();
    m_value->addItem(value->farsi, value->english);
    m_value->setCurrentIndex(m_value->count() - 1);
}

void FormAddCons::toggleEditing()
{
    // The caption holds the state. Unlocking needs a confirmation, and declining leaves the box
    // locked.
    QAction* modify = findChild<QAction*>(QStringLiteral("cmdModify"));
    if (modify->text() == kAllowEditCaption) {
        if (!m_prompter.Confirm(kWarningTitle, kEditBothQuestion))
            return;
        m_editing = true;
        modify->setText(kDisallowEditCaption);
    } else {
        m_editing = false;
        modify->setText(kAllowEditCaption);
    }
    m_query->setReadOnly(!m_editing);
}

} // namespace kelvo::design
