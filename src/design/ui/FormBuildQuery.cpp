/*
 * Runs the dialog that builds a report's select list: a tree of the data dictionary on the left,
 * and on the right a grid of chosen columns, constants and arithmetic expressions, each row held
 * in Farsi and English at once. Tree nodes are read from the dictionary off the window's thread
 * the first time they are clicked, expanded or searched for. Their keys start with 'S' for a
 * system and 'T' for a table, and column keys are 'T' keys that also hold '#'. The add command
 * works in one of three modes (column, constant, operator), and m_awaitingOperand links them:
 * after an operator, the next column or constant is appended to the current row instead of
 * starting a new one. Accepting parses every row's English text back into select items,
 * expressions and the tables and columns they use, and only then replaces the stores.
 */
#include "design/ui/FormBuildQuery.h"

#include "controls/ui/KelvoSelector.h"
#include "design/Messages.h"
#include "design/ui/ColumnDialogs.h"
#include "design/ui/DialogParts.h"
#include "front/HostContext.h"
#include "front/Prompter.h"
#include "front/ui/AppStyle.h"
#include "front/ui/LeftToRightText.h"
#include "front/ui/OffWindowThread.h"
#include "front/ui/WaitCursor.h"
#include "front/ui/Windows.h"
#include "query/StoreFullError.h"
#include "query/Vocabulary.h"
#include "repository/Dictionary.h"
#include "repository/SelectorViews.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

namespace kelvo::design {

using namespace query;

namespace {

// Text and tag of the one dummy child that marks a node whose children have not been read yet;
// because the child exists, the node shows an expand arrow.
const QString kPlaceholder = QStringLiteral("!$@Dummy@$!");
// Item data roles: the dictionary key, the tag (always the description, from which Farsi texts are
// built), and the alternative text that swapTexts exchanges with the shown one.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kTagRole = Qt::UserRole + 1;
constexpr int kOtherTextRole = Qt::UserRole + 2;

QString Key(const QTreeWidgetItem* item)
{
    return item->data(0, kKeyRole).toString();
}

QString Tag(const QTreeWidgetItem* item)
{
    return item->data(0, kTagRole).toString();
}

// Accepts null, so it can be given child(0) of a node that has no children.
bool IsPlaceholder(const QTreeWidgetItem* item)
{
    return item && Tag(item) == kPlaceholder;
}

QTreeWidgetItem* AddPlaceholder(QTreeWidgetItem* parent)
{
    auto* item = new QTreeWidgetItem(parent, {kPlaceholder});
    item->setData(0, kTagRole, kPlaceholder);
    item->setData(0, kOtherTextRole, kPlaceholder);
    return item;
}

} // namespace

FormBuildQuery::FormBuildQuery(front::Session& session, front::Prompter& prompter, front::Windows& windows,
                               query::QueryStores& design, QWidget* parent)
    : QDialog(parent), m_session(session), m_design(design), m_prompter(prompter), m_windows(windows),
      m_commands(prompter), m_tree(new QTreeWidget(this)), m_databaseNames(new QCheckBox(kDatabaseNamesCaption, this)),
      m_tableFinder(new controls::KelvoSelector(this)), m_grid(new QTableView(this)),
      m_rows(new QStandardItemModel(0, kGridColumns, this)), m_columnMode(new QRadioButton(kColumnModeCaption, this)),
      m_constantMode(new QRadioButton(kConstantModeCaption, this)),
      m_operatorMode(new QRadioButton(kOperatorModeCaption, this)), m_constant(new QLineEdit(this)),
      m_operators(new QComboBox(this))
{
    setObjectName(QStringLiteral("FormBuildQuery"));
    setWindowTitle(kBuilderCaption);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    front::StyleWindow(*this, front::ColoursOf(session.context));
    m_tree->setObjectName(QStringLiteral("treeTables"));
    front::ShowLeftToRightItems(*m_tree); // the database's names read left to right
    m_tree->setHeaderHidden(true);
    m_databaseNames->setObjectName(QStringLiteral("chkDBName"));
    m_tableFinder->setObjectName(QStringLiteral("gmpTable"));
    m_tableFinder->setConnection(session.DtEn);
    m_tableFinder->setMajorView(QString::fromLatin1(repository::kTableViews.major));
    m_tableFinder->setMinorView(QString::fromLatin1(repository::kTableViews.minor));
    m_tableFinder->setRightToLeft(true);
    m_grid->setObjectName(QStringLiteral("flxSelColumns"));
    m_grid->setModel(m_rows);
    // The English expressions read left to right inside the right-to-left grid.
    m_grid->setItemDelegateForColumn(ColEnglish, new front::LeftToRightDelegate(m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->verticalHeader()->hide();
    m_rows->setHorizontalHeaderLabels(QStringList(std::begin(kGridHeaders), std::end(kGridHeaders)));
    // Only the Farsi text and the caption are visible; the English text and the numeric settings
    // stay in hidden columns for acceptGrid to read.
    for (int c = 0; c < kGridColumns; ++c)
        m_grid->setColumnHidden(c, c != ColFarsi && c != ColCaption);
    m_grid->setColumnWidth(ColFarsi, 3990 / 15);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_columnMode->setObjectName(QStringLiteral("optCol"));
    m_constantMode->setObjectName(QStringLiteral("optData"));
    m_operatorMode->setObjectName(QStringLiteral("optOp"));
    m_constant->setObjectName(QStringLiteral("txtData"));
    m_operators->setObjectName(QStringLiteral("cmbOp"));
    m_operators->addItems(
        {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/"), QStringLiteral("%")});
    // No operator is selected until operator mode is entered; updateInputs then picks the first
    // one.
    m_operators->setCurrentIndex(-1);

    m_commands.connect(MakeCommand(*this, "cmdToLeft", kAddCaption), [this] { add(); });
    m_commands.connect(MakeCommand(*this, "cmdToRight", kRemoveCaption), [this] { removeCurrent(); });
    m_commands.connect(MakeCommand(*this, "cmdSendAll", kDeleteAllCaption), [this] { resetGrid(); });
    m_commands.connect(MakeCommand(*this, "cmdMoveUp", kMoveUpCaption), [this] { moveCurrent(-1); });
    m_commands.connect(MakeCommand(*this, "cmdMoveDown", kMoveDownCaption), [this] { moveCurrent(1); });
    m_commands.connect(MakeCommand(*this, "cmdFindTable", kFindTableCaption), [this] { findTable(); });
    m_commands.connect(MakeCommand(*this, "cmdBack", kConfirmCaption), [this] { acceptGrid(); });
    // m_ok tells the caller whether the stores were replaced; cancel leaves them untouched.
    m_commands.connect(MakeCommand(*this, "cmdCancel", kCancelCaption), [this] {
        m_ok = false;
        reject();
    });
    auto* renameAction = new QAction(kRenameMenuCaption, this);
    renameAction->setObjectName(QStringLiteral("mnuRename"));
    m_commands.connect(*renameAction, [this] { rename(); });
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this, renameAction](const QPoint& at) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("mnuListPopup"));
        menu.addAction(renameAction);
        menu.exec(m_grid->viewport()->mapToGlobal(at));
    });
    // Clicking a node loads its children too, not only expanding it; FillNode does nothing for a
    // node already filled, so repeated signals change nothing.
    connect(m_tree, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { m_commands.run([this, item] { FillNode(Key(item)); }); });
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { m_commands.run([this, item] { FillNode(Key(item)); }); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { m_commands.run([this] { add(); }); });
    connect(m_grid, &QTableView::clicked, this, [this] { paintCurrentRow(); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { removeCurrent(); });
    connect(m_databaseNames, &QCheckBox::clicked, this, [this] { swapTexts(); });
    connect(m_tableFinder, &controls::KelvoSelector::Change, this, [this] { m_commands.run([this] { findTable(); }); });
    // Any change of mode enables only the input of the checked mode.
    for (QRadioButton* mode : {m_columnMode, m_constantMode, m_operatorMode})
        connect(mode, &QRadioButton::toggled, this, [this] { updateInputs(); });
    // Filtered on both the dialog and the grid, so F2 renames the current row from either.
    installEventFilter(this);
    m_grid->installEventFilter(this);

    auto* left = new QVBoxLayout;
    left->addWidget(MakeLabel(*this, kChooseColumnsLabel));
    auto* finder = new QHBoxLayout;
    finder->addWidget(m_tableFinder, 1);
    finder->addWidget(&CommandButton(*this, "cmdFindTable"));
    left->addLayout(finder);
    left->addWidget(m_tree, 1);
    left->addWidget(m_databaseNames);
    left->addWidget(MakeLabel(*this, kTranslationsHelp));
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    for (const char* name : {"cmdToLeft", "cmdToRight", "cmdSendAll", "cmdMoveUp", "cmdMoveDown"})
        middle->addWidget(&CommandButton(*this, name));
    middle->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(MakeLabel(*this, kSelectedColumnsAndValuesLabel));
    right->addWidget(m_grid, 1);
    right->addWidget(MakeLabel(*this, kRenameHelp));
    auto* modes = new QGridLayout;
    modes->addWidget(m_columnMode, 0, 0);
    modes->addWidget(m_constantMode, 1, 0);
    modes->addWidget(m_constant, 1, 1);
    modes->addWidget(m_operatorMode, 2, 0);
    modes->addWidget(m_operators, 2, 1);
    modes->addWidget(MakeLabel(*this, kConstantHelp), 3, 0, 1, 2);
    right->addLayout(modes);
    auto* panes = new QHBoxLayout;
    panes->addLayout(left, 1);
    panes->addLayout(middle);
    panes->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes, 1);
    layout->addLayout(ButtonRow(*this, {"cmdBack", "cmdCancel"}));
    resize(980, 620);

    // The grid starts with its single empty row; appendRow then puts the first stored item from
    // fillList in place of that row instead of after it.
    resetGrid();
    m_columnMode->setChecked(true);
    updateInputs();
    m_commands.run([this] { m_tableFinder->Refresh(); });
    m_commands.run([this] { buildTree(); });
    fillList();
}

FormBuildQuery::~FormBuildQuery() = default;

// ---------------------------------------------------------------- the tree

void FormBuildQuery::buildTree()
{
    // The root's alternative text is the English caption, so swapTexts switches it like every
    // other node; it is filled at once, so the systems show on opening.
    auto* root = new QTreeWidgetItem(m_tree, {kAllReportsRoot});
    root->setData(0, kKeyRole, repository::kRootKey);
    root->setData(0, kTagRole, kAllReportsRoot);
    root->setData(0, kOtherTextRole, kAllReportsRootEnglish);
    m_nodes.insert(repository::kRootKey, root);
    AddPlaceholder(root);
    FillNode(repository::kRootKey);
    root->setExpanded(true);
}

void FormBuildQuery::FillNode(const QString& key)
{
    QTreeWidgetItem* item = m_nodes.value(key);
    // Each node is read once: only a node whose first child is still the placeholder is filled,
    // and unknown keys are ignored.
    if (!item || !IsPlaceholder(item->child(0)))
        return;
    // Read off the window's thread; stopped, the node stays to be opened again.
    auto closeOnFailure = qScopeGuard([item] { item->setExpanded(false); });
    const QList<repository::DictionaryNode> children = front::OffWindowThread(
        *this, m_session.DtEn, [key, system = m_session.context.CurrentSystemID](db::Connection& db) {
            return repository::DictionaryChildren(db, key, system);
        });
    // The placeholder is removed only after a successful read, so a failed or stopped read is
    // tried again on the next expand.
    closeOnFailure.dismiss();
    delete item->takeChild(0);
    // The shown text follows the checkbox at the time of filling and the other role gets the
    // alternative, so nodes filled after a swap match those already swapped.
    const bool names = m_databaseNames->isChecked();
    for (const repository::DictionaryNode& child : children) {
        // A table already shown under another system is not shown twice.
        if (ISNodeKeyExists(child.key))
            continue;
        auto* node = new QTreeWidgetItem(item, {names ? child.name : child.description});
        node->setData(0, kKeyRole, child.key);
        // The tag keeps the description whatever is shown, because the Farsi grid texts are built
        // from it.
        node->setData(0, kTagRole, child.description);
        node->setData(0, kOtherTextRole, names ? child.description : child.name);
        m_nodes.insert(child.key, node);
        // Only nodes that have children get a placeholder, so leaf columns show no expand arrow.
        if (child.hasChildren)
            AddPlaceholder(node);
    }
}

void FormBuildQuery::swapTexts()
{
    // Exchanges shown and alternative text on every item already in the tree; children not yet
    // read take the checkbox state in FillNode.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        QTreeWidgetItem* item = *it;
        const QString shown = item->text(0);
        item->setText(0, item->data(0, kOtherTextRole).toString());
        item->setData(0, kOtherTextRole, shown);
    }
    m_tree->setFocus();
}

void FormBuildQuery::findTable()
{
    if (m_tableFinder->IsEmpty())
        return;
    // Finds the table's system, fills and expands that system's node, then fills, selects and
    // scrolls to the table's node so its columns show.
    const QString table = m_tableFinder->Code();
    const std::optional<int> system = repository::SystemOfTable(m_session.DtEn, table);
    // A table with no system is not in the tree; the selector is refreshed and nothing is
    // selected.
    if (!system) {
        m_tableFinder->Refresh();
        return;
    }
    // System keys are 'S' followed by the number; for example, system 3 gives "S3".
    const QString systemKey = u'S' + QString::number(*system);
    FillNode(systemKey);
    if (QTreeWidgetItem* s = node(systemKey))
        s->setExpanded(true);
    QTreeWidgetItem* t = node(u'T' + table);
    if (!t) {
        // The dictionary may spell the name in another case.
        for (auto it = m_nodes.cbegin(); it != m_nodes.cend(); ++it) {
            // If several keys differ only in case, the last one met is used.
            if (it.key().compare(u'T' + table, Qt::CaseInsensitive) == 0)
                t = it.value();
        }
    }
    if (!t)
        return;
    // Filled before being expanded, so its columns are already there when it opens.
    FillNode(Key(t));
    t->setExpanded(true);
    m_tree->scrollToItem(t);
    m_tree->setCurrentItem(t);
    m_tree->setFocus();
}

// ---------------------------------------------------------------- the grid

int FormBuildQuery::gridRows() const
{
    return m_rows->rowCount();
}

// Rows here count from 1, unlike the model's 0-based rows: cell(1, c) reads model row 0. A missing
// item reads as empty.
QString FormBuildQuery::cell(int row, int column) const
{
    const QStandardItem* item = m_rows->item(row - 1, column);
    return item ? item->text() : QString();
}

// Compares the exact English text, so a column used inside an expression, or written in another
// case, does not count as selected.
bool FormBuildQuery::IsColumnSelected(const QString& english) const
{
    for (int r = 1; r <= gridRows(); ++r) {
        if (cell(r, ColEnglish) == english)
            return true;
    }
    return false;
}

// Returns the index of the operator sign, one past its leading space, or 0 when none is found; a
// found sign is never at 0. Operators are tried in list order, so for "A.x - B.y + C.z" the '+' at
// 10 is returned, not the '-'.
qsizetype FormBuildQuery::FindOperator(const QString& text)
{
    for (const char* op : {" + ", " - ", " * ", " / ", " % "}) {
        const qsizetype at = text.indexOf(QLatin1String(op));
        if (at >= 0)
            return at + 1;
    }
    return 0;
}

void FormBuildQuery::resetGrid()
{
    // Clearing and then adding one row leaves a single row with an empty item in every column,
    // which appendToCurrent, removeCurrent and rename need to find items.
    m_rows->setRowCount(0);
    m_rows->setRowCount(1);
    for (int c = 0; c < kGridColumns; ++c)
        m_rows->setItem(0, c, new QStandardItem());
    m_awaitingOperand = false;
    setCurrentRow(1);
}

void FormBuildQuery::setCurrentRow(int row)
{
    m_grid->setCurrentIndex(m_rows->index(row - 1, ColFarsi));
    paintCurrentRow();
}

void FormBuildQuery::paintCurrentRow()
{
    // Colours every cell of the current row and resets all other rows, then shows the current
    // cell's text as the grid's tooltip.
    const int current = m_grid->currentIndex().row();
    for (int r = 0; r < m_rows->rowCount(); ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            if (QStandardItem* item = m_rows->item(r, c))
                item->setBackground(r == current ? QColor(0xFF, 0xFF, 0xC0) : QColor(Qt::white));
        }
    }
    if (const QStandardItem* item = m_rows->itemFromIndex(m_grid->currentIndex()))
        m_grid->setToolTip(item->text());
}

void FormBuildQuery::appendRow(const QString& farsi, const QString& english, const QString& captionNumber,
                               const QString& caption)
{
    // The empty first row stands for an empty selection: the first row added takes its place.
    int row = m_rows->rowCount();
    if (row == 1 && cell(1, ColFarsi).isEmpty() && cell(1, ColEnglish).isEmpty())
        row = 0;
    else
        m_rows->insertRow(row);
    // Filled by column position: these four texts go to columns 0 to 3, and any further column
    // gets an empty string.
    const QString texts[kGridColumns] = {farsi, english, captionNumber, caption};
    for (int c = 0; c < kGridColumns; ++c)
        m_rows->setItem(row, c, new QStandardItem(texts[c]));
    // Converts the 0-based model row back to the 1-based row that setCurrentRow takes.
    setCurrentRow(row + 1);
}

void FormBuildQuery::appendToCurrent(const QString& farsi, const QString& english)
{
    // With no current row the text goes to the first row; texts are joined with no separator, so
    // callers pass them with a leading space.
    const int row = std::max(0, m_grid->currentIndex().row());
    m_rows->item(row, ColFarsi)->setText(m_rows->item(row, ColFarsi)->text() + farsi);
    m_rows->item(row, ColEnglish)->setText(m_rows->item(row, ColEnglish)->text() + english);
}

void FormBuildQuery::fillList()
{
    for (const SelectItem& item : m_design.selectItems.items)
        appendRow(item.FarsiText, item.EnglishText, QString::number(item.CaptionNumber), item.Caption);
}

void FormBuildQuery::updateInputs()
{
    m_tree->setEnabled(m_columnMode->isChecked());
    m_constant->setEnabled(m_constantMode->isChecked());
    m_operators->setEnabled(m_operatorMode->isChecked());
    // Operator mode never starts with no operator selected.
    if (m_operatorMode->isChecked() && m_operators->currentIndex() < 0)
        m_operators->setCurrentIndex(0);
}

void FormBuildQuery::add()
{
    // The 1-based current row, or the first row when none is current.
    const int current = std::max(1, m_grid->currentIndex().row() + 1);
    // False only when the grid holds just its single empty row.
    const bool rowExists = !(gridRows() == 1 && cell(1, ColFarsi).isEmpty() && cell(1, ColEnglish).isEmpty());
    if (m_operatorMode->isChecked()) {
        // An operator is refused when there is no row to extend, no operator is chosen, an
        // operator is already waiting for its operand, or the row is a table-only row; this keeps
        // expressions as operand, operator, operand.
        if (!rowExists || m_operators->currentIndex() < 0 || m_awaitingOperand ||
            cell(current, ColFarsi).contains(kWithoutColumns))
            return;
        appendToCurrent(u' ' + m_operators->currentText(), u' ' + m_operators->currentText());
        m_awaitingOperand = true;
        return;
    }
    if (m_constantMode->isChecked()) {
        if (m_constant->text().trimmed().isEmpty())
            return;
        // Each '%' the user types becomes a single quote, so %abc% is stored as 'abc'.
        const QString value = m_constant->text().trimmed().replace(u'%', u'\'');
        // After an operator the constant completes the current row's expression; otherwise it
        // starts a row of its own with caption number -1 and the expression caption.
        if (m_awaitingOperand && rowExists)
            appendToCurrent(u' ' + value, u' ' + value);
        else
            appendRow(u' ' + value, u' ' + value, QStringLiteral("-1"), kExpressionCaption);
        m_awaitingOperand = false;
        return;
    }
    QTreeWidgetItem* item = m_tree->currentItem();
    // Only table and column nodes add anything; root and system nodes are ignored.
    if (!item || !Key(item).startsWith(u'T'))
        return;
    if (Key(item).contains(u'#'))
        addColumnNode(item);
    else if (!m_awaitingOperand)
        addTableNode(item);
}

void FormBuildQuery::addTableNode(QTreeWidgetItem* item)
{
    const QString key = Key(item);
    const QString table = key.mid(1);
    // Declining adds the table alone as one "table.<no columns>" row, and only once; accepting
    // adds its columns.
    if (!m_prompter.Confirm(kChooseTableTitle, kChooseTableQuestion)) {
        const QString english = table + u'.' + kWithoutAnyCols;
        if (!IsColumnSelected(english))
            appendRow(Tag(item) + u'_' + kWithoutColumns, english, QStringLiteral("-1"), Tag(item));
        return;
    }
    // Loads the table's columns into the tree if they were never shown, so the loop sees them.
    FillNode(key);
    for (int i = 0; i < item->childCount(); ++i) {
        const QTreeWidgetItem* child = item->child(i);
        const QString english = repository::ColumnKeyReference(Key(child));
        if (IsColumnSelected(english))
            continue;
        const QString farsi = Tag(item) + u'_' + Tag(child);
        // addReferenceColumn returns false for a column with no usable reference, which then
        // becomes a plain row.
        if (!addReferenceColumn(Key(child), farsi))
            appendRow(farsi, english, QStringLiteral("-1"), Tag(child));
    }
}

void FormBuildQuery::addColumnNode(QTreeWidgetItem* item)
{
    const QString english = repository::ColumnKeyReference(Key(item));
    // The Farsi text joins the table's tag and the column's; a column tagged B under a table
    // tagged A gives "A_B".
    const QString farsi = (item->parent() ? Tag(item->parent()) : QString()) + u'_' + Tag(item);
    if (m_awaitingOperand) {
        appendToCurrent(u' ' + farsi, u' ' + english);
        m_awaitingOperand = false;
        return;
    }
    // A repeated column is added only if the user confirms it.
    if (IsColumnSelected(english) && !m_prompter.Confirm(kDuplicateColumnTitle, kDuplicateColumnQuestion))
        return;
    if (!addReferenceColumn(Key(item), farsi))
        appendRow(farsi, english, QStringLiteral("-1"), Tag(item));
}

bool FormBuildQuery::addReferenceColumn(const QString& key, const QString& farsi)
{
    // The reference is "table.column"; splitting at the first dot gives both parts.
    const QString reference = repository::ColumnKeyReference(key);
    const qsizetype dot = reference.indexOf(u'.');
    const QString table = reference.left(dot);
    const QString column = reference.mid(dot + 1);
    db::Connection& db = m_session.DtEn;
    const std::optional<repository::Relation> relation = repository::RelationOfColumn(db, table, column);
    // Returns false, so the caller adds the column plainly, when the column references no table or
    // the referenced table has no display column.
    if (!relation)
        return false;
    const QString display = repository::DisplayColumnOf(db, relation->referenceTable);
    if (display.isEmpty())
        return false;
    const QString farsiTable = repository::TableDescription(db, relation->referenceTable);
    const QString farsiDisplay = repository::LoadDictionaryColumn(db, relation->referenceTable, display).description;
    const QString farsiKey =
        repository::LoadDictionaryColumn(db, relation->referenceTable, relation->referenceKey).description;
    const QString description = repository::LoadDictionaryColumn(db, table, column).description;

    // A negative answer means the question was dropped; true is still returned so the caller adds
    // nothing. 0 adds the plain column, 1 the subquery alone, 2 both.
    const int answer = AskReferenceColumn(m_session, m_windows, m_prompter, farsiTable + u'_' + farsiDisplay, farsi);
    if (answer < 0)
        return true;
    if (answer == 0 || answer == 2)
        appendRow(farsi, reference, QStringLiteral("-1"), description);
    if (answer == 1 || answer == 2) {
        // For Orders.CustID referencing Customers.ID with display column Name, this gives "(Select
        // TableAlias.Name FROM Customers TableAlias WHERE TableAlias.ID = Orders.CustID)";
        // registerTables reads the reference that ends it, before the closing parenthesis.
        const QString english = QStringLiteral("(Select TableAlias.") + display + QStringLiteral(" FROM ") +
                                relation->referenceTable + QStringLiteral(" TableAlias WHERE TableAlias.") +
                                relation->referenceKey + QStringLiteral(" = ") + relation->dependentTable + u'.' +
                                relation->foreignKey + u')';
        // The Farsi text mirrors the same subquery, using the dictionary descriptions of the
        // display column, the referenced table and its key.
        const QString subquery = QStringLiteral("(انتخاب ") + farsiDisplay + QStringLiteral(" از ") + farsiTable +
                                 QStringLiteral(" كه ") + farsiKey + QStringLiteral(" = ") + farsi + u')';
        appendRow(subquery, english, QStringLiteral("-1"),
                  answer == 1 ? description : description + QStringLiteral(" - ") + farsiDisplay);
    }
    // When only the subquery is kept, the dependent table is also added once as a table-only row.
    if (answer == 1) {
        const QString english = table + u'.' + kWithoutAnyCols;
        if (!IsColumnSelected(english)) {
            const QString farsiDependent = repository::TableDescription(db, table);
            appendRow(farsiDependent + u'_' + kWithoutColumns, english, QStringLiteral("-1"), farsiDependent);
        }
    }
    return true;
}

void FormBuildQuery::removeCurrent()
{
    const int row = m_grid->currentIndex().row();
    if (row < 0)
        return;
    // The last row is emptied rather than removed, so the grid keeps its single row; a pending
    // operator is dropped with it.
    if (m_rows->rowCount() == 1) {
        for (int c = 0; c < kGridColumns; ++c)
            m_rows->item(0, c)->setText(QString());
        m_awaitingOperand = false;
        return;
    }
    m_rows->removeRow(row);
    // Keeps the same position, or moves to the new last row when the removed row was last.
    setCurrentRow(std::min(row, m_rows->rowCount() - 1) + 1);
}

void FormBuildQuery::moveCurrent(int by)
{
    const int row = m_grid->currentIndex().row();
    const int other = row + by;
    // Moves past either end are ignored.
    if (row < 0 || other < 0 || other >= m_rows->rowCount())
        return;
    const QList<QStandardItem*> taken = m_rows->takeRow(row);
    m_rows->insertRow(other, taken);
    setCurrentRow(other + 1);
}

void FormBuildQuery::rename()
{
    const int row = m_grid->currentIndex().row() + 1;
    // The empty row cannot be renamed.
    if (row < 1 || (cell(row, ColFarsi).isEmpty() && cell(row, ColEnglish).isEmpty()))
        return;
    FormRename dialog(m_session, m_prompter);
    m_windows.show(dialog, true);
    if (!dialog.OK())
        return;
    // Without a special column, the new name becomes both the Farsi text and the caption, with
    // caption number -1. With one, the Farsi text becomes that column, caption number -2 marks it,
    // and the caption stays as it was.
    if (dialog.SpecialColumn().isEmpty()) {
        m_rows->item(row - 1, ColCaptionNumber)->setText(QStringLiteral("-1"));
        m_rows->item(row - 1, ColFarsi)->setText(dialog.NewName());
        // The new title is also the column's heading in the report.
        m_rows->item(row - 1, ColCaption)->setText(dialog.NewName());
    } else {
        m_rows->item(row - 1, ColCaptionNumber)->setText(QStringLiteral("-2"));
        m_rows->item(row - 1, ColFarsi)->setText(dialog.SpecialColumn());
    }
}

bool FormBuildQuery::eventFilter(QObject* watched, QEvent* event)
{
    // F2 is taken here and not passed on.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        m_commands.run([this] { rename(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- accept

void FormBuildQuery::registerTables(QueryTableList& tables, const QString& english, int position, bool expression)
{
    // Walks the English text operand by operand. Each "table.column" marks its table as used and,
    // outside expressions, its column as selected; then the text after the next operator is read.
    // For "A.x + B.y": the table is A, the column text is "x + B.y", FindOperator gives 2, and
    // mid(4) leaves "B.y" for the next pass.
    QString s = english;
    while (true) {
        if (s.contains(QLatin1String("(Select "))) {
            // A reference subquery: what it refers to is "dependent.foreignKey" at its end.
            QString after = s.mid(s.indexOf(u'.') + 1);
            // Drops the closing parenthesis so the last word is only the reference.
            after.chop(1);
            s = after.split(u' ', Qt::SkipEmptyParts).value(after.split(u' ', Qt::SkipEmptyParts).size() - 1);
        }
        const qsizetype p = s.indexOf(u'.');
        // Text with no dot, such as a constant, ends the walk.
        if (p < 0)
            return;
        const QString table = s.left(p).trimmed();
        const QString columnText = s.mid(p + 1);
        QueryTable* entry = nullptr;
        // Tables match by name, ignoring case. A table not yet listed is loaded from the
        // dictionary and appended; one the dictionary lacks leaves entry null, so nothing is
        // marked.
        for (QueryTable& t : tables.tables) {
            if (t.Name.compare(table, Qt::CaseInsensitive) == 0)
                entry = &t;
        }
        if (!entry) {
            if (std::optional<QueryTable> loaded = LoadDictionaryTable(m_session.DtEn, table)) {
                tables.tables.append(std::move(*loaded));
                entry = &tables.tables.last();
            }
        }
        const qsizetype op = FindOperator(columnText);
        // Table-only rows and expressions register their tables but mark no column.
        if (entry && columnText != kWithoutAnyCols && !expression) {
            for (QueryColumn& c : entry->Columns) {
                if (c.Name.compare(columnText.trimmed(), Qt::CaseInsensitive) == 0) {
                    c.Selected = true;
                    c.Position = position;
                }
            }
        }
        if (op == 0)
            return;
        // Skips the sign and the space after it.
        s = columnText.mid(op + 2).trimmed();
    }
}

void FormBuildQuery::acceptGrid()
{
    // Written into the stores only when every row was read: a full list or a
    // failed dictionary read leaves the stores and the window as they were.
    const front::WaitCursor wait;
    // Everything is built into locals first; the stores are replaced only at the end.
    SelectItemList items;
    QueryTableList tables;
    // The tables store keeps its capacity; only its contents are rebuilt.
    tables.capacity = m_design.tables.capacity;
    ExpressionList expressions;
    for (int r = 1; r <= gridRows(); ++r) {
        const QString english = cell(r, ColEnglish);
        // The empty row that stands for an empty selection writes nothing.
        if (english.trimmed().isEmpty() && cell(r, ColFarsi).trimmed().isEmpty())
            continue;
        // A row counts as an expression when its English text holds a spaced operator.
        const bool expression = FindOperator(english) > 0;
        // Table-only rows give no select item but still register their table below.
        if (!english.contains(u'.' + kWithoutAnyCols)) {
            // A full select list stops the whole accept with an error.
            if (items.count() >= SelectItemList::kCapacity)
                throw StoreFullError(QStringLiteral("select list"), SelectItemList::kCapacity);
            SelectItem item;
            item.FarsiText = cell(r, ColFarsi);
            item.EnglishText = english;
            item.CaptionNumber = ValOrMinusOne(cell(r, ColCaptionNumber));
            item.Caption = cell(r, ColCaption);
            item.Width = ValOrMinusOne(cell(r, ColWidth));
            item.Alignment = qint16(ValOrMinusOne(cell(r, ColAlignment)));
            item.Merge = qint16(ValOrMinusOne(cell(r, ColMerge)));
            item.TextFlag = qint16(ValOrMinusOne(cell(r, ColText)));
            items.items.append(item);
        }
        // Expressions beyond the list's capacity are not kept, and no error is raised.
        if (expression && expressions.count() < ExpressionList::kCapacity) {
            ExpressionItem e;
            e.EnglishText = english.trimmed();
            e.FarsiText = cell(r, ColFarsi).trimmed();
            e.FarsiOriginal = cell(r, ColFarsi);
            expressions.items.append(e);
        }
        // The count after appending is this item's 1-based position; for a table-only row it is
        // the number of items so far.
        registerTables(tables, english, items.count(), expression);
    }
    QueryStores& stores = m_design;
    stores.selectItems = std::move(items);
    stores.tables = std::move(tables);
    stores.expressions = std::move(expressions);
    // Set only here, m_ok marks that the stores were replaced.
    m_ok = true;
    accept();
}

} // namespace kelvo::design
