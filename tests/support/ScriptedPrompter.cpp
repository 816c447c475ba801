/*
 * Records every question, message and error in m_entries, in the order they come. Questions are
 * answered from the queue that answerYes, answerNo and answerCancel fill. entriesOf filters that
 * record by kind. clear empties the queue, the record and the count of unexpected questions.
 */
#include "support/ScriptedPrompter.h"

namespace kelvo::front {

QList<ScriptedPrompter::Entry> ScriptedPrompter::entriesOf(Kind kind) const
{
    QList<Entry> result;
    for (const Entry& e : m_entries)
        if (e.kind == kind)
            result.append(e);
    return result;
}

void ScriptedPrompter::clear()
{
    m_answers.clear();
    m_entries.clear();
    m_unexpected = 0;
}

YesNoAnswer ScriptedPrompter::presentYesNo(const QString& title, const QString& question)
{
    // Cancel is both the answer given when no answer is queued and the answer recorded for that
    // question.
    YesNoAnswer answer = YesNoAnswer::Cancel;
    if (m_answers.isEmpty())
        ++m_unexpected;
    else
        answer = m_answers.dequeue();
    m_entries.append({Kind::Question, title, question, {}, {}, answer});
    return answer;
}

void ScriptedPrompter::presentMessage(const QString& title, const QString& message)
{
    m_entries.append({Kind::Message, title, message, {}, {}, YesNoAnswer::Cancel});
}

void ScriptedPrompter::presentError(const ErrorReport& report)
{
    m_entries.append({Kind::Error, report.caption, report.message, report.details, report.title, YesNoAnswer::Cancel});
}

} // namespace kelvo::front
