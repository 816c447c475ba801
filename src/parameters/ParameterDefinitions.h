#pragma once

#include "repository/ReportParameters.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace kelvo::db {
class Connection;
}
namespace kelvo::query {
struct QueryTableList;
}

// The parameter windows' rules: which view boxes a control kind uses, the
// numbers typed into boxes, the checks before a save, and the columns of the
// report's query from which parameters are created.
namespace kelvo::parameters {

// Which view boxes a control kind uses.
enum class ViewBoxes { None, Major, Both };
ViewBoxes ViewBoxesOf(std::optional<int> controlTypeID);

// A number typed into a box: its leading decimal number (Persian digits
// read as such), 0 when the text does not start with one or it does not fit.
int BoxNumber(const QString& text);
// The same without its sign.
int AbsoluteBoxNumber(const QString& text);

// Why a parameter cannot be saved, and the control to put the focus on.
struct Refusal {
    QString message;
    const char* control;
};
// The checks before a save, in their order, on a definition whose row span
// has had RaiseRowSpan applied; none when it may be saved.
std::optional<Refusal> CheckParameter(const repository::ParameterDefinition& parameter,
                                      const repository::FormGrid& grid);
// A multi-choice list is never lower than repository::kMultiListMinRows rows.
void RaiseRowSpan(repository::ParameterDefinition& parameter);

// A column of the visual design as the automatic creation lists it: its
// number is table × 1000 + column (both from 1).
struct DesignColumn {
    int number = 0;
    QString text;          // table description "_" column description
    bool selected = false; // an item of the select list
};
// Every column of every table of the design, in table and column order.
QList<DesignColumn> DesignColumns(const query::QueryTableList& tables);
// The tables of the report's stored query with all their columns, those it
// selects marked, as the query designer models them.
query::QueryTableList StoredQueryTables(db::Connection& db, qint32 reportID);
int DesignColumnNumber(int table, int column);
int DesignColumnTable(int number);
int DesignColumnColumn(int number);
} // namespace kelvo::parameters
