#include "companions/message_viewer/log_jobs.h"

#include <QPrinter>

#include "marketdb/calendar/date_text.h"
#include "platform/file.h"
#include "platform/log.h"
#include "platform/messages.h"
#include "platform/programs.h"
#include "platform/replacement_file.h"
#include "platform/system.h"
#include "shared/printing/print_destination.h"
#include "shared/printing/print_job.h"
#include "shared/printing/text_pages.h"

namespace tickvane::companions {
namespace {

constexpr int kFailure = 1;
constexpr int kUsageError = 2;

std::string PrintedOn() {
    return marketdb::jdate2str(marketdb::GetRealDosDate()) + ' ' + marketdb::time2str(marketdb::GetDosTime());
}

shared::PrintOutcome Print(std::string_view title, shared::PageSource& pages, platform::Progress& progress) {
    shared::PrintJob job{std::string(title)};
    const bool hasPrinter = shared::HasRealPrinter();
    if (const auto pdf = shared::AutomaticPdfDestination(title, platform::RunMode::Unattended, hasPrinter)) {
        shared::PrintOutcome outcome = job.RunToPdf(*pdf, pages, progress);
        if (outcome.result == shared::PrintResult::Printed && !hasPrinter &&
            !platform::GetEnvironment("TICKVANE_PRINT_TO")) {
            platform::LogStringMessage("No printer is set up: %s was printed to %s", std::string(title), pdf->string());
        }
        return outcome;
    }
    QPrinter printer(QPrinter::HighResolution);
    return job.Run(printer, pages, progress);
}

int Report(const shared::PrintOutcome& outcome, std::string_view title) {
    if (outcome.result == shared::PrintResult::Printed) return 0;
    const std::string why = outcome.result == shared::PrintResult::Canceled ? "it was cancelled" : outcome.error;
    platform::LogStringMessage("%s could not be printed: %s", std::string(title), why);
    return kFailure;
}

}  // namespace

std::string ReadLog() {
    const platform::Path log = platform::GetLogPath();
    if (!platform::QOR_Access(log)) return {};
    return platform::ReadWholeFile(log).value_or(std::string());
}

bool EraseLogStart(std::size_t printed) {
    const platform::Path log = platform::GetLogPath();
    if (!platform::QOR_Access(log)) return true;
    const std::optional<std::string> now = platform::ReadWholeFile(log);
    if (!now) return false;
    const std::string rest = printed == std::string::npos ? std::string()
                             : now->size() >= printed     ? now->substr(printed)
                                                          : *now;
    if (!platform::ReplaceFile(log, rest)) return false;
    platform::PostQORMessage(platform::QORMSG_LOGCHANGED);
    return true;
}

bool EraseLog() {
    return EraseLogStart(std::string::npos);
}

std::unique_ptr<shared::PageSource> MakeTextPages(std::string title, std::string_view text) {
    return std::make_unique<shared::TextPages>(std::move(title), text, PrintedOn());
}

int RunLogJob(const LogJob& job, platform::Progress& progress) {
    std::size_t printed = std::string::npos;
    if (job.print) {
        const std::string log = ReadLog();
        const auto pages = MakeTextPages(std::string(kLogTitle), log);
        progress.SetTitle(kLogTitle);
        if (Report(Print(kLogTitle, *pages, progress), kLogTitle) != 0) return kFailure;
        printed = log.size();
    }
    if (job.erase && !EraseLogStart(printed)) {
        platform::LogStringMessage("The system messages could not be erased.");
        return kFailure;
    }
    return 0;
}

int RunPrintTextFile(const PrintTextFile& job, platform::Progress& progress) {
    const std::optional<std::string> text =
        platform::QOR_Access(job.file) ? platform::ReadWholeFile(job.file) : std::nullopt;
    if (!text) {
        platform::LogStringMessage("%s cannot be printed: %s cannot be read.", job.title, job.file.string());
        return kFailure;
    }
    const auto pages = MakeTextPages(job.title, *text);
    progress.SetTitle(job.title);
    return Report(Print(job.title, *pages, progress), job.title);
}

int RunLogCommand(const platform::Arguments& arguments) {
    const auto parsed = ParseLogCommand(arguments);
    if (const auto* error = std::get_if<CommandError>(&parsed)) {
        platform::WriteToStandardError(fmt::format("evlog32: {}", error->message));
        return kUsageError;
    }
    platform::QuietProgress progress;
    const LogCommand& command = std::get<LogCommand>(parsed);
    if (const auto* job = std::get_if<LogJob>(&command)) return RunLogJob(*job, progress);
    if (const auto* print = std::get_if<PrintTextFile>(&command)) return RunPrintTextFile(*print, progress);
    return kUsageError;
}

}  // namespace tickvane::companions
