/*
 * Parses an OLE DB style connection string into ordered key/value pairs. Each value keeps its span
 * in the original text, so values can be replaced without touching anything else. readValue reads
 * one value, quoted or not, and reports what is wrong with it. The constructor keeps only the
 * first problem in the whole string, and checkSound turns it into a DbError. Key lookups ignore
 * case and return the first match. ProviderOfConnectionString cuts the first segment instead of
 * using the parsed pairs.
 */
#include "platform/db/ConnectionString.h"

#include "platform/db/DbError.h"
#include "platform/db/PasswordMask.h"

#include <QRegularExpression>

namespace kelvo::db {

namespace {

struct ReadValue {
    QString value;
    qsizetype end = 0; // just past the value (quotes included)
    QString problem;   // empty when the value is sound
};

// Reads one value starting at pos: a quoted value ends at its closing quote
// (a doubled quote stands for one) and only blanks may follow it before the
// next ";"; an unquoted one ends at the next ";".
ReadValue readValue(const QString& s, qsizetype& pos, const QString& key)
{
    // pos is advanced in place, so the caller resumes right after the value.
    while (pos < s.size() && s[pos].isSpace())
        ++pos;
    ReadValue read;
    if (pos < s.size() && (s[pos] == u'"' || s[pos] == u'\'')) {
        const QChar quote = s[pos++];
        bool closed = false;
        while (pos < s.size()) {
            if (s[pos] == quote) {
                // A doubled quote stands for one: 'it''s' reads as it's.
                if (pos + 1 < s.size() && s[pos + 1] == quote) {
                    read.value += quote;
                    pos += 2;
                    continue;
                }
                ++pos;
                closed = true;
                break;
            }
            read.value += s[pos++];
        }
        read.end = pos;
        // An unclosed quote runs to the end of the text; the value holds what was read so far.
        if (!closed) {
            read.problem = QStringLiteral("the quoted value of %1 is never closed").arg(key);
            return read;
        }
        // Pwd="a"b reports text after the closing quote, but pos still reaches the next ";" so
        // parsing continues.
        while (pos < s.size() && s[pos] != u';') {
            if (!s[pos].isSpace() && read.problem.isEmpty())
                read.problem = QStringLiteral("the value of %1 has text after its closing quote").arg(key);
            ++pos;
        }
        return read;
    }
    const qsizetype end = s.indexOf(u';', pos);
    const qsizetype stop = end < 0 ? s.size() : end;
    // For "Key= abc ;" the value is "abc", and the span is pulled back so it covers "abc" without
    // the trailing blank.
    read.value = s.mid(pos, stop - pos).trimmed();
    read.end = stop;
    while (read.end > pos && s[read.end - 1].isSpace())
        --read.end;
    pos = stop;
    return read;
}

} // namespace

ConnectionString::ConnectionString(const QString& text) : m_text(text)
{
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype eq = text.indexOf(u'=', pos);
        const qsizetype semi = text.indexOf(u';', pos);
        // A segment with no "=" before its ";" carries no pair: "junk;Key=v" skips "junk". When no
        // ";" remains either, the rest of the text is ignored.
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            if (semi < 0)
                break;
            pos = semi + 1; // a segment without "=" carries no pair
            continue;
        }
        const QString key = text.mid(pos, eq - pos).trimmed();
        pos = eq + 1;
        while (pos < text.size() && text[pos].isSpace())
            ++pos;
        // The span starts at the value or its opening quote, after the blanks.
        const qsizetype valueBegin = pos;
        ReadValue read = readValue(text, pos, key);
        if (m_problem.isEmpty() && !read.problem.isEmpty())
            m_problem = read.problem;
        // A value with an empty key is read and dropped, but its problem still counts.
        if (!key.isEmpty()) {
            m_pairs.append({key, read.value});
            m_valueSpans.append({valueBegin, read.end});
        }
        if (pos < text.size() && text[pos] == u';')
            ++pos;
    }
}

bool ConnectionString::contains(const QString& key) const
{
    for (const auto& p : m_pairs)
        if (p.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString ConnectionString::value(const QString& key) const
{
    for (const auto& p : m_pairs)
        if (p.first.compare(key, Qt::CaseInsensitive) == 0)
            return p.second;
    return {};
}

void ConnectionString::checkSound() const
{
    if (!m_problem.isEmpty())
        throw DbError(QStringLiteral("Invalid connection string: ") + m_problem + u'.');
}

QString ConnectionString::withValueReplaced(const QStringList& keys, const QString& oldValue,
                                            const QString& newValue) const
{
    QString out;
    qsizetype from = 0;
    for (qsizetype i = 0; i < m_pairs.size(); ++i) {
        const auto& [key, value] = m_pairs[i];
        // Each matching pair has its whole span, quotes included, replaced by newValue as given,
        // without any quoting added.
        if (!keys.contains(key, Qt::CaseInsensitive) || value.compare(oldValue, Qt::CaseInsensitive) != 0)
            continue;
        out += QStringView(m_text).mid(from, m_valueSpans[i].begin - from) + newValue;
        from = m_valueSpans[i].end;
    }
    return out + QStringView(m_text).mid(from);
}

QString ProviderOfConnectionString(const QString& connectionString)
{
    const qsizetype semi = connectionString.indexOf(u';');
    // A string with no ";" is refused, so "Provider=SQLite" alone throws; the message masks
    // passwords.
    if (semi < 0)
        throw DbError(QStringLiteral("Invalid connection string: no provider can be read from \"%1\" "
                                     "(expected Provider=…;…)")
                          .arg(MaskPasswords(connectionString)));
    ConnectionString(connectionString).checkSound();
    const QString segment = connectionString.left(semi);
    const qsizetype eq = segment.indexOf(u'=');
    if (eq < 0)
        throw DbError(QStringLiteral("Invalid connection string: the first segment \"%1\" names no provider")
                          .arg(MaskPasswords(segment)));
    // The text after the first "=" is taken verbatim, not trimmed or unquoted:
    // "Provider=SQLite;Data Source=x" gives "SQLite".
    return segment.mid(eq + 1);
}

} // namespace kelvo::db
