/*
 * A modal dialog that records, for one report and its current layout, how each grid column behaves
 * when rows are merged. The list on the left holds the grid's columns from 1 on, each item
 * carrying its grid column index. Picking an item shows its stored type in the four radio buttons,
 * and clicking a button records that type in m_types. Save needs at least one base column; it then
 * writes the whole map together with every column's alignment and width. Delete removes the stored
 * merge and clears the map while the dialog stays open.
 */
#include "presentation/ui/FormMerge.h"

#include "front/HostContext.h"
#include "front/Prompter.h"
#include "front/ui/AppStyle.h"
#include "front/ui/WindowParts.h"
#include "front/ui/Windows.h"
#include "presentation/Messages.h"
#include "presentation/ui/KelvoReport.h"
#include "presentation/ui/ReportGrid.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvo::presentation {

// Covers every column from 0 to Cols() - 1, column 0 included, each as its alignment and width; a
// grid of 3 columns gives 3 entries.
QList<GridColumn> GridColumnsOf(const ReportGrid& grid)
{
    QList<GridColumn> columns;
    for (int c = 0; c < grid.Cols(); ++c)
        columns.append({grid.ColAlignment(c), grid.ColWidth(c)});
    return columns;
}

// The layout kind and the grid both follow whichever result the control shows: the alternate grid
// gives Distributed, otherwise Normal. The two therefore always describe the same display.
FormMerge::FormMerge(front::Session& session, front::Prompter& prompter, front::Windows& windows, qint32 reportID,
                     KelvoReport& control, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_windows(windows), m_commands(prompter),
      m_reportID(reportID), m_presentation(control.AlternateShown() ? LayoutKind::Distributed : LayoutKind::Normal),
      m_grid(control.AlternateShown() ? *control.AlternateGrid() : *control.ResultGrid()),
      m_columns(new QListWidget(this)), m_state(front::MakeLabel(*this, QString(), "lblState"))
{
    setObjectName(QStringLiteral("FormMerge"));
    setWindowTitle(kMergeCaption);
    front::StyleWindow(*this, front::ColoursOf(session.context));
    m_columns->setObjectName(QStringLiteral("lstColumns"));
    auto* group = new QButtonGroup(this);
    int index = 0;
    // The button ids 0 to 3 are the merge types in this order, so idClicked passes the type
    // straight to typeChosen and m_options can be indexed by type.
    for (const QString& caption : {kMergeUniqueOption, kMergeBaseOption, kMergeSumOption, kMergeDistinctOption}) {
        auto* option = new QRadioButton(caption, this);
        option->setObjectName(QStringLiteral("optDec%1").arg(index));
        group->addButton(option, index++);
        m_options << option;
    }
    connect(group, &QButtonGroup::idClicked, this, &FormMerge::typeChosen);
    connect(m_columns, &QListWidget::currentRowChanged, this, &FormMerge::showType);

    QAction& confirm = front::MakeCommand(*this, "cmdContinue", kConfirmCaption);
    m_commands.connect(confirm, [this] { save(); });
    // Continue stays disabled until a type is chosen for some column.
    confirm.setEnabled(false);
    m_commands.connect(front::MakeCommand(*this, "cmdCancel", kCancelCaption), [this] { reject(); });
    m_commands.connect(front::MakeCommand(*this, "cmdDelete", kDeleteCaption), [this] { removeMerge(); });

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(front::MakeLabel(*this, kColumnsLabel));
    left->addWidget(m_columns, 1);
    body->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    for (QRadioButton* option : m_options)
        right->addWidget(option);
    right->addStretch();
    body->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_state);
    layout->addLayout(body, 1);
    layout->addLayout(front::ButtonRow(*this, {"cmdContinue", "cmdDelete", "cmdCancel"}));
    resize(620, 320);

    // Column 0 is left out of the list. Each item's text is the heading in row 0, and its UserRole
    // holds the grid column index, which is the key in m_types.
    for (int c = 1; c < m_grid.Cols(); ++c) {
        auto* item = new QListWidgetItem(m_grid.TextMatrix(0, c), m_columns);
        item->setData(Qt::UserRole, c);
    }
    m_commands.run([this] {
        // Shows whether a merge is stored for this report and layout, and loads the stored type of
        // each column.
        m_state->setText(HasMerge(m_session.DtEn, m_reportID, m_presentation) ? kMergePresent : kMergeAbsent);
        m_types = StoredMergeTypes(m_session.DtEn, m_reportID, m_presentation);
    });
}

int FormMerge::ShowForm()
{
    m_result = 0;
    m_windows.show(*this, true);
    return m_result;
}

void FormMerge::showType()
{
    const QListWidgetItem* item = m_columns->currentItem();
    // With no current row the type is -1, which leaves every option unchecked. A column with no
    // stored type shows type 0, the first option.
    const int type = item ? m_types.value(item->data(Qt::UserRole).toInt(), 0) : -1;
    for (int i = 0; i < m_options.size(); ++i) {
        m_options[i]->setAutoExclusive(false);
        m_options[i]->setChecked(i == type);
        m_options[i]->setAutoExclusive(true);
    }
}

void FormMerge::typeChosen(int type)
{
    const QListWidgetItem* item = m_columns->currentItem();
    if (!item)
        return;
    // Without a current column the click is dropped, so the map only ever gains entries for listed
    // columns; choosing again for the same column replaces its type.
    m_types.insert(item->data(Qt::UserRole).toInt(), type);
    // Finds the Continue action by the object name MakeCommand gave it.
    findChild<QAction*>(QStringLiteral("cmdContinue"))->setEnabled(true);
}

void FormMerge::save()
{
    // Type 1 is the base option, the second button. For a map such as {1: 2, 3: 3}, which has no
    // base column, the save is refused with a message and the dialog stays open.
    const bool hasBase = std::any_of(m_types.begin(), m_types.end(), [](int t) { return t == 1; });
    if (!hasBase) {
        m_prompter.ShowMessage(front::kErrorTitle, kNoBaseColumnMessage);
        return;
    }
    SaveMerge(m_session.DtEn, m_reportID, m_presentation, GridColumnsOf(m_grid), m_types);
    m_result = 1;
    accept();
}

void FormMerge::removeMerge()
{
    if (!m_prompter.Confirm(kDeleteTitle, kDeleteMergeQuestion))
        return;
    // After the stored merge is removed, the map and the state text are cleared and the option
    // buttons are refreshed for the current column.
    RemoveMerge(m_session.DtEn, m_reportID);
    m_types.clear();
    m_state->setText(kMergeAbsent);
    showType();
}

} // namespace kelvo::presentation
