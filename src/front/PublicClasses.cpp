/*
 * Registers the two automation classes with their factories, and wraps component-file creation so
 * a missing component becomes a user message rather than an exception.
 */
#include "front/PublicClasses.h"

#include "front/KelvoReportGenCls.h"
#include "front/classMSHFlex.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/ComponentCreation.h"

namespace kelvo::front {

void RegisterPublicClasses(automation::ComponentRegistry& registry, const PublicClassHosts& hosts)
{
    // hosts is captured by value, so every object created later gets the hosts given at
    // registration and works on ProcessSession().
    registry.registerComponent(KelvoReportGenCls::ProgId,
                               [hosts] { return std::make_unique<KelvoReportGenCls>(ProcessSession(), hosts); });
    registry.registerComponent(classMSHFlex::ProgId, [] { return std::make_unique<classMSHFlex>(); });
}

std::unique_ptr<automation::Dispatch> CreateComponentFromFile(automation::ComponentRegistry& registry,
                                                              const QString& basePath, const QString& componentFileName,
                                                              Prompter& prompter)
{
    try {
        return automation::CreateFromComponentFile(registry, basePath, componentFileName);
    } catch (const automation::AutomationError& e) {
        // Only ErrCannotCreateObject becomes the message; other automation errors are rethrown
        // unchanged, and other exception types are not caught.
        if (e.number() != automation::ErrCannotCreateObject)
            throw;
        prompter.ShowMessage(kErrorTitle, kMissingComponentFileMessage);
        // Callers must handle a null result.
        return nullptr;
    }
}

} // namespace kelvo::front
