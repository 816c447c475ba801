/*
 * Implements the look-up box. load reads the Major and Minor views off the window's thread, and
 * fillList stores those rows, gives the offered names to the completer and sizes the boxes. Every
 * choice, whether from the code box, the name list or setID, ends in choose, which copies the row,
 * rewrites the boxes through showChoice and raises Change only when the row differs. m_updating is
 * set while showChoice writes the boxes, and each edit handler returns at once while it is set, so
 * the program's own text is never taken as user input.
 */
#include "controls/ui/KelvoSelector.h"

#include "front/ui/OffWindowThread.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "repository/SelectorViews.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStringListModel>
#include <QStyle>
#include <QToolButton>

namespace kelvo::controls {

namespace {

// A row without a name shows its code instead, both in the name box and in the completer list, so
// nameChosen and nameFinished compare typed text against this and not against row.name.
QString DisplayName(const SelectorRow& row)
{
    return row.name.isEmpty() ? row.code : row.name;
}

} // namespace

KelvoSelector::KelvoSelector(QWidget* parent) : QWidget(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    txtCode = new QLineEdit(this);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    txtCode->setMaximumWidth(120);
    txtCode->setLayoutDirection(Qt::LeftToRight); // codes are English names and numbers

    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    cmdList = new QToolButton(this);
    cmdList->setObjectName(QStringLiteral("cmdList"));
    cmdList->setArrowType(Qt::DownArrow);
    // Clicking a button that takes no focus leaves the focus in the name or code box, so the click
    // does not raise editingFinished there before the list opens.
    cmdList->setFocusPolicy(Qt::NoFocus);

    // Names are searched by any part of them.
    m_nameModel = new QStringListModel(this);
    m_names = new QCompleter(m_nameModel, this);
    m_names->setCompletionMode(QCompleter::PopupCompletion);
    // With MatchContains, typing "ran" offers every name holding those letters anywhere, not only
    // names starting with them.
    m_names->setFilterMode(Qt::MatchContains);
    m_names->setCaseSensitivity(Qt::CaseInsensitive);
    m_names->setMaxVisibleItems(15);
    txtName->setCompleter(m_names);
    m_names->popup()->setLayoutDirection(Qt::RightToLeft);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(txtCode);
    layout->addWidget(txtName, 1);
    layout->addWidget(cmdList);
    // Giving the selector focus puts the caret in the code box.
    setFocusProxy(txtCode);

    connect(txtCode, &QLineEdit::textEdited, this, &KelvoSelector::codeEdited);
    connect(txtCode, &QLineEdit::editingFinished, this, &KelvoSelector::codeFinished);
    // qOverload picks the QString overload of activated, so nameChosen receives the display text
    // and looks the row up by it.
    connect(m_names, qOverload<const QString&>(&QCompleter::activated), this, &KelvoSelector::nameChosen);
    connect(txtName, &QLineEdit::editingFinished, this, &KelvoSelector::nameFinished);
    connect(cmdList, &QToolButton::clicked, this, &KelvoSelector::showList);
}

KelvoSelector::~KelvoSelector() = default;

QString KelvoSelector::Connection() const
{
    return m_connection ? m_connection->connectionString() : QString();
}

void KelvoSelector::setTitle(const QString& title)
{
    m_title = title;
    txtName->setPlaceholderText(title);
    setToolTip(title);
}

void KelvoSelector::setRightToLeft(bool rightToLeft)
{
    setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

void KelvoSelector::Refresh()
{
    load(false);
}

void KelvoSelector::RefreshFiltered()
{
    load(true);
}

db::Connection& KelvoSelector::connection() const
{
    // Throwing here, rather than returning null, lets Refresh without setConnection fail with a
    // DbError that names the Major view.
    if (!m_connection)
        throw db::DbError(QStringLiteral("The selector over %1 has no connection.").arg(m_majorView));
    return *m_connection;
}

void KelvoSelector::load(bool filtered)
{
    // A failed read leaves the lists empty.
    auto emptyOnFailure = qScopeGuard([this] { fillList({}, {}); });
    // Read off the window's thread: a slow view never freezes the window.
    auto lists = front::OffWindowThread(
        *window(), connection(),
        [majorView = m_majorView, minorView = m_minorView, majorFilter = filtered ? m_majorFilter : QString(),
         minorFilter = filtered ? m_minorFilter : QString()](db::Connection& db) {
            QList<SelectorRow> major = LoadSelectorRows(db, majorView, majorFilter);
            QList<SelectorRow> offered =
                minorView.trimmed().isEmpty() ? major : LoadSelectorRows(db, minorView, minorFilter);
            return std::pair(std::move(major), std::move(offered));
        });
    emptyOnFailure.dismiss();
    fillList(std::move(lists.first), std::move(lists.second));
}

// Puts the rows into the lists and clears the choice (raising Change when
// one was made).
void KelvoSelector::fillList(QList<SelectorRow> major, QList<SelectorRow> offered)
{
    m_major = std::move(major);
    m_offered = std::move(offered);
    QStringList names;
    for (const SelectorRow& row : m_offered)
        names.append(DisplayName(row));
    m_nameModel->setStringList(names);
    fitToRows();
    // Each reload clears the choice; Change is raised only if a row had been chosen.
    choose(nullptr, Source::Program);
}

// The name box as wide as the longest name and the list as wide as its
// widest item, so that names that begin alike can be told apart; the code
// box as wide as the longest code. Each within a bound a form can hold.
void KelvoSelector::fitToRows()
{
    constexpr int kWidestName = 300, kWidestList = 640, kWidestCode = 100;
    const QFontMetrics names = txtName->fontMetrics();
    const QFontMetrics codes = txtCode->fontMetrics();
    int name = 0, code = 0;
    for (const SelectorRow& row : m_offered) {
        name = std::max(name, names.horizontalAdvance(DisplayName(row)));
        code = std::max(code, codes.horizontalAdvance(row.code));
    }
    // The frame allowance is both frame widths plus 12 px of margin. With a frame width of 1 and a
    // widest name of 150 px, the name box gets at least 164 px; a 400 px name is capped at 300.
    const int frame = 2 * txtName->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 12;
    txtName->setMinimumWidth(std::min(name + frame, kWidestName));
    // The code box is never narrower than 40 px nor wider than 100 px, whatever the codes measure.
    txtCode->setMinimumWidth(std::min(std::max(code + frame, 40), kWidestCode));
    const int scrollBar = m_names->popup()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_names->popup()->setMinimumWidth(std::min(name + frame + scrollBar, kWidestList));
}

QString KelvoSelector::Code() const
{
    return m_choice ? m_choice->code : QString();
}

QString KelvoSelector::Name() const
{
    return m_choice ? m_choice->name : QString();
}

int KelvoSelector::ID() const
{
    return m_choice ? m_choice->id : -1;
}

void KelvoSelector::setID(int id)
{
    // The Major rows are searched first, so a row hidden from choosing can still be shown. If
    // neither list has the ID, chooseOffered(-1) clears the choice.
    int index = FindRowById(m_major, id);
    if (index >= 0) {
        choose(&m_major[index], Source::Program);
        return;
    }
    chooseOffered(FindRowById(m_offered, id), Source::Program);
}

QString KelvoSelector::Value() const
{
    if (!m_choice || m_choice->value.isNull())
        return {};
    return m_choice->value.toString();
}

void KelvoSelector::choose(const SelectorRow* row, Source source)
{
    // Only the ID and the code decide whether the choice changed: choosing a row with the same ID
    // and code but a new name raises no Change. A null row counts as a change only when something
    // was chosen.
    const bool changed =
        row ? !m_choice || m_choice->id != row->id || m_choice->code != row->code : m_choice.has_value();
    if (row)
        m_choice = *row;
    else
        m_choice.reset();
    showChoice(source);
    if (changed)
        Q_EMIT Change();
}

void KelvoSelector::chooseOffered(int index, Source source)
{
    // An index of -1, the not-found result of the Find functions, means nothing is chosen.
    choose(index < 0 ? nullptr : &m_offered[index], source);
}

// Shows the chosen row in the boxes, except in the code box while the user
// types in it.
void KelvoSelector::showChoice(Source source)
{
    // The rollback restores m_updating's earlier value on leaving, so a nested call does not clear
    // the flag too soon.
    QScopedValueRollback guard(m_updating, true);
    // Leaving the code box alone keeps the user's partial text: typing "12" when no code is
    // exactly 12 clears the choice but keeps "12" in the box.
    if (source != Source::CodeBox)
        txtCode->setText(Code());
    txtName->setText(m_choice ? DisplayName(*m_choice) : QString());
}

void KelvoSelector::codeEdited(const QString& text)
{
    if (m_updating)
        return;
    const QString code = text.trimmed();
    // Each keystroke chooses only on an exact code; erasing the box clears the choice.
    chooseOffered(code.isEmpty() ? -1 : FindRowByCode(m_offered, code), Source::CodeBox);
}

void KelvoSelector::codeFinished()
{
    if (m_updating)
        return;
    const QString code = txtCode->text().trimmed();
    // A prefix is completed only when nothing is chosen. With codes 101 and 205, "10" chooses 101;
    // with 101 and 102 there are two candidates, so showChoice writes the empty code back and the
    // text is dropped.
    if (IsEmpty() && !code.isEmpty()) {
        const QList<int> candidates = RowsWithCodePrefix(m_offered, code);
        if (candidates.size() == 1) {
            chooseOffered(candidates.first(), Source::Program);
            return;
        }
    }
    showChoice(Source::Program);
}

void KelvoSelector::nameChosen(const QString& name)
{
    if (m_updating)
        return;
    // The first row with an equal display name wins, so with duplicate names only the first can be
    // chosen from the list.
    for (int i = 0; i < m_offered.size(); ++i) {
        if (DisplayName(m_offered[i]) == name) {
            chooseOffered(i, Source::Program);
            return;
        }
    }
}

void KelvoSelector::nameFinished()
{
    // While the list of names is open the choice is made there; changing the
    // text now would change the list under the user's selection.
    if (m_updating || m_names->popup()->isVisible())
        return;
    const QString typed = txtName->text().trimmed();
    if (typed.isEmpty()) {
        choose(nullptr, Source::Program);
        return;
    }
    for (int i = 0; i < m_offered.size(); ++i) {
        // Only a whole name matches here, in any case: "tehran" chooses "Tehran", but "Teh" is put
        // back.
        if (DisplayName(m_offered[i]).compare(typed, Qt::CaseInsensitive) == 0) {
            chooseOffered(i, Source::Program);
            return;
        }
    }
    showChoice(Source::Program); // a partial name goes back to the chosen row's name
}

void KelvoSelector::showList()
{
    if (!isEnabled())
        return;
    txtName->setFocus();
    // An empty prefix makes the popup list every offered name.
    m_names->setCompletionPrefix(QString());
    m_names->complete();
}

// Only sets up views, connection and direction; the lists stay empty until Refresh or
// RefreshFiltered is called.
void UseCaptionViews(KelvoSelector& selector, db::Connection& connection)
{
    selector.setConnection(connection);
    selector.setMajorView(QString::fromLatin1(repository::kCaptionViews.major));
    selector.setMinorView(QString::fromLatin1(repository::kCaptionViews.minor));
    selector.setRightToLeft(true);
}

} // namespace kelvo::controls
