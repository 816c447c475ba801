#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QWidget;

namespace kelvo::db {
class Connection;
}

namespace kelvo::front {

// Runs database work on a worker thread over a connection of its own (the
// provider and connection string of `like`), so that the window's thread
// stays free: the window keeps being painted and the wait cursor shows, and
// when the work takes more than a moment a modal indicator offers to stop
// it. Returns when the work is done, rethrowing what it threw. Throws
// db::CancelledError at once when the user stops it or the window is
// closed: the statement is cancelled and the worker ends by itself, never
// waited for. The work may outlive the call, so it holds what it needs by
// value.
void RunOffWindowThread(QWidget& window, const db::Connection& like, std::function<void(db::Connection&)> work);

// The same for work that gives a value, which the call returns.
template <class Work>
auto OffWindowThread(QWidget& window, const db::Connection& like, Work work)
{
    using Result = std::invoke_result_t<Work&, db::Connection&>;
    if constexpr (std::is_void_v<Result>) {
        RunOffWindowThread(window, like, std::move(work));
    } else {
        auto result = std::make_shared<std::optional<Result>>();
        RunOffWindowThread(window, like,
                           [work = std::move(work), result](db::Connection& c) mutable { result->emplace(work(c)); });
        return std::move(**result);
    }
}

} // namespace kelvo::front
