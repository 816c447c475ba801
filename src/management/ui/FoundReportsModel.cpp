/*
 * A table model for search results that keeps m_found in the order the search returned and
 * m_reports in the order shown. setReports and sort both rebuild m_reports from m_found inside a
 * model reset, so a sort never builds on an earlier one and views never keep stale rows.
 */
#include "management/ui/FoundReportsModel.h"

#include "text/Collation.h"

#include <algorithm>

namespace kelvo::management {

void FoundReportsModel::setReports(QList<repository::FoundReport> reports)
{
    beginResetModel();
    // The current sort column and order carry over, so new results appear already sorted.
    m_found = std::move(reports);
    applySort();
    endResetModel();
}

void FoundReportsModel::sort(int column, Qt::SortOrder order)
{
    // Reset, so that no row stays chosen under another report.
    beginResetModel();
    // A column outside the model, such as -1, falls back to ColRow, which is the found order.
    m_sortColumn = column >= 0 && column < ColumnCount ? column : int(ColRow);
    m_sortOrder = order;
    applySort();
    endResetModel();
}

void FoundReportsModel::applySort()
{
    using repository::FoundReport;
    // Because this copies from m_found each time, sorting by title and then by row number again
    // gives back the search order.
    m_reports = m_found;
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    if (m_sortColumn == ColID) {
        std::stable_sort(m_reports.begin(), m_reports.end(), [descending](const FoundReport& a, const FoundReport& b) {
            // Stable, so reports with equal ids keep their found order.
            return descending ? a.id > b.id : a.id < b.id;
        });
        return;
    }
    if (m_sortColumn == ColRow) {
        if (descending)
            std::reverse(m_reports.begin(), m_reports.end());
        return;
    }
    const int column = m_sortColumn;
    text::SortByText(
        m_reports,
        [column](const FoundReport& r) {
            // Only ColTitle, ColSystem, ColGroup and ColNotes reach here, because m_sortColumn is
            // always in range and ColRow and ColID returned above.
            return column == ColTitle    ? r.title
                   : column == ColSystem ? r.system
                   : column == ColGroup  ? r.group
                                         : r.notes;
        },
        descending);
}

int FoundReportsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_reports.size());
}

int FoundReportsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FoundReportsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_reports.size())
        return {};
    const bool centred = index.column() == ColRow || index.column() == ColID;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(centred ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const repository::FoundReport& r = m_reports[index.row()];
    switch (index.column()) {
    case ColRow:
        // Counts the shown position, so the numbers read 1, 2, 3 down the list whatever the sort.
        return index.row() + 1;
    case ColTitle:
        return r.title;
    case ColSystem:
        return r.system;
    case ColGroup:
        return r.group;
    case ColNotes:
        return r.notes;
    case ColID:
        return r.id;
    default:
        return {};
    }
}

QVariant FoundReportsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    static const QStringList headings{QStringLiteral("رديف"), QStringLiteral("عنوان"),   QStringLiteral("سيستم"),
                                      QStringLiteral("گروه"), QStringLiteral("ملاحظات"), QStringLiteral("شماره")};
    // value() gives an empty string for any section past the six headings.
    return headings.value(section);
}

} // namespace kelvo::management
