#include "sql/SqlWrites.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using kelvo::sql::WrittenObject;

// What a report's text would change beyond its session, named; what it
// only reads, or writes in its own temporary objects, changes nothing.
TEST(WrittenObject, NamesWhatAStatementWouldChange)
{
    const struct {
        const char* sql;
        const char* written; // "" for nothing
    } cases[] = {
        {"Insert Into tblKelvoAllowablePositions (ReportID) Values (3); Select 1 As Done",
         "tblKelvoAllowablePositions"},
        {"Delete From tblKelvoAllowablePositions; Select 1", "tblKelvoAllowablePositions"},
        {"delete dbo.tblX where ID = 1", "tblX"},
        {"UPDATE [dbo].[tblUser] SET Name = 'x'", "tblUser"},
        {"merge into tblY using tblZ on 1 = 1 when matched then delete;", "tblY"},
        {"select * into tblCopy from tblUser", "tblCopy"},
        {"truncate table tblLog", "tblLog"},
        {"drop view vwX", "vwX"},
        {"create procedure spX as select 1", "spX"},
        {"grant select on tblX to public", "GRANT"},
        {"select 1 -- delete from tblX\n", ""},
        {"select 'insert into tblX' as t, [Update] from tblY", ""},
        {"create table #t (a int); insert into #t select ID from tblUser; update #t set a = 1; select * from #t", ""},
        {"drop table if exists #t", ""},
        {"declare @t table (a int); insert into @t values (1); delete from @t; select * from @t", ""},
        {"select * into #copy from tblUser", ""},
        {"select ID from tblUser order by ID", ""},
        {"exec spKelvoReadOnly 1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(WrittenObject(QString::fromUtf8(c.sql)).value_or(QString()), QString::fromUtf8(c.written));
    }
}
