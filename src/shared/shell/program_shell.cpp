#include "shared/shell/program_shell.h"

#include <QApplication>
#include <QMainWindow>
#include <QProcess>
#include <QStyleFactory>
#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/file.h"
#include "platform/home_layout.h"
#include "platform/lock_file.h"
#include "platform/log.h"
#include "platform/profile.h"
#include "platform/system.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/product_info.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/error_box_hook.h"
#include "shared/shell/help_menu.h"
#include "shared/shell/message_receiver.h"
#include "shared/shell/program_icons.h"
#include "shared/shell/status_prompts.h"
#include "shared/shell/x11_display.h"

namespace tickvane::shared {
namespace {

constexpr std::string_view kStyle = "Fusion";

constexpr std::string_view kStartLockPrefix = "start.";
constexpr std::chrono::seconds kStartPatience{10};

// Set for the copy of a program that only tries to open the display.
constexpr std::string_view kDisplayProbeVariable = "TICKVANE_DISPLAY_PROBE";
constexpr const char* kThisProgram = "/proc/self/exe";
constexpr int kDisplayProbePatience = 10'000;  // milliseconds
constexpr int kDisplayUnreachable = 1;

// The probe's side: Qt reports a display it cannot open as fatal, which would abort and may leave a core file.
int OpenDisplay(int argc, char** argv) {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
        if (type == QtFatalMsg) std::_Exit(kDisplayUnreachable);
    });
    const QGuiApplication application(argc, argv);
    return 0;
}

QtMessageHandler qtHandler = nullptr;

// Qt warns of a missing XDG_RUNTIME_DIR at each start outside a desktop session, such as every run from cron; the
// programs keep their own run directory, and an unattended run's standard error holds only what matters.
void DropRuntimeDirectoryWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    if (qtHandler != nullptr) qtHandler(type, context, message);
}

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
    // A program with arguments of its own lists them; the others take only the options below.
    fmt::print("Usage: {} [{}]\n{}\n", program.name, program.usage.empty() ? "options" : "arguments", program.summary);
    if (!program.usage.empty()) fmt::print("\n{}\n", program.usage);
    fmt::print("\n  --help     shows this text\n  --version  shows the version\n");
}

// At the first start a home is laid out; later starts add only what is missing.
bool PrepareHome(const ProgramDescription& program) {
    const bool prepared = program.prepareHome ? program.prepareHome() : platform::PrepareHome({});
    if (!prepared) return false;
    platform::ReadQorParms();
    return true;
}

void SetUpApplication(const ProgramDescription& program) {
    QApplication::setApplicationName(ToQString(program.name));
    QApplication::setApplicationDisplayName(ToQString(program.title));
    QApplication::setApplicationVersion(shared::ToQString(GetProductInfo().version));
    QApplication::setOrganizationName(QStringLiteral("Tickvane"));
    QApplication::setStyle(QStyleFactory::create(ToQString(kStyle)));
    QApplication::setWindowIcon(ProgramIcon(program.name));
}

int RunUnattended(const ProgramDescription& program, const platform::Arguments& arguments) {
    platform::SetLogEcho(true);
    const platform::RunningProgram running(program.name, platform::RunMode::Unattended);
    return program.runUnattended(arguments);
}

// Whether a copy of the program with a window runs, and came forward when asked.
bool ActivatedRunningCopy(const ProgramDescription& program, const platform::Arguments& arguments) {
    if (!program.singleWindow) return false;
    const std::optional<platform::WinApp> running = platform::GetAppObject(program.name);
    return running && running->Mode() == platform::RunMode::Interactive &&
           platform::ActivateApplication(program.name, arguments);
}

void BringForward(QMainWindow& window) {
    if (window.isMinimized()) window.showNormal();
    window.raise();
    window.activateWindow();
    // A dialog that waits for an answer stays in front of its window.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

// A dialog waiting for an answer would keep the program from ending: each is ended as its Cancel would end it, the
// innermost first. One that refuses leaves the rest, and the window, to the user.
void CloseOnRequest(QMainWindow& window) {
    constexpr int kMostNestedDialogs = 16;
    for (int nested = 0; nested < kMostNestedDialogs; ++nested) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) break;
        if (!modal->close()) return;
    }
    window.close();
}

int RunInteractive(QApplication& application, const ProgramDescription& program, const platform::Arguments& arguments) {
    InstallErrorBoxHook();
    FitMessageBoxCaptions();
    MessageReceiver messages;
    std::optional<platform::RunningProgram> running;
    {
        // Held from the look for a running copy until this one counts as running, so that of two copies started
        // at once the later finds the earlier. Without it, after a wait, the start goes on unguarded.
        const platform::LockFile starting(platform::InRunDirectory(fmt::format("{}{}", kStartLockPrefix, program.name)),
                                          platform::LockKind::Exclusive, kStartPatience);
        if (ActivatedRunningCopy(program, arguments)) return 0;
        if (program.listens && !messages.Listen(program.name, program.logChanges)) {
            platform::LogStringMessage("%s cannot receive messages from the other programs.",
                                       std::string(program.name));
        }
        running.emplace(program.name, platform::RunMode::Interactive);
    }
    ProgramContext context{.arguments = arguments, .messages = messages};
    const std::unique_ptr<QMainWindow> window = program.makeMainWindow(context);
    if (!window) return 1;
    window->setWindowTitle(QApplication::applicationDisplayName());
    if (program.quickLaunch) AddQuickLaunchMenu(*window);
    AddHelpMenu(*window, program.name, program.help);
    InstallStatusPrompts(*window);
    QObject::connect(&messages, &MessageReceiver::ActivateRequested, window.get(),
                     [&window, &program](const std::vector<std::string>& given) {
                         BringForward(*window);
                         if (program.takeArguments && !given.empty()) program.takeArguments(*window, given);
                     });
    QObject::connect(&messages, &MessageReceiver::CloseRequested, window.get(), [&window] { CloseOnRequest(*window); });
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
    // The X display that Qt would open is tried directly; any other platform in a copy of this program.
    if (QtWouldUseX11()) return X11DisplayOpens();
    QProcess probe;
    probe.setStandardOutputFile(QProcess::nullDevice());
    probe.setStandardErrorFile(QProcess::nullDevice());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(ToQString(kDisplayProbeVariable), QStringLiteral("1"));
    probe.setProcessEnvironment(environment);
    probe.start(QString::fromLatin1(kThisProgram), {});
    if (!probe.waitForFinished(kDisplayProbePatience)) {
        probe.kill();
        (void)probe.waitForFinished(kDisplayProbePatience);
        return false;
    }
    return probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

std::optional<int> AnswerDisplayProbe(int argc, char** argv) {
    if (!platform::GetEnvironment(kDisplayProbeVariable.data())) return std::nullopt;
    return OpenDisplay(argc, argv);
}

bool AnswerHelpOrVersion(const platform::Arguments& arguments, const ProgramDescription& program) {
    const Query query = AskedFor(arguments);
    if (query == Query::None) return false;
    PrintQuery(query, program);
    return true;
}

int RunProgram(int argc, char** argv, const ProgramDescription& program) {
    if (const auto probe = AnswerDisplayProbe(argc, argv)) return *probe;
    qtHandler = qInstallMessageHandler(DropRuntimeDirectoryWarning);
    const platform::Arguments arguments(argv + std::min(argc, 1), argv + argc);
    if (AnswerHelpOrVersion(arguments, program)) return 0;
    const bool unattended = program.isUnattended && program.runUnattended && program.isUnattended(arguments);
    if (unattended) {
        // An unattended run paints only into files, whatever display there is or is not.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (!HasDisplay()) {
        platform::WriteToStandardError(fmt::format(
            "{}: cannot open a window: no display can be reached (see DISPLAY or WAYLAND_DISPLAY).", program.name));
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
