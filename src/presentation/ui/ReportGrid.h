#pragma once

#include "presentation/RowShaping.h"

#include <QString>
#include <QTableView>

class QStyledItemDelegate;

namespace kelvo::presentation {

class ResultModel;

// A result grid as callers read it: row 0 holds the headings and column 0
// the row numbers, so cell (r, c) of the result is TextMatrix(r + 1, c + 1).
// It stays the same object between commands; its rows are those the model
// shows. A tree's rows show indented under their parents, with a branch
// arrow (and the keys + and -) to open and close them.
class ReportGrid final : public QTableView {
    Q_OBJECT
public:
    explicit ReportGrid(QWidget* parent = nullptr);

    void setResultModel(ResultModel* model);
    ResultModel* resultModel() const { return m_model; }

    // A cell's text as stored (numbers ungrouped, dates as they came): what
    // the shaping windows compare and store.
    QString TextMatrix(int row, int column) const;
    // Rows with the heading row; columns with the row-number column.
    int Rows() const;
    int Cols() const;
    // Alignment code of a grid column (1 left, 4 centre, 7 right).
    int ColAlignment(int column) const;
    // Width of a grid column in twips (15 to a pixel).
    int ColWidth(int column) const;
    void setColWidth(int column, int twips);
    // Colours the rows the rule names; an empty rule colours none.
    void setRowColours(const RowColourRule& rule);
    // The colours of a model row; none when the rule does not colour it.
    std::optional<RowColours> coloursOf(int row) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Hides the columns the presentation does not draw and indents a tree's first column.
    void showPresentation();

    ResultModel* m_model = nullptr;
    RowColourRule m_colours;
    QStyledItemDelegate* m_treeDelegate;
    int m_treeColumn = -1; // the column the tree delegate paints
};

} // namespace kelvo::presentation
