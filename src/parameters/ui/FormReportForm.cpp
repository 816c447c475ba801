/*
 * Edits a report's form grid: the number of columns, the column width and the row height.
 * EditReportForm loads the boxes from the stored values, shows the dialog modally and answers
 * whether save stored them. save normalises the boxes and refuses a column count narrower than a
 * parameter; otherwise it stores the column count and the row height.
 */
#include "parameters/ui/FormReportForm.h"

#include "front/HostContext.h"
#include "front/Prompter.h"
#include "front/ui/AppStyle.h"
#include "front/ui/WindowParts.h"
#include "front/ui/Windows.h"
#include "parameters/Messages.h"
#include "parameters/ParameterDefinitions.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace kelvo::parameters {

namespace {

// A column count for a report without a row.
constexpr int kColumnsWithoutReport = 2;

} // namespace

FormReportForm::FormReportForm(front::Session& session, front::Prompter& prompter, front::Windows& windows,
                               QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_windows(windows), m_commands(prompter),
      m_cols(new QLineEdit(this)), m_colWidth(new QLineEdit(this)), m_rowHeight(new QLineEdit(this))
{
    setObjectName(QStringLiteral("FormReportForm"));
    setWindowTitle(kReportFormTitle);
    front::StyleWindow(*this, front::ColoursOf(session.context));
    m_cols->setObjectName(QStringLiteral("txtCols"));
    m_colWidth->setObjectName(QStringLiteral("txtColWidth"));
    m_rowHeight->setObjectName(QStringLiteral("txtRowHeight"));

    QAction& ok = front::MakeCommand(*this, "cmdOK", kConfirmCaption);
    m_commands.connect(ok, [this] { save(); });
    m_commands.connect(front::MakeCommand(*this, "cmdCancel", kCancelCaption), [this] { reject(); });

    auto* grid = new QGridLayout(this);
    int row = 0;
    // Each label and box takes one row, in this order, and each box selects its text on focus.
    for (const auto& [label, box] : {std::pair{kFormColumnsLabel, m_cols}, std::pair{kColumnWidthLabel, m_colWidth},
                                     std::pair{kRowHeightLabel, m_rowHeight}}) {
        front::SelectAllOnFocus(*box);
        grid->addWidget(front::MakeLabel(*this, label), row, 0);
        grid->addWidget(box, row++, 1);
    }
    // The buttons go on the row after the last box and span both columns.
    grid->addLayout(front::ButtonRow(*this, {"cmdOK", "cmdCancel"}), row, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    resize(320, 150);
}

void FormReportForm::load(qint32 reportID)
{
    m_reportID = reportID;
    // Reset so that each EditReportForm call reports only its own save.
    m_saved = false;
    m_commands.run([this] {
        // A report with no stored count shows 2.
        m_cols->setText(
            QString::number(repository::StoredFormColumns(m_session.DtEn, m_reportID).value_or(kColumnsWithoutReport)));
    });
    // The width box shows the same constant for every report.
    m_colWidth->setText(QString::number(repository::kColumnWidth));
    // The stored row height, which a save writes back: never the default
    // over the report's own.
    m_rowHeight->setText(QString::number(repository::kDefaultRowHeight));
    // Run apart from the column count, so a failed load of one leaves the other box filled; if
    // this load fails, the box keeps the default.
    m_commands.run([this] {
        m_rowHeight->setText(QString::number(repository::LoadFormGrid(m_session.DtEn, m_reportID).rowHeight));
    });
}

bool FormReportForm::EditReportForm(qint32 reportID)
{
    load(reportID);
    m_windows.show(*this, true);
    return m_saved;
}

void FormReportForm::save()
{
    const int columns = AbsoluteBoxNumber(m_cols->text());
    const int rowHeight = AbsoluteBoxNumber(m_rowHeight->text());
    // The boxes are rewritten with the numbers as read, so the user sees the values being checked.
    m_cols->setText(QString::number(columns));
    m_colWidth->setText(QString::number(AbsoluteBoxNumber(m_colWidth->text())));
    m_rowHeight->setText(QString::number(rowHeight));
    // A parameter wider than the column count keeps the dialog open with the values as they are.
    if (repository::ParameterWiderThan(m_session.DtEn, m_reportID, columns)) {
        m_prompter.ShowMessage(kErrorTitle, kFormTooNarrowMessage);
        return;
    }
    repository::SaveFormGrid(m_session.DtEn, m_reportID, columns, rowHeight);
    // Set before accept, so EditReportForm, which returns after the modal show, answers true.
    m_saved = true;
    accept();
}

} // namespace kelvo::parameters
