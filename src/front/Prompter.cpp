/*
 * Applies the prompter's rules once and leaves each dialog to a subclass's present methods. Error
 * display builds an ErrorReport from caption, message, details and title, and can fill empty
 * details from the first recorded provider error.
 */
#include "front/Prompter.h"

#include "front/Messages.h"
#include "platform/Failure.h"

namespace kelvo::front {

YesNoAnswer Prompter::AskYesNo(const QString& title, const QString& question)
{
    return presentYesNo(title, question) == YesNoAnswer::Yes ? YesNoAnswer::Yes : YesNoAnswer::No;
}

void Prompter::ShowMessage(const QString& title, const QString& message)
{
    presentMessage(title, message);
}

void Prompter::DisplayError(bool checkProvider, const QString& message, const QString& details, const QString& title,
                            qint64 errorNumber)
{
    ErrorReport report{ErrorCaption(errorNumber), message, details, title};
    // Provider errors are consulted only when no details were given, the caller asked for them and
    // a source is set; an empty list leaves the details empty.
    if (details.isEmpty() && checkProvider && m_providerErrors) {
        const QList<db::ProviderError> errors = m_providerErrors->providerErrors();
        if (!errors.isEmpty())
            report.details = errors.first().description;
    }
    presentError(report);
}

void Prompter::DisplayError(const std::exception& error, const QString& message)
{
    // A Failure supplies its own details and number; any other exception uses what() as the
    // details under kOtherFailure.
    if (const auto* failure = dynamic_cast<const Failure*>(&error))
        DisplayError(false, message, failure->details(), kErrorTitle, failure->errorNumber());
    else
        DisplayError(false, message, QString::fromUtf8(error.what()), kErrorTitle, Failure::kOtherFailure);
}

// Example: -5 and 5 give the same caption, ending in 5.
QString Prompter::ErrorCaption(qint64 errorNumber)
{
    // qint64 holds the absolute value of every 32-bit error number.
    return QStringLiteral("خطاي شماره :  ") + QString::number(errorNumber < 0 ? -errorNumber : errorNumber);
}

} // namespace kelvo::front
