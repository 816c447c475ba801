#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelvo::db {
class Connection;
}

namespace kelvo::presentation {

// The headings a query's result columns take from the dictionary: a column
// the select list names without an alias ("Code", "p.Name", or one that "*"
// brings), when it is a described column of a table the query reads, shows
// the dictionary's Persian words. An alias always wins; anything else keeps
// its name.
class DictionaryHeadings {
public:
    // Reads the first select list of the query and the words it needs.
    static DictionaryHeadings Of(db::Connection& db, const QString& query);

    // The headings for the result's column names, in their order (row
    // expressions' columns after them keep theirs).
    QStringList applied(const QStringList& columns) const;

private:
    QList<std::optional<QString>> m_items; // by select item, when the list has no "*"
    bool m_star = false;
    QSet<QString> m_aliases;          // case-folded aliases the list gives
    QHash<QString, QString> m_byName; // case-folded column name -> words, for a list with "*"
};

} // namespace kelvo::presentation
