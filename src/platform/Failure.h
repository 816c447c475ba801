#pragma once

#include <QString>

#include <stdexcept>
#include <string>

namespace kelvo {

// A failure the user is told of, the one type the windows' command runner
// and the C interface catch; every other failure derives from it. It
// carries the Persian message that says what went wrong (empty when the
// message of the work that failed says it best), the details a reader of
// the error dialog needs, and the error number the dialog shows. A failure
// without details is told as a plain message.
class Failure : public std::runtime_error {
public:
    // The number of a failure that names none: the automation layer's
    // "Automation error" (ErrAutomation).
    static constexpr qint64 kOtherFailure = 440;

    explicit Failure(const std::string& what, QString message = {})
        : std::runtime_error(what), m_message(std::move(message))
    {
    }

    const QString& message() const { return m_message; }
    virtual QString details() const { return QString::fromUtf8(what()); }
    virtual qint64 errorNumber() const { return kOtherFailure; }

private:
    QString m_message;
};

} // namespace kelvo
