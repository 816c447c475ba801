/*
 * Edits one report's query, either as five SQL clauses in English with a Farsi reading beside
 * each, or as a stored procedure call. A clause button reads the boxes into m_design
 * (prepareCycle), opens that clause's dialog on the shared design, then for most clauses
 * regenerates the clauses and refills only the boxes that dialog could change. Farsi readings are
 * made lazily: m_readEnglish records, per clause, the English text its Farsi box was last read
 * from, and refreshReadings rereads only clauses whose English has changed since. checkQuery
 * passes the English query to CheckQuery off the window thread, and save writes both queries and
 * both call texts for the report.
 */
#include "design/ui/FormReportQuery.h"

#include "front/ui/LeftToRightText.h"
#include "query/FarsiReading.h"
#include "sql/SqlWrites.h"

#include "controls/ui/FormValues.h"
#include "controls/ui/KelvoSelector.h"
#include "design/Messages.h"
#include "design/QueryDesign.h"
#include "design/QueryFaults.h"
#include "design/ui/DialogParts.h"
#include "design/ui/FormAddCons.h"
#include "design/ui/FormBuildQuery.h"
#include "design/ui/FormGrouping.h"
#include "design/ui/FormSorting.h"
#include "front/HostContext.h"
#include "front/Prompter.h"
#include "front/ui/AppStyle.h"
#include "front/ui/OffWindowThread.h"
#include "front/ui/ReportHelp.h"
#include "front/ui/Windows.h"
#include "query/SelectItems.h"
#include "query/Vocabulary.h"
#include "repository/ManagerRecords.h"
#include "repository/StoredQuery.h"
#include "text/TextPrimitives.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvo::design {

using namespace query;

namespace {

// Parallel tables indexed by clause position: entry i of each names the clause, its two buttons
// and its two boxes, and buildClauseArea pairs them by that index.
constexpr Clause kClauses[] = {Clause::Select, Clause::From, Clause::Where, Clause::GroupBy, Clause::OrderBy};
constexpr const char* kEnglishButtons[] = {"cmdESelect", "cmdEFrom", "cmdEWhere", "cmdEGroupBy", "cmdEOrderBY"};
constexpr const char* kFarsiButtons[] = {"cmdFSelect", "cmdFFrom", "cmdFWhere", "cmdFGroupBy", "cmdFOrderBY"};
constexpr const char* kEnglishBoxes[] = {"txtESelect", "txtEFrom", "txtEWhere", "txtEGroupBy", "txtEOrderBy"};
constexpr const char* kFarsiBoxes[] = {"txtFSelect", "txtFFrom", "txtFWhere", "txtFGroupBy", "txtFOrderBy"};

QString Text(const QPlainTextEdit* box)
{
    return box->toPlainText();
}

// Only a changed text is set, because setPlainText resets the box's cursor and undo history.
void SetText(QPlainTextEdit* box, const QString& text)
{
    if (box->toPlainText() != text)
        box->setPlainText(text);
}

// The item data of a procedure-call value that is not a report parameter.
constexpr int kNotAParameter = -1;

} // namespace

FormReportQuery::FormReportQuery(front::Session& session, front::Prompter& prompter, front::Windows& windows,
                                 qint32 reportID, bool copyingReport, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_windows(windows), m_commands(prompter),
      m_reportID(reportID), m_copyingReport(copyingReport)
{
    setObjectName(QStringLiteral("FormReportQuery"));
    setWindowTitle(kEditorCaption);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    front::StyleWindow(*this, front::ColoursOf(session.context));

    m_optQuery = new QRadioButton(kQueryModeCaption, this);
    m_optQuery->setObjectName(QStringLiteral("optSelectSQL"));
    m_optProcedure = new QRadioButton(kProcedureModeCaption, this);
    m_optProcedure->setObjectName(QStringLiteral("optSelectSP"));
    m_optFarsi = new QRadioButton(kFarsiCaption, this);
    m_optFarsi->setObjectName(QStringLiteral("optFarsi"));
    m_optEnglish = new QRadioButton(kEnglishCaption, this);
    m_optEnglish->setObjectName(QStringLiteral("optEnglish"));
    // The two pairs of options are chosen independently.
    for (const auto& pair : {std::pair{m_optQuery, m_optProcedure}, std::pair{m_optFarsi, m_optEnglish}}) {
        auto* group = new QButtonGroup(this);
        group->addButton(pair.first);
        group->addButton(pair.second);
    }
    m_clauseArea = new QWidget(this);
    m_clauseArea->setObjectName(QStringLiteral("fraClauses"));
    m_procedureFrame = new QWidget(this);
    m_procedureFrame->setObjectName(QStringLiteral("FormStoredProcedure"));
    buildClauseArea(*m_clauseArea);
    buildProcedureFrame(*m_procedureFrame);

    m_commands.connect(MakeCommand(*this, "cmdPars", kCheckQueryCaption), [this] { checkQuery(); });
    m_commands.connect(MakeCommand(*this, "cmdDefParameter", kDefineParameterCaption), [this] {
        m_windows.ShowNDefineParameter(m_session, m_reportID, this);
        // The procedure's values list the parameters as they now are.
        fillProcedureValues();
    });
    m_commands.connect(MakeCommand(*this, "cmdClear", kDeleteCaption), [this] { clearEditor(); });
    m_commands.connect(
        MakeCommand(*this, "cmdFinalSave", kSaveCaption), [this] { save(); }, kSaveFailedMessage);
    m_commands.connect(MakeCommand(*this, "cmdCancel", kCancelCaption), [this] { reject(); });

    connect(m_optFarsi, &QRadioButton::toggled, this, [this] { showLanguage(); });
    connect(m_optProcedure, &QRadioButton::toggled, this, [this](bool on) { setProcedureMode(on); });

    auto* modes = new QHBoxLayout;
    modes->addWidget(m_optQuery);
    modes->addWidget(m_optProcedure);
    modes->addStretch();
    modes->addWidget(m_optFarsi);
    modes->addWidget(m_optEnglish);
    auto* buttons = new QHBoxLayout;
    for (const char* name : {"cmdPars", "cmdDefParameter", "cmdClear"})
        buttons->addWidget(&CommandButton(*this, name));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    buttons->addWidget(m_status, 1);
    buttons->addWidget(&CommandButton(*this, "cmdFinalSave"));
    buttons->addWidget(&CommandButton(*this, "cmdCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modes);
    // The clauses and the procedure take turns in one place, and so do the
    // two languages: switching never changes the window's size.
    m_modePages = new QStackedLayout;
    m_modePages->addWidget(m_clauseArea);
    m_modePages->addWidget(m_procedureFrame);
    layout->addLayout(m_modePages, 1);
    layout->addLayout(buttons);
    resize(1000, 680);
    front::OfferHelpKey(
        *this, [this] { m_commands.run([this] { front::ShowReportHelp(m_session.DtEn, m_prompter, *this); }); });
    // Filters the key presses of the dialog and of every child that exists at this point;
    // eventFilter acts on the English select box and its display twin, both already built.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    // The order matters: the boxes must exist before clearEditor empties them, the selector's rows
    // must be loaded by Refresh before loadDefinition matches a stored procedure name against
    // them, and loadDefinition overrides the defaults set here.
    clearEditor();
    InitQueryModel(m_design.tables, session.DtEn);
    m_optQuery->setChecked(true);
    // Checking the query option does not toggle m_optProcedure, which was already unchecked, so
    // the clause page is shown by calling setProcedureMode directly.
    setProcedureMode(false);
    // Checking the Farsi call option fires its toggled handler, which hides the English call box.
    m_optCallFarsi->setChecked(true);
    m_commands.run([this] { m_procedure->Refresh(); });
    m_commands.run([this] { fillProcedureValues(); });
    m_commands.run([this] { loadDefinition(); });
    // Titled by its report, so that several open windows can be told apart.
    m_commands.run([this] {
        if (const auto header = repository::LoadReportHeader(m_session.DtEn, m_reportID))
            setWindowTitle(kEditorCaption.trimmed() + QStringLiteral(" — ") + header->title);
    });
}

FormReportQuery::~FormReportQuery() = default;

void FormReportQuery::buildClauseArea(QWidget& area)
{
    m_englishArea = new QWidget(&area);
    m_englishArea->setObjectName(QStringLiteral("fraEnglish"));
    m_englishArea->setLayoutDirection(Qt::LeftToRight);
    m_farsiArea = new QWidget(&area);
    m_farsiArea->setObjectName(QStringLiteral("fraFarsi"));
    // Pointers to the Boxes members let one loop create all ten clause boxes.
    QPlainTextEdit** english[] = {&m_english.select, &m_english.from, &m_english.where, &m_english.groupBy,
                                  &m_english.orderBy};
    QPlainTextEdit** farsi[] = {&m_farsi.select, &m_farsi.from, &m_farsi.where, &m_farsi.groupBy, &m_farsi.orderBy};
    auto* englishGrid = new QGridLayout(m_englishArea);
    auto* farsiGrid = new QGridLayout(m_farsiArea);
    const int lines[] = {5, 2, 4, 2, 2};
    // Each clause gets a box per language, lines[i] lines high and stretched in that proportion,
    // and a button per language beside it.
    for (int i = 0; i < 5; ++i) {
        const Clause clause = kClauses[i];
        *english[i] = MakeEnglishBox(*this, kEnglishBoxes[i], lines[i]);
        *farsi[i] = MakeFarsiBox(*this, kFarsiBoxes[i], lines[i]);
        m_commands.connect(MakeCommand(*this, kEnglishButtons[i], EnglishClauseCaption(clause)),
                           [this, clause] { runClause(clause); });
        // A Farsi button runs its English twin; the Farsi boxes are never parsed.
        m_commands.connect(MakeCommand(*this, kFarsiButtons[i], FarsiClauseCaption(clause)),
                           [this, clause] { runClause(clause); });
        englishGrid->addWidget(&CommandButton(*this, kEnglishButtons[i]), i, 0, Qt::AlignTop);
        englishGrid->addWidget(*english[i], i, 1);
        farsiGrid->addWidget(&CommandButton(*this, kFarsiButtons[i]), i, 0, Qt::AlignTop);
        farsiGrid->addWidget(*farsi[i], i, 1);
        englishGrid->setRowStretch(i, lines[i]);
        farsiGrid->setRowStretch(i, lines[i]);
    }
    // The English select list starts locked; typing into it or Ctrl+L unlocks it through
    // eventFilter.
    m_english.select->setToolTip(kManualEditTip);
    m_english.select->setReadOnly(true);
    // The display box shares the English select box's grid cell and replaces it on Ctrl+J.
    m_selectDisplay = MakeEnglishBox(*this, "txtESelectTemp", 5);
    m_selectDisplay->setToolTip(kViewQueryTip);
    m_selectDisplay->setReadOnly(true);
    m_selectDisplay->hide();
    englishGrid->addWidget(m_selectDisplay, 0, 1);
    m_commands.connect(MakeCommand(*this, "cmdEDistinct", QStringLiteral("DISTINCT")), [this] { toggleDistinct(); });
    m_commands.connect(MakeCommand(*this, "cmdDistinct", QStringLiteral("متمايز")), [this] { toggleDistinct(); });
    englishGrid->addWidget(&CommandButton(*this, "cmdEDistinct"), 0, 2, Qt::AlignTop);
    farsiGrid->addWidget(&CommandButton(*this, "cmdDistinct"), 0, 2, Qt::AlignTop);
    englishGrid->setColumnStretch(1, 1);
    farsiGrid->setColumnStretch(1, 1);
    // Only one language area is visible at a time; showLanguage picks the page.
    m_languagePages = new QStackedLayout(&area);
    m_languagePages->setContentsMargins(0, 0, 0, 0);
    m_languagePages->addWidget(m_englishArea);
    m_languagePages->addWidget(m_farsiArea);
}

void FormReportQuery::buildProcedureFrame(QWidget& frame)
{
    m_procedure = new controls::KelvoSelector(&frame);
    m_procedure->setObjectName(QStringLiteral("gmpStoredProcedure"));
    m_procedure->setConnection(m_session.DtEn);
    m_procedure->setMajorView(QStringLiteral("vwStoredProcedureMajor"));
    m_procedure->setMinorView(QStringLiteral("vwStoredProcedureMinor"));
    m_procedure->setRightToLeft(true);
    m_procedureHelp = MakeLabel(frame, kHowToCallCaption, "lblHelp");
    m_procedureHelp->setLayoutDirection(Qt::LeftToRight);
    m_procedureHelp->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_procedureValues = new QComboBox(&frame);
    m_procedureValues->setObjectName(QStringLiteral("cmbValCol"));
    front::ShowLeftToRightItems(*m_procedureValues->view());
    m_callEnglish = MakeEnglishBox(*this, "txtSQLSP", 3);
    m_callFarsi = MakeFarsiBox(*this, "txtFarsiSQLSP", 3);
    m_optCallEnglish = new QRadioButton(kEnglishCaption, &frame);
    m_optCallEnglish->setObjectName(QStringLiteral("optSpEnglish"));
    m_optCallFarsi = new QRadioButton(kFarsiCaption, &frame);
    m_optCallFarsi->setObjectName(QStringLiteral("optSPFarsi"));
    // Only the call box of the chosen language is visible.
    connect(m_optCallFarsi, &QRadioButton::toggled, this, [this](bool farsi) {
        m_callFarsi->setVisible(farsi);
        m_callEnglish->setVisible(!farsi);
    });
    // Choosing a procedure shows, through procedureChosen, how to call it with its parameters.
    connect(m_procedure, &controls::KelvoSelector::Change, this,
            [this] { m_commands.run([this] { procedureChosen(); }); });
    m_commands.connect(MakeCommand(*this, "cmdAdd", kAddCaption), [this] { addProcedureValue(); });
    m_commands.connect(MakeCommand(*this, "cmdValues", kValuesCaption), [this] { pickProcedureValue(); });
    // Clearing empties both call texts at once, even while they are read-only.
    m_commands.connect(MakeCommand(*this, "cmdDelCondition", kClearCaption), [this] {
        m_callEnglish->clear();
        m_callFarsi->clear();
    });
    m_commands.connect(MakeCommand(*this, "cmdModify", kDisallowEditCaption), [this] { toggleProcedureEditing(); });
    auto* grid = new QGridLayout(&frame);
    grid->addWidget(MakeLabel(frame, kProcedureHint, "lbl1"), 0, 0, 1, 4);
    grid->addWidget(m_procedure, 1, 0, 1, 4);
    grid->addWidget(m_procedureHelp, 2, 0, 1, 4);
    grid->addWidget(m_procedureValues, 3, 0, 1, 2);
    grid->addWidget(&CommandButton(*this, "cmdAdd"), 3, 2);
    grid->addWidget(&CommandButton(*this, "cmdValues"), 3, 3);
    grid->addWidget(m_optCallFarsi, 4, 0);
    grid->addWidget(m_optCallEnglish, 4, 1);
    grid->addWidget(&CommandButton(*this, "cmdDelCondition"), 4, 2);
    grid->addWidget(&CommandButton(*this, "cmdModify"), 4, 3);
    grid->addWidget(m_callEnglish, 5, 0, 1, 4);
    grid->addWidget(m_callFarsi, 6, 0, 1, 4);
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(0, 1);
    // The boxes start read-only: the click runs once from "no modification".
    toggleProcedureEditing();
}

// ---------------------------------------------------------------- clauses

ClauseBoxes FormReportQuery::boxTexts(const Boxes& b) const
{
    return {Text(b.select), Text(b.from), Text(b.where), Text(b.groupBy), Text(b.orderBy)};
}

// Empties the design and every box. Each m_readEnglish entry becomes an empty non-null string, so
// empty English counts as already read and refreshReadings only works on clauses typed afterwards;
// m_loadedQuery is emptied too, so save treats the report as new unless loadDefinition fills it.
void FormReportQuery::clearEditor()
{
    m_design.clauses.clear();
    ClearSelectItems(m_design.selectItems);
    m_design.tables.tables.clear();
    m_design.expressions.items.clear();
    m_loadedQuery.clear();
    m_readEnglish = {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
                     QStringLiteral("")};
    for (const Boxes* b : {&m_english, &m_farsi}) {
        for (QPlainTextEdit* box : {b->select, b->from, b->where, b->groupBy, b->orderBy})
            box->clear();
    }
    m_selectDisplay->clear();
    m_callEnglish->clear();
    m_callFarsi->clear();
    showDistinctCaptions();
}

void FormReportQuery::refreshReadings()
{
    const ClauseBoxes english = boxTexts(m_english);
    const std::pair<QString ClauseBoxes::*, QPlainTextEdit*> parts[] = {{&ClauseBoxes::select, m_farsi.select},
                                                                        {&ClauseBoxes::from, m_farsi.from},
                                                                        {&ClauseBoxes::where, m_farsi.where},
                                                                        {&ClauseBoxes::groupBy, m_farsi.groupBy},
                                                                        {&ClauseBoxes::orderBy, m_farsi.orderBy}};
    // A clause is stale when its recorded text is null or differs from its English box after
    // text::TrimBlanks on both.
    const auto stale = [&](QString ClauseBoxes::*text) {
        const QString& read = m_readEnglish.*text;
        return read.isNull() || text::TrimBlanks(read) != text::TrimBlanks(english.*text);
    };
    // With nothing stale no FarsiReader is made at all.
    if (std::none_of(std::begin(parts), std::end(parts), [&](const auto& part) { return stale(part.first); }))
        return;
    // All five English clauses are read at once, but the loop below overwrites only the Farsi
    // boxes of stale clauses, so a Farsi text a dialog wrote for an unchanged clause stays.
    const ClauseBoxes reading = FarsiReader(m_session.DtEn, m_reportID).clauses(english);
    for (const auto& [text, box] : parts) {
        if (!stale(text))
            continue;
        SetText(box, reading.*text);
        // The English just read is recorded, a null one as "", so the clause is not stale next
        // time.
        m_readEnglish.*text = (english.*text).isNull() ? QStringLiteral("") : english.*text;
    }
}

// Each flag refills one clause from m_design.clauses: first its recorded reading in m_readEnglish,
// then both boxes; the select flag also rebuilds the display text from the select items.
void FormReportQuery::fillBoxes(bool select, bool from, bool where, bool groupBy, bool orderBy)
{
    const QueryClauses& c = m_design.clauses;
    // A clause whose English text has no Farsi one (a report stored without
    // its reading) gets its reading when it is next needed.
    const auto filled = [](const QString& english, const QString& farsi) {
        // Returning null marks the clause stale: EWhere "A = 1" with an empty FWhere records null,
        // so the next refreshReadings reads it; any other pair records the English, and the Farsi
        // shown counts as its reading.
        if (!text::TrimBlanks(english).isEmpty() && text::TrimBlanks(farsi).isEmpty())
            return QString();
        return english.isNull() ? QStringLiteral("") : english;
    };
    if (select)
        m_readEnglish.select = filled(c.ESelect, c.FSelect);
    if (from)
        m_readEnglish.from = filled(c.EFrom, c.FFrom);
    if (where)
        m_readEnglish.where = filled(c.EWhere, c.FWhere);
    if (groupBy)
        m_readEnglish.groupBy = filled(c.EGroupBy, c.FGroupBy);
    if (orderBy)
        m_readEnglish.orderBy = filled(c.EOrderBy, c.FOrderBy);
    if (select) {
        SetText(m_english.select, c.ESelect);
        SetText(m_farsi.select, c.FSelect);
        SetText(m_selectDisplay, MakeSelectDisplayText(m_design.selectItems, c.ESelect));
    }
    if (from) {
        SetText(m_english.from, c.EFrom);
        SetText(m_farsi.from, c.FFrom);
    }
    if (where) {
        SetText(m_english.where, c.EWhere);
        SetText(m_farsi.where, c.FWhere);
    }
    if (groupBy) {
        SetText(m_english.groupBy, c.EGroupBy);
        SetText(m_farsi.groupBy, c.FGroupBy);
    }
    if (orderBy) {
        SetText(m_english.orderBy, c.EOrderBy);
        SetText(m_farsi.orderBy, c.FOrderBy);
    }
    showDistinctCaptions();
}

void FormReportQuery::loadDefinition()
{
    const repository::StoredQuery stored = repository::LoadStoredQuery(m_session.DtEn, m_reportID);
    // A report with no stored query keeps the empty editor.
    if (!stored.found)
        return;
    m_design.clauses.SQLSP = stored.sqlsp;
    m_design.clauses.FarsiSQLSP = stored.farsiSqlsp;
    m_design.clauses.EQuery = stored.english;
    // The English query as loaded is kept for save's question about parameters in a copied report.
    m_loadedQuery = stored.english;
    m_design.clauses.FQuery = stored.farsi;
    // The English text is split into clauses and the model, the Farsi text into its clauses, and
    // the model is rebuilt before every box is filled.
    SplitEnglishQuery(m_design, m_session.DtEn);
    SplitFarsiQuery(m_design.clauses);
    RebuildQueryModel(m_design, m_session.DtEn);
    fillBoxes(true, true, true, true, true);
    // Checking the Farsi option fires showLanguage through its toggled signal; the explicit call
    // also covers an option that was already checked.
    m_optFarsi->setChecked(true);
    showLanguage();
    // The call is shown without the procedure's name, which the selector holds.
    SetText(m_callEnglish, stored.sqlsp);
    SetText(m_callFarsi, stored.farsiSqlsp);
    if (!stored.sqlsp.isEmpty()) {
        // The procedure name is the first word of the stored call: for "spX @1,@2" the name is spX
        // and the English box keeps "@1,@2". Only a selector row whose code matches, ignoring
        // case, strips the name; with no match both boxes keep the whole call. The Farsi call
        // loses its own first word.
        const QString name = stored.sqlsp.section(u' ', 0, 0, QString::SectionSkipEmpty);
        for (const controls::SelectorRow& row : m_procedure->rows()) {
            if (row.code.compare(name, Qt::CaseInsensitive) == 0) {
                m_procedure->setID(row.id);
                SetText(m_callEnglish, text::TrimBlanks(stored.sqlsp.mid(stored.sqlsp.indexOf(name) + name.size())));
                const QString farsiName = stored.farsiSqlsp.section(u' ', 0, 0, QString::SectionSkipEmpty);
                SetText(m_callFarsi, text::TrimBlanks(stored.farsiSqlsp.mid(stored.farsiSqlsp.indexOf(farsiName) +
                                                                            farsiName.size())));
                break;
            }
        }
        // Any stored call text switches to procedure mode, whether or not its procedure was found
        // among the rows.
        m_optProcedure->setChecked(true);
    }
}

void FormReportQuery::readBoxesIntoClauses()
{
    QueryClauses& c = m_design.clauses;
    c.EQuery = AssembleEditorQuery(boxTexts(m_english));
    // The Farsi text as the boxes show it, so that the Farsi clauses a dialog
    // does not write stay as they are.
    c.FQuery = StoredFarsiQuery(boxTexts(m_farsi));
}

// Runs before every clause dialog so the model reflects what the boxes hold, including hand edits,
// rather than what was last generated.
void FormReportQuery::prepareCycle()
{
    readBoxesIntoClauses();
    SplitEnglishQuery(m_design, m_session.DtEn);
    SplitFarsiQuery(m_design.clauses);
    RebuildQueryModel(m_design, m_session.DtEn);
}

void FormReportQuery::runClause(Clause clause)
{
    // DISTINCT is read from the box before the cycle so RestoreDistinct can put it back after the
    // clauses are regenerated.
    const bool wasDistinct = IsDistinctSelect(Text(m_english.select));
    refreshReadings();
    prepareCycle();
    switch (clause) {
    case Clause::Select:
    case Clause::From: {
        FormBuildQuery builder(m_session, m_prompter, m_windows, m_design);
        m_windows.show(builder, true);
        // For SELECT a builder closed without OK changes nothing further; for FROM the clauses are
        // regenerated and every box refilled either way.
        if (clause == Clause::Select && !builder.OK())
            return;
        RegenerateClauses(m_design);
        if (clause == Clause::Select)
            RestoreDistinct(m_design.clauses, wasDistinct);
        fillBoxes(true, true, true, true, true);
        return;
    }
    case Clause::Where: {
        FormAddCons conditions(m_session, m_prompter, m_windows, m_design, m_reportID);
        m_windows.show(conditions, true);
        // Only the WHERE boxes are refilled, from the clause as the conditions dialog left it;
        // nothing is regenerated.
        fillBoxes(false, false, true, false, false);
        return;
    }
    case Clause::GroupBy: {
        FormGrouping grouping(m_session, m_prompter, m_design);
        m_windows.show(grouping, true);
        // Grouping, like sorting below, is followed by regeneration whether its dialog was
        // accepted or cancelled.
        RegenerateClauses(m_design);
        RestoreDistinct(m_design.clauses, wasDistinct);
        // The aggregates chosen change the select list too.
        fillBoxes(true, false, false, true, false);
        return;
    }
    case Clause::OrderBy: {
        FormSorting sorting(m_session, m_prompter, m_design);
        m_windows.show(sorting, true);
        RegenerateClauses(m_design);
        fillBoxes(false, false, false, false, true);
        return;
    }
    }
}

void FormReportQuery::toggleDistinct()
{
    refreshReadings(); // a typed select list gets its reading before both texts change
    QueryClauses& c = m_design.clauses;
    // The texts come from the boxes, not the model, so hand edits survive the toggle; only the
    // select boxes are refilled.
    c.ESelect = Text(m_english.select);
    c.FSelect = Text(m_farsi.select);
    ToggleDistinct(c);
    fillBoxes(true, false, false, false, false);
}

void FormReportQuery::showDistinctCaptions()
{
    // The captions follow whether the English select box currently reads as DISTINCT.
    const DistinctButtonCaptions captions = DistinctCaptions(IsDistinctSelect(Text(m_english.select)));
    findChild<QAction*>(QStringLiteral("cmdEDistinct"))->setText(captions.english);
    findChild<QAction*>(QStringLiteral("cmdDistinct"))->setText(captions.farsi);
}

void FormReportQuery::showLanguage()
{
    const bool farsi = m_optFarsi->isChecked();
    // Switching to Farsi first brings stale readings up to date; switching to English needs none.
    if (farsi)
        m_commands.run([this] { refreshReadings(); });
    // Hidden boxes leave the tab order with their area.
    m_languagePages->setCurrentWidget(farsi ? m_farsiArea : m_englishArea);
}

// ---------------------------------------------------------------- check and save

void FormReportQuery::checkQuery()
{
    refreshReadings();
    const QString query = StoredEnglishQuery(boxTexts(m_english));
    m_design.clauses.EQuery = query;
    // The query is refused before reaching the database when it still holds an @ parameter, or
    // when sql::WrittenObject finds an object it writes, which the message names.
    if (query.contains(u'@')) {
        m_prompter.ShowMessage(kErrorTitle, kQueryHasParameterMessage);
        return;
    }
    if (const std::optional<QString> written = sql::WrittenObject(query)) {
        m_prompter.ShowMessage(kErrorTitle, front::kQueryChangesDataMessage.arg(*written));
        return;
    }
    // OffWindowThread runs CheckQuery on m_session.DtEn away from the window thread and hands back
    // its fault, if any.
    const std::optional<db::DbError> fault =
        front::OffWindowThread(*this, m_session.DtEn, [query](db::Connection& db) { return CheckQuery(db, query); });
    if (fault) // the check's own answer in Persian; the database's description in the details
        m_prompter.DisplayError(false, ExplainQueryFault(query, fault->description()), fault->description(),
                                kNotAllowedTitle, fault->nativeCode());
    else
        m_prompter.ShowMessage(kQueryCorrectTitle, kQueryCorrectMessage);
}

QString FormReportQuery::storedFarsiQuery() const
{
    // A Farsi clause other than SELECT is kept when its English box is not empty.
    const ClauseBoxes english = boxTexts(m_english);
    ClauseBoxes farsi = boxTexts(m_farsi);
    // SELECT's Farsi is kept whatever its English holds; a WHERE reading left behind after its
    // English box was emptied is dropped.
    const auto keep = [](QString& f, const QString& e) {
        if (text::TrimBlanks(e).isEmpty())
            f.clear();
    };
    keep(farsi.from, english.from);
    keep(farsi.where, english.where);
    keep(farsi.groupBy, english.groupBy);
    keep(farsi.orderBy, english.orderBy);
    return StoredFarsiQuery(farsi);
}

void FormReportQuery::save()
{
    // Readings come first so that the Farsi saved matches the English.
    refreshReadings();
    // The model as the boxes now stand, for the unconstrained-table question.
    if (!m_copyingReport)
        prepareCycle();
    // When some table has no constraint in WHERE and the user agrees, the conditions dialog opens
    // instead of saving, and saving needs another click; declining saves as is.
    if (!AllTablesConstrained(m_design.tables, Text(m_english.where)) &&
        m_prompter.Confirm(kSlowReportTitle, kSlowReportQuestion)) {
        runClause(Clause::Where);
        return;
    }
    m_design.clauses.EQuery = StoredEnglishQuery(boxTexts(m_english));
    m_design.clauses.FQuery = storedFarsiQuery();
    // A new report has no loaded query, so it takes the current one and the parameter question
    // below cannot arise.
    if (m_loadedQuery.isEmpty())
        m_loadedQuery = m_design.clauses.EQuery;
    QString query = m_design.clauses.EQuery;
    // When a copied report gains @ parameters that its loaded query lacked, the user may keep the
    // loaded English query; the Farsi saved is still the current one.
    if (query.contains(u'@') && !m_loadedQuery.contains(u'@') && m_copyingReport &&
        m_prompter.Confirm(kValuedParametersTitle, kValuedParametersQuestion))
        query = m_loadedQuery;
    repository::QueryToSave toSave;
    toSave.english = query;
    toSave.farsi = m_design.clauses.FQuery;
    // The mode the user chose decides what the report runs.
    toSave.isProcedure = m_optProcedure->isChecked();
    // Each call is stored as procedure code, a space and the call text, trimmed: code spX with
    // call "@1" gives "spX @1", and an empty selector leaves just the call text. Both calls are
    // saved in either mode.
    const QString procedure = m_procedure->IsEmpty() ? QString() : m_procedure->Code();
    toSave.sqlsp = text::TrimBlanks(QString(procedure + u' ' + text::TrimBlanks(Text(m_callEnglish))));
    toSave.farsiSqlsp = text::TrimBlanks(QString(procedure + u' ' + text::TrimBlanks(Text(m_callFarsi))));
    repository::SaveStoredQuery(m_session.DtEn, m_reportID, toSave);
    // The design keeps the call texts only in procedure mode.
    m_design.clauses.SQLSP = toSave.isProcedure ? toSave.sqlsp : QString();
    m_design.clauses.FarsiSQLSP = toSave.isProcedure ? toSave.farsiSqlsp : QString();
    m_saved = true;
    accept();
}

// ---------------------------------------------------------------- procedure mode

void FormReportQuery::setProcedureMode(bool procedure)
{
    m_modePages->setCurrentWidget(procedure ? m_procedureFrame : m_clauseArea);
    // Leaving procedure mode clears the chosen procedure and its help, so a later save stores the
    // call texts without a procedure name.
    if (!procedure) {
        m_procedure->setID(-1);
        m_procedureHelp->setText(kHowToCallCaption);
    }
}

void FormReportQuery::procedureChosen()
{
    // An empty choice, or a name repository::ProcedureExists does not find, leaves the previous
    // help in place.
    if (m_procedure->IsEmpty())
        return;
    const QString name = m_procedure->Code();
    if (!repository::ProcedureExists(m_session.DtEn, name))
        return;
    m_procedureHelp->setText(ProcedureCallHelp(name, repository::ProcedureParameters(m_session.DtEn, name)));
}

void FormReportQuery::fillProcedureValues()
{
    m_procedureValues->clear();
    // Report parameters come first as "@name" with their parameter id as data; the fixed run
    // values follow with kNotAParameter, and nothing is left chosen.
    for (const ReportParameterName& p : ReportParameters(m_session.DtEn, m_reportID))
        m_procedureValues->addItem(u'@' + p.name, p.parameterID);
    for (const QString& value : {query::kUserIdValue, query::kEmployeeIdValue, query::kPositionIdValue,
                                 query::kRunDateValue, query::kRunTimeValue})
        m_procedureValues->addItem(value, kNotAParameter);
    m_procedureValues->setCurrentIndex(-1);
}

void FormReportQuery::addProcedureValue()
{
    const int index = m_procedureValues->currentIndex();
    if (index < 0)
        return;
    const QString text = m_procedureValues->currentText();
    // Only an "@" entry carrying a parameter id is a parameter: the English call gets its id and
    // the Farsi call its name, so @Start with id 12 appends "(@12)" and "@Start". Anything else
    // appends the same text to both, after a comma when the box already has text.
    const bool parameter = text.startsWith(u'@') && m_procedureValues->itemData(index).toInt() != kNotAParameter;
    const auto append = [](QPlainTextEdit* box, const QString& value) {
        box->setPlainText(box->toPlainText().isEmpty() ? value : box->toPlainText() + u',' + value);
    };
    append(m_callEnglish,
           parameter ? QStringLiteral("(@") + QString::number(m_procedureValues->itemData(index).toInt()) + u')'
                     : text);
    append(m_callFarsi, text);
    // The choice is cleared after each add, so a value must be chosen again to add it twice.
    m_procedureValues->setCurrentIndex(-1);
}

void FormReportQuery::pickProcedureValue()
{
    const std::optional<controls::PickedValue> picked =
        controls::getValues(m_session, m_prompter, m_windows, QString(), QString(), false, QStringLiteral("int"));
    // A cancelled or empty pick adds nothing; otherwise the value joins the list as a
    // non-parameter and is selected, ready for Add.
    if (!picked || picked->english.isEmpty())
        return;
    m_procedureValues->addItem(picked->english, kNotAParameter);
    m_procedureValues->setCurrentIndex(m_procedureValues->count() - 1);
}

void FormReportQuery::toggleProcedureEditing()
{
    QAction* modify = findChild<QAction*>(QStringLiteral("cmdModify"));
    // The caption holds the state: kAllowEditCaption means the boxes are locked, and unlocking
    // asks for confirmation first, while locking never asks. A refused confirmation changes
    // nothing.
    const bool allow = modify->text() == kAllowEditCaption;
    if (allow && !m_prompter.Confirm(kWarningTitle, kEditBothQuestion))
        return;
    modify->setText(allow ? kDisallowEditCaption : kAllowEditCaption);
    m_callEnglish->setReadOnly(!allow);
    m_callFarsi->setReadOnly(!allow);
}

// ---------------------------------------------------------------- keys

void FormReportQuery::startManualSelect()
{
    // Once unlocked the select box stays writable; nothing in this dialog locks it again.
    m_english.select->setReadOnly(false);
    m_status->setText(kManualSelectStatus);
}

bool FormReportQuery::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are handled here; every other event goes on to QDialog.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool control = key->modifiers() & Qt::ControlModifier;
    if (control && watched == m_english.select && key->key() == Qt::Key_L) {
        startManualSelect();
        return true;
    }
    // Typing into the locked column list starts manual editing, and the key
    // is typed.
    const bool typing = !key->text().isEmpty() && key->text().at(0).isPrint() && !control;
    // Backspace and Delete also unlock the box; returning false passes the key on to the box,
    // which is now writable.
    if (watched == m_english.select && m_english.select->isReadOnly() &&
        (typing || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)) {
        startManualSelect();
        return false;
    }
    // Ctrl+J swaps the select box for its display, rebuilt each time from the select items and the
    // box's current text, and back again, moving the focus along.
    if (control && key->key() == Qt::Key_J) {
        if (watched == m_english.select) {
            SetText(m_selectDisplay, MakeSelectDisplayText(m_design.selectItems, Text(m_english.select)));
            m_english.select->hide();
            m_selectDisplay->show();
            m_selectDisplay->setFocus();
            return true;
        }
        if (watched == m_selectDisplay) {
            m_selectDisplay->hide();
            m_english.select->show();
            m_english.select->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kelvo::design
