/*
 * Tests caption lookup and registration against a temporary catalogue. GetCaptionId rewrites the
 * Persian and English strings it is given into their normalised form, then returns the id of a
 * matching caption or registers a new one. GetCaptionText reads a caption back by id. Each test
 * builds a fresh fixture, so tblKelvoCaption starts empty, and captionRows counts it directly to
 * show whether a lookup added a row.
 */
#include "repository/Captions.h"
#include "support/QStringPrinter.h"
#include "support/TempCatalogue.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::repository;

namespace {

struct Captions : ::testing::Test {
    test::TempCatalogue catalogue;
    // The connection belongs to catalogue and is declared after it, because members are
    // initialised in declaration order and catalogue must exist first.
    db::Connection& db = catalogue.connection();

    // Counts rows through the column alias n. The tests compare the count before and after a
    // lookup to prove that the lookup found a caption instead of inserting a second one.
    int captionRows() { return db.openRecordset("select count(*) as n from tblKelvoCaption").value("n").toInt(); }
};

} // namespace

TEST_F(Captions, NormalisationAndRegistration)
{
    struct Case {
        const char* persian;
        const char* english;
        const char* normalPersian;
        const char* normalEnglish;
    };
    // Leading and trailing blanks are trimmed, and one trailing colon with the blank before it is
    // removed. For example, "Customer name :" becomes "Customer name", and " Amount: " becomes
    // "Amount".
    const Case cases[] = {
        {" نام مشتري: ", "Customer name :", "نام مشتري", "Customer name"},
        {"توضيح:", "", "توضيح", "توضيح"}, // Persian only: registered as the English text too
        {"", " Amount: ", "Amount", "Amount"},
        {"O'Brien", "O'Brien's", "O'Brien", "O'Brien's"}, // quotes cannot break the statement
        {"::", "", ":", ":"},                             // one trailing colon only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        QString persian = c.persian;
        QString english = c.english;
        // GetCaptionId takes both strings by reference and normalises them in place, which is why
        // the literals are first copied into non-const QStrings.
        const int id = GetCaptionId(db, persian, english);
        EXPECT_GT(id, 0);
        EXPECT_EQ(persian, QString(c.normalPersian));
        EXPECT_EQ(english, QString(c.normalEnglish));
        // The text read back is always the normalised Persian form, even where the English
        // differs, as in the first case.
        EXPECT_EQ(GetCaptionText(db, id), QString(c.normalPersian));

        // The same caption, with or without its colon, is found again, not registered twice.
        const int rows = captionRows();
        // Appending ":" and " :" puts back the forms that normalisation strips, e.g. "Amount"
        // becomes "Amount:" and "Amount :", and both must lead to the same id.
        QString persianAgain = QString(c.normalPersian) + ":";
        QString englishAgain = QString(c.normalEnglish) + " :";
        EXPECT_EQ(GetCaptionId(db, persianAgain, englishAgain), id);
        EXPECT_EQ(captionRows(), rows);
    }
}

TEST_F(Captions, EmptyCaptionsGiveZero)
{
    // Blanks and a lone colon normalise to empty on both sides.
    QString persian = "  ";
    QString english = " : ";
    // An empty caption returns 0, which no registered caption has, since the first case shows
    // registered ids are greater than 0. The caption table stays empty.
    EXPECT_EQ(GetCaptionId(db, persian, english), 0);
    EXPECT_EQ(persian, "");
    EXPECT_EQ(english, "");
    EXPECT_EQ(captionRows(), 0);
}

TEST_F(Captions, EnglishCaptionIsMatchedAsTyped)
{
    // The Persian text is held fixed, so only the English string decides whether an existing
    // caption is found.
    const auto idOf = [this](QString english) {
        QString persian = "نام";
        return GetCaptionId(db, persian, english);
    };
    const int name = idOf("Name");
    const int total = idOf("Total 1");
    EXPECT_EQ(idOf("NAME"), name); // case is ignored
    // "_", "%" and "[" stand for themselves: each is a caption of its own.
    const int underscored = idOf("Total_1");
    EXPECT_NE(underscored, total);
    EXPECT_EQ(idOf("Total_1"), underscored);
    // "Na%" must not reach "Name", so "%" is compared as a plain character.
    EXPECT_NE(idOf("Na%"), name);
    EXPECT_NE(idOf("[N]ame"), name);
    // The Arabic and Persian forms of a letter are one.
    const int persianKaf = idOf("کد ۱");
    // Besides the letter form, the two strings also differ in digit form (۱ against 1), and they
    // still give one id.
    EXPECT_EQ(idOf("كد 1"), persianKaf);
    // Six rows: Name, Total 1, Total_1, Na%, [N]ame and the one kaf caption. NAME and the second
    // Total_1 and kaf lookups add nothing.
    EXPECT_EQ(captionRows(), 6);
}

TEST_F(Captions, TextIsPersianElseEnglishElseEmpty)
{
    // Caption 50 has rows for LangID 1 and 2, and its text comes from the LangID 1 row. Caption 51
    // has no language row, and caption 52 has an empty LangID 1 row.
    catalogue.run("insert into tblKelvoCaption (ID, EngCaption) values (50, 'Total');"
                  "insert into tblKelvoLangCaption (CaptionID, LangID, Caption) values (50, 2, 'Total');"
                  "insert into tblKelvoLangCaption (CaptionID, LangID, Caption) values (50, 1, 'جمع کل');"
                  "insert into tblKelvoCaption (ID, EngCaption) values (51, 'Only English');"
                  "insert into tblKelvoCaption (ID, EngCaption) values (52, 'Empty Persian');"
                  "insert into tblKelvoLangCaption (CaptionID, LangID, Caption) values (52, 1, '')");
    EXPECT_EQ(GetCaptionText(db, 50), "جمع کل");
    EXPECT_EQ(GetCaptionText(db, 51), "Only English");
    // An empty LangID 1 caption counts as missing, so the text falls back to EngCaption.
    EXPECT_EQ(GetCaptionText(db, 52), "Empty Persian");
    // An id with no caption row, including a negative one, gives an empty string rather than an
    // error.
    EXPECT_EQ(GetCaptionText(db, 53), "");
    EXPECT_EQ(GetCaptionText(db, -1), "");
}
