#pragma once

#include "repository/ReportSearch.h"

#include <QAbstractTableModel>

namespace kelvo::management {

// The search window's result list: row number, title, subsystem, group,
// notes and the report's number, one row per report found.
class FoundReportsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColRow, ColTitle, ColSystem, ColGroup, ColNotes, ColID, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // Shown in the order of the column the list is sorted by.
    void setReports(QList<repository::FoundReport> reports);
    const QList<repository::FoundReport>& reports() const { return m_reports; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // By the row number: the order found; by the number: numerically; by
    // any other column: its text in Persian order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void applySort();

    QList<repository::FoundReport> m_found; // in the order the search gave
    QList<repository::FoundReport> m_reports;
    int m_sortColumn = ColRow;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace kelvo::management
