#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "chart/core/model/chart_settings.h"
#include "chart/core/model/price_series.h"
#include "chart/core/render/chart_style.h"
#include "chart/core/view/chart_host.h"
#include "platform/ini_file.h"
#include "quotes/quote_service.h"

// The settings that every chart window of the program shares, with the file they live in and the colours they make.
namespace tickvane::chart {

inline constexpr std::string_view kProgramName = "plotwise";
inline constexpr std::string_view kSettingsFile = "plotwise.ini";
// The caption of the program's message boxes; the main window's own caption is longer.
inline constexpr std::string_view kMessageCaption = "QOR Chart";

class ChartProgram {
public:
    ChartProgram();
    ~ChartProgram();

    void Load();
    // False when the file could not be written; the log says why.
    [[nodiscard]] bool Save() const;

    [[nodiscard]] ChartSettings& Settings() { return settings_; }
    [[nodiscard]] const ChartSettings& Settings() const { return settings_; }
    [[nodiscard]] const ChartStyle& Style() const { return style_; }
    // After a change of colours or font.
    void RefreshStyle();

    [[nodiscard]] bool NewsAvailable() const { return newsAvailable_; }
    // Reads the custom indicator file again. The indicators charted in new charts keep their indicators, whose ids
    // may have moved; open charts follow when they reload.
    void ReloadCustomIndicators();
    // The period that new charts open in; the Daily and Weekly commands set it.
    [[nodiscard]] ChartPeriod Period() const { return period_; }
    void SetPeriod(ChartPeriod period) { period_ = period; }

    void SetPriceStyle(PriceStyle style);
    void ChangeSpacing(int delta);

    // The drawing tool chosen for every chart; null for none. The tool must outlive its use here.
    [[nodiscard]] ChartTool* CurrentTool() const { return tool_; }
    void SetCurrentTool(ChartTool* tool) { tool_ = tool; }
    // Where the latest quotes come from; nothing is quoted while unset.
    using QuoteSource = std::function<std::optional<ChartQuote>(std::string_view symbol)>;
    void SetQuoteSource(QuoteSource source) { quotes_ = std::move(source); }
    [[nodiscard]] std::optional<ChartQuote> Quote(std::string_view symbol) const {
        return quotes_ ? quotes_(symbol) : std::nullopt;
    }

    // The program's one connection to the realtime quote service, made at first use from the service's setup.
    [[nodiscard]] quotes::QuoteService& Quotes();

private:
    [[nodiscard]] SettingsContext Context() const;

    mutable platform::IniFile file_;
    ChartSettings settings_;
    ChartStyle style_;
    bool newsAvailable_ = false;
    ChartPeriod period_ = ChartPeriod::Daily;
    ChartTool* tool_ = nullptr;
    QuoteSource quotes_;
    std::unique_ptr<quotes::QuoteService> service_;
};

// Gives a home without the program's settings file the shipped one. An existing file is never replaced.
[[nodiscard]] bool ShipSettings();

// Writes the running program's absolute path into the suite profile, where the installer looks for the program's
// directory. False when the profile could not be written.
[[nodiscard]] bool RecordProgramPath();

// Whether the news program is installed and its service configured.
[[nodiscard]] bool IsNewsAvailable();

}  // namespace tickvane::chart
