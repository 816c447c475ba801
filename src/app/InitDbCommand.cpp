/*
 * Implements the init-db subcommand, which checks a connection string and then creates an empty
 * embedded catalogue from it. run parses the arguments through ParseArguments. It reads the
 * provider through db::Connection and the Data Source and Initial Catalog keys through
 * db::ConnectionString. It refuses SQL Server providers, any provider other than SQLite, missing
 * keys and the name Master, and only then hands folder and catalogue to schema::InitRepository. A
 * wrong command line exits with 2, a refused string or a DbError with 1, and success with 0 after
 * the absolute folder is printed.
 */
#include "Subcommand.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "schema/demo/Catalogue.h"

#include <QDir>

namespace kelvo::app {

namespace {

// Matches by case-insensitive prefix, so a versioned provider name such as "SQLNCLI11" or
// "MSOLEDBSQL19" counts too. An empty provider matches no prefix and returns false.
bool IsSqlServerProvider(const QString& provider)
{
    for (const char* prefix : {"SQLOLEDB", "SQLNCLI", "MSOLEDBSQL"})
        if (provider.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    return false;
}

class InitDbCommand final : public Subcommand {
public:
    QString name() const override { return QStringLiteral("init-db"); }
    QString summary() const override
    {
        return QStringLiteral("create an empty repository catalogue with the whole schema");
    }

    int run(const QStringList& arguments) override
    {
        QCommandLineParser parser;
        parser.setApplicationDescription(QStringLiteral(
            "Creates an empty embedded catalogue holding the repository's tables, views and procedures.\n"
            "STR names the catalogue: \"Provider=SQLite;Data Source=<folder>;Initial Catalog=<name>\".\n"
            "A SQL Server repository is installed by running schema/sqlserver/repository.sql on the server."));
        const QCommandLineOption connection(QStringLiteral("connection"),
                                            QStringLiteral("Connection string of the new catalogue."),
                                            QStringLiteral("STR"));
        parser.addOption(connection);
        int exitCode = 0;
        if (!ParseArguments(parser, arguments, QStringLiteral("kelvo-report init-db --connection STR"), exitCode))
            return exitCode;
        // A missing --connection and any stray positional word both give exit code 2, the same
        // code ParseArguments uses for parse errors.
        if (!parser.isSet(connection) || !parser.positionalArguments().isEmpty()) {
            PrintError(
                QStringLiteral("kelvo-report init-db: give the catalogue as --connection STR and nothing else."));
            return 2;
        }

        const QString text = parser.value(connection);
        const db::ConnectionString cs(text);
        // The provider is trimmed so that surrounding spaces, as in "Provider= SQLite ", do not
        // fail the case-insensitive comparison below.
        const QString provider = db::Connection(text).provider().trimmed();
        // SQL Server is tested before the general SQLite test, so its user gets the message about
        // the server script instead of the unknown-provider message.
        if (IsSqlServerProvider(provider)) {
            PrintError(QStringLiteral("kelvo-report init-db: a SQL Server catalogue is not created by this program; "
                                      "the host runs schema/sqlserver/repository.sql on its server."));
            return 1;
        }
        if (provider.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) != 0) {
            PrintError(QStringLiteral("kelvo-report init-db: only the embedded provider (Provider=SQLite) can be "
                                      "created this way; the connection string names \"%1\".")
                           .arg(provider));
            return 1;
        }
        const QString folder = cs.value(QStringLiteral("Data Source"));
        const QString catalogue = cs.value(QStringLiteral("Initial Catalog"));
        if (folder.isEmpty() || catalogue.isEmpty()) {
            PrintError(QStringLiteral("kelvo-report init-db: the connection string must name a Data Source "
                                      "folder and an Initial Catalog."));
            return 1;
        }
        // The comparison ignores case, so "master" and "MASTER" are refused as well.
        if (catalogue.compare(QLatin1String("Master"), Qt::CaseInsensitive) == 0) {
            PrintError(QStringLiteral("kelvo-report init-db: \"Master\" is the built-in catalogue of every folder."));
            return 1;
        }
        // Only db::DbError is caught here; any other exception from InitRepository propagates out
        // of run.
        try {
            schema::InitRepository(folder, catalogue);
        } catch (const db::DbError& e) {
            PrintError(QStringLiteral("kelvo-report init-db: ") + e.fullText());
            return 1;
        }
        // The folder is printed as QDir's absolute path, so a relative Data Source such as "data"
        // is shown resolved against the current directory.
        PrintOut(QStringLiteral("Created the repository catalogue \"%1\" in %2\n")
                     .arg(catalogue, QDir(folder).absolutePath()));
        return 0;
    }
};

} // namespace

std::unique_ptr<Subcommand> MakeInitDbCommand()
{
    return std::make_unique<InitDbCommand>();
}

} // namespace kelvo::app
