#pragma once

#include "platform/Failure.h"

#include <QString>

namespace kelvo::front {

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

} // namespace kelvo::front
