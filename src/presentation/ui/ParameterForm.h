#pragma once

#include "presentation/ReportDefinition.h"
#include "presentation/RunStatement.h"

#include <QDialog>

#include <functional>

namespace kelvo::db {
class Connection;
}
namespace kelvo::front {
class Prompter;
}

namespace kelvo::presentation {

// The form on which a report asks for its shown parameters: a grid of the
// report's form columns of equal width and rows of its row height, each
// parameter's control in form order spanning ColSpan columns and RowSpan
// rows under its title. The control type picks the control: a text box (a
// number box for a numeric type), the Persian date box, a selector over the
// parameter's views, a list of several choices (types 4 and 1007), a check
// box. OK refuses a date that is not one and a shown parameter left empty,
// naming them, and asks before running a from-date after its to-date;
// Cancel asks nothing. Values fed by a calling report start in their
// controls.
class ParameterForm final : public QDialog {
    Q_OBJECT
public:
    ParameterForm(const ReportDefinition& definition, db::Connection& connection, front::Prompter& prompter,
                  const ParameterValues& fed = {}, QWidget* parent = nullptr);
    ~ParameterForm() override;

    // The values as the controls hold them, hidden parameters with what was
    // fed to them. Throws RunError for a value of the wrong kind.
    ParameterValues values() const;
    // The shown parameters with the values as their controls show them
    // ("از تاريخ: 1403/01/01، واحد: فروش"), for the report's caption.
    QString valuesCaption() const;
    // The parameter whose control the user must still fill; none when all are.
    const ReportParameter* firstEmpty() const;

    void accept() override;

private:
    struct Entry {
        const ReportParameter* parameter;
        QWidget* control;
        std::function<QVariantList()> read;
        std::function<QString()> shown; // the value as the control shows it
    };
    QWidget* makeControl(const ReportParameter& parameter, Entry& entry, const QVariantList& fed);
    QWidget* controlOf(const ReportParameter* parameter) const;
    // A from-date after its to-date runs only when the user says so.
    bool rangesConfirmed();

    const ReportDefinition& m_definition;
    db::Connection& m_connection;
    front::Prompter& m_prompter;
    ParameterValues m_fed;
    QList<Entry> m_entries;
};

// The shown parameters with the values a caller gave them, as the caption
// of a run that asked nothing ("مشتري: 12").
QString FedValuesCaption(const ReportDefinition& definition, const ParameterValues& values);

// The values of the shown parameters a report's form was last accepted with
// in this program's session, per catalogue and report: the form starts with
// them the next time it asks (values fed by a caller still win).
ParameterValues RememberedValues(const db::Connection& connection, const ReportDefinition& definition);
void RememberValues(const db::Connection& connection, const ReportDefinition& definition,
                    const ParameterValues& values);

} // namespace kelvo::presentation
