// The component registry and the plugin fallback, with the form-generator
// stand-in plugin built from tests/plugins laid out as a host installs it.
#include "front/PublicClasses.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/ComponentCreation.h"
#include "platform/automation/MemberTable.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/AutomationErrors.h"

using namespace kelvo;
using namespace kelvo::automation;

namespace {

const QString kFormExeFile = QStringLiteral("KelvoFormGenerator.comFormExe.ocx");
const QString kFormExeId = QStringLiteral("KelvoFormGenerator.comFormExe");

// A TableDispatch with no members of its own, so the registry tests' factories have a non-null
// object to return.
class Empty final : public TableDispatch {};

using kelvo::test::ErrorNumber;

// A host installation folder whose System folder may hold the plugin.
struct InstallationFolder : ::testing::Test {
    // Each test gets a fresh temporary base folder and an empty registry, so a component
    // registered by a loaded plugin does not carry over into another test.
    QTemporaryDir base;
    ComponentRegistry registry;

    QString systemFolder() const { return base.filePath("System"); }

    // Copies the built plugin to <base>/System/<name>.
    QString installPlugin(const QString& name = QStringLiteral("KelvoFormGenerator.comFormExe.so"))
    {
        EXPECT_TRUE(QDir().mkpath(systemFolder()));
        const QString target = QDir(systemFolder()).filePath(name);
        // The macro names the built plugin's path; QFile::copy fails rather than overwrite an
        // existing target, and EXPECT_TRUE reports that.
        EXPECT_TRUE(QFile::copy(QStringLiteral(KELVO_TEST_FORMEXE_PLUGIN), target));
        return target;
    }

    // The calls the plugin copy at path recorded, one per line.
    static QStringList pluginLog(const QString& path)
    {
        // Opens the same file the registry loaded, so the log read here reflects the calls made on
        // the object created from it.
        QLibrary library(path);
        auto log = reinterpret_cast<const char* (*)()>(library.resolve("KelvoTestPluginLog"));
        // A missing symbol yields one line carrying the loader's error text, so the comparison
        // fails with a reason instead of calling a null pointer.
        if (!log)
            return {QStringLiteral("<no log: %1>").arg(library.errorString())};
        // SkipEmptyParts drops the empty piece after a trailing newline, but tabs inside a line
        // are kept; an empty argument therefore shows as a trailing tab, as in
        // "call\tView\t12\tID=5\t".
        return QString::fromUtf8(log()).split(u'\n', Qt::SkipEmptyParts);
    }
};

} // namespace

// Lookup ignores case: "Lib.Thing" is registered, "lib.thing" is found and "LIB.THING" is created.
// An unknown identifier, a factory that returns null, and an unregistered identifier all give
// ErrCannotCreateObject.
TEST(ComponentRegistryTest, CreatesRegisteredIdentifiersWithoutRegardToCaseAndRefusesOthersWith429)
{
    ComponentRegistry registry;
    // Counts factory runs, showing that one create runs the factory exactly once.
    int made = 0;
    registry.registerComponent("Lib.Thing", [&made] {
        ++made;
        return std::make_unique<Empty>();
    });
    EXPECT_TRUE(registry.isRegistered("lib.thing"));
    EXPECT_NE(registry.create("LIB.THING"), nullptr);
    EXPECT_EQ(made, 1);

    QString description;
    EXPECT_EQ(ErrorNumber([&] { registry.create("Lib.Other"); }, &description), ErrCannotCreateObject);
    EXPECT_TRUE(description.startsWith("ActiveX component can't create object")) << description.toStdString();

    // A null result from a factory is refused with the same error rather than handed back as
    // nullptr.
    registry.registerComponent("Lib.Null", [] { return std::unique_ptr<Dispatch>(); });
    EXPECT_EQ(ErrorNumber([&] { registry.create("Lib.Null"); }), ErrCannotCreateObject);
    registry.unregisterComponent("Lib.Thing");
    EXPECT_EQ(ErrorNumber([&] { registry.create("Lib.Thing"); }), ErrCannotCreateObject);
}

TEST(ComponentRegistryTest, ThePublicClassesAreRegisteredByName)
{
    ComponentRegistry registry;
    front::RegisterPublicClasses(registry);
    // Each public class identifier must create an object that lists at least one member.
    for (const char* id : {"KelvoReportGenerator.KelvoReportGenCls", "KelvoReportGenerator.classMSHFlex"}) {
        std::unique_ptr<Dispatch> object = registry.create(QLatin1String(id));
        ASSERT_NE(object, nullptr) << id;
        EXPECT_FALSE(object->members().isEmpty()) << id;
    }
}

TEST(ComponentFileNamesTest, IdentifierAndPluginComeFromTheFileName)
{
    struct Case {
        const char* base;
        const char* file;
        const char* progId;
        const char* plugin;
    };
    // Only the last extension is dropped, so "A.B.dll" gives "A.B". A name with no dot gives an
    // empty identifier while its plugin path still gains ".so". A trailing separator or
    // backslashes in the base become single forward slashes before "System".
    const Case cases[] = {
        {"/opt/host", "KelvoFormGenerator.comFormExe.ocx", "KelvoFormGenerator.comFormExe",
         "/opt/host/System/KelvoFormGenerator.comFormExe.so"},
        {"/opt/host/", "KelvoMGRSchedul.ocx", "KelvoMGRSchedul", "/opt/host/System/KelvoMGRSchedul.so"},
        {"\\opt\\host\\", "A.B.dll", "A.B", "/opt/host/System/A.B.so"},
        {"/opt/host", "abc", "", "/opt/host/System/abc.so"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(ProgIdOfComponentFile(QLatin1String(k.file)), QLatin1String(k.progId)) << k.file;
        EXPECT_EQ(PluginPathOf(QLatin1String(k.base), QLatin1String(k.file)), QLatin1String(k.plugin)) << k.file;
    }
}

TEST_F(InstallationFolder, AnUnregisteredComponentIsLoadedFromItsPluginAndReceivesCallsByName)
{
    const QString plugin = installPlugin();
    ASSERT_FALSE(registry.isRegistered(kFormExeId));

    // The identifier is not registered yet, so creation loads the plugin from <base>/System; the
    // plugin registers kFormExeId, and the object is then created.
    std::unique_ptr<Dispatch> formExe = CreateFromComponentFile(registry, base.path(), kFormExeFile);
    ASSERT_NE(formExe, nullptr);
    EXPECT_TRUE(registry.isRegistered(kFormExeId));

    formExe->putProperty("OleConnectionString", QStringLiteral("Provider=SQLite;Data Source=x"));
    formExe->putProperty("UserID", 7);
    // The null QString third argument is logged as an empty field.
    QVariantList args{12, QStringLiteral("ID=5"), QString()};
    formExe->call("View", args);
    EXPECT_EQ(formExe->getProperty("UserID").toInt(), 7);
    // The plugin's own members fail as any object's do.
    EXPECT_EQ(ErrorNumber([&] { formExe->callWith("Missing"); }), ErrMemberNotFound);

    EXPECT_EQ(pluginLog(plugin), QStringList({"put\tOleConnectionString\tProvider=SQLite;Data Source=x",
                                              "put\tUserID\t7", "call\tView\t12\tID=5\t"}));

    // Registered now: the next creation needs no plugin.
    ASSERT_TRUE(QFile::remove(plugin));
    // The plugin file is gone, yet creation succeeds because the registry keeps the registration
    // made when the plugin loaded.
    EXPECT_NE(CreateFromComponentFile(registry, base.path(), kFormExeFile), nullptr);
}

TEST_F(InstallationFolder, AMissingPluginGives429AgainWithTheReason)
{
    QString description;
    // With no plugin installed, the description names the identifier and says the file does not
    // exist.
    EXPECT_EQ(ErrorNumber([&] { CreateFromComponentFile(registry, base.path(), kFormExeFile); }, &description),
              ErrCannotCreateObject);
    EXPECT_TRUE(description.contains(kFormExeId)) << description.toStdString();
    EXPECT_TRUE(description.contains("does not exist")) << description.toStdString();
}

TEST_F(InstallationFolder, APluginThatDoesNotRegisterTheIdentifierGives429Again)
{
    // The plugin is installed under another component's file name: it loads,
    // registers its own component, and the one asked for is still missing.
    installPlugin("KelvoMGRSchedul.so");
    QString description;
    EXPECT_EQ(ErrorNumber(
                  [&] {
                      // The file loads but registers kFormExeId rather than the requested
                      // identifier, so the error says it "does not register it", and kFormExeId is
                      // left registered.
                      CreateWithPluginFallback(registry, "KelvoMGRSchedul.LmoMGRSchedul",
                                               PluginPathOf(base.path(), "KelvoMGRSchedul.ocx"));
                  },
                  &description),
              ErrCannotCreateObject);
    EXPECT_TRUE(description.contains("does not register it")) << description.toStdString();
    EXPECT_TRUE(registry.isRegistered(kFormExeId));
}

TEST_F(InstallationFolder, AFileThatIsNoPluginGives429Again)
{
    ASSERT_TRUE(QDir().mkpath(systemFolder()));
    // A file with the plugin's name that the loader cannot load also gives ErrCannotCreateObject.
    QFile junk(QDir(systemFolder()).filePath("KelvoFormGenerator.comFormExe.so"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a shared object");
    junk.close();
    EXPECT_EQ(ErrorNumber([&] { CreateFromComponentFile(registry, base.path(), kFormExeFile); }),
              ErrCannotCreateObject);
}

TEST_F(InstallationFolder, TheManagerShowsTheMissingFileMessageOnlyWhenThePluginCannotHelp)
{
    front::ScriptedPrompter prompter;
    // With no plugin, the front end returns null and shows exactly one message instead of
    // throwing. Once the plugin is installed, the same call succeeds with no prompt.
    EXPECT_EQ(front::CreateComponentFromFile(registry, base.path(), kFormExeFile, prompter), nullptr);
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.last().kind, front::ScriptedPrompter::Kind::Message);
    EXPECT_EQ(prompter.last().title, QString::fromUtf8("خطا"));
    EXPECT_EQ(prompter.last().text,
              QString::fromUtf8("فايل مورد نظر شما وجود ندارد. لطفاً به نگهدارنده سيستم مراجعه نماييد."));

    prompter.clear();
    installPlugin();
    EXPECT_NE(front::CreateComponentFromFile(registry, base.path(), kFormExeFile, prompter), nullptr);
    EXPECT_TRUE(prompter.entries().isEmpty());
}

TEST_F(InstallationFolder, AFactoryFailureOtherThan429IsNotHiddenBehindThePlugin)
{
    // The factory throws a different error number; the front end passes it on unchanged, tries no
    // plugin and shows no message.
    registry.registerComponent(kFormExeId, []() -> std::unique_ptr<Dispatch> {
        throw AutomationError(ErrAutomation, "the component failed to start");
    });
    front::ScriptedPrompter prompter;
    EXPECT_EQ(ErrorNumber([&] { front::CreateComponentFromFile(registry, base.path(), kFormExeFile, prompter); }),
              ErrAutomation);
    EXPECT_TRUE(prompter.entries().isEmpty());
}
