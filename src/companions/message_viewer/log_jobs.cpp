/*
 * Reads, prints and erases the system message log, for the viewer's window and for command lines
 * that run without one. Both kinds of erasing go through one locked rewrite that takes a function
 * deciding what remains. The print jobs build pages, print them and turn the outcome into an exit
 * status, with failures written to the log.
 */
#include "companions/message_viewer/log_jobs.h"

#include "companions/message_viewer/log_reader.h"
#include "marketdb/calendar/date_text.h"
#include "platform/file.h"
#include "platform/log.h"
#include "platform/messages.h"
#include "platform/programs.h"
#include "platform/replacement_file.h"
#include "platform/system.h"
#include "shared/printing/print_job.h"
#include "shared/printing/text_pages.h"
#include "shared/printing/unattended_print.h"

namespace tickvane::companions {
namespace {

constexpr int kFailure = 1;
constexpr int kUsageError = 2;

std::string PrintedOn() {
    return marketdb::jdate2str(marketdb::GetRealDosDate()) + ' ' + marketdb::time2str(marketdb::GetDosTime());
}

constexpr std::string_view kProgram = "evlog32";

shared::PrintOutcome Print(std::string_view title, shared::PageSource& pages, platform::Progress& progress) {
    return shared::PrintUnattended(kProgram, title, pages, progress);
}

int Report(const shared::PrintOutcome& outcome, std::string_view title) {
    // Cancelling counts as a failure too, so a job that prints and erases keeps the log after it.
    if (outcome.result == shared::PrintResult::Printed) return 0;
    const std::string why = outcome.result == shared::PrintResult::Canceled ? "it was cancelled" : outcome.error;
    platform::LogStringMessage("%s could not be printed: %s", std::string(title), why);
    return kFailure;
}

}  // namespace

std::optional<std::string> ReadLog() {
    const platform::Path log = platform::GetLogPath();
    // A missing log is an empty text, so that only a log that exists and cannot be read gives
    // nothing.
    if (!platform::QOR_Access(log)) return std::string();
    return platform::ReadWholeFile(log);
}

namespace {

// Replaces the log by what `keep` leaves of it. The log stays locked from the read to the rename, so that a writer
// that locks it too cannot append in between and lose its line to the old file.
bool RewriteLog(const std::function<std::string(std::string_view)>& keep) {
    const platform::Path log = platform::GetLogPath();
    // With no log there is nothing to remove, which counts as success.
    if (!platform::QOR_Access(log)) return true;
    platform::File file = platform::QOR_Open(log, platform::OpenMode::ReadWrite);
    if (!file) return false;
    const platform::FileLock lock(file, platform::LockKind::Exclusive);
    if (!lock) return false;
    // Reads through the handle that holds the lock, so `keep` decides on the text as it is under
    // the lock.
    const std::optional<std::string> now = ReadFrom(file, 0);
    if (!now) return false;
    const std::string rest = keep(*now);
    // When nothing is removed, the file is not replaced and no message goes out.
    if (rest == *now) return true;
    if (!platform::ReplaceFile(log, rest)) return false;
    // Posted only once the new file is in place; the viewer's window reads the log again on this
    // message.
    platform::PostQORMessage(platform::QORMSG_LOGCHANGED);
    return true;
}

}  // namespace

bool EraseLogStart(std::string_view seen) {
    // With "a\nb\n" seen and "a\nb\nc\n" in the log, "c\n" remains. A log that begins otherwise
    // comes back whole, which RewriteLog takes as no change and reports as success.
    return RewriteLog(
        [seen](std::string_view now) { return std::string(now.starts_with(seen) ? now.substr(seen.size()) : now); });
}

bool EraseLog() {
    return RewriteLog([](std::string_view) { return std::string(); });
}

std::unique_ptr<shared::PageSource> MakeTextPages(std::string title, std::string_view text) {
    return std::make_unique<shared::TextPages>(std::move(title), text, PrintedOn());
}

int RunLogJob(const LogJob& job, platform::Progress& progress) {
    std::optional<std::string> printed;
    if (job.print) {
        printed = ReadLog();
        // Returns before the erase below, so a log that could not be read is not erased either.
        if (!printed) {
            platform::LogStringMessage("The system messages cannot be read, so they were neither printed nor erased.");
            return kFailure;
        }
        const auto pages = MakeTextPages(std::string(kLogTitle), *printed);
        progress.SetTitle(kLogTitle);
        if (Report(Print(kLogTitle, *pages, progress), kLogTitle) != 0) return kFailure;
    }
    // After printing, only the printed text is erased, so lines written while the printer ran
    // survive. Without printing, the whole log goes.
    if (job.erase && !(printed ? EraseLogStart(*printed) : EraseLog())) {
        platform::LogStringMessage("The system messages could not be erased.");
        return kFailure;
    }
    return 0;
}

int RunPrintTextFile(const PrintTextFile& job, platform::Progress& progress) {
    // Unlike a missing log, a missing file is a failure here, reported in the same words as one
    // that cannot be read.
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
    // Only ShowLog gets here, which needs a window and so has no unattended form.
    return kUsageError;
}

}  // namespace tickvane::companions
