/*
 * Checks WrittenObject against a table of statements, each paired with the name it should report
 * as changed; an expected "" means the statement changes nothing. The cases cover writes to named
 * tables with or without schema and brackets, and writes to temporary tables (#t) or table
 * variables (@t) that count as nothing. They also cover keywords inside comments, strings or
 * bracketed names, which are ignored. GRANT, COMMIT, BEGIN TRANSACTION, sp_executesql and
 * exec(...) are reported by a label rather than a table name.
 */
#include "sql/SqlWrites.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using kelvo::sql::WrittenObject;

// What a report's text would change beyond its session, named; what it
// only reads, or writes in its own temporary objects, changes nothing.
TEST(WrittenObject, NamesWhatAStatementWouldChange)
{
    // A local unnamed struct keeps each statement beside its expected answer, so adding a case is
    // one line of the table.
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
        {"update t set a = 1 from #t t", ""},
        {"delete t from #t t", ""},
        {"update top (5) #t set a = 1", ""},
        {"create index ix on #t (a)", ""},
        {"create clustered index ix on #t (a)", ""},
        {"merge #t as d using tblX s on d.a = s.a when matched then update set a = 1 when not matched by source "
         "then delete;",
         ""},
        {"insert into #t values (1) on conflict do update set a = 2", ""},
        {"select 1 as [Update], 2 as [Delete]", ""},
        {"update u set Name = 'x' from tblUser u", "tblUser"},
        {"insert or replace into tblX values (1)", "tblX"},
        {"create temp trigger tr after insert on tblX begin select 1; end", "tr"},
        {"exec sp_executesql N'update tblX set a = 1'; commit; select 1", "SP_EXECUTESQL"},
        {"select 1; commit", "COMMIT"},
        {"begin tran; select 1", "BEGIN TRANSACTION"},
        {"exec('delete from tblX')", "EXEC (…)"},
        {"select replace(Name, 'a', 'b') from tblX", ""},
    };
    for (const auto& c : cases) {
        // Tags every failure with its statement, so a failing case can be told apart among the
        // many in one test.
        SCOPED_TRACE(c.sql);
        // value_or(QString()) turns "nothing written" into an empty text, so a case expecting ""
        // passes only when WrittenObject gives no name.
        EXPECT_EQ(WrittenObject(QString::fromUtf8(c.sql)).value_or(QString()), QString::fromUtf8(c.written));
    }
}
