#include "install/engine/setup_run.h"

#include <fmt/printf.h>

#include "firststart/first_start.h"
#include "install/engine/comm_conversion.h"
#include "install/engine/data_copy.h"
#include "install/engine/detection.h"
#include "install/engine/profile_transfer.h"
#include "install/engine/report_constants.h"
#include "marketdb/tasks/build_master.h"
#include "platform/file.h"
#include "platform/file_copy.h"
#include "platform/log.h"
#include "platform/profile.h"
#include "platform/programs.h"
#include "platform/system.h"
#include "service/settings/service_settings.h"

namespace tickvane::install {

namespace {

constexpr std::string_view kEarlierProfile = "qor.ini";
constexpr std::string_view kEarlierChartSettings = "qorchart.ini";
constexpr std::string_view kChartSettings = "plotwise.ini";
constexpr std::string_view kEarlierChartProgram = "QORCHART.EXE";
constexpr std::string_view kChartProgram = "plotwise";

constexpr std::string_view kRegistryMissing =
    "QOR Registry is incomplete or missing.\nContact Technical Support in order to proceed with installation.";
constexpr std::string_view kCompleted = "Conversion completed successfully.";
constexpr std::string_view kAborted = "Conversion aborted before completion.";
constexpr std::string_view kIncomplete =
    "Conversion was incomplete.\nContact Technical Support in order to proceed with installation.";

constexpr std::string_view kBuildCaption = "Rebuilding the Master Table";

constexpr int kExitSucceeded = 0;
constexpr int kExitFailed = 1;

std::string_view VersionLine(PriorVersion version) {
    switch (version) {
        case PriorVersion::None:
            return "No prior version of Tickvane has been installed";
        case PriorVersion::WinRuv16:
            return "Current version is Tickvane for Windows (16-bit)";
        case PriorVersion::DosSuite:
            return "Current version is Tickvane (DOS)";
        case PriorVersion::DosVantrel:
            return "Current version is Vantrel (DOS)";
        case PriorVersion::Suite40:
            return "Current version is Tickvane Version 4.0";
        case PriorVersion::Suite41:
            return "Current version is Tickvane Version 4.1";
        case PriorVersion::Suite50:
            return "Current version is Tickvane Pro Version 5.0";
        case PriorVersion::SearchCanceled:
            return {};
    }
    return {};
}

std::string_view ConvertingFrom(PriorVersion version) {
    switch (version) {
        case PriorVersion::WinRuv16:
            return "WinRuv 16-bit";
        case PriorVersion::DosSuite:
            return "Tickvane - DOS";
        case PriorVersion::DosVantrel:
            return "Vantrel";
        default:
            return {};
    }
}

bool Is32Bit(PriorVersion version) {
    return version == PriorVersion::Suite40 || version == PriorVersion::Suite41 || version == PriorVersion::Suite50;
}

// Removes the keys of a 4.0 or 4.1 installation, from the leaves upwards; each step needs its parent key.
void CleanUpPriorRegistry(Registry& registry, PriorVersion version) {
    struct Step {
        std::string_view parent;
        std::string_view child;
    };
    static constexpr std::array kSteps41 = {
        Step{R"(SOFTWARE\QOR Systems\Tickvane 32\4.1\Jet\3.0\Engines)", "Jet"},
        Step{R"(SOFTWARE\QOR Systems\Tickvane 32\4.1\Jet\3.0)", "Engines"},
        Step{R"(SOFTWARE\QOR Systems\Tickvane 32\4.1\Jet)", "3.0"},
        Step{R"(SOFTWARE\QOR Systems\Tickvane 32\4.1)", "Jet"},
        Step{R"(SOFTWARE\QOR Systems\Tickvane 32)", "4.1"},
    };
    // 4.0 kept its engine settings under a key of its own, not the one the detection reads.
    static constexpr std::array kSteps40 = {
        Step{R"(SOFTWARE\QOR Systems\Tickvane 4.0\4.0\Jet\3.0\Engines)", "Jet"},
        Step{R"(SOFTWARE\QOR Systems\Tickvane 4.0\4.0\Jet\3.0)", "Engines"},
        Step{R"(SOFTWARE\QOR Systems\Tickvane 4.0\4.0\Jet)", "3.0"},
        Step{R"(SOFTWARE\QOR Systems\Tickvane 4.0\4.0)", "Jet"},
        Step{R"(SOFTWARE\QOR Systems\Tickvane 4.0)", "4.0"},
        Step{R"(SOFTWARE\QOR Systems)", "Tickvane 4.0"},
    };
    std::span<const Step> steps;
    if (version == PriorVersion::Suite41) steps = kSteps41;
    if (version == PriorVersion::Suite40) steps = kSteps40;
    for (const Step& step : steps) {
        if (registry.KeyExists(step.parent)) (void)registry.DeleteKey(step.parent, step.child);
    }
}

class SetupRun {
public:
    SetupRun(SetupMode mode, Frontend& frontend)
        : mode_(mode),
          frontend_(frontend),
          home_(platform::GetProjectPath()),
          registry_(home_),
          drives_(home_),
          profile_(platform::ResolveName(home_, platform::GetProfileName())) {}

    int Run();

private:
    [[nodiscard]] Detection Detect(Status& status);
    [[nodiscard]] int ConvertPriorVersion(Detection found);
    void ReadEarlierPaths(Detection& found);
    void WriteNewSettings(const Detection& found, const platform::Path& directory);
    void TransferWinRuvSettings();
    void WriteFirstInstallationDefaults();
    void RunWizardAndCopies();
    [[nodiscard]] bool RebuildMaster();
    [[nodiscard]] platform::IniFile HomeFile(std::string_view name) const {
        return platform::IniFile(platform::ResolveName(home_, name));
    }
    void Failed(std::string_view line) {
        log_.WriteAlways(line);
        ++errors_;
    }

    SetupMode mode_;
    Frontend& frontend_;
    platform::Path home_;
    Registry registry_;
    DriveMap drives_;
    platform::IniFile profile_;
    SetupLog log_;
    ConverterState state_;
    Status status_ = kStatusOk;
    int errors_ = 0;
    bool usable_ = true;
};

int SetupRun::Run() {
    if (!platform::MakeDirectory(home_) || !log_.Open(home_)) {
        platform::WriteToStandardError("install: cannot create " + (home_ / SetupLog::kFileName).string());
        return kExitFailed;
    }
    Status status = log_.Write(kStatusOk, "Conversion - Tickvane Pro Version 5.0");
    if (status != kStatusOk) {
        log_.Close();
        platform::WriteToStandardError("install: cannot write " + (home_ / SetupLog::kFileName).string());
        return kExitFailed;
    }
    const Detection found = Detect(status);
    if (found.version == PriorVersion::SearchCanceled) {
        log_.Close();
        return kExitFailed;
    }
    return ConvertPriorVersion(found);
}

Detection SetupRun::Detect(Status& status) {
    Detection found;
    switch (mode_) {
        case SetupMode::Fresh: {
            status = log_.Write(status, "Command Line Parameter = I");
            const platform::Path profile = platform::ResolveName(home_, platform::GetProfileName());
            if (platform::QOR_Access(profile)) {
                if (platform::QOR_Delete(profile)) {
                    status = log_.Write(status, "Deleting current QOR32.ini");
                } else {
                    // The run goes on with the profile as it is, which is not the fresh start asked for.
                    Failed("Unable to delete " + profile.string());
                }
            }
            break;
        }
        case SetupMode::Upgrade:
            status = log_.Write(status, "Command Line Parameter = U");
            found = Detect32BitVersion(registry_, home_);
            break;
        case SetupMode::Normal:
            status = log_.Write(status, "Checking for prior 32 bit Tickvane installations");
            found = Detect32BitVersion(registry_, home_);
            break;
    }
    if (Is32Bit(found.version)) {
        status = log_.Write(status, VersionLine(found.version));
    } else if (mode_ != SetupMode::Upgrade) {
        status = log_.Write(status, "Checking for prior non 32-bit versions");
        found = DetectOlderVersion(home_, drives_, frontend_);
        status = log_.Write(status, VersionLine(found.version));
    }
    return found;
}

void SetupRun::ReadEarlierPaths(Detection& found) {
    switch (found.version) {
        case PriorVersion::WinRuv16:
        case PriorVersion::Suite40:
        case PriorVersion::Suite41:
        case PriorVersion::Suite50: {
            const platform::IniFile earlier =
                found.version == PriorVersion::WinRuv16 ? HomeFile(kEarlierProfile) : profile_;
            if (!ReadProfileDataPaths(earlier, state_.sources)) {
                status_ = log_.Write(status_, "QOR ini is incomplete or missing; defaulting to no prior system.");
                found.version = PriorVersion::None;
            }
            break;
        }
        case PriorVersion::DosSuite:
        case PriorVersion::DosVantrel: {
            const std::optional<platform::Path> directory = drives_.Resolve(found.directory);
            if (!directory || !ReadDosParameterFile(*directory, state_.sources)) {
                frontend_.Message(
                    fmt::sprintf("Setup Error:  Unable to read qorparms.idx in directory %s.", found.directory),
                    BoxIcon::Exclamation);
                // Without its data directories the DOS version gives nothing to convert: this is a first
                // installation.
                status_ = log_.Write(status_, fmt::sprintf("Unable to read qorparms.idx in %s; defaulting to no "
                                                           "prior system.",
                                                           found.directory));
                found.version = PriorVersion::None;
            }
            break;
        }
        default:
            break;
    }
    state_.version = found.version;
}

void SetupRun::TransferWinRuvSettings() {
    const platform::IniFile earlier = HomeFile(kEarlierProfile);
    const std::optional<std::string> chartDirectory = GetChartProgramDirectory(earlier, kEarlierChartProgram);
    const std::optional<platform::Path> resolved = chartDirectory ? drives_.Resolve(*chartDirectory) : std::nullopt;
    if (resolved) {
        const platform::IniFile source(platform::ResolveName(*resolved, service::kSettingsFileName));
        platform::IniFile target = HomeFile(service::kSettingsFileName);
        TransferWinRuvCommValues(log_, source, target);
    }
    status_ = log_.Write(status_, "Transferring WinRuv comm values");
    if (!TransferSuiteProfile(earlier, profile_)) {
        Failed("Unable to write " + profile_.GetPath().string());
    } else {
        status_ = log_.Write(status_, "Transfering QOR.ini information");
    }
    platform::IniFile chart = HomeFile(kChartSettings);
    if (!TransferChartSettings(HomeFile(kEarlierChartSettings), chart)) {
        Failed("Unable to write " + chart.GetPath().string());
    } else {
        status_ = log_.Write(status_, "Transfering QORCHART.ini information");
    }
}

void SetupRun::WriteFirstInstallationDefaults() {
    if (!WriteSuiteProfileDefaults(profile_)) {
        Failed("Unable to write " + profile_.GetPath().string());
    } else {
        status_ = log_.Write(status_, "Initializing QOR32.ini information");
    }
    platform::IniFile chart = HomeFile(kChartSettings);
    if (!WriteChartDefaults(chart)) {
        Failed("Unable to write " + chart.GetPath().string());
    } else {
        status_ = log_.Write(status_, "Initializing PLOTWISE.ini information");
    }
}

void SetupRun::WriteNewSettings(const Detection& found, const platform::Path& directory) {
    if (ReadProfileDataPaths(profile_, state_.destinations)) return;
    // Only the keys that are missing get defaults: the others are the user's.
    if (!InitDefaultDataPaths(profile_, directory)) {
        Failed("Unable to initialize the data paths of " + profile_.GetPath().string());
        return;
    }
    status_ = log_.Write(status_, "Initializing WinRuv32 Data Paths");
    state_.destinations = {};
    (void)ReadProfileDataPaths(profile_, state_.destinations);
    // The shipped service settings come first, so that a conversion adds to them.
    if (!service::PrepareServiceFiles()) Failed("Unable to prepare " + service::SettingsPath().string());
    RestrictToOwner(service::SettingsPath());
    switch (state_.version) {
        case PriorVersion::DosSuite:
        case PriorVersion::DosVantrel: {
            const std::optional<platform::Path> dos = drives_.Resolve(found.directory);
            platform::IniFile target = HomeFile(kCommSettingsFile);
            if (dos && ConvertDosCommFile(platform::ResolveName(*dos, kDosCommFile), target)) {
                status_ = log_.Write(status_, "Updating QORCom.ini from DOS versions");
            }
            break;
        }
        case PriorVersion::WinRuv16:
            TransferWinRuvSettings();
            return;
        default:
            break;
    }
    if (state_.version != PriorVersion::Suite40) WriteFirstInstallationDefaults();
}

void SetupRun::RunWizardAndCopies() {
    if (!frontend_.RunWizard(state_)) return;
    status_ = log_.Write(status_, "Converting from " + std::string(ConvertingFrom(state_.version)));
    DataCopier copier(log_, frontend_, drives_, home_);
    copier.RunCopySequence(state_, profile_, status_, errors_);
}

bool SetupRun::RebuildMaster() {
    platform::ReadQorParms();
    const std::unique_ptr<platform::Progress> progress = frontend_.OpenProgress(kBuildCaption);
    marketdb::CBuildMaster build(*progress);
    if (!build.StartBuild()) {
        status_ = kStatusAborted;
        return false;
    }
    if (!build.RenameScratchFilesToMasterFiles()) {
        platform::LogText(platform::Show::No, "install: the rebuilt master table could not replace the old one");
        status_ = kStatusFailed;
        return false;
    }
    return true;
}

int SetupRun::ConvertPriorVersion(Detection found) {
    ReadEarlierPaths(found);
    const std::optional<std::string> installation = registry_.GetPath(kKey50);
    const std::optional<platform::Path> directory = installation ? drives_.Resolve(*installation) : std::nullopt;
    if (!directory) {
        frontend_.Message(kRegistryMissing, BoxIcon::Exclamation);
        status_ = log_.Write(status_, "QOR Registry is incomplete or missing");
        status_ = kStatusFailed;
        usable_ = false;
    } else {
        std::optional<std::string> earlier = registry_.GetPath(kKey41);
        if (!earlier) earlier = registry_.GetPath(kKey40);
        if (earlier) {
            const auto earlierDirectory = drives_.Resolve(*earlier);
            const bool same =
                *earlier == *installation || (earlierDirectory && platform::IsSameFile(*earlierDirectory, *directory));
            status_ = log_.Write(
                status_, same ? "Registry the same for prior 4.+ versions" : "Forcing 5.0 inialization routines");
        }
        WriteNewSettings(found, *directory);
        if (state_.version == PriorVersion::Suite50) {
            platform::IniFile chart = HomeFile(kChartSettings);
            if (!chart.Set("REALTIME", "CHART TYPE", "0")) Failed("Unable to write " + chart.GetPath().string());
        }
        const Status beforeReportPath = status_;
        if (WriteDataPathKey(profile_, PathKey::Report, (*directory / "RPTDATA").string(), drives_)) {
            (void)log_.Write(beforeReportPath, "Updating Report Path");
        }
        if (WriteDataPathKey(profile_, PathKey::ChartProgram,
                             (platform::GetProgramDirectory() / kChartProgram).string(), drives_)) {
            status_ = log_.Write(status_, "Updating Graphon Path");
        }
        status_ = log_.Write(status_, "Copying Report Constants");
        const ReportConstantsResult report = ConvertReportConstants(log_, *directory);
        status_ = report.placed ? kStatusOk : kStatusFailed;
        if (report.carryFailed) ++errors_;
        // What the programs need beside the settings (data directories, report databases, the master table) is
        // laid out as their first start does; nothing there is overwritten.
        if (!firststart::PrepareHome()) Failed("Unable to prepare the data directories of " + home_.string());
        if (IsOlderThan32Bit(state_.version) && mode_ != SetupMode::Upgrade) RunWizardAndCopies();
    }
    CleanUpPriorRegistry(registry_, state_.version);
    log_.Close();
    if (!usable_ || mode_ == SetupMode::Upgrade) {
        return usable_ && status_ == kStatusOk && errors_ == 0 ? kExitSucceeded : kExitFailed;
    }
    (void)RebuildMaster();
    if (IsOlderThan32Bit(state_.version)) {
        frontend_.Message(status_ == kStatusOk && errors_ == 0 ? kCompleted
                          : status_ == kStatusAborted          ? kAborted
                                                               : kIncomplete,
                          BoxIcon::Exclamation);
    }
    return status_ == kStatusOk && errors_ == 0 ? kExitSucceeded : kExitFailed;
}

}  // namespace

SetupMode ParseSetupMode(std::string_view firstArgument) {
    if (firstArgument.size() < 2) return SetupMode::Normal;
    switch (firstArgument[1]) {
        case 'I':
        case 'i':
            return SetupMode::Fresh;
        case 'U':
        case 'u':
            return SetupMode::Upgrade;
        default:
            return SetupMode::Normal;
    }
}

int RunSetup(SetupMode mode, Frontend& frontend) {
    return SetupRun(mode, frontend).Run();
}

}  // namespace tickvane::install
