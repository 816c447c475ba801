#pragma once

#include "front/HostContext.h"
#include "repository/ReportHeader.h"
#include "support/DemoText.h"
#include "support/ScriptedPrompter.h"
#include "support/SignedInSession.h"
#include "support/TempCatalogue.h"

#include <QList>
#include <gtest/gtest.h>

namespace kelvo::test {

// A session on a fresh copy of the demo catalogue, signed in as the system
// administrator (user 1, position 1, every report permission).
struct ManagementFixture : ::testing::Test {
    TempCatalogue catalogue = TempCatalogue::demo();
    front::Session session;
    front::ScriptedPrompter prompter;

    ManagementFixture() { SignInAsAdministrator(session, catalogue.connectionString()); }

    db::Connection& db() { return catalogue.connection(); }

    // A report header as the manager saves one, created by the administrator.
    static repository::ReportHeader header(const QString& title)
    {
        repository::ReportHeader h;
        h.title = title;
        h.creatorID = 1;
        h.createDate = QDate(2025, 3, 21);
        h.farsiCreateDate = "1404/01/01";
        return h;
    }

    // A text as the demo catalogue stores Persian: with the Arabic kaf and yeh.
    static QString fa(const QString& text) { return DemoText(text); }

    QVariant scalar(const QString& sql) { return db().openRecordset(sql).value(0); }
    int count(const QString& sql) { return scalar("select count(*) from " + sql).toInt(); }

    QList<int> ids(const QString& sql)
    {
        QList<int> result;
        for (db::Recordset rs = db().openRecordset(sql); !rs.eof(); rs.moveNext())
            result << rs.value("ID").toInt();
        std::sort(result.begin(), result.end());
        return result;
    }
};

} // namespace kelvo::test
