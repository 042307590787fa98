/*
 * Holds the settings that the chart windows share and moves them between the settings file, memory
 * and the platform's colour table. Load registers the custom indicators, reads the file, pushes
 * the colours out to the platform and then rebuilds the style; Save goes the other way and takes
 * the colours back from the platform. The free functions deal with the program's place in the
 * suite: its first settings file, its recorded path and whether news can be offered.
 */
#include "chart/app/chart_program.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>

#include "chart/core/model/custom_indicators.h"
#include "indicators/indicator_library.h"
#include "platform/colors.h"
#include "platform/file.h"
#include "platform/home.h"
#include "platform/log.h"
#include "platform/profile.h"
#include "platform/programs.h"
#include "platform/replacement_file.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart {
namespace {

constexpr std::string_view kNewsService = "ZU32";
constexpr std::string_view kNewsProgram = "heraldo";

}  // namespace

bool ShipSettings() {
    const platform::Path settings = platform::InHome(kSettingsFile);
    if (platform::QOR_Access(settings)) return true;
    QFile shipped(QStringLiteral(":/plotwise/plotwise.ini"));
    if (!shipped.open(QIODevice::ReadOnly)) return false;
    // Another program of the suite may lay the home out at the same time.
    const bool written = platform::ReplaceFile(settings, shipped.readAll().toStdString());
    // A failed write still counts as success when the file exists by now, since another program
    // may have put it there in between.
    return written || platform::QOR_Access(settings);
}

bool RecordProgramPath() {
    // Qt knows the application's path only once the application object exists, so this must be
    // called after it is made.
    return platform::SuiteProfile().Set("GRAPHON", "PATHNAME",
                                        shared::ToStdString(QCoreApplication::applicationFilePath()));
}

bool IsNewsAvailable() {
    const platform::IniFile communications(platform::InHome("qorcom.ini"));
    // Both conditions must hold: the configured service has to match, and the news program has to
    // be installed. The profile is checked first, so another service ends the test there.
    if (communications.GetString("Config", "Service").substr(0, 64) != kNewsService) return false;
    return platform::IsProgramInstalled(kNewsProgram);
}

// News availability is determined once here; a change to the setup while the program runs is not
// noticed.
ChartProgram::ChartProgram() : file_(platform::InHome(kSettingsFile)), newsAvailable_(IsNewsAvailable()) {}

ChartProgram::~ChartProgram() = default;

quotes::QuoteService& ChartProgram::Quotes() {
    // Made at the first request and kept until the program object goes, so every caller shares the
    // same service and the returned reference stays valid that long.
    if (!service_) service_ = std::make_unique<quotes::QuoteService>();
    return *service_;
}

// Built anew for each load and save and not kept, because the indicator count and the closes and
// opens colours can change in between.
SettingsContext ChartProgram::Context() const {
    return {.newsAvailable = newsAvailable_,
            // The custom indicators count as well, once they are registered.
            .indicatorCount = static_cast<int>(indicators::CurrentIndicators()->specs.size()),
            .closesColor = platform::GetQORSysColorIndex(platform::ColorItem::Closes),
            .opensColor = platform::GetQORSysColorIndex(platform::ColorItem::Opens),
            .listExists = [](const std::string& name) {
                // The name is checked before a path is built from it, so a name that fails the
                // check counts as a list that does not exist and the disk is not asked.
                return platform::IsSafeFileName(name) &&
                       platform::QOR_Access(platform::ResolveName(platform::GetProjectPath(), name + ".lis"));
            }};
}

void ChartProgram::Load() {
    // Before the indicator preferences are first read, so that the custom indicators' selection is kept.
    RegisterCustomIndicators();
    settings_ = LoadChartSettings(file_.Contents(), Context());
    // Only the first namedColors entries are pushed, and an entry that was not given is passed
    // over, which leaves the platform's own colour in place.
    for (std::size_t i = 0; i < settings_.namedColors; ++i)
        if (settings_.colors[i] != kColorNotGiven)
            platform::SetQORSysColor(static_cast<platform::ColorItem>(i), settings_.colors[i]);
    RefreshStyle();
}

void ChartProgram::ReloadCustomIndicators() {
    // Taken before registering, because the renumbering needs the old set to tell which indicator
    // each old id meant.
    const auto before = indicators::CurrentIndicators();
    RegisterCustomIndicators();
    std::vector<IndId>& defaults = settings_.indicators;
    defaults = indicators::RenumberedIds(defaults, *before, *indicators::CurrentIndicators());
    // New numbers can break the ascending order: if 3 and 7 became 9 and 7, sorting gives 7 and 9.
    std::ranges::sort(defaults);
}

bool ChartProgram::Save() const {
    // Works on a copy, so the colours read back from the platform go to the file without altering
    // the settings in memory.
    ChartSettings saved = settings_;
    for (int i = 0; i < platform::kColorItemCount; ++i)
        saved.colors[static_cast<std::size_t>(i)] = platform::GetQORSysColorIndex(static_cast<platform::ColorItem>(i));
    const SettingsContext context = Context();
    const bool written = file_.Edit([&](platform::IniText& text) { SaveChartSettings(saved, context, text); });
    if (!written)
        platform::LogStringMessage("The chart settings could not be written to %s.", std::string(kSettingsFile));
    return written;
}

void ChartProgram::RefreshStyle() {
    // The style is derived from the settings and does not follow them by itself, so a changed font
    // shows only after this call.
    style_ = ChartStyle::FromProfile(settings_.font);
}

void ChartProgram::SetPriceStyle(PriceStyle style) {
    settings_.style = style;
    // Only ever widens: a spacing already at or above the minimum is kept, and the other styles
    // leave the spacing alone.
    if (style == PriceStyle::CloseOnly) settings_.spacing = std::max(settings_.spacing, kMinSpacing);
}

void ChartProgram::ChangeSpacing(int delta) {
    // A step past either end stops at the limit, so repeated commands there change nothing.
    settings_.spacing = std::clamp(settings_.spacing + delta, kMinSpacing, kMaxSpacing);
}

}  // namespace tickvane::chart
