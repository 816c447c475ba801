// "kelvo-report manager": plays the host application. It creates the public
// class by its programmatic identifier, assigns the identity and the
// connection string in the order hosts must, calls ClearShow, View or
// LimitedView, and keeps the program running until the manager is closed.
#include "Subcommand.h"

#include "component/ui/ComponentLibrary.h"
#include "front/ui/HostApplication.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/ComponentRegistry.h"
#include "platform/db/DbError.h"
#include "platform/db/sqlite/SqliteBackend.h"
#include "schema/demo/Catalogue.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>
#include <cstdint>

namespace kelvo::app {

namespace {

// The demo subcommand's default folder.
QString DefaultDemoFolder()
{
    // AppLocalDataLocation can come back empty. The fallback under the home directory keeps the
    // folder defined in that case, and both routes end in "/demo".
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share/kelvo-report");
    return base + QStringLiteral("/demo");
}

// The demo catalogue's connection string, building the catalogue first when
// it is missing.
QString DemoConnectionString()
{
    // The only test is whether the catalogue file exists. An existing file is reused as it is;
    // otherwise BuildDemoCatalogue creates the catalogue and its result supplies the connection
    // string.
    const QString folder = DefaultDemoFolder();
    const QString catalogue = QLatin1String(schema::kDemoCatalogue);
    if (!QFileInfo::exists(db::CataloguePath(folder, catalogue))) {
        PrintOut(QStringLiteral("Building the demo catalogue in %1 ...\n").arg(folder));
        return schema::BuildDemoCatalogue(folder).connectionString;
    }
    return schema::EmbeddedConnectionString(folder, catalogue);
}

// value is assigned even when the check fails. Text that is not a whole number, such as "12a",
// sets ok to false, and "40000" fails the range test when high is 32767.
bool ParseNumber(const QString& text, qint64 low, qint64 high, qint64& value)
{
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok && value >= low && value <= high;
}

// The demo's system administrator: user 1, employee 1, position 1 (all four
// report permissions).
constexpr int kDemoUser = 1;
constexpr int kDemoPosition = 1;
constexpr int kDemoEmployee = 1;

// Always asks for a Widgets application, whatever the arguments, because run goes on only when the
// instance is a QApplication.
class ManagerCommand final : public Subcommand {
public:
    QString name() const override { return QStringLiteral("manager"); }
    ApplicationKind applicationKind(const QStringList&) const override { return ApplicationKind::Widgets; }
    QString summary() const override
    {
        return QStringLiteral("open the report manager as a host would (demo catalogue by default)");
    }

    int run(const QStringList& arguments) override
    {
        QCommandLineParser parser;
        parser.setApplicationDescription(
            QStringLiteral("Opens the report manager through the public class KelvoReportGenCls, as a host "
                           "application does, and runs until the manager is closed. Without --connection the "
                           "demo catalogue in %1 is used (built first when missing).")
                .arg(DefaultDemoFolder()));
        const QCommandLineOption connection(QStringLiteral("connection"),
                                            QStringLiteral("The host's connection string."), QStringLiteral("STR"));
        const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("UserID (default %1).").arg(kDemoUser),
                                      QStringLiteral("N"));
        const QCommandLineOption position(QStringLiteral("position"),
                                          QStringLiteral("PositionID (default %1).").arg(kDemoPosition),
                                          QStringLiteral("N"));
        const QCommandLineOption employee(QStringLiteral("employee"),
                                          QStringLiteral("EmployeeID (default %1).").arg(kDemoEmployee),
                                          QStringLiteral("N"));
        const QCommandLineOption system(QStringLiteral("system"),
                                        QStringLiteral("systemID, the active subsystem (default -1: none)."),
                                        QStringLiteral("N"));
        const QCommandLineOption view(QStringLiteral("view"),
                                      QStringLiteral("Open the manager on a report through View."),
                                      QStringLiteral("REPORT"));
        const QCommandLineOption limited(QStringLiteral("limited"),
                                         QStringLiteral("Open the manager on a report through LimitedView."),
                                         QStringLiteral("REPORT"));
        parser.addOptions({connection, user, position, employee, system, view, limited});
        int exitCode = 0;
        if (!ParseArguments(parser, arguments,
                            QStringLiteral("kelvo-report manager [--connection STR] [--user N --position N "
                                           "--employee N --system N] [--view REPORT | --limited REPORT]"),
                            exitCode))
            return exitCode;
        if (!parser.positionalArguments().isEmpty()) {
            PrintError(QStringLiteral("kelvo-report manager: unexpected argument \"%1\".")
                           .arg(parser.positionalArguments().first()));
            return 2;
        }
        // Both options pick the single method called further down, so giving both is a
        // command-line error with code 2.
        if (parser.isSet(view) && parser.isSet(limited)) {
            PrintError(QStringLiteral("kelvo-report manager: give --view or --limited, not both."));
            return 2;
        }

        // Each entry ties an option to the host property it sets and to its default value. The
        // option is held by reference, so the array relies on the options declared above staying
        // alive.
        struct Identity {
            const QCommandLineOption& option;
            const char* property;
            qint64 value;
        };
        // systemID defaults to -1, meaning no subsystem, while the other three default to the demo
        // administrator.
        Identity identity[] = {{user, "UserID", kDemoUser},
                               {position, "PositionID", kDemoPosition},
                               {employee, "EmployeeID", kDemoEmployee},
                               {system, "systemID", -1}};
        // Values are checked against the qint16 range because they are sent as qint16 properties.
        // For example, --user 70000 is refused with exit code 2 instead of being wrapped.
        for (Identity& id : identity)
            if (parser.isSet(id.option) && !ParseNumber(parser.value(id.option), -32768, 32767, id.value)) {
                PrintError(QStringLiteral("kelvo-report manager: --%1 takes a number from -32768 to 32767.")
                               .arg(id.option.names().first()));
                return 2;
            }
        qint64 report = 0;
        // The pointer also chooses the method: null means ClearShow, &view means View, and
        // &limited means LimitedView.
        const QCommandLineOption* reportOption = parser.isSet(view)      ? &view
                                                 : parser.isSet(limited) ? &limited
                                                                         : nullptr;
        // Report numbers accept the full 32-bit range because they are passed on as qint32.
        if (reportOption && !ParseNumber(parser.value(*reportOption), INT32_MIN, INT32_MAX, report)) {
            PrintError(
                QStringLiteral("kelvo-report manager: --%1 takes a report number.").arg(reportOption->names().first()));
            return 2;
        }

        // qobject_cast returns null when the running instance is a plain QCoreApplication or
        // QGuiApplication rather than a QApplication.
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (!app) {
            PrintError(QStringLiteral("kelvo-report manager: the program was started without its windows."));
            return 1;
        }
        front::PrepareApplication(*app);

        try {
            // The demo catalogue is built inside the try block, so a DbError raised while building
            // it is reported like any other database error.
            const QString connectionString =
                parser.isSet(connection) ? parser.value(connection) : DemoConnectionString();
            std::unique_ptr<automation::Dispatch> host =
                component::LibraryComponents().create(QStringLiteral("KelvoReportGenerator.KelvoReportGenCls"));
            // The order hosts must keep: connection string, then the identity.
            host->putProperty(QStringLiteral("OleConnectionString"), connectionString);
            // Each value has already passed the -32768..32767 check, so narrowing it to qint16
            // keeps it unchanged.
            for (const Identity& id : identity)
                host->putProperty(QLatin1String(id.property), QVariant::fromValue<qint16>(qint16(id.value)));
            // View and LimitedView both receive the report number as their single qint32 argument;
            // ClearShow takes none.
            if (reportOption) {
                QVariantList args{qint32(report)};
                host->call(reportOption == &view ? QStringLiteral("View") : QStringLiteral("LimitedView"), args);
            } else {
                host->callWith(QStringLiteral("ClearShow"));
            }
            // A modeless manager is still open: run until it closes.
            const QWidgetList windows = QApplication::topLevelWidgets();
            if (std::any_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }))
                return QApplication::exec();
        } catch (const automation::AutomationError& e) {
            // The error number and the description are printed together on one line, and the exit
            // code is 1.
            PrintError(QStringLiteral("kelvo-report manager: error %1: %2").arg(e.number()).arg(e.description()));
            return 1;
        } catch (const db::DbError& e) {
            PrintError(QStringLiteral("kelvo-report manager: ") + e.fullText());
            return 1;
        }
        return 0;
    }
};

} // namespace

std::unique_ptr<Subcommand> MakeManagerCommand()
{
    return std::make_unique<ManagerCommand>();
}

} // namespace kelvo::app
