/*
 * Opens and creates catalogues of the embedded store. A connection string's Data Source folder and
 * Initial Catalog name pick either an in-memory master catalogue, built fresh on each open from
 * the folder's ".sqlite" files, or an existing catalogue file. CataloguePath resolves a name
 * without regard to case for both opening and creation. Building a SqliteBackend installs the
 * dialect functions, column types and procedure hooks, then creates the store tables, upgrades the
 * catalogue and installs its views, in that order.
 */
#include "platform/db/sqlite/SqliteBackend.h"

#include "platform/db/DbError.h"
#include "platform/db/sqlite/CatalogueUpgrade.h"
#include "platform/db/sqlite/EmbeddedCatalogue.h"
#include "platform/db/sqlite/EmbeddedDialect.h"
#include "platform/db/sqlite/EmbeddedProcedures.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace kelvo::db {

namespace {

QString masterName()
{
    return QStringLiteral("Master");
}

// The master catalogue of a folder: an in-memory database whose SysDatabases
// lists the folder's catalogues.
std::unique_ptr<Backend> openMaster(const QString& folder)
{
    auto backend = std::make_unique<SqliteBackend>(QStringLiteral(":memory:"));
    backend->executeScript(
        QStringLiteral("CREATE TABLE SysDatabases (name TEXT COLLATE PERSIAN_CI_AS, dbid INTEGER, filename TEXT)"));
    // Files come sorted by name, so ids are stable for a given folder: Master takes 1, and
    // "a.sqlite" and "b.sqlite" take 2 and 3.
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.sqlite")}, QDir::Files, QDir::Name);
    int id = 1;
    // Master is listed with an empty filename, since it has no file.
    backend->execute(QStringLiteral("INSERT INTO SysDatabases VALUES (?, ?, ?)"), {masterName(), id++, QString()});
    for (const QFileInfo& f : files)
        backend->execute(QStringLiteral("INSERT INTO SysDatabases VALUES (?, ?, ?)"),
                         {f.completeBaseName(), id++, f.absoluteFilePath()});
    return backend;
}

} // namespace

QString CataloguePath(const QString& folder, const QString& catalogue)
{
    const QDir dir(folder);
    const QString wanted = catalogue + QStringLiteral(".sqlite");
    // The first listed file matching without regard to case wins; with none, the path is built
    // from the name as given and may not exist.
    for (const QString& name : dir.entryList(QDir::Files))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.absoluteFilePath(name);
    return dir.absoluteFilePath(wanted);
}

std::unique_ptr<Backend> OpenSqliteBackend(const ConnectionString& cs)
{
    const QString folder = cs.value(QStringLiteral("Data Source"));
    const QString catalogue = cs.value(QStringLiteral("Initial Catalog"));
    if (folder.isEmpty())
        throw DbError(QStringLiteral("[DBNETLIB][ConnectionOpen] The connection string names no Data Source."));
    if (!QFileInfo(folder).isDir())
        throw DbError(QStringLiteral("[DBNETLIB][ConnectionOpen] Server does not exist or access denied: "
                                     "the folder \"%1\" does not exist.")
                          .arg(folder),
                      17);
    // An empty catalogue or "master" in any case opens the master without touching any catalogue
    // file.
    if (catalogue.isEmpty() || catalogue.compare(masterName(), Qt::CaseInsensitive) == 0)
        return openMaster(folder);
    const QString path = CataloguePath(folder, catalogue);
    if (!QFileInfo::exists(path))
        throw DbError(
            QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.").arg(catalogue),
            4060);
    return std::make_unique<SqliteBackend>(path);
}

void CreateCatalogue(const QString& folder, const QString& catalogue)
{
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("Cannot create the folder \"%1\".").arg(folder));
    const QString path = CataloguePath(folder, catalogue);
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("Database '%1' already exists. Choose a different database name.").arg(catalogue),
                      1801);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The handle is closed whether or not the open succeeded; only the file it left behind is
    // wanted here.
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("Cannot create database \"%1\" at %2.").arg(catalogue, path));
    // Opening the new file creates the store's own tables.
    SqliteBackend backend(path);
}

SqliteBackend::SqliteBackend(const QString& path) : SqliteSession(path)
{
    InstallDialectFunctions(handle());
    setColumnTypes(std::make_unique<DeclaredColumnTypes>(handle()));
    // The session runs the catalogue's procedures through these; they see
    // only the session.
    setProcedures(
        {[this](const QString& sql) { return HandleProcedureDefinition(*this, sql); },
         [this](const QString& sql, const QVariantList& params) { return RunProcedureStatement(*this, sql, params); },
         [this](const QString& name, std::vector<ProcedureParameter> params) {
             // Each hook captures this, so the hooks must not outlive the backend.
             return CallEmbeddedProcedure(*this, name, std::move(params));
         }});
    // Runs only after setProcedures, so the hooks are already installed while the tables are
    // created, the catalogue is upgraded and the views are installed.
    CreateStoreTables(*this);
    UpgradeCatalogue(*this);
    InstallCatalogueViews(*this);
}

} // namespace kelvo::db
