#include "support/sample/sample_import.h"

#include "platform/ini_file.h"
#include "sample_files.h"
#include "support/child_process.h"
#include "support/test_home.h"

namespace tickvane::test {

std::optional<std::string> RunToSuccess(const std::vector<std::string>& command) {
    const CommandResult result = RunCommand(command);
    if (result.status == 0) return std::nullopt;
    std::string text;
    for (const std::string& argument : command) text += argument + " ";
    return fmt::format("{}exited {}\n{}{}", text, result.status, result.errors, result.output);
}

std::optional<std::string> ImportSampleMarket(const platform::Path& files, int years) {
    // ferrex lays out the home when it lists the symbols of a file, which need not exist.
    if (auto failure = RunToSuccess({ProgramPath("ferrex"), "l", (files / "symbols.txt").string()})) return failure;
    for (const char* spec : {"SAMPLE.PVI", "SAMPLEMF.PVI", "SAMPLEBR.PVI"}) {
        WriteFile(platform::InHome("PVK") / spec, ReadFile(files / spec));
    }
    platform::IniFile settings(platform::InHome("ferrex.ini"));
    if (!settings.Set("NewFile", "BeginDate", std::to_string(years + 1))) return "cannot change ferrex.ini";
    for (const sample::ImportStep& step : sample::kImportSteps) {
        // A market without funds has no fund files, which ferrex would refuse.
        if (std::filesystem::is_empty(files / Path(step.runFile).stem())) continue;
        if (!settings.Set("NewFile", "Class", step.tickerClass)) return "cannot change ferrex.ini";
        if (auto failure = RunToSuccess({ProgramPath("ferrex"), "i", (files / step.runFile).string()})) return failure;
    }
    return std::nullopt;
}

}  // namespace tickvane::test
