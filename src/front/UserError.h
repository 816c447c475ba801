#pragma once

#include <QString>

#include <stdexcept>

namespace kelvo::front {

// A request the system refuses: its Persian message tells the user why, and
// is shown as it is.
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A file or printer that could not be written; what() says why.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kelvo::front
