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

// A request the system refuses: its Persian message tells the user why, and
// is shown as it is.
class UserError : public Failure {
public:
    explicit UserError(const QString& message) : Failure(message.toStdString(), message) {}
    QString details() const override { return {}; }
};

// A file or printer that could not be written; what() says why.
class OutputError : public Failure {
public:
    explicit OutputError(const std::string& what) : Failure(what) {}
};

} // namespace kelvo
