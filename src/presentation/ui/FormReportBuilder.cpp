/*
 * The design-and-run window: a report display control placed under a toolbar, where each command
 * is a QAction built by addCommand from a key, a caption and a handler. A command given a
 * non-empty not-run message refuses to act until hasRun() is true, and shows that message instead.
 * Commands that change the report are added through addChangeCommand, which also checks the
 * report's change rights each time it is pressed. These commands are collected in m_changeCommands
 * so that the constructor can enable or disable all of them at once. Most editing commands open a
 * modal form on the shown grid, then reapply the layout or refresh the report when that form
 * reports a save.
 */
#include "presentation/ui/FormReportBuilder.h"

#include "presentation/ResultModel.h"
#include "repository/ManagerRecords.h"

#include "front/HostContext.h"
#include "front/Messages.h"
#include "front/Prompter.h"
#include "front/ReportRights.h"
#include "front/ui/AppStyle.h"
#include "front/ui/Windows.h"
#include "presentation/Messages.h"
#include "presentation/ShapingDefinitions.h"
#include "presentation/ui/FormDiagram.h"
#include "presentation/ui/FormExpressions.h"
#include "presentation/ui/FormFormat.h"
#include "presentation/ui/FormInColumns.h"
#include "presentation/ui/FormMerge.h"
#include "presentation/ui/FormRowColors.h"
#include "presentation/ui/KelvoReport.h"
#include "presentation/ui/ReportGrid.h"
#include "repository/ReportAccess.h"

#include <QAction>
#include <QIcon>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace kelvo::presentation {

FormReportBuilder::FormReportBuilder(front::Session& session, front::Prompter& prompter, front::Windows& windows,
                                     qint32 reportID, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_prompter(prompter), m_windows(windows), m_commands(prompter),
      m_reportID(reportID), m_report(new KelvoReport(prompter, windows, this)), m_toolbar(new QToolBar(this))
{
    setObjectName(QStringLiteral("FormReportBuilder"));
    // Titled by its report, so that several open windows can be told apart.
    setWindowTitle(kBuilderCaption);
    // The title falls back to the plain caption when no header is found for the report.
    m_commands.run([&] {
        if (const std::optional<repository::ReportHeader> header = repository::LoadReportHeader(session.DtEn, reportID))
            setWindowTitle(header->title + QStringLiteral(" — ") + kBuilderCaption);
    });
    // Once the control reports a caption, that caption replaces the report title.
    connect(m_report, &KelvoReport::captionChanged, this, [this](const QString& caption) { setWindowTitle(caption); });
    front::StyleWindow(*this, front::ColoursOf(session.context));
    m_toolbar->setObjectName(QStringLiteral("tlbCommands"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    setCentralWidget(m_report);

    // The control takes the connection string and the identity, in that order.
    const front::HostContext& c = session.context;
    m_report->setOleConnectionString(c.CurrentConnectionString);
    m_report->setUserID(c.CurrentUserID);
    m_report->setEmployeeID(c.CurrentEmployeeID);
    m_report->setPositionID(c.CurrentPositionID);

    // Run has an empty not-run message, so it works before any result exists; Refresh and the
    // editing commands do not.
    addCommand("Run", QStringLiteral("اجرا"), {}, [this] { m_report->RunReport(m_reportID); });
    addCommand("Refresh", QStringLiteral("بازسازي"), kRefreshFirst, [this] { m_report->RefreshReport(); });
    addChangeCommand("Merge", QStringLiteral("ادغام سطرها"), kMergeFirst, [this] {
        // A saved merge only changes how the existing rows are laid out, so the layout is
        // reapplied rather than the report run again.
        FormMerge merge(m_session, m_prompter, m_windows, m_reportID, *m_report, this);
        if (merge.ShowForm() == 1)
            m_report->ReapplyLayout();
    });
    addChangeCommand("InColumns", QStringLiteral("توزيع در ستونها"), kInColumnsFirst, [this] {
        // A stored distribution may simply stay in force.
        if (HasDistribution(m_session.DtEn, m_reportID) && m_prompter.Confirm(kInColumnsTitle, kUsePreviousQuestion))
            return;
        FormInColumns distribution(m_session, m_prompter, m_windows, m_reportID, *m_report, this);
        // A new distribution changes the columns, so the report is refreshed.
        if (distribution.showDistribution())
            m_report->RefreshReport();
    });
    addChangeCommand("RowColors", QStringLiteral("رنگ سطرها"), kRowColorsFirst, [this] {
        // The colours are defined on whichever grid is displayed, the alternate one when it is
        // shown.
        const ReportGrid& grid = m_report->AlternateShown() ? *m_report->AlternateGrid() : *m_report->ResultGrid();
        FormRowColors colours(m_session, m_prompter, m_windows, m_reportID, grid, this);
        if (colours.DefineColors())
            m_report->RefreshReport();
    });
    addChangeCommand("Format", QStringLiteral("قالب ستونها"), kFormatFirst, [this] {
        FormFormat format(m_session, m_prompter, m_windows, m_reportID, *m_report, this);
        if (format.showFormats())
            m_report->ReapplyLayout();
    });
    addChangeCommand("AddExpr", QStringLiteral("محاسبات سطري"), kAddExprFirst, [this] {
        // The list the expression form gets starts with an empty entry, followed by the shown
        // headings.
        QStringList headings{QString()};
        headings << shownHeadings();
        FormExprFlex expressions(m_session, m_prompter, m_windows, m_reportID, headings, this);
        if (expressions.ShowRowExpressions())
            m_report->RefreshReport();
    });
    addChangeCommand("ShowDiagram", QStringLiteral("نمودار"), kDiagramFirst, [this] {
        // A merged report is refused a chart before the chart form opens.
        if (IsMergedReport(m_session.DtEn, m_reportID)) {
            m_prompter.ShowMessage(front::kErrorTitle, kMergedChartMessage);
            return;
        }
        const QString title = m_report->definition() ? m_report->definition()->title : QString();
        FormDiagram chart(m_session, m_prompter, m_windows, m_reportID, title, *m_report, this);
        if (m_windows.show(chart, true) == QDialog::Accepted)
            m_report->RefreshReport();
    });
    addChangeCommand("RelReport", QStringLiteral("گزارشهاي مرتبط"), kRelReportFirst, [this] {
        // Links need a positive report id; otherwise the command does nothing.
        if (m_reportID <= 0)
            return;
        m_windows.EditReportLinks(m_session, m_reportID, shownHeadings(), this);
        // After the links or buttons are edited, the control reloads its row actions so the new
        // ones take effect on the shown rows.
        m_report->ReloadRowActions();
    });
    addChangeCommand("Buttons", QStringLiteral("دكمهها"), kButtonsFirst, [this] {
        m_windows.EditReportButtons(m_session, m_reportID, this);
        m_report->ReloadRowActions();
    });
    addChangeCommand("ShowSQL", QStringLiteral("پرس و جو"), {},
                     [this] { m_windows.EditReportQuery(m_session, m_reportID, this); });
    addCommand("Schedule", QStringLiteral("زمانبندي"), {}, [this] { m_windows.ShowScheduler(m_session, m_reportID); });
    addCommand("AddTemplate", QStringLiteral("قالب"), {}, [] {}); // no effect
    // Exports the rows shown to Excel.
    addCommand("ToExcel", QStringLiteral("اكسل"), {}, [this] { m_report->chooseExport(ExportFormat::Xlsx); });
    // A report the user or the position may not change keeps its changing
    // commands disabled; each checks again when pressed, as the rows may
    // change.
    m_commands.run([this] {
        // This pass runs after every change command has been added, so it covers all of them. Both
        // the general edit permission and this position's right to change this report are needed.
        const bool mayChange =
            front::HasPermission(m_session, front::PermissionEdit) &&
            repository::ReportAccess(m_session.DtEnSec, m_session.context.CurrentPositionID).mayChange(m_reportID);
        for (QAction* action : std::as_const(m_changeCommands))
            action->setEnabled(mayChange);
    });
    resize(1000, 700);
}

FormReportBuilder::~FormReportBuilder() = default;

bool FormReportBuilder::hasRun() const
{
    const ReportGrid& grid = *m_report->ResultGrid();
    // Only headings 1 and 2 of the result grid are tested. For example, blank and "Amount" counts
    // as run, while blank and blank does not.
    return !(grid.TextMatrix(0, 1).trimmed().isEmpty() && grid.TextMatrix(0, 2).trimmed().isEmpty());
}

QStringList FormReportBuilder::shownHeadings() const
{
    // The columns' own names, by which links and buttons find them.
    const ReportGrid& grid = m_report->AlternateShown() ? *m_report->AlternateGrid() : *m_report->ResultGrid();
    // The names come from the result model's table columns, not from the heading texts in row 0.
    return grid.resultModel()->table().columns();
}

namespace {

// A command's icon (from the desktop theme, else one of the style's own)
// and the Persian tooltip that says what it does.
struct CommandLook {
    // The command key, matched against the key passed to addCommand.
    const char* key;
    // A name in the desktop icon theme.
    const char* themeIcon;
    // The style's icon to use when the theme has no icon of that name.
    QStyle::StandardPixmap fallback;
    // A UTF-16 literal, converted with QString::fromUtf16.
    const char16_t* tip;
};

const CommandLook kCommandLooks[] = {
    {"Run", "media-playback-start", QStyle::SP_MediaPlay, u"اجراي گزارش با پرسيدن پارامترها"},
    {"Refresh", "view-refresh", QStyle::SP_BrowserReload, u"اجراي دوباره گزارش با همان مقادير"},
    {"Merge", "format-justify-fill", QStyle::SP_FileDialogListView, u"ادغام سطرهايي كه ستونهاي انتخابي آنها يكسان است"},
    {"InColumns", "view-list-details", QStyle::SP_FileDialogDetailedView, u"توزيع مقادير يك ستون در ستونهاي جداگانه"},
    {"RowColors", "format-fill-color", QStyle::SP_DesktopIcon, u"رنگ سطرها بر اساس مقدار يك ستون"},
    {"Format", "format-text-direction-rtl", QStyle::SP_FileDialogInfoView, u"قالب نمايش، عرض و جمع ستونها"},
    {"AddExpr", "accessories-calculator", QStyle::SP_ComputerIcon, u"ستونهاي محاسبه شده از ستونهاي هر سطر"},
    {"ShowDiagram", "x-office-presentation", QStyle::SP_FileDialogContentsView, u"نمودار گزارش"},
    {"RelReport", "go-jump", QStyle::SP_ArrowBack, u"گزارشهايي كه از سطرهاي اين گزارش باز ميشوند"},
    {"Buttons", "system-run", QStyle::SP_CommandLink, u"دكمههايي كه روال ذخيره شده را روي سطر جاري اجرا ميكنند"},
    {"ShowSQL", "accessories-text-editor", QStyle::SP_FileIcon, u"ويرايش پرس و جوي گزارش"},
    {"Schedule", "appointment-new", QStyle::SP_FileDialogStart, u"زمانبندي اجراي گزارش"},
    {"AddTemplate", "document-new", QStyle::SP_FileDialogNewFolder, u"قالب گزارش"},
    {"ToExcel", "x-office-spreadsheet", QStyle::SP_DialogSaveButton, u"ذخيره سطرهاي نمايش داده شده در فايل اكسل"},
};

} // namespace

QAction* FormReportBuilder::addCommand(const char* key, const QString& caption, const QString& notRunMessage,
                                       std::function<void()> handler)
{
    QAction* action = m_toolbar->addAction(caption);
    // Looks up the key in the table. A key that is not listed gets a text-only action with no icon
    // or tooltip.
    for (const CommandLook& look : kCommandLooks) {
        if (qstrcmp(look.key, key) != 0)
            continue;
        action->setIcon(QIcon::fromTheme(QLatin1String(look.themeIcon), style()->standardIcon(look.fallback)));
        action->setToolTip(QString::fromUtf16(look.tip));
    }
    // Both the object name and the action data hold the key, so the action can be found or
    // identified by it.
    action->setObjectName(QLatin1String(key));
    action->setData(QLatin1String(key));
    // The message and the handler are captured by value, so the action keeps them after this call
    // returns. The run test happens each time the action is pressed, not once at setup.
    m_commands.connect(*action, [this, notRunMessage, handler = std::move(handler)] {
        if (!notRunMessage.isEmpty() && !hasRun()) {
            m_prompter.ShowMessage(front::kErrorTitle, notRunMessage);
            return;
        }
        handler();
    });
    return action;
}

void FormReportBuilder::addChangeCommand(const char* key, const QString& caption, const QString& notRunMessage,
                                         std::function<void()> handler)
{
    // The rights check wraps the handler, so it runs after the not-run test that addCommand adds.
    // The action is kept so the constructor's permission pass can disable it.
    m_changeCommands << addCommand(key, caption, notRunMessage, [this, handler = std::move(handler)] {
        // When the report may not be changed, the handler is simply not called.
        if (front::MayChangeReport(m_session, m_prompter, m_reportID))
            handler();
    });
}

FormViewReport::FormViewReport(front::Prompter& prompter, front::Windows& windows, QWidget* parent)
    : QWidget(parent), m_report(new KelvoReport(prompter, windows, this))
{
    setObjectName(QStringLiteral("FormViewReport"));
    setLayoutDirection(Qt::RightToLeft);
    // The title the window was opened with, followed by the run's values.
    connect(m_report, &KelvoReport::captionChanged, this, [this] {
        // The base title is fixed on the first caption only: the window title if one was set,
        // otherwise the report definition's title. Later runs build their caption on that same
        // base.
        if (m_title.isNull())
            m_title = windowTitle().isEmpty() ? m_report->definition()->title : windowTitle();
        setWindowTitle(m_report->TitledCaption(m_title));
    });
    auto* close = new QPushButton(kContinueCaption, this);
    close->setObjectName(QStringLiteral("cmdContinue"));
    // The button closes the window rather than accepting anything.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_report, 1);
    layout->addWidget(close, 0, Qt::AlignLeft);
    resize(900, 600);
}

} // namespace kelvo::presentation
