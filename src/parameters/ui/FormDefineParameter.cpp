/*
 * Edits the parameter definitions of one report: a list of the report's parameters on one side and
 * the boxes of the shown parameter on the other. Choosing a list item loads that parameter into
 * the boxes through showParameter. New and Edit unlock the boxes through applyMode, which also
 * locks the list commands. Save checks the boxes against the report's form grid held in m_grid,
 * then creates or updates the row and shows it again. m_reportID must be set through open before
 * any list or save action, since every repository call is scoped by it.
 */
#include "parameters/ui/FormDefineParameter.h"

#include "controls/ui/KelvoSelector.h"
#include "front/HostContext.h"
#include "front/Prompter.h"
#include "front/ui/AppStyle.h"
#include "front/ui/LeftToRightText.h"
#include "front/ui/ModeTable.h"
#include "front/ui/WindowParts.h"
#include "front/ui/Windows.h"
#include "parameters/Messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvo::parameters {

namespace {

using Mode = FormDefineParameter::Mode;

// Per control, whether it is enabled (a box: editable) in the modes New,
// Edit, Browse and BrowseWithSelection.
const std::initializer_list<front::EnableRow<4>> kEnabling = {
    {"lstParameter", {false, false, true, true}},     {"cmdNew", {false, false, true, true}},
    {"cmdEdit", {false, false, false, true}},         {"cmdDelete", {false, false, false, true}},
    {"cmdDeleteAll", {false, false, true, true}},     {"cmdParamBuilder", {false, false, true, true}},
    {"txtName", {true, true, false, false}},          {"gmpCaption", {true, true, false, false}},
    {"txtDescription", {true, true, false, false}},   {"cmbType", {true, true, false, false}},
    {"cmbControlTypeID", {true, true, false, false}}, {"txtMajorView", {true, true, false, false}},
    {"txtMinorView", {true, true, false, false}},     {"txtColSpan", {true, true, false, false}},
    {"txtRowSpan", {true, true, false, false}},       {"txtSequence", {true, true, false, false}},
    {"chkVisible", {true, true, false, false}},       {"cmdOK", {true, true, false, false}},
};

// BrowseWithSelection has no suffix of its own, so the window title is then the bare title,
// because the switch falls through to the empty string.
QString TitleSuffix(Mode mode)
{
    switch (mode) {
    case Mode::New:
        return kNewModeSuffix;
    case Mode::Edit:
        return kEditModeSuffix;
    case Mode::Browse:
        return kBrowseModeSuffix;
    case Mode::BrowseWithSelection:
        break;
    }
    return {};
}

// The object name lets kEnabling, ApplyEnableTable and refuse find the box with findChild, so it
// must match the names used there.
QLineEdit* MakeBox(QWidget& window, const char* name)
{
    auto* box = new QLineEdit(&window);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

// Each control gets the object name that kEnabling refers to. The dialog starts in Browse mode
// with an empty list until open supplies a report.
FormDefineParameter::FormDefineParameter(front::Session& session, front::Prompter& prompter, front::Windows& windows,
                                         QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_windows(windows), m_commands(prompter),
      m_list(new QListWidget(this)), m_id(MakeBox(*this, "txtID")), m_name(MakeBox(*this, "txtName")),
      m_description(MakeBox(*this, "txtDescription")), m_majorView(MakeBox(*this, "txtMajorView")),
      m_minorView(MakeBox(*this, "txtMinorView")), m_colSpan(MakeBox(*this, "txtColSpan")),
      m_rowSpan(MakeBox(*this, "txtRowSpan")), m_sequence(MakeBox(*this, "txtSequence")),
      m_caption(new controls::KelvoSelector(this)), m_type(new QComboBox(this)), m_controlType(new QComboBox(this)),
      m_majorLabel(front::MakeLabel(*this, kMajorViewLabel, "lblMajorView")),
      m_minorLabel(front::MakeLabel(*this, kMinorViewLabel, "lblMinorView")),
      m_visible(new QCheckBox(kVisibleCaption, this))
{
    setObjectName(QStringLiteral("FormDefineParameter"));
    setWindowTitle(kDefineParametersTitle);
    front::StyleWindow(*this, front::ColoursOf(session.context));
    m_list->setObjectName(QStringLiteral("lstParameter"));
    front::ShowLeftToRightItems(*m_list); // a parameter without a title shows its Latin name
    // Extended selection lets deleteSelected remove several parameters at once, while the current
    // item alone decides which parameter is shown.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The box holds the ID of the parameter shown; fromControls and exitOrCancel read it back, so
    // it is filled only by code.
    m_id->setReadOnly(true);
    m_caption->setObjectName(QStringLiteral("gmpCaption"));
    controls::UseCaptionViews(*m_caption, session.DtEn);
    m_type->setObjectName(QStringLiteral("cmbType"));
    // Editable with NoInsert: a type not in the list may be typed and is read through currentText,
    // but it is never added to the list.
    m_type->setEditable(true);
    m_type->setInsertPolicy(QComboBox::NoInsert);
    m_controlType->setObjectName(QStringLiteral("cmbControlTypeID"));
    m_visible->setObjectName(QStringLiteral("chkVisible"));
    front::SelectAllOnFocus(*m_description);

    // Commands are made by object name, which CommandButton and the enabling table use later to
    // find them.
    m_commands.connect(front::MakeCommand(*this, "cmdNew", kNewCaption), [this] { newParameter(); });
    m_commands.connect(front::MakeCommand(*this, "cmdEdit", kEditCaption), [this] { editParameter(); });
    m_commands.connect(front::MakeCommand(*this, "cmdDelete", kDeleteCaption), [this] { deleteSelected(); });
    m_commands.connect(front::MakeCommand(*this, "cmdDeleteAll", kDeleteAllCaption), [this] { deleteAll(); });
    m_commands.connect(front::MakeCommand(*this, "cmdOK", kSaveCaption), [this] { save(); });
    m_commands.connect(front::MakeCommand(*this, "cmdExit", kExitCaption), [this] { exitOrCancel(); });
    m_commands.connect(front::MakeCommand(*this, "cmdReportForm", kReportFormCaption), [this] { editReportForm(); });
    m_commands.connect(front::MakeCommand(*this, "cmdParamBuilder", kParamBuilderCaption),
                       [this] { createAutomatically(); });

    // The visible view boxes follow the chosen display type, including changes made by code
    // through setCurrentIndex.
    connect(m_controlType, &QComboBox::currentIndexChanged, this, &FormDefineParameter::showViewBoxes);
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // Programmatic changes to the list are also kept away by the signal blockers in fillList
        // and selectParameter, so only the user's choice loads a parameter.
        if (!m_filling && item)
            m_commands.run([this, item] { showParameter(item->data(Qt::UserRole).toInt()); });
    });

    // The list and its commands at the start (right), the boxes beside it.
    auto* listSide = new QVBoxLayout;
    listSide->addWidget(front::MakeLabel(*this, kParameterListLabel));
    listSide->addWidget(m_list, 1);
    auto* listButtons = new QGridLayout;
    listButtons->addWidget(&front::CommandButton(*this, "cmdNew"), 0, 0);
    listButtons->addWidget(&front::CommandButton(*this, "cmdEdit"), 0, 1);
    listButtons->addWidget(&front::CommandButton(*this, "cmdDelete"), 1, 0);
    listButtons->addWidget(&front::CommandButton(*this, "cmdDeleteAll"), 1, 1);
    listSide->addLayout(listButtons);

    auto* boxes = new QGridLayout;
    int row = 0;
    // Every call takes the next grid row; the caption selector and the check box below take column
    // 1 of a row of their own with no label.
    const auto addRow = [&](QWidget* label, QWidget* field) {
        boxes->addWidget(label, row, 0);
        boxes->addWidget(field, row++, 1);
    };
    addRow(front::MakeLabel(*this, kComputerNumberLabel), m_id);
    addRow(front::MakeLabel(*this, kTitleLabel), m_name);
    boxes->addWidget(m_caption, row++, 1);
    addRow(front::MakeLabel(*this, kDescriptionLabel), m_description);
    addRow(front::MakeLabel(*this, kDatabaseTypeLabel), m_type);
    addRow(front::MakeLabel(*this, kDisplayTypeLabel), m_controlType);
    addRow(m_majorLabel, m_majorView);
    addRow(m_minorLabel, m_minorView);
    addRow(front::MakeLabel(*this, kColSpanLabel), m_colSpan);
    addRow(front::MakeLabel(*this, kRowSpanLabel), m_rowSpan);
    addRow(front::MakeLabel(*this, kSequenceLabel), m_sequence);
    boxes->addWidget(m_visible, row++, 1);
    boxes->setColumnStretch(1, 1);
    // The stretch on the row after the last field keeps the fields packed at the top.
    boxes->setRowStretch(row, 1);

    auto* body = new QHBoxLayout;
    // The list side and the boxes share the width two to three.
    body->addLayout(listSide, 2);
    body->addLayout(boxes, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(&front::CommandButton(*this, "cmdReportForm"));
    bottom->addWidget(&front::CommandButton(*this, "cmdParamBuilder"));
    bottom->addStretch();
    bottom->addWidget(&front::CommandButton(*this, "cmdOK"));
    bottom->addWidget(&front::CommandButton(*this, "cmdExit"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(bottom);
    resize(720, 480);

    // Each control-type entry carries its ID as item data, which selectControlType finds with
    // findData.
    m_commands.run([this] {
        m_caption->Refresh();
        m_type->addItems(repository::SqlTypeNames(m_session.DtEn));
        for (const repository::ControlTypeEntry& kind : repository::ControlTypes(m_session.DtEn))
            m_controlType->addItem(kind.name, kind.id);
    });
    // This happens after the combo is filled. If no text-box entry was loaded, selectControlType
    // falls back to the first entry, or to none when the combo is empty.
    selectControlType(repository::kTextBoxControl);
    applyMode(Mode::Browse);
}

// The report ID is stored before the list is filled because fillList reads it. The boxes keep
// whatever they showed before.
void FormDefineParameter::open(qint32 reportID)
{
    m_reportID = reportID;
    m_commands.run([this] { fillList(); });
    applyMode(Mode::Browse);
}

// The window is shown modally, so this returns only after the dialog is closed.
void FormDefineParameter::ShowNDefineParameter(qint32 reportID)
{
    open(reportID);
    m_windows.show(*this, true);
}

// The mode's enum value picks the column of kEnabling, so the order New, Edit, Browse,
// BrowseWithSelection must match the order of the table's four flags. In New and Edit the exit
// command reads Cancel.
void FormDefineParameter::applyMode(Mode mode)
{
    m_mode = mode;
    setWindowTitle(kDefineParametersTitle + TitleSuffix(mode));
    front::ApplyEnableTable(*this, kEnabling, static_cast<std::size_t>(mode));
    const bool browsing = mode == Mode::Browse || mode == Mode::BrowseWithSelection;
    findChild<QAction*>(QStringLiteral("cmdExit"))->setText(browsing ? kExitCaption : kCancelCaption);
}

void FormDefineParameter::selectControlType(int controlTypeID)
{
    // For an ID that is not in a combo of three entries, index 0 is chosen. For an empty combo the
    // index becomes -1, meaning no choice.
    const int index = m_controlType->findData(controlTypeID);
    m_controlType->setCurrentIndex(index >= 0 ? index : (m_controlType->count() > 0 ? 0 : -1));
    showViewBoxes();
}

void FormDefineParameter::showViewBoxes()
{
    // With no current entry, ViewBoxesOf gets nullopt. The major box shows for any result but
    // None, and the minor box only for Both.
    const QVariant id = m_controlType->currentData();
    const ViewBoxes views = ViewBoxesOf(id.isValid() ? std::optional<int>(id.toInt()) : std::nullopt);
    m_majorLabel->setVisible(views != ViewBoxes::None);
    m_majorView->setVisible(views != ViewBoxes::None);
    m_minorLabel->setVisible(views == ViewBoxes::Both);
    m_minorView->setVisible(views == ViewBoxes::Both);
}

void FormDefineParameter::fillList()
{
    // Clearing and refilling would otherwise fire currentItemChanged and load a parameter. Each
    // item carries its parameter ID as user data.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (const repository::ParameterEntry& entry : repository::ParameterList(m_session.DtEn, m_reportID)) {
        auto* item = new QListWidgetItem(entry.text(), m_list);
        item->setData(Qt::UserRole, entry.parameterID);
    }
}

void FormDefineParameter::clearBoxes()
{
    // The default definition empties the boxes. The forgotten caption keeps a later save from
    // reusing the last parameter's caption. The sequence is then replaced with the report's next
    // one. The grid is reloaded so that a save checks against the current layout.
    toControls(repository::ParameterDefinition{});
    m_shownCaption.reset();
    m_caption->Refresh();
    m_sequence->setText(QString::number(repository::NextSequence(m_session.DtEn, m_reportID)));
    m_grid = repository::LoadFormGrid(m_session.DtEn, m_reportID);
}

void FormDefineParameter::toControls(const repository::ParameterDefinition& p)
{
    m_name->setText(p.name);
    m_description->setText(p.description);
    m_type->setCurrentText(p.type);
    // When the definition has no control type, the index becomes -1. A change to -1 from -1 emits
    // no signal, so showViewBoxes is called again below to hide the view boxes in that case.
    if (p.controlTypeID)
        selectControlType(*p.controlTypeID);
    else
        m_controlType->setCurrentIndex(-1);
    showViewBoxes();
    m_majorView->setText(p.majorView);
    m_minorView->setText(p.minorView);
    m_colSpan->setText(QString::number(p.colSpan));
    m_rowSpan->setText(QString::number(p.rowSpan));
    m_sequence->setText(QString::number(p.sequence));
    m_visible->setChecked(p.visible);
}

repository::ParameterDefinition FormDefineParameter::fromControls() const
{
    repository::ParameterDefinition p;
    // Name and type are trimmed, but description and view texts are kept as typed. The numeric
    // boxes go through BoxNumber.
    p.parameterID = BoxNumber(m_id->text());
    p.name = m_name->text().trimmed();
    p.type = m_type->currentText().trimmed();
    const QVariant control = m_controlType->currentData();
    p.controlTypeID = control.isValid() ? std::optional<int>(control.toInt()) : std::nullopt;
    p.description = m_description->text();
    p.majorView = m_majorView->text();
    p.minorView = m_minorView->text();
    p.colSpan = BoxNumber(m_colSpan->text());
    p.rowSpan = BoxNumber(m_rowSpan->text());
    p.sequence = BoxNumber(m_sequence->text());
    p.visible = m_visible->isChecked();
    // Saving with no caption chosen keeps the caption the parameter has.
    p.captionID = m_caption->IsEmpty() ? m_shownCaption : std::optional<int>(m_caption->ID());
    return p;
}

std::optional<qint32> FormDefineParameter::currentParameter() const
{
    const QListWidgetItem* item = m_list->currentItem();
    // The parameter ID comes from the user data set in fillList.
    return item ? std::optional<qint32>(item->data(Qt::UserRole).toInt()) : std::nullopt;
}

// Signals are blocked so that the caller decides whether to load the parameter. An ID not in the
// list leaves the selection unchanged.
void FormDefineParameter::selectParameter(qint32 parameterID)
{
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->data(Qt::UserRole).toInt() == parameterID) {
            const QSignalBlocker blocker(m_list);
            m_list->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
}

void FormDefineParameter::showParameter(qint32 parameterID)
{
    // The ID box is set before loading and is not cleared when no row is found. In that case the
    // boxes are reset and the dialog drops back to Browse.
    m_id->setText(QString::number(parameterID));
    const std::optional<repository::ParameterDefinition> p =
        repository::LoadParameter(m_session.DtEn, m_reportID, parameterID);
    if (!p) {
        clearBoxes();
        applyMode(Mode::Browse);
        return;
    }
    toControls(*p);
    // The grid is reloaded with each parameter shown, so CheckParameter on save sees the report's
    // current form layout.
    m_grid = repository::LoadFormGrid(m_session.DtEn, m_reportID);
    // The caption is shown when it is one of the captions offered; without
    // one the selector holds no choice.
    m_shownCaption = p->captionID;
    m_caption->setID(p->captionID.value_or(-1));
    applyMode(Mode::BrowseWithSelection);
}

void FormDefineParameter::newParameter()
{
    // Emptying the ID box makes fromControls read its ID from empty text. The boxes then get
    // defaults and the next sequence for the report.
    m_id->clear();
    clearBoxes();
    applyMode(Mode::New);
    m_caption->setFocus();
}

void FormDefineParameter::editParameter()
{
    // The parameter is reloaded from the repository first, discarding anything unsaved. Edit mode
    // is entered only when that load succeeded, since a failed load leaves Browse.
    const std::optional<qint32> id = currentParameter();
    if (!id)
        return;
    showParameter(*id);
    if (m_mode == Mode::BrowseWithSelection)
        applyMode(Mode::Edit);
}

void FormDefineParameter::refuse(const QString& message, const char* control)
{
    // When no child has the given name, only the message is shown.
    m_prompter.ShowMessage(kErrorTitle, message);
    if (auto* widget = findChild<QWidget*>(QLatin1String(control)))
        widget->setFocus();
}

void FormDefineParameter::save()
{
    // RaiseRowSpan may change the row span. The box shows the new value even when the check below
    // refuses the save.
    repository::ParameterDefinition p = fromControls();
    RaiseRowSpan(p);
    m_rowSpan->setText(QString::number(p.rowSpan));
    if (const std::optional<Refusal> refusal = CheckParameter(p, m_grid)) {
        refuse(refusal->message, refusal->control);
        return;
    }
    // A new parameter is refused when its chosen caption is already used in the report. After
    // creation the list is refilled and the new row is selected and shown, which puts the dialog
    // in BrowseWithSelection.
    if (m_mode == Mode::New) {
        if (!m_caption->IsEmpty() && repository::CaptionTaken(m_session.DtEn, m_reportID, m_caption->ID())) {
            refuse(kDuplicateTitleMessage, "gmpCaption");
            return;
        }
        const qint32 id = repository::CreateParameter(m_session.DtEn, m_reportID, p);
        fillList();
        selectParameter(id);
        showParameter(id);
        return;
    }
    // An edited title is checked against the report's other parameters, passing its own ID. On a
    // clash the dialog stays in Edit mode with its boxes kept and the caption selector refreshed.
    if (repository::TitleTaken(m_session.DtEn, m_reportID, p.name, p.parameterID)) {
        m_prompter.ShowMessage(kErrorTitle, kDuplicateTitleMessage);
        m_caption->Refresh();
        return;
    }
    repository::UpdateParameter(m_session.DtEn, m_reportID, p);
    // The list item's text is updated in place instead of refilling the list, so the current item
    // and selection survive.
    if (QListWidgetItem* item = m_list->currentItem())
        item->setText(repository::ParameterEntry{p.parameterID, p.description, p.name}.text());
    showParameter(p.parameterID);
}

void FormDefineParameter::deleteSelected()
{
    // Every selected item is deleted, not just the current one. Afterwards the current item of the
    // refilled list, if there is one, is shown; otherwise the boxes are reset to Browse.
    if (!m_prompter.Confirm(kWarningTitle, kDeleteQuestion))
        return;
    QList<qint32> ids;
    for (const QListWidgetItem* item : m_list->selectedItems())
        ids << item->data(Qt::UserRole).toInt();
    repository::DeleteParameters(m_session.DtEn, m_reportID, ids);
    fillList();
    if (const std::optional<qint32> id = currentParameter()) {
        showParameter(*id);
    } else {
        m_id->clear();
        clearBoxes();
        applyMode(Mode::Browse);
    }
}

void FormDefineParameter::deleteAll()
{
    // Both confirmations must be answered yes; a no to either leaves the parameters untouched.
    if (!m_prompter.Confirm(kWarningTitle, kDeleteAllQuestion) ||
        !m_prompter.Confirm(kWarningTitle, kDeleteAllAgainQuestion))
        return;
    repository::DeleteAllParameters(m_session.DtEn, m_reportID);
    fillList();
    m_id->clear();
    clearBoxes();
    applyMode(Mode::Browse);
}

void FormDefineParameter::editReportForm()
{
    // The grid is reloaded only when the form editor reports a change, so later saves check
    // against the changed layout.
    if (m_windows.EditReportForm(m_session, m_reportID, this))
        m_grid = repository::LoadFormGrid(m_session.DtEn, m_reportID);
}

void FormDefineParameter::createAutomatically()
{
    // Nothing is offered for a report ID of zero or less. After a run that created parameters, the
    // list is refilled but the boxes are not cleared.
    if (m_reportID <= 0 || !m_windows.CreateParametersAutomatically(m_session, m_reportID, this))
        return;
    fillList();
    applyMode(Mode::Browse);
}

void FormDefineParameter::exitOrCancel()
{
    // In the browse modes the dialog closes. New returns to Browse without clearing the boxes.
    // Edit reloads the saved row by the ID in its box, dropping the edits and returning to
    // BrowseWithSelection.
    switch (m_mode) {
    case Mode::Browse:
    case Mode::BrowseWithSelection:
        accept();
        return;
    case Mode::New:
        applyMode(Mode::Browse);
        return;
    case Mode::Edit:
        showParameter(BoxNumber(m_id->text()));
        return;
    }
}

} // namespace kelvo::parameters
