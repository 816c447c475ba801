/*
 * Edits the display format of each column in the report grid on show, normal or distributed, plus
 * the grid's row height. The constructor builds one ColumnFormat per grid column from column 1 on:
 * heading, alignment and width come from the grid, the rest from stored formats. Combo index c
 * addresses both m_formats[c] and m_shownNumbers[c]. showColumn copies the chosen column into the
 * controls with m_showing set, so their signals do not write back. Other handlers write user
 * changes into m_formats, and save checks the widths before storing everything.
 */
#include "presentation/ui/FormFormat.h"

#include "front/HostContext.h"
#include "front/Prompter.h"
#include "front/ui/AppStyle.h"
#include "front/ui/WaitCursor.h"
#include "front/ui/WindowParts.h"
#include "front/ui/Windows.h"
#include "presentation/Messages.h"
#include "presentation/ResultModel.h"
#include "presentation/ui/KelvoReport.h"
#include "presentation/ui/ReportGrid.h"
#include "text/PersianText.h"
#include "text/TextPrimitives.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvo::presentation {

namespace {

// Codes in the order of m_alignments (left, centre, right); the same codes serve as the
// button-group ids.
constexpr int kAlignmentCodes[] = {1, 4, 7};
// The row height shown until a stored one is read.
constexpr int kDefaultRowHeight = 240;
// save refuses any width above this.
constexpr int kWidestColumn = 32767;
// The most places a column's numbers are offered with.
constexpr int kMostPlaces = 10;

} // namespace

FormFormat::FormFormat(front::Session& session, front::Prompter& prompter, front::Windows& windows, qint32 reportID,
                       KelvoReport& control, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_windows(windows), m_commands(prompter),
      m_reportID(reportID), m_presentation(control.AlternateShown() ? LayoutKind::Distributed : LayoutKind::Normal),
      m_column(new QComboBox(this)), m_size(new QLineEdit(this)), m_rowHeight(new QLineEdit(this)),
      m_invisible(new QCheckBox(kInvisibleInTextFileCaption, this)),
      m_grouped(new QCheckBox(kGroupedDigitsCaption, this)), m_decimals(new QComboBox(this))
{
    setObjectName(QStringLiteral("FormFormat"));
    setWindowTitle(kFormatCaption);
    front::StyleWindow(*this, front::ColoursOf(session.context));
    m_column->setObjectName(QStringLiteral("cmbColName"));
    m_size->setObjectName(QStringLiteral("txtColSize"));
    m_rowHeight->setObjectName(QStringLiteral("txtGridRowHeight"));
    m_invisible->setObjectName(QStringLiteral("chkInvisibleInTextFile"));
    m_invisible->setVisible(m_presentation == LayoutKind::Distributed);
    m_grouped->setObjectName(QStringLiteral("chkGroupDigits"));
    m_decimals->setObjectName(QStringLiteral("cmbDecimals"));
    m_decimals->addItem(kOwnPlacesCaption, -1);
    // Items are -1 for the value's own places, then 0 to 10.
    for (int places = 0; places <= kMostPlaces; ++places)
        m_decimals->addItem(QString::number(places), places);
    connect(m_grouped, &QCheckBox::toggled, this, &FormFormat::chooseNumberFormat);
    connect(m_decimals, &QComboBox::currentIndexChanged, this, &FormFormat::chooseNumberFormat);
    auto* group = new QButtonGroup(this);
    for (const auto& [code, caption] :
         {std::pair{1, kAlignLeft}, std::pair{4, kAlignCentre}, std::pair{7, kAlignRight}}) {
        auto* option = new QRadioButton(caption, this);
        option->setObjectName(QStringLiteral("optAlign%1").arg(code));
        group->addButton(option, code);
        m_alignments << option;
    }
    // A click writes the code into the current column's format, unless showColumn is setting the
    // buttons.
    connect(group, &QButtonGroup::idClicked, this, [this](int code) {
        if (const int c = m_column->currentIndex(); c >= 0 && !m_showing)
            m_formats[c].alignment = code;
    });
    // textEdited fires only for typing, not for setText in showColumn, so no m_showing test is
    // needed. The width is the number the text starts with.
    connect(m_size, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const int c = m_column->currentIndex(); c >= 0)
            m_formats[c].width = int(text::LeadingNumber(text::AsciiDigits(text)));
    });
    // Toggling writes the text-file visibility into the current column's format, unless showColumn
    // is setting the box.
    connect(m_invisible, &QCheckBox::toggled, this, [this](bool on) {
        if (const int c = m_column->currentIndex(); c >= 0 && !m_showing)
            m_formats[c].invisibleInTextFile = on;
    });
    connect(m_column, &QComboBox::currentIndexChanged, this, &FormFormat::showColumn);
    m_commands.connect(front::MakeCommand(*this, "cmdContinue", kConfirmCaption), [this] { save(); });
    m_commands.connect(front::MakeCommand(*this, "cmdCancel", kCancelCaption), [this] { reject(); });

    auto* grid = new QGridLayout;
    grid->addWidget(front::MakeLabel(*this, kColumnNameLabel), 0, 0);
    grid->addWidget(m_column, 0, 1);
    grid->addWidget(front::MakeLabel(*this, kColumnSizeLabel), 1, 0);
    grid->addWidget(m_size, 1, 1);
    auto* alignments = new QHBoxLayout;
    for (QRadioButton* option : m_alignments)
        alignments->addWidget(option);
    grid->addLayout(alignments, 2, 1);
    grid->addWidget(m_invisible, 3, 1);
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(m_grouped);
    numbers->addWidget(front::MakeLabel(*this, kDecimalsLabel));
    numbers->addWidget(m_decimals);
    numbers->addStretch();
    grid->addLayout(numbers, 4, 1);
    grid->addWidget(front::MakeLabel(*this, kGridRowHeightLabel), 5, 0);
    grid->addWidget(m_rowHeight, 5, 1);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(front::ButtonRow(*this, {"cmdContinue", "cmdCancel"}));
    resize(460, 220);

    const ReportGrid& shown = control.AlternateShown() ? *control.AlternateGrid() : *control.ResultGrid();
    m_rowHeight->setText(QString::number(kDefaultRowHeight));
    m_commands.run([&] {
        const QHash<int, ColumnFormat> stored = StoredFormats(m_session.DtEn, m_reportID, m_presentation);
        m_hasNumberFormats = HasNumberFormats(m_session.DtEn);
        // Grid column 0 is left out, so format index c stands for grid column c+1 and result-model
        // column c.
        for (int c = 1; c < shown.Cols(); ++c) {
            // value gives a default ColumnFormat for a column with no stored entry. The grid's
            // current heading, alignment and width replace stored ones.
            ColumnFormat f = stored.value(c);
            f.heading = shown.TextMatrix(0, c);
            f.alignment = shown.ColAlignment(c);
            f.width = shown.ColWidth(c);
            m_formats << f;
            m_shownNumbers << shown.resultModel()->numberFormat(c - 1);
            m_column->addItem(f.heading);
        }
        // m_hasRowHeight is passed for StoredGridRowHeight to fill. save sends a height only when
        // it is true.
        if (const std::optional<int> height = StoredGridRowHeight(m_session.DtEn, m_reportID, &m_hasRowHeight))
            m_rowHeight->setText(QString::number(*height));
    });
    // The number-format controls are hidden when HasNumberFormats returns false.
    m_grouped->setVisible(m_hasNumberFormats);
    m_decimals->setVisible(m_hasNumberFormats);
    // With no column chosen, showColumn empties the controls and disables the number ones.
    m_column->setCurrentIndex(-1);
    showColumn();
}

bool FormFormat::showFormats()
{
    m_saved = false;
    m_windows.show(*this, true);
    return m_saved;
}

void FormFormat::showColumn()
{
    m_showing = true;
    const int c = m_column->currentIndex();
    const ColumnFormat* f = c >= 0 ? &m_formats[c] : nullptr;
    m_size->setText(f ? QString::number(f->width) : QString());
    for (int i = 0; i < m_alignments.size(); ++i) {
        // Auto-exclusive is switched off around setChecked so that all three buttons can be
        // cleared when no column, or an unmatched code, is shown.
        m_alignments[i]->setAutoExclusive(false);
        m_alignments[i]->setChecked(f && f->alignment == kAlignmentCodes[i]);
        m_alignments[i]->setAutoExclusive(true);
    }
    m_invisible->setChecked(f && f->invisibleInTextFile);
    // A column without a stored choice shows the format the grid gives it.
    const NumberFormat number = f ? f->number.value_or(m_shownNumbers[c]) : NumberFormat();
    m_grouped->setChecked(number.grouped);
    // A stored number of places past the list's is offered as it is.
    if (m_decimals->findData(number.decimals) < 0)
        m_decimals->addItem(QString::number(number.decimals), number.decimals);
    m_decimals->setCurrentIndex(m_decimals->findData(number.decimals));
    m_grouped->setEnabled(f);
    m_decimals->setEnabled(f);
    m_showing = false;
}

// Once this runs for a column, its number format is stored explicitly, even if it equals the
// grid's, so the column no longer follows m_shownNumbers.
void FormFormat::chooseNumberFormat()
{
    const int c = m_column->currentIndex();
    if (c < 0 || m_showing)
        return;
    NumberFormat number;
    number.grouped = m_grouped->isChecked();
    number.decimals = m_decimals->currentData().toInt();
    m_formats[c].number = number;
}

void FormFormat::save()
{
    for (const ColumnFormat& f : m_formats) {
        // Any width outside 0 to 32767 stops the save with a message and the dialog stays open.
        // For example, 40000 is refused.
        if (f.width < 0 || f.width > kWidestColumn) {
            m_prompter.ShowMessage(front::kErrorTitle, kWidthTooLargeMessage);
            return;
        }
    }
    const front::WaitCursor hourglass;
    // The row height is the number the text starts with. It is sent only when m_hasRowHeight was
    // set on load; otherwise no height is passed.
    const std::optional<int> height =
        m_hasRowHeight ? std::optional<int>(int(text::LeadingNumber(text::AsciiDigits(m_rowHeight->text()))))
                       : std::nullopt;
    SaveFormats(m_session.DtEn, m_reportID, m_presentation, m_formats, height);
    m_saved = true;
    accept();
}

} // namespace kelvo::presentation
