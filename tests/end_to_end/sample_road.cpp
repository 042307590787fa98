#include "sample_road.h"

#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "sample_files.h"
#include "support/child_process.h"
#include "support/test_home.h"

namespace tickvane::test {

void RunToEnd(const std::vector<std::string>& command) {
    const CommandResult result = RunCommand(command);
    ASSERT_EQ(result.status, 0) << command.front() << " " << command.at(1) << "\n" << result.errors << result.output;
}

void ImportSampleFiles(const platform::Path& files) {
    RunToEnd({ProgramPath("ferrex"), "l", (files / "symbols.txt").string()});  // lays out the home
    for (const char* spec : {"SAMPLE.PVI", "SAMPLEMF.PVI", "SAMPLEBR.PVI"}) {
        WriteFile(platform::InHome("PVK") / spec, ReadFile(files / spec));
    }
    platform::IniFile settings(platform::InHome("ferrex.ini"));
    ASSERT_TRUE(settings.Set("NewFile", "BeginDate", "3"));
    for (const sample::ImportStep& step : sample::kImportSteps) {
        ASSERT_TRUE(settings.Set("NewFile", "Class", step.tickerClass));
        RunToEnd({ProgramPath("ferrex"), "i", (files / step.runFile).string()});
    }
}

}  // namespace tickvane::test
