#pragma once

#include "platform/db/Backend.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>

#include <memory>
#include <optional>

namespace kelvo::db {

// The statement log. With KELVO_SQL_LOG naming a file, every statement a
// connection of the process sends is appended to that file as one JSON
// object a line: "time" (when it was sent), "dialect" ("tsql" for the SQL Server forms, which
// the embedded store takes too; "plsql" for Oracle), "text" (with its "?"
// marks: bound values are never written, passwords are masked), "ms", and
// "rows" or "error". Off, it costs one check a statement.
class StatementLog {
public:
    // The log of this process; null when KELVO_SQL_LOG is not set.
    static StatementLog* instance();

    void write(const QDateTime& sent, bool oracle, const QString& text, qint64 ms, std::optional<qint64> rows,
               const QString& error);

private:
    explicit StatementLog(const QString& path);
    struct File;
    std::unique_ptr<File> m_file;
};

// One statement being timed: its line is written when it ends.
class LoggedStatement {
public:
    LoggedStatement(bool oracle, QString text);
    void succeeded(std::optional<qint64> rows);
    void failed(const QString& error);

private:
    bool m_oracle;
    QString m_text;
    QDateTime m_sent;
    QElapsedTimer m_clock;
};

// The cursor with its statement's line written once its rows are read (or
// the cursor is dropped): the time until then and the rows read.
std::unique_ptr<Cursor> LoggedCursor(std::unique_ptr<Cursor> rows, LoggedStatement statement);

} // namespace kelvo::db
