/*
 * Reads, saves and deletes a report's action buttons and their detail rows, using statement texts
 * from the parameters namespace. A button is a row naming a caption and a stored procedure; its
 * details are the values passed, kept in Seq order. SaveButton and DeleteButton each work inside
 * one transaction, committed only after every row has been written.
 */
#include "repository/ReportButtons.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "repository/ParameterStatements.h"

namespace kelvo::repository {

QList<ButtonEntry> ReportButtons(db::Connection& db, qint32 reportID)
{
    QList<ButtonEntry> buttons;
    for (db::Recordset rs =
             db.openRecordset(repository::parameters::ReportButtons(), {reportID}, db::CursorType::ForwardOnly);
         !rs.eof(); rs.moveNext())
        buttons.append({rs.value(QStringLiteral("ID")).toInt(), rs.text(QStringLiteral("Caption")),
                        rs.text(QStringLiteral("SPName"))});
    return buttons;
}

// The header's recordset lives in its own block, so it is closed before the detail query opens on
// the same connection.
std::optional<ButtonDefinition> LoadButton(db::Connection& db, qint32 buttonID)
{
    ButtonDefinition button;
    {
        db::Recordset rs = db.openRecordset(repository::parameters::Button(), {buttonID}, db::CursorType::ForwardOnly);
        if (rs.eof())
            return std::nullopt;
        button.id = buttonID;
        button.caption = rs.text(QStringLiteral("Caption"));
        button.procedure = rs.text(QStringLiteral("SPName"));
    }
    for (db::Recordset rs =
             db.openRecordset(repository::parameters::ButtonDetails(), {buttonID}, db::CursorType::ForwardOnly);
         !rs.eof(); rs.moveNext())
        button.values << rs.text(QStringLiteral("ParName"));
    return button;
}

// Matches the name exactly, not as a like pattern, and returns the view's ID column.
std::optional<int> StoredProcedureID(db::Connection& db, const QString& name)
{
    db::Recordset rs =
        db.openRecordset(repository::parameters::StoredProcedureByName(), {name}, db::CursorType::ForwardOnly);
    if (rs.eof())
        return std::nullopt;
    return rs.value(QStringLiteral("ID")).toInt();
}

namespace {

// The identifier of the button just inserted, for a driver that does not
// return it; never 0, which would write the details over another button's.
qint32 NewButtonId(db::Connection& db, const QVariantList& inserted)
{
    db::Recordset rs = db.openRecordset(repository::parameters::NewButtonId(), inserted, db::CursorType::ForwardOnly);
    const qint32 id = rs.eof() ? 0 : rs.value(QStringLiteral("ID")).toInt();
    if (id <= 0)
        throw db::DbError(QStringLiteral("The new button's row cannot be found."));
    return id;
}

} // namespace

// An id of 0 or less means a new button. The ID comes from the insert when the driver reports it,
// otherwise it is read back. Details are always replaced wholesale: detail i gets Seq i+1 and the
// type of the procedure's i-th parameter, or an empty type once the values outnumber the
// parameters.
qint32 SaveButton(db::Connection& db, qint32 reportID, const ButtonDefinition& button,
                  const QList<ProcedureParameterInfo>& parameters)
{
    db::Transaction transaction(db);
    qint32 id = button.id;
    if (id <= 0) {
        const QVariantList values{reportID, button.caption, button.procedure};
        const QVariant inserted =
            db.insert(repository::parameters::InsertButton(), values, QStringLiteral("ID")).lastInsertId;
        id = inserted.isNull() ? NewButtonId(db, values) : inserted.toInt();
    } else
        db.execute(repository::parameters::UpdateButton(), {button.caption, reportID, button.procedure, id});
    db.execute(repository::parameters::DeleteButtonDetails(), {id});
    for (qsizetype i = 0; i < button.values.size(); ++i)
        db.execute(repository::parameters::InsertButtonDetail(),
                   {id, int(i + 1), button.values[i], i < parameters.size() ? parameters[i].type : QString()});
    transaction.commit();
    return id;
}

// Details go first, then the button row they point at, within one transaction.
void DeleteButton(db::Connection& db, qint32 buttonID)
{
    db::Transaction transaction(db);
    db.execute(repository::parameters::DeleteButtonDetails(), {buttonID});
    db.execute(repository::parameters::DeleteButton(), {buttonID});
    transaction.commit();
}

} // namespace kelvo::repository
