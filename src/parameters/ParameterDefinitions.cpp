/*
 * Holds the rules behind the parameter windows plus one database read. StoredQueryTables rebuilds
 * a report's query model, DesignColumns flattens its tables into numbered entries, and
 * DesignColumnTable and DesignColumnColumn decode those numbers again.
 */
#include "parameters/ParameterDefinitions.h"

#include "parameters/Messages.h"
#include "query/QueryModel.h"
#include "repository/StoredQuery.h"
#include "text/PersianText.h"
#include "text/TextPrimitives.h"

#include <cstdlib>
#include <limits>

namespace kelvo::parameters {

namespace {

// Column numbers can be decoded only while a table has fewer than 1000 columns. For example, table
// 2, column 15 gives 2015, which splits back into 2 and 15.
constexpr int kDesignColumnBase = 1000;

} // namespace

ViewBoxes ViewBoxesOf(std::optional<int> controlTypeID)
{
    if (!controlTypeID)
        return ViewBoxes::None;
    switch (*controlTypeID) {
    case repository::kDropDownControl:
        return ViewBoxes::Major;
    case repository::kMultiListControl:
    case repository::kSelectorControl:
    case repository::kTreeSelectorControl:
    case repository::kSearchSelectorControl:
        return ViewBoxes::Both;
    default:
        return ViewBoxes::None;
    }
}

int BoxNumber(const QString& text)
{
    int n = 0;
    // Persian digits become ASCII before the leading number is taken. When ToInt32 fails, as for
    // text with no leading number or a number beyond int, the result is 0.
    return text::ToInt32(text::LeadingNumber(text::AsciiDigits(text)), n) ? n : 0;
}

int AbsoluteBoxNumber(const QString& text)
{
    const int n = BoxNumber(text);
    // The lowest int has no positive counterpart, so std::abs would overflow on it; that value
    // maps to 0 instead.
    return n == std::numeric_limits<int>::min() ? 0 : std::abs(n);
}

void RaiseRowSpan(repository::ParameterDefinition& parameter)
{
    // Only the multi-choice list is raised. Other control kinds keep their row span, even one of
    // zero, for CheckParameter to refuse.
    if (parameter.controlTypeID == repository::kMultiListControl && parameter.rowSpan < repository::kMultiListMinRows)
        parameter.rowSpan = repository::kMultiListMinRows;
}

std::optional<Refusal> CheckParameter(const repository::ParameterDefinition& p, const repository::FormGrid& grid)
{
    // The first failing check wins, and the second member names the control that receives the
    // focus.
    if (p.name.trimmed().isEmpty())
        return Refusal{kNoTitleMessage, "txtName"};
    if (grid.columns <= 0)
        return Refusal{kNoFormColumnsMessage, "cmdReportForm"};
    if (p.colSpan <= 0)
        return Refusal{kNoColSpanMessage, "txtColSpan"};
    if (p.rowSpan <= 0)
        return Refusal{kNoRowSpanMessage, "txtRowSpan"};
    if (grid.columnWidth <= 0)
        return Refusal{kNoColumnWidthMessage, "cmdReportForm"};
    if (grid.rowHeight <= 0)
        return Refusal{kNoRowHeightMessage, "cmdReportForm"};
    // Reached only when both values are positive, so it compares real sizes.
    if (grid.columns < p.colSpan)
        return Refusal{kColSpanTooLongMessage, "txtColSpan"};
    return std::nullopt;
}

query::QueryTableList StoredQueryTables(db::Connection& db, qint32 reportID)
{
    query::QueryStores design;
    design.clauses.EQuery = repository::LoadStoredQuery(db, reportID).english;
    // The stored English text is split into its clauses before the model is rebuilt from them
    // against the database.
    query::SplitEnglishQuery(design.clauses);
    query::RebuildQueryModel(design, db);
    return design.tables;
}

QList<DesignColumn> DesignColumns(const query::QueryTableList& tables)
{
    QList<DesignColumn> columns;
    // The loops count from 1, so the first column of the first table gets 1001.
    for (int t = 1; t <= tables.count(); ++t) {
        const query::QueryTable& table = tables.tables[t - 1];
        for (int c = 1; c <= table.ColumnCount(); ++c) {
            const query::QueryColumn& column = table.Columns[c - 1];
            columns.append({DesignColumnNumber(t, c), table.Description + u'_' + column.Description, column.Selected});
        }
    }
    return columns;
}

int DesignColumnNumber(int table, int column)
{
    return table * kDesignColumnBase + column;
}

int DesignColumnTable(int number)
{
    return number / kDesignColumnBase;
}

int DesignColumnColumn(int number)
{
    return number % kDesignColumnBase;
}

} // namespace kelvo::parameters
