/*
 * Fills the process's single session from the host's properties: the context's identities, colours
 * and keyboard layout, plus the three connections. It then reads display names and the
 * modal-window setting over the main connection. StartContext sets the identifiers before
 * LoadContextNames, because that function queries by them. MasterConnectionString derives the
 * string that full starts give DtEnMajor.
 */
#include "front/HostContext.h"

#include "platform/db/DbError.h"
#include "platform/db/PasswordMask.h"
#include "platform/os/OsVersion.h"
#include "repository/SystemParameters.h"

namespace kelvo::front {

namespace {

// The search requires a semicolon before the key, case-insensitively, so a string that starts with
// "Initial Catalog" and has no semicolon before it is refused.
const QLatin1String kCatalogueKey(";Initial Catalog");

// Sets a connection's provider from the connection string, then the string.
void SetProviderAndString(db::Connection& connection, const QString& connectionString)
{
    connection.setProvider(db::ProviderOfConnectionString(connectionString));
    connection.setConnectionString(connectionString);
}

} // namespace

Session& ProcessSession()
{
    // A function-local static is built on the first call, and every later call returns that same
    // object.
    static Session session;
    return session;
}

QString FarsiLayoutForMajorVersion(int major, const QString& current)
{
    switch (major) {
    case 4:
        return QStringLiteral("00000401");
    case 5:
    case 6:
        return QStringLiteral("00000429");
    default:
        return current;
    }
}

QString MasterConnectionString(const QString& connectionString)
{
    const db::ConnectionString parsed(connectionString);
    // An unsound string fails here, before the catalogue checks.
    parsed.checkSound();
    if (connectionString.indexOf(kCatalogueKey, 0, Qt::CaseInsensitive) < 0)
        throw db::DbError(QStringLiteral("The connection string names no Initial Catalog, so the Master "
                                         "catalogue of its server cannot be reached: \"%1\"")
                              .arg(db::MaskPasswords(connectionString)));
    const QString catalogue = parsed.value(QStringLiteral("Initial Catalog"));
    if (catalogue.isEmpty())
        throw db::DbError(QStringLiteral("The connection string names an empty Initial Catalog: \"%1\"")
                              .arg(db::MaskPasswords(connectionString)));
    // Only the catalogue keys' values change: "User ID=kelvo" stays as it is
    // when the catalogue is Kelvo.
    return parsed.withValueReplaced({QStringLiteral("Initial Catalog"), QStringLiteral("Database")}, catalogue,
                                    QStringLiteral("Master"));
}

void LoadContextNames(HostContext& context, db::Connection& main)
{
    // The identifiers are numbers, written as decimal text.
    db::Recordset rs = main.openRecordset(QStringLiteral("Select * from tblUser Where ID = ") +
                                          QString::number(context.CurrentUserID));
    if (!rs.eof())
        context.CurrentUserName = rs.text(QStringLiteral("FullName"));

    rs = main.openRecordset(QStringLiteral("Select * from tblEmployee Where ID = ") +
                            QString::number(context.CurrentEmployeeID));
    if (!rs.eof())
        context.CurrentEmployeeName =
            rs.text(QStringLiteral("FirstName")) + QStringLiteral("  ") + rs.text(QStringLiteral("SureName"));

    rs = main.openRecordset(QStringLiteral("Select * from tblPosition Where ID = ") +
                            QString::number(context.CurrentPositionID));
    if (!rs.eof())
        context.CurrentPositionName = rs.text(QStringLiteral("Name"));

    // At this point rs holds the position query's recordset.
    if (rs.isOpen())
        rs.close();
    // The flag is set whenever all three queries return, even when no row was found.
    context.QueryBuilderFlag = true;
}

void StartContext(Session& session, const HostProperties& properties, ContextStart kind)
{
    HostContext& context = session.context;
    // Both Full and FullWithMasterProbe count as full starts.
    const bool full = kind != ContextStart::Limited;

    if (full)
        context.FarsiKeyboardLayout = FarsiLayoutForMajorVersion(os::OsMajorVersion(), context.FarsiKeyboardLayout);

    context.FormLightColorValue = properties.FormLightColor;
    context.FormMidColorValue = properties.FormMidColor;
    context.FormDorkColorValue = properties.FormDorkColor;

    context.CurrentConnectionString = properties.OleConnectionString;

    SetProviderAndString(session.DtEn, context.CurrentConnectionString);

    if (full) {
        // As with an ADO connection, the string's own Provider key applies;
        // a provider left from an earlier limited start must not.
        session.DtEnSec.setProvider(QString());
        session.DtEnSec.setConnectionString(context.CurrentConnectionString);
    } else
        SetProviderAndString(session.DtEnSec, context.CurrentConnectionString);

    if (full) {
        session.DtEnMajor.setProvider(db::ProviderOfConnectionString(context.CurrentConnectionString));
        // When this throws, the colours and connection string above are already replaced while the
        // identifiers keep their old values. A limited start leaves DtEnMajor as it was.
        session.DtEnMajor.setConnectionString(MasterConnectionString(context.CurrentConnectionString));
    }

    // This statement opens the master connection at once instead of on first use.
    if (kind == ContextStart::FullWithMasterProbe) {
        // Fails on a server whose master catalogue lacks SysDatabases.
        db::Recordset probe =
            session.DtEnMajor.openRecordset(QStringLiteral("Select * from SysDatabases Where Name='G0'"));
        probe.close();
    }

    context.CurrentUserID = properties.UserID;
    context.CurrentPositionID = properties.PositionID;
    context.CurrentEmployeeID = properties.EmployeeID;
    // The report identifier is kept as decimal text.
    context.CurrentReportID = QString::number(properties.ReportID);

    // This must come after the identifiers are set, since its queries select by them.
    LoadContextNames(context, session.DtEn);

    context.CurrentSystemID = properties.systemID;

    context.ModalWindows = repository::ReadModalWindows(session.DtEn);
}

} // namespace kelvo::front
