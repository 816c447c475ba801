/*
 * Registers and reads numbered captions. GetCaptionId normalises both texts and looks the caption
 * up by its English text. When no row matches, it has the stored procedure add the caption and
 * returns the procedure's return value as the new number. GetCaptionText and JoinedCaptionText
 * both prefer the Persian text to the English one. The first gets it with two queries; the second
 * reads it from a record that CaptionJoins has joined to both caption tables.
 */
#include "repository/Captions.h"

#include "platform/db/Connection.h"
#include "sql/SqlDialect.h"
#include "text/TextPrimitives.h"

namespace kelvo::repository {

namespace {

// Example: "  Name : " is trimmed to "Name :", loses the colon to become "Name ", and is trimmed
// again to "Name". "a::" keeps one colon.
QString NormaliseCaption(const QString& caption)
{
    QString text = text::TrimBlanks(caption);
    if (text.endsWith(u':'))
        text.chop(1);
    return text::TrimBlanks(text);
}

} // namespace

QString CaptionLookupStatement(const sql::Dialect& dialect)
{
    return QStringLiteral("Select * from tblKelvoCaption Where ") + dialect.matchesBound(QStringLiteral("EngCaption"));
}

int GetCaptionId(db::Connection& db, QString& persianCaption, QString& englishCaption)
{
    persianCaption = NormaliseCaption(persianCaption);
    englishCaption = NormaliseCaption(englishCaption);
    // The order matters. The English fallback reads the Persian text after it has already been
    // filled. If both were empty they stay empty, and the third check returns 0.
    if (persianCaption.isEmpty())
        persianCaption = englishCaption;
    if (englishCaption.isEmpty())
        englishCaption = persianCaption;
    if (englishCaption.isEmpty())
        return 0;

    // The caption is matched with like, as typed: "%", "_" and "[" stand for
    // themselves, and the two forms of ی, ک and the digits are one. It is
    // bound, so an apostrophe in it cannot break the statement.
    const sql::Dialect dialect = db.dialect();
    db::Recordset rs = db.openRecordset(CaptionLookupStatement(dialect), {dialect.boundLiteral(englishCaption)});
    if (rs.eof()) {
        const db::ProcedureResult result =
            db.callProcedure(QStringLiteral("spKelvoAddCaption"), {{QStringLiteral("@PVCaption"), persianCaption},
                                                                   {QStringLiteral("@EngCaption"), englishCaption}});
        // The procedure's return value is taken as the new caption's number.
        return result.returnValue.toInt();
    }
    int id = 0;
    // Only the leading number of the ID text is parsed, and id stays 0 unless ToInt32 assigns it.
    text::ToInt32(text::LeadingNumber(rs.text(QStringLiteral("ID"))), id);
    return id;
}

QString GetCaptionText(db::Connection& db, int captionNumber)
{
    db::Recordset persian =
        db.openRecordset(QStringLiteral("SELECT * from tblKelvoLangCaption Where CaptionID = ? AND LangID=?"),
                         {captionNumber, kPersianLanguage});
    // A Persian row whose caption is empty falls through to the English table, as though there
    // were no Persian row.
    if (!persian.eof()) {
        const QString text = persian.text(QStringLiteral("Caption"));
        if (!text.isEmpty())
            return text;
    }
    db::Recordset english =
        db.openRecordset(QStringLiteral("SELECT * from tblKelvoCaption Where ID = ?"), {captionNumber});
    if (!english.eof())
        return english.text(QStringLiteral("EngCaption"));
    return {};
}

QString CaptionJoins(const QString& alias)
{
    // QString::arg fills every %1 with the alias, then %2 with the language. Both joins are left
    // joins, so a record whose CaptionID has no caption rows is still read.
    return QStringLiteral(" Left Join tblKelvoLangCaption lc On lc.CaptionID = %1.CaptionID And lc.LangID = %2"
                          " Left Join tblKelvoCaption c On c.ID = %1.CaptionID")
        .arg(alias)
        .arg(kPersianLanguage);
}

QString JoinedCaptionText(const db::Recordset& rs)
{
    // As GetCaptionText: the Persian text when there is one.
    const QString persian = rs.text(QStringLiteral("PersianCaption"));
    return persian.isEmpty() ? rs.text(QStringLiteral("EnglishCaption")) : persian;
}

} // namespace kelvo::repository
