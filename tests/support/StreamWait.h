#pragma once

// Waiting for a row stream to end in tests.
#include "platform/db/RowStream.h"

#include <QEventLoop>
#include <QTimer>

namespace kelvo::test {

// Runs the event loop until the stream has finished, failed or been
// cancelled (at most `limitMs`).
inline void WaitForStream(db::RowStream& stream, int limitMs = 10000)
{
    QEventLoop loop;
    QObject::connect(&stream, &db::RowStream::finished, &loop, &QEventLoop::quit);
    QObject::connect(&stream, &db::RowStream::failed, &loop, &QEventLoop::quit);
    QObject::connect(&stream, &db::RowStream::cancelled, &loop, &QEventLoop::quit);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace kelvo::test
