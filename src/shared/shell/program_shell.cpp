#include "shared/shell/program_shell.h"

#include <QApplication>
#include <QMainWindow>
#include <QStyleFactory>
#include <cstdio>

#include <fmt/format.h>

#include "firststart/first_start.h"
#include "platform/file.h"
#include "platform/log.h"
#include "platform/profile.h"
#include "platform/system.h"
#include "shared/controls/product_info.h"
#include "shared/shell/error_box_hook.h"
#include "shared/shell/help_menu.h"
#include "shared/shell/message_receiver.h"
#include "shared/shell/program_icons.h"
#include "shared/shell/status_prompts.h"

namespace tickvane::shared {
namespace {

constexpr std::string_view kStyle = "Fusion";

enum class Query { None, Help, Version };

Query AskedFor(const platform::Arguments& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") return Query::Help;
        if (argument == "--version") return Query::Version;
    }
    return Query::None;
}

void PrintQuery(Query query, const ProgramDescription& program) {
    if (query == Query::Version) {
        fmt::print("{} {}\n", program.name, GetProductInfo().version);
        return;
    }
    fmt::print("Usage: {} [options]\n{}\n", program.name, program.summary);
    if (!program.usage.empty()) fmt::print("\n{}\n", program.usage);
    fmt::print("\n  --help     shows this text\n  --version  shows the version\n");
}

// At the first start a home is laid out; later starts add only what is missing.
bool PrepareHome(const ProgramDescription& program) {
    const bool prepared = program.prepareHome ? program.prepareHome() : firststart::PrepareHome();
    if (!prepared) return false;
    platform::ReadQorParms();
    return true;
}

void SetUpApplication(const ProgramDescription& program) {
    QApplication::setApplicationName(QString::fromUtf8(program.name.data(), static_cast<int>(program.name.size())));
    QApplication::setApplicationDisplayName(
        QString::fromUtf8(program.title.data(), static_cast<int>(program.title.size())));
    QApplication::setApplicationVersion(QString::fromUtf8(GetProductInfo().version.data()));
    QApplication::setOrganizationName(QStringLiteral("Tickvane"));
    QApplication::setStyle(QStyleFactory::create(QString::fromUtf8(kStyle.data(), kStyle.size())));
    QApplication::setWindowIcon(ProgramIcon(program.name));
}

int RunUnattended(const ProgramDescription& program, const platform::Arguments& arguments) {
    platform::SetLogEcho(true);
    const platform::RunningProgram running(program.name, platform::RunMode::Unattended);
    return program.runUnattended(arguments);
}

int RunInteractive(QApplication& application, const ProgramDescription& program, const platform::Arguments& arguments) {
    InstallErrorBoxHook();
    if (program.singleWindow) {
        const std::optional<platform::WinApp> running = platform::GetAppObject(program.name);
        if (running && running->Mode() == platform::RunMode::Interactive &&
            platform::ActivateApplication(program.name)) {
            return 0;
        }
    }
    MessageReceiver messages;
    if (program.listens && !messages.Listen(program.name, program.logChanges)) {
        platform::LogStringMessage("%s cannot receive messages from the other programs.", std::string(program.name));
    }
    const platform::RunningProgram running(program.name, platform::RunMode::Interactive);
    ProgramContext context{.arguments = arguments, .messages = messages};
    const std::unique_ptr<QMainWindow> window = program.makeMainWindow(context);
    if (!window) return 1;
    window->setWindowTitle(QApplication::applicationDisplayName());
    if (program.quickLaunch) AddQuickLaunchMenu(*window);
    AddHelpMenu(*window, program.name);
    InstallStatusPrompts(*window);
    QObject::connect(&messages, &MessageReceiver::ActivateRequested, window.get(), [&window] {
        if (window->isMinimized()) window->showNormal();
        window->raise();
        window->activateWindow();
    });
    QObject::connect(&messages, &MessageReceiver::CloseRequested, window.get(), [&window] { window->close(); });
    if (program.placement) {
        RestorePlacement(*window, *program.placement);
    } else {
        window->show();
    }
    if (program.firstRun) program.firstRun(*window);
    const int status = application.exec();
    if (program.placement && !SavePlacement(*window, *program.placement)) {
        platform::LogStringMessage("%s could not store its window's placement.", std::string(program.name));
    }
    return status;
}

}  // namespace

bool HasDisplay() {
    return platform::GetEnvironment("QT_QPA_PLATFORM") || platform::GetEnvironment("DISPLAY") ||
           platform::GetEnvironment("WAYLAND_DISPLAY");
}

int RunProgram(int argc, char** argv, const ProgramDescription& program) {
    const platform::Arguments arguments(argv + std::min(argc, 1), argv + argc);
    if (const Query query = AskedFor(arguments); query != Query::None) {
        PrintQuery(query, program);
        return 0;
    }
    const bool unattended = program.isUnattended && program.runUnattended && program.isUnattended(arguments);
    if (unattended && !platform::GetEnvironment("QT_QPA_PLATFORM")) {
        // An unattended run paints only into files, with or without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (!unattended && !HasDisplay()) {
        platform::WriteToStandardError(
            fmt::format("{}: cannot open a window: no display is set (DISPLAY or WAYLAND_DISPLAY).", program.name));
        return 1;
    }
    QApplication application(argc, argv);
    SetUpApplication(program);
    if (!PrepareHome(program)) {
        platform::WriteToStandardError(
            fmt::format("{}: the home {} could not be laid out.", program.name, platform::GetProjectPath().string()));
        return 1;
    }
    if (unattended) return RunUnattended(program, arguments);
    return RunInteractive(application, program, arguments);
}

}  // namespace tickvane::shared
