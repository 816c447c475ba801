/*
 * A modal dialog that colours a report's rows by the value of one grid column. It has a column
 * chooser, two boxes that pick foreground and background colour, and a table with four columns:
 * row number, value, foreground colour and background colour. Each colour cell holds its OLE value
 * under kColourRole and shows it as a swatch and a hex text; the picker is the only way to change
 * it. The table always ends in a blank row, so that a new value can be typed. Saving checks that
 * every value is a number and that no value repeats, then stores the rule built by rule().
 */
#include "presentation/ui/FormRowColors.h"

#include "front/HostContext.h"
#include "front/Prompter.h"
#include "front/ui/AppStyle.h"
#include "front/ui/WindowParts.h"
#include "front/ui/Windows.h"
#include "presentation/Messages.h"
#include "presentation/ShapingDefinitions.h"
#include "presentation/ui/ReportGrid.h"
#include "text/PersianText.h"
#include "text/TextPrimitives.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvo::presentation {

namespace {

constexpr int kColourRole = Qt::UserRole; // the OLE colour of a colour cell

// A colour as people write it: "#RRGGBB" (the stored value keeps its own
// byte order).
QString ColourText(quint32 ole)
{
    return front::OleColor(ole).name(QColor::HexRgb).toUpper();
}

// Shows a colour cell: its swatch and its "#RRGGBB".
void ShowColour(QTableWidgetItem& cell, quint32 ole)
{
    cell.setData(kColourRole, ole);
    cell.setText(ColourText(ole));
    cell.setData(Qt::DecorationRole, front::OleColor(ole));
}

} // namespace

FormRowColors::FormRowColors(front::Session& session, front::Prompter& prompter, front::Windows& windows,
                             qint32 reportID, const ReportGrid& grid, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_windows(windows), m_commands(prompter),
      m_reportID(reportID), m_column(new QComboBox(this)), m_fore(new QCheckBox(kForeColorCaption, this)),
      m_back(new QCheckBox(kBackColorCaption, this)), m_values(new QTableWidget(0, 4, this))
{
    setObjectName(QStringLiteral("FormRowColors"));
    setWindowTitle(kRowColorsCaption);
    front::StyleWindow(*this, front::ColoursOf(session.context));
    m_column->setObjectName(QStringLiteral("cmbColoryReportColumn"));
    m_column->installEventFilter(this);
    m_fore->setObjectName(QStringLiteral("chkForeColor"));
    m_back->setObjectName(QStringLiteral("chkBackColor"));
    m_values->setObjectName(QStringLiteral("FlexColor"));
    m_values->setHorizontalHeaderLabels(front::GridHeadings(kColourHeader));
    m_values->verticalHeader()->hide();
    m_values->horizontalHeader()->setStretchLastSection(true);
    // Column 3 takes the remaining width, because the last section stretches.
    m_values->setColumnWidth(0, 50);
    m_values->setColumnWidth(1, 150);
    m_values->setColumnWidth(2, 170);
    // A colour cell opens the picker on a click, or on Enter.
    connect(m_values, &QTableWidget::cellClicked, this, &FormRowColors::pickColour);
    m_values->installEventFilter(this);
    // Only edits to the value column can fill the trailing blank row, so only they may call for a
    // new one.
    connect(m_values, &QTableWidget::cellChanged, this, [this](int, int column) {
        if (column == 1)
            keepEmptyRow();
    });
    // Ticking or unticking either box repaints every row, so the preview always matches the boxes.
    for (QCheckBox* box : {m_fore, m_back})
        connect(box, &QCheckBox::toggled, this, [this] {
            for (int r = 0; r < m_values->rowCount(); ++r)
                paintRow(r);
        });

    m_commands.connect(front::MakeCommand(*this, "cmdContinue", kConfirmCaption), [this] { save(); });
    m_commands.connect(front::MakeCommand(*this, "cmdCancel", kCancelCaption), [this] { reject(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(front::MakeLabel(*this, kColourKindLabel));
    layout->addWidget(m_fore);
    layout->addWidget(m_back);
    layout->addWidget(front::MakeLabel(*this, kColourColumnLabel));
    layout->addWidget(m_column);
    layout->addWidget(front::MakeLabel(*this, kColourValuesLabel));
    layout->addWidget(m_values, 1);
    layout->addWidget(front::MakeLabel(*this, kColourHint, "lblColourHint"));
    layout->addLayout(front::ButtonRow(*this, {"cmdContinue", "cmdCancel"}));
    resize(620, 420);

    // The items are grid columns 1 on, each with its grid column index as data; index -1 leaves
    // nothing chosen until a stored rule selects one.
    for (int c = 1; c < grid.Cols(); ++c)
        m_column->addItem(grid.TextMatrix(0, c), c);
    m_column->setCurrentIndex(-1);
    m_commands.run([this] {
        const RowColourRule stored = LoadRowColors(m_session.DtEn, m_reportID);
        // Bit 1 of the stored type stands for the foreground colour, and bit 2 for the background
        // colour, the same bits rule() writes.
        m_fore->setChecked(stored.type & 1);
        m_back->setChecked(stored.type & 2);
        for (const RowColourRule::Value& v : stored.values)
            addRow(v.value.toText(), v.foreColor, v.backColor);
        // When the stored column is not in the list, findData gives -1 and nothing is chosen.
        m_column->setCurrentIndex(m_column->findData(stored.gridColumn));
    });
    // A report without colours shows one empty row and nothing ticked.
    if (m_values->rowCount() == 0) {
        m_fore->setChecked(false);
        m_back->setChecked(false);
    }
    keepEmptyRow();
}

bool FormRowColors::DefineColors()
{
    m_saved = false;
    m_windows.show(*this, true);
    return m_saved;
}

void FormRowColors::addRow(const QString& value, quint32 foreColor, quint32 backColor)
{
    // Signals are blocked so that the cells inserted here do not raise cellChanged and call
    // keepEmptyRow again.
    const QSignalBlocker blocker(m_values);
    const int row = m_values->rowCount();
    m_values->insertRow(row);
    auto* number = new QTableWidgetItem(QString::number(row + 1));
    // The row number can't be selected or edited.
    number->setFlags(Qt::ItemIsEnabled);
    m_values->setItem(row, 0, number);
    m_values->setItem(row, 1, new QTableWidgetItem(value));
    for (const auto& [column, colour] : {std::pair{2, foreColor}, std::pair{3, backColor}}) {
        auto* cell = new QTableWidgetItem;
        // Colour cells can be selected but not edited, so their value changes only through
        // pickColour.
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        ShowColour(*cell, colour);
        m_values->setItem(row, column, cell);
    }
    paintRow(row);
}

void FormRowColors::paintRow(int row)
{
    QTableWidgetItem* value = m_values->item(row, 1);
    // The value item can be missing while a row is still being filled, so this returns early.
    if (!value)
        return;
    // Blocking signals keeps these role changes from raising cellChanged.
    const QSignalBlocker blocker(m_values);
    value->setData(Qt::ForegroundRole,
                   m_fore->isChecked() ? QVariant(front::OleColor(m_values->item(row, 2)->data(kColourRole).toUInt()))
                                       : QVariant());
    value->setData(Qt::BackgroundRole,
                   m_back->isChecked() ? QVariant(front::OleColor(m_values->item(row, 3)->data(kColourRole).toUInt()))
                                       : QVariant());
}

void FormRowColors::keepEmptyRow()
{
    const int last = m_values->rowCount() - 1;
    // A new row is added only when the table is empty or its last value isn't blank. Typing "5"
    // into the blank last row adds another blank row, while clearing it adds nothing. The new row
    // gets the colours 0 and 0xFFFFFF.
    if (last < 0 || !m_values->item(last, 1)->text().trimmed().isEmpty())
        addRow(QString(), 0, 0xFFFFFF);
}

void FormRowColors::pickColour(int row, int column)
{
    if (column != 2 && column != 3)
        return;
    QTableWidgetItem* cell = m_values->item(row, column);
    // The picker opens on the cell's current colour; cancelling leaves the cell as it was.
    QColorDialog picker(front::OleColor(cell->data(kColourRole).toUInt()), this);
    picker.setObjectName(QStringLiteral("cmdlg"));
    if (m_windows.show(picker, true) != QDialog::Accepted)
        return;
    const quint32 ole =
        front::ToOleColor(picker.selectedColor().isValid() ? picker.selectedColor() : picker.currentColor());
    ShowColour(*cell, ole);
    paintRow(row);
}

RowColourRule FormRowColors::rule() const
{
    RowColourRule rule;
    // With no column chosen, the stored column is -1.
    rule.gridColumn = m_column->currentIndex() < 0 ? -1 : m_column->currentData().toInt();
    rule.type = (m_fore->isChecked() ? 1 : 0) + (m_back->isChecked() ? 2 : 0);
    for (int r = 0; r < m_values->rowCount(); ++r) {
        // The digits are made ASCII before parsing, so "۱۲" is read as 12. Blank rows, including
        // the trailing one, are skipped.
        const QString value = text::AsciiDigits(m_values->item(r, 1)->text()).trimmed();
        if (value.isEmpty())
            continue;
        // A value that fails to parse becomes a default Number; save() refuses such values before
        // this point.
        rule.values.append({Number::Parse(value).value_or(Number()), m_values->item(r, 2)->data(kColourRole).toUInt(),
                            m_values->item(r, 3)->data(kColourRole).toUInt()});
    }
    return rule;
}

void FormRowColors::save()
{
    QSet<QString> seen; // the values as numbers: "1", "01" and "۱" are one
    for (int r = 0; r < m_values->rowCount(); ++r) {
        // These checks run before rule() is called, so nothing is stored while any check fails.
        const QString value = m_values->item(r, 1)->text().trimmed();
        if (value.isEmpty())
            continue;
        // The stored values are numbers: a text would be kept as 0.
        const std::optional<Number> number = Number::Parse(text::AsciiDigits(value));
        if (!number) {
            m_prompter.ShowMessage(front::kErrorTitle, kColourValueNotNumberMessage.arg(value));
            // The cell that failed is made current so it can be corrected.
            m_values->setCurrentCell(r, 1);
            return;
        }
        if (seen.contains(number->toText())) {
            m_prompter.ShowMessage(front::kErrorTitle, kRepeatedValueMessage);
            return;
        }
        seen.insert(number->toText());
    }
    SaveRowColors(m_session.DtEn, m_reportID, rule());
    m_saved = true;
    accept();
}

bool FormRowColors::eventFilter(QObject* watched, QEvent* event)
{
    // Enter or Return on a colour cell opens the picker and is consumed; on any other cell the key
    // keeps its normal effect.
    if (watched == m_values && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int column = m_values->currentColumn();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (column == 2 || column == 3)) {
            pickColour(m_values->currentRow(), column);
            return true;
        }
    }
    // Delete in the column chooser clears the choice, so saving then stores the column as -1.
    if (watched == m_column && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        m_column->setCurrentIndex(-1);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kelvo::presentation
