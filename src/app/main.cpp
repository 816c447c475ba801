// kelvo-report: the command line around the report generator.
#include "Subcommand.h"

#include <QApplication>
#include <QGuiApplication>

#include <new>

using namespace kelvo::app;

namespace {

QString ProgramHelp(const std::vector<std::unique_ptr<Subcommand>>& commands)
{
    QString text = QStringLiteral("Usage: kelvo-report <command> [options]\n\nCommands:\n");
    for (const auto& command : commands)
        text += QStringLiteral("  %1  %2\n").arg(command->name(), -8).arg(command->summary());
    text += QStringLiteral("\nRun \"kelvo-report <command> --help\" for the options of a command.\n");
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::unique_ptr<Subcommand>> commands;
    commands.push_back(MakeDemoCommand());
    commands.push_back(MakeInitDbCommand());
    commands.push_back(MakeSqlCommand());
    commands.push_back(MakeManagerCommand());
    commands.push_back(MakeRunCommand());
    commands.push_back(MakeTranslateCommand());

    // Arguments are decoded with the local 8-bit encoding. value(1) gives an empty string when no
    // command is named.
    QStringList given;
    for (int i = 0; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    const QString first = given.value(1);
    Subcommand* chosen = nullptr;
    // Names are compared exactly. The loop does not stop at a match, so if two commands shared a
    // name, the later one would win.
    for (const auto& command : commands)
        if (command->name() == first)
            chosen = command.get();

    // A command that draws pages needs the GUI's fonts: on a machine without
    // a screen, on the offscreen platform.
    // Help only prints: it needs no screen, whatever the command draws.
    const bool helpOnly = given.contains(QLatin1String("--help")) || given.contains(QLatin1String("--help-all")) ||
                          given.value(2) == QLatin1String("-h");
    // applicationKind is asked before any application object exists, so the platform variable set
    // below still takes effect.
    const ApplicationKind kind = chosen && !helpOnly ? chosen->applicationKind(given) : ApplicationKind::Core;
    // Offscreen is chosen only when there is no X11 or Wayland display and no platform has been
    // set explicitly.
    if (kind == ApplicationKind::Gui && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app =
        kind == ApplicationKind::Widgets ? std::make_unique<QApplication>(argc, argv)
        : kind == ApplicationKind::Gui   ? std::make_unique<QGuiApplication>(argc, argv)
                                         : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvo-report"));

    if (chosen) {
        // Nothing a command throws ends the program with a signal.
        try {
            // run gets the arguments as the application object parsed them: program name first,
            // then the command's name.
            return chosen->run(QCoreApplication::arguments());
        } catch (const std::bad_alloc&) {
            PrintError(QStringLiteral("kelvo-report %1: memory ran out.\n").arg(first));
        } catch (const std::exception& e) {
            PrintError(QStringLiteral("kelvo-report %1: %2\n").arg(first, QString::fromLocal8Bit(e.what())));
        }
        // Any exception derived from std::exception is reported and turned into exit code 1.
        return 1;
    }
    // Program help goes to standard output with exit 0. No command or an unknown one prints help
    // on standard error and exits 2.
    if (first == QLatin1String("--help") || first == QLatin1String("-h") || first == QLatin1String("help")) {
        PrintOut(ProgramHelp(commands));
        return 0;
    }
    if (first.isEmpty())
        PrintError(QStringLiteral("kelvo-report: no command given.\n\n") + ProgramHelp(commands));
    else
        PrintError(QStringLiteral("kelvo-report: unknown command \"%1\".\n\n").arg(first) + ProgramHelp(commands));
    return 2;
}
