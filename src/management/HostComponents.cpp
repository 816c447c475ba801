/*
 * Starts two host automation components with the current connection and identity.
 * ShowReportTemplate creates the template by its registered name, sets its properties, then calls
 * Load with the report and Show. RunFormGenerator creates the generator from its component file
 * under the base path and stops quietly when that yields nothing. Otherwise it sets its properties
 * and opens the form type either on one report or empty.
 */
#include "management/HostComponents.h"

#include "front/HostContext.h"
#include "front/PublicClasses.h"
#include "platform/automation/ComponentRegistry.h"

namespace kelvo::management {

void ShowReportTemplate(automation::ComponentRegistry& registry, const front::HostContext& c, qint32 reportID)
{
    std::unique_ptr<automation::Dispatch> component = registry.create(kTemplateProgId);
    component->putProperty(QStringLiteral("ConnectionString"), c.CurrentConnectionString);
    component->putProperty(QStringLiteral("OleConnectionString"), c.CurrentConnectionString);
    component->putProperty(QStringLiteral("UserID"), c.CurrentUserID);
    component->putProperty(QStringLiteral("FormID"), kTemplateFormNumber);
    // All properties are set before Load and Show are called.
    component->callWith(QStringLiteral("Load"), {reportID});
    component->callWith(QStringLiteral("Show"));
}

void RunFormGenerator(automation::ComponentRegistry& registry, front::Prompter& prompter, const front::HostContext& c,
                      qint32 formType, std::optional<qint32> reportID)
{
    std::unique_ptr<automation::Dispatch> generator =
        front::CreateComponentFromFile(registry, c.BasePath, kFormGeneratorFile, prompter);
    // A null result means creation failed and, per the helper's contract, the user has already
    // been told.
    if (!generator)
        return;
    generator->putProperty(QStringLiteral("OleConnectionString"), c.CurrentConnectionString);
    generator->putProperty(QStringLiteral("UserID"), c.CurrentUserID);
    generator->putProperty(QStringLiteral("PositionID"), c.CurrentPositionID);
    generator->putProperty(QStringLiteral("EmployeeID"), c.CurrentEmployeeID);
    // View receives a filter built from the identifier, e.g. report 42 gives "ID=42", plus an
    // empty third argument; ClearShow receives only the form type and an empty string.
    if (reportID)
        generator->callWith(QStringLiteral("View"),
                            {formType, QString(QStringLiteral("ID=") + QString::number(*reportID)), QString()});
    else
        generator->callWith(QStringLiteral("ClearShow"), {formType, QString()});
}

} // namespace kelvo::management
