/*
 * Builds the ORDER BY dialog. The left list holds every sortable entry of the design: each
 * selected table column and each expression, once per aggregate or once plain. The right list
 * holds the chosen sort items in order, each storing its direction as item data. fill() builds
 * both lists and restores the earlier choice by matching display texts from the Farsi ORDER BY.
 * accept() decodes each item's stored value back into the model to write the English and Farsi
 * texts, while cancel leaves the model untouched.
 */
#include "design/ui/FormSorting.h"

#include "design/Messages.h"
#include "design/ui/DialogParts.h"
#include "front/HostContext.h"
#include "front/ui/AppStyle.h"
#include "query/Vocabulary.h"
#include "text/TextPrimitives.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>

namespace kelvo::design {

using namespace query;

namespace {

// Role holding an entry's encoded value from ItemValue or ExpressionItemValue; accept() decodes it
// back into a column or expression and an aggregate slot.
constexpr int kValueRole = Qt::UserRole;
// Role holding a sort item's direction, true for ascending; it is set only on items of the sort
// list.
constexpr int kAscendingRole = Qt::UserRole + 1;

// The list constructor argument makes the list own the new item.
QListWidgetItem* AddItem(QListWidget& list, const QString& text, int value)
{
    auto* item = new QListWidgetItem(text, &list);
    item->setData(kValueRole, value);
    return item;
}

// For example, a column shown as "T_C" with the aggregate "SUM" becomes the Farsi name of SUM
// followed by "(T_C)"; accept() builds its Farsi text in this same form, so fill() can find it
// again.
QString AggregateEntry(const QString& sqlName, const QString& name)
{
    return AggregateToFarsi(sqlName) + u'(' + name + u')';
}

} // namespace

// Builds the two lists and the direction buttons, wires the commands, double-clicks and radio
// clicks, lays out the grid and then calls fill(), so the dialog opens already filled from the
// design.
FormSorting::FormSorting(front::Session& session, front::Prompter& prompter, query::QueryStores& design,
                         QWidget* parent)
    : QDialog(parent), m_stores(design), m_commands(prompter), m_columns(new QListWidget(this)),
      m_sortColumns(new QListWidget(this)), m_ascending(new QRadioButton(kAscendingWord, this)),
      m_descending(new QRadioButton(kDescendingWord, this))
{
    setObjectName(QStringLiteral("FormSorting"));
    setWindowTitle(kSortingCaption);
    front::StyleWindow(*this, front::ColoursOf(session.context));
    m_columns->setObjectName(QStringLiteral("lstColumns"));
    m_sortColumns->setObjectName(QStringLiteral("lstSelColumns"));
    m_ascending->setObjectName(QStringLiteral("optAsc"));
    m_descending->setObjectName(QStringLiteral("optDesc"));

    m_commands.connect(MakeCommand(*this, "cmdToLeft", kAddCaption), [this] { addChosen(); });
    m_commands.connect(MakeCommand(*this, "cmdToRight", kRemoveCaption), [this] { removeSelected(); });
    m_commands.connect(MakeCommand(*this, "cmdSendAll", kDeleteAllCaption), [this] {
        m_sortColumns->clear();
        updateCommands();
    });
    m_commands.connect(MakeCommand(*this, "cmdBack", kConfirmCaption), [this] { accept(); });
    m_commands.connect(MakeCommand(*this, "cmdCancel", kCancelCaption), [this] { reject(); });
    connect(m_columns, &QListWidget::itemDoubleClicked, this, [this] { addChosen(); });
    connect(m_sortColumns, &QListWidget::itemDoubleClicked, this, [this] { removeSelected(); });
    // Moving through the sort list shows that item's own direction in the radio buttons.
    connect(m_sortColumns, &QListWidget::currentRowChanged, this, [this] { selectionChanged(); });
    connect(m_columns, &QListWidget::currentRowChanged, this, [this] { updateCommands(); });
    connect(m_ascending, &QRadioButton::clicked, this, [this] { setDirection(true); });
    connect(m_descending, &QRadioButton::clicked, this, [this] { setDirection(false); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeLabel(*this, kSortingHelp, "lbl1"), 0, 0, 1, 3);
    grid->addWidget(MakeLabel(*this, kSelectedColumnsLabel), 1, 0);
    grid->addWidget(m_columns, 2, 0);
    QBoxLayout* moves = ButtonColumn(*this, {"cmdToLeft", "cmdToRight", "cmdSendAll"});
    // The two direction buttons sit below the three move commands in the middle column.
    moves->insertWidget(3, m_ascending);
    moves->insertWidget(4, m_descending);
    grid->addLayout(moves, 2, 1);
    grid->addWidget(MakeLabel(*this, kSortColumnsLabel), 1, 2);
    grid->addWidget(m_sortColumns, 2, 2);
    grid->addLayout(ButtonRow(*this, {"cmdBack", "cmdCancel"}), 3, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    resize(680, 400);
    fill();
}

void FormSorting::fill()
{
    m_ascending->setChecked(true);
    m_columns->clear();
    m_sortColumns->clear();
    // Tables and columns are counted from 1 because MakeColumnId and ItemValue take 1-based
    // numbers. A column with two aggregates gives two entries, with values 10×id+1 and 10×id+2,
    // and no plain entry.
    for (int t = 1; t <= m_stores.tables.count(); ++t) {
        const QueryTable& table = m_stores.tables.tables[t - 1];
        for (int c = 1; c <= table.ColumnCount(); ++c) {
            const QueryColumn& column = table.Columns[c - 1];
            if (!column.Selected)
                continue;
            const ColumnId id = MakeColumnId(t, c);
            const QString name = table.Description + u'_' + column.Description;
            if (column.AggregateCount == 0)
                AddItem(*m_columns, name, ItemValue(id, 0));
            for (int slot = 1; slot <= column.AggregateCount; ++slot)
                AddItem(*m_columns, AggregateEntry(column.Aggregates[size_t(slot - 1)], name), ItemValue(id, slot));
        }
    }
    // Expressions are encoded as negative values. For example, expression 3 with aggregate slot 1
    // gets −31.
    for (int e = 1; e <= m_stores.expressions.count(); ++e) {
        const ExpressionItem& item = m_stores.expressions.items[e - 1];
        if (item.AggregateCount == 0)
            AddItem(*m_columns, item.FarsiText, ExpressionItemValue(e, 0));
        for (int slot = 1; slot <= item.AggregateCount; ++slot)
            AddItem(*m_columns, AggregateEntry(item.Aggregates[size_t(slot - 1)], item.FarsiText),
                    ExpressionItemValue(e, slot));
    }
    // The current Farsi ORDER BY chooses the sort items again.
    for (const QString& piece : m_stores.clauses.FOrderBy.split(kFarsiComma)) {
        // The ascending word is looked for first, and the first word found ends the search for
        // that piece even when its text matches no entry. A piece that has neither word is
        // skipped.
        for (const auto& [word, ascending] : {std::pair{kAscendingWord, true}, std::pair{kDescendingWord, false}}) {
            const qsizetype at = piece.indexOf(word);
            if (at < 0)
                continue;
            const QString text = text::TrimBlanks(QStringView(piece).left(at));
            const QList<QListWidgetItem*> found = m_columns->findItems(text, Qt::MatchExactly);
            // A piece whose text names no current entry is dropped, and a repeated text is added
            // only once.
            if (!found.isEmpty() && m_sortColumns->findItems(text, Qt::MatchExactly).isEmpty())
                AddItem(*m_sortColumns, text, found.first()->data(kValueRole).toInt())
                    ->setData(kAscendingRole, ascending);
            break;
        }
    }
    updateCommands();
}

void FormSorting::updateCommands()
{
    const bool selected = m_sortColumns->currentRow() >= 0;
    // Add needs an entry on the left; Remove and Delete All need an item on the right. The
    // direction buttons need a current sort item.
    for (QAction* action : actions()) {
        const QString name = action->objectName();
        if (name == QLatin1String("cmdToLeft"))
            action->setEnabled(m_columns->count() > 0);
        else if (name == QLatin1String("cmdToRight") || name == QLatin1String("cmdSendAll"))
            action->setEnabled(m_sortColumns->count() > 0);
    }
    m_ascending->setEnabled(selected);
    m_descending->setEnabled(selected);
}

void FormSorting::addChosen()
{
    const QListWidgetItem* chosen = m_columns->currentItem();
    // The sort list allows no duplicate display text, because fill() matches items by their text.
    if (!chosen || !m_sortColumns->findItems(chosen->text(), Qt::MatchExactly).isEmpty())
        return;
    // A newly added item always starts ascending, whatever the radio buttons show.
    AddItem(*m_sortColumns, chosen->text(), chosen->data(kValueRole).toInt())->setData(kAscendingRole, true);
    updateCommands();
}

void FormSorting::removeSelected()
{
    const int row = m_sortColumns->currentRow();
    if (row < 0)
        return;
    // takeItem only detaches the row, so the item must be deleted here.
    delete m_sortColumns->takeItem(row);
    updateCommands();
}

void FormSorting::selectionChanged()
{
    // With no current item the radio buttons keep their state, but updateCommands disables them.
    if (const QListWidgetItem* item = m_sortColumns->currentItem()) {
        const bool ascending = item->data(kAscendingRole).toBool();
        m_ascending->setChecked(ascending);
        m_descending->setChecked(!ascending);
    }
    updateCommands();
}

void FormSorting::setDirection(bool ascending)
{
    // Only the current item's stored direction changes; nothing is written to the model until
    // accept().
    if (QListWidgetItem* item = m_sortColumns->currentItem())
        item->setData(kAscendingRole, ascending);
}

void FormSorting::accept()
{
    QString english, farsi;
    for (int i = 0; i < m_sortColumns->count(); ++i) {
        const QListWidgetItem* item = m_sortColumns->item(i);
        const bool ascending = item->data(kAscendingRole).toBool();
        const QString d = ascending ? QStringLiteral("ASC") : QStringLiteral("DESC");
        const QString fd = ascending ? kAscendingWord : kDescendingWord;
        const int value = item->data(kValueRole).toInt();
        // The sign tells a column from an expression. For example, 232 gives column id 23 with
        // slot 2, and −31 gives expression 3 with slot 1.
        const int slot = std::abs(value) % 10;
        const int index = std::abs(value) / 10;
        QString eText, fText;
        const std::array<QString, kMaxAggregates>* aggregates = nullptr;
        if (value > 0) {
            const QueryColumn* column = FindColumn(m_stores.tables, index);
            // An item whose column or expression no longer exists in the design is left out of
            // both texts.
            if (!column)
                continue;
            const QueryTable& table = m_stores.tables.tables[ColumnIdTable(index) - 1];
            eText = table.Name + u'.' + column->Name;
            fText = table.Description + u'_' + column->Description;
            aggregates = &column->Aggregates;
        } else {
            if (index < 1 || index > m_stores.expressions.count())
                continue;
            const ExpressionItem& e = m_stores.expressions.items[index - 1];
            eText = e.EnglishText;
            fText = e.FarsiText;
            aggregates = &e.Aggregates;
        }
        if (slot > 0) {
            const QString sqlName = (*aggregates)[size_t(slot - 1)];
            eText = sqlName + u'(' + eText + u')';
            fText = AggregateToFarsi(sqlName) + u'(' + fText + u')';
        }
        // Each item adds " text DIR ,". For two items, chop(1) leaves " T.a ASC , T.b DESC ".
        english += u' ' + eText + u' ' + d + QStringLiteral(" ,");
        farsi += u' ' + fText + u' ' + fd + QStringLiteral(" ،");
    }
    // When no item was written, both clauses become empty rather than blanks.
    if (text::TrimBlanks(english).isEmpty()) {
        english.clear();
        farsi.clear();
    } else {
        english.chop(1);
        farsi.chop(1);
    }
    m_stores.clauses.EOrderBy = english;
    m_stores.clauses.FOrderBy = farsi;
    QDialog::accept();
}

} // namespace kelvo::design
