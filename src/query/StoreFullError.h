#pragma once

#include "platform/Failure.h"

#include <QString>

namespace kelvo::query {

// A list of the query being designed that is full; %1: how many it holds.
inline const QString kListFullMessage = QStringLiteral("اين فهرست حداكثر %1 قلم ميپذيرد؛ قلم ديگري افزوده نشد.");

// Raised when an item is added to a list that is already at its capacity
// (1000 select items, 100 expression items); the list is left unchanged, and
// the user is told why nothing was added.
class StoreFullError : public Failure {
public:
    StoreFullError(const QString& listName, int capacity)
        : Failure(QStringLiteral("The %1 holds at most %2 items.").arg(listName).arg(capacity).toStdString(),
                  kListFullMessage.arg(capacity)),
          m_capacity(capacity)
    {
    }
    int capacity() const { return m_capacity; }
    QString details() const override { return {}; }

private:
    int m_capacity;
};

} // namespace kelvo::query
