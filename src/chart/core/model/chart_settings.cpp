/*
 * Reads the shared chart settings from the text of the settings file and writes them back into
 * such a text. Loading goes key by key through Reader, which supplies the fallbacks, and then
 * clamps values with a limited range or maps them to known choices. Facts that the file cannot
 * know, such as the number of indicators or which lists exist, come from SettingsContext. Saving
 * has to use the same keys, sections and offsets as loading, or a value would change on its way
 * through the file.
 */
#include "chart/core/model/chart_settings.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "platform/token_list.h"

namespace tickvane::chart {
namespace {

constexpr int kCandleExtra = 6;
constexpr int kCloseOnlyLess = 2;
constexpr int kArrangeModulo = 65536;
constexpr int kPaletteLast = 15;
constexpr int kSecondsPerMinute = 60;
constexpr std::size_t kMaxIntervalLabel = 16;
// A thousand hours, the longest interval that a realtime chart builds.
constexpr int kMaxIntervalMinutes = 60000;

// The number that a text begins with, as atoi reads it: 0 when there is none.
int LeadingInt(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // from_chars takes a minus sign but no plus, so a plus is skipped here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    // A failed read leaves value at 0, also when the number is too long for a long long. Text
    // after the digits is ignored: "12px" gives 12.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Keeps empty parts: "1,2," gives "1", "2" and "". An empty text gives one empty part, so the
// result always has a last element and back() may be called on it.
std::vector<std::string> SplitCommas(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // After a final comma start equals text.size(); that round adds the empty last part.
    while (start <= text.size()) {
        const auto comma = text.find(',', start);
        const auto end = comma == std::string_view::npos ? text.size() : comma;
        parts.emplace_back(text.substr(start, end - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return parts;
}

// Holds a reference to the file, which must outlive the reader.
class Reader {
public:
    explicit Reader(const platform::IniText& file) : file_(file) {}

    // The fallback stands in for a missing or empty value only. A text without a number reads as
    // 0: a FONT of "abc" gives 0, which the clamp in LoadChartSettings raises to 6.
    [[nodiscard]] int Int(std::string_view key, int fallback, std::string_view section = kSection) const {
        const auto value = file_.Get(section, key);
        return value && !value->empty() ? LeadingInt(*value) : fallback;
    }
    [[nodiscard]] bool Flag(std::string_view key, bool fallback) const { return Int(key, fallback ? 1 : 0) != 0; }
    [[nodiscard]] std::string Text(std::string_view key, std::string_view section = kSection) const {
        return file_.Get(section, key).value_or("");
    }

private:
    const platform::IniText& file_;
};

// The remainder is taken twice because % keeps the sign: -7885 stays -7885, becomes 57651 by the
// addition, and so is TileHorizontally. A command outside the four falls back to the same.
Arrangement ReadArrangement(int stored) {
    // Older writers stored the command as a signed 16-bit number.
    const int command = ((stored % kArrangeModulo) + kArrangeModulo) % kArrangeModulo;
    switch (static_cast<Arrangement>(command)) {
        case Arrangement::ArrangeIcons:
        case Arrangement::Cascade:
        case Arrangement::TileHorizontally:
        case Arrangement::TileVertically:
            return static_cast<Arrangement>(command);
    }
    return Arrangement::TileHorizontally;
}

// Candlesticks win when both flags are set; hi-lo bars are what remains when neither is.
PriceStyle ReadStyle(const Reader& reader) {
    if (reader.Flag("CANDLESTICKS", false)) return PriceStyle::Candlesticks;
    if (reader.Flag("CLOSEONLY", false)) return PriceStyle::CloseOnly;
    return PriceStyle::HiLoBars;
}

std::string ReadListName(const Reader& reader, std::string_view key, const SettingsContext& context) {
    std::string name = reader.Text(key);
    // A name that is too long is dropped, not cut, since a cut name could be that of another list.
    // The callback is tested before it is called because an empty std::function throws; without it
    // no name is accepted.
    if (name.empty() || name.size() > kMaxListName || !context.listExists || !context.listExists(name)) return {};
    return name;
}

int PaletteIndex(int value) {
    return std::clamp(value, 0, kPaletteLast);
}

void ReadIntervals(const Reader& reader, ChartSettings& settings) {
    // The file counts the buttons from 1, the settings from 0: the default 2 gives index 1, while
    // a stored 0 or 9 is clamped to index 0 or 5.
    settings.currentInterval =
        std::clamp(reader.Int("Interval Button", 2, kRealtimeSection) - 1, 0, kIntervalButtons - 1);
    for (int i = 0; i < kIntervalButtons; ++i) {
        const std::string value = reader.Text(fmt::format("Interval{}", i + 1), kRealtimeSection);
        const auto comma = value.find(',');
        const std::string first = value.substr(0, comma);
        // No minutes, or none that can be read, keep the button as it was.
        const int minutes = LeadingInt(first);
        if (minutes <= 0) continue;
        IntervalButton& button = settings.intervals[static_cast<std::size_t>(i)];
        // The minutes are capped before the multiplication, so the largest product is 60000 * 60 =
        // 3600000, which fits an int.
        button.seconds = std::min(minutes, kMaxIntervalMinutes) * kSecondsPerMinute;
        // The first comma alone separates, so a label may hold commas itself. "5,5 min" gives 300
        // seconds and the label "5 min".
        const std::string rest = comma == std::string::npos ? std::string() : value.substr(comma + 1);
        button.label = rest.empty() ? std::to_string(button.seconds) : rest.substr(0, kMaxIntervalLabel);
    }
}

void ReadOverlay(const Reader& reader, const SettingsContext& context, OverlaySettings& overlay) {
    overlay.enabled = true;
    overlay.ticker = reader.Text("TICKER", kOverlaySection).substr(0, kMaxOverlaySymbol);
    overlay.hiLoColor = PaletteIndex(reader.Int("HILOCOLOR", 4, kOverlaySection));
    overlay.openColor = PaletteIndex(reader.Int("OPENCOLOR", context.opensColor, kOverlaySection));
    overlay.closeColor = PaletteIndex(reader.Int("CLOSECOLOR", context.closesColor, kOverlaySection));
    // A number other than 1 counts as Separate, the default.
    overlay.scales = reader.Int("SCALES", 2, kOverlaySection) == 1 ? OverlayScales::Shared : OverlayScales::Separate;
}

void ReadArrays(const platform::IniText& file, const SettingsContext& context, ChartSettings& settings) {
    const Reader reader(file);
    const std::string colors = reader.Text("COLORS");
    if (!colors.empty()) {
        auto parts = SplitCommas(colors);
        if (parts.back().empty()) parts.pop_back();  // each index is followed by a comma
        // Entries past the array are ignored. "4,99,7," gives 4, kColorNotGiven and 7 with
        // namedColors 3; the later items stay at 0, and namedColors is what tells them from a 0
        // that the file gave.
        settings.namedColors = std::min(parts.size(), settings.colors.size());
        for (std::size_t i = 0; i < settings.namedColors; ++i) {
            const int index = LeadingInt(parts[i]);
            settings.colors[i] = index >= 0 && index <= kPaletteLast ? index : kColorNotGiven;
        }
    }
    for (const auto& token : SplitCommas(reader.Text("INDICATORS"))) {
        if (token.empty()) continue;
        const IndId id(LeadingInt(token));
        // Ids outside the library's range and repeated ids are dropped. With an indicatorCount of
        // 50, "7,3,7,99," leaves 7 and 3, which the sort below puts in order.
        if (id.Value() >= 0 && id.Value() < context.indicatorCount && !std::ranges::count(settings.indicators, id))
            settings.indicators.push_back(id);
    }
    std::ranges::sort(settings.indicators);
    // The numbers follow the fields of WindowPlacement: show, left, right, top, bottom, with right
    // before top. With fewer than five, hasWindow stays false and the default placement remains.
    const auto window = SplitCommas(reader.Text("WINDOW"));
    if (window.size() >= 5) {
        settings.hasWindow = true;
        settings.window = {LeadingInt(window[0]), LeadingInt(window[1]), LeadingInt(window[2]), LeadingInt(window[3]),
                           LeadingInt(window[4])};
    }
}

}  // namespace

// With a spacing of 6, candlesticks take 12 pixels, close-only bars 4 and hi-lo bars 6. The
// smallest spacing that loading lets through, 3, gives close-only bars 1; the lower bound there
// also covers a smaller spacing set in code.
int ChartSettings::BarStep() const {
    switch (style) {
        case PriceStyle::Candlesticks:
            return spacing + kCandleExtra;
        case PriceStyle::CloseOnly:
            return std::max(spacing - kCloseOnlyLess, 1);
        case PriceStyle::HiLoBars:
            break;
    }
    return spacing;
}

std::array<IntervalButton, kIntervalButtons> ChartSettings::DefaultIntervals() {
    return {{{60, "1 min"}, {300, "5 min"}, {600, "10 min"}, {900, "15 min"}, {1800, "30 min"}, {3600, "1 hour"}}};
}

ChartSettings LoadChartSettings(const platform::IniText& file, const SettingsContext& context) {
    const Reader reader(file);
    ChartSettings settings;
    ReadArrays(file, context, settings);
    settings.exploreList = ReadListName(reader, "EXPLORELIST", context);
    settings.printList = ReadListName(reader, "PRINTLIST", context);
    settings.tagList = ReadListName(reader, "TAGLIST", context);
    ReadOverlay(reader, context, settings.overlay);
    settings.hScale = reader.Flag("HSCALE", true);
    settings.vScale = reader.Flag("VSCALE", true);
    settings.grids = reader.Flag("GRIDS", true);
    settings.eventBar = context.newsAvailable && reader.Flag("EVENT BAR", false);
    settings.font = std::clamp(reader.Int("FONT", 8), kMinFont, kMaxFont);
    settings.spacing = std::clamp(reader.Int("SPACING", 6), kMinSpacing, kMaxSpacing);
    settings.opens = reader.Flag("OPENS", false);
    settings.autoArrange = reader.Flag("AUTOARRANGE", false);
    settings.arrangeType = ReadArrangement(reader.Int("ARRANGETYPE", static_cast<int>(Arrangement::TileHorizontally)));
    settings.confirmTag = reader.Flag("CONFIRMTAG", true);
    settings.lineCursor = reader.Flag("LINECURSOR", true);
    settings.colorPrint = reader.Flag("COLORPRINT", true);
    settings.style = ReadStyle(reader);
    settings.erScanUp = std::clamp(reader.Int("ERSCANUP", 95), 1, 100);
    settings.erScanDown = std::clamp(reader.Int("ERSCANDOWN", 95), 1, 100);
    settings.indPrintSource = reader.Int("INDPRINTSOURCE", 0);
    settings.printSource = reader.Int("PRINTSOURCE", 0);
    settings.printListDaily = reader.Flag("PRINTLISTDAILY", true);
    settings.openMode = reader.Int("OPENMODE", 1) == 0 ? 0 : 1;
    settings.priceAutoExtend = reader.Flag("PRICEAUTOEXTEND", true);
    settings.indAutoExtend = reader.Flag("INDAUTOEXTEND", false);
    settings.chartType =
        reader.Int("Chart Type", 1, kRealtimeSection) == 0 ? ChartType::Historical : ChartType::Realtime;
    ReadIntervals(reader, settings);
    // A negative wait becomes 0; there is no upper limit.
    settings.realtimeTimeOut = std::max(0, reader.Int("TimeOut", 60, kRealtimeSection));
    return settings;
}

void SaveChartSettings(const ChartSettings& settings, const SettingsContext& context, platform::IniText& file) {
    std::string colors;
    // The whole array goes out, with a comma after each index as ReadArrays expects. A
    // kColorNotGiven is written as -1, which lies outside the palette and so reads back as
    // kColorNotGiven.
    for (const int color : settings.colors) colors += fmt::format("{},", color);
    file.Set(kSection, "COLORS", colors);
    std::string indicators;
    for (const IndId id : settings.indicators) indicators += fmt::format("{},", id.Value());
    file.Set(kSection, "INDICATORS", indicators);
    const auto flag = [&](std::string_view key, bool on) { file.SetInt(kSection, key, on ? 1 : 0); };
    flag("HSCALE", settings.hScale);
    flag("VSCALE", settings.vScale);
    flag("GRIDS", settings.grids);
    // Without news, loading forces the event bar off whatever the file says. Writing that back
    // would erase the user's choice, so the key is left alone and takes effect again once news is
    // available.
    if (context.newsAvailable) flag("EVENT BAR", settings.eventBar);
    file.SetInt(kSection, "FONT", settings.font);
    file.SetInt(kSection, "SPACING", settings.spacing);
    flag("OPENS", settings.opens);
    flag("AUTOARRANGE", settings.autoArrange);
    file.SetInt(kSection, "ARRANGETYPE", static_cast<int>(settings.arrangeType));
    flag("LINECURSOR", settings.lineCursor);
    flag("COLORPRINT", settings.colorPrint);
    file.Set(kSection, "EXPLORELIST", settings.exploreList);
    file.Set(kSection, "TAGLIST", settings.tagList);
    flag("CONFIRMTAG", settings.confirmTag);
    // One choice is spread over three flags. Those that are off must be written too, or an old 1
    // would outlive a change of style: ReadStyle looks at CANDLESTICKS before CLOSEONLY.
    flag("CANDLESTICKS", settings.style == PriceStyle::Candlesticks);
    flag("CLOSEONLY", settings.style == PriceStyle::CloseOnly);
    flag("HILOBARS", settings.style == PriceStyle::HiLoBars);
    file.SetInt(kSection, "ERSCANUP", settings.erScanUp);
    file.SetInt(kSection, "ERSCANDOWN", settings.erScanDown);
    file.SetInt(kSection, "OPENMODE", settings.openMode);
    flag("PRICEAUTOEXTEND", settings.priceAutoExtend);
    flag("INDAUTOEXTEND", settings.indAutoExtend);
    const OverlaySettings& overlay = settings.overlay;
    file.SetInt(kOverlaySection, "HILOCOLOR", overlay.hiLoColor);
    file.SetInt(kOverlaySection, "OPENCOLOR", overlay.openColor);
    file.SetInt(kOverlaySection, "CLOSECOLOR", overlay.closeColor);
    file.SetInt(kOverlaySection, "SCALES", static_cast<int>(overlay.scales));
    file.Set(kOverlaySection, "TICKER", overlay.ticker);
    file.SetInt(kRealtimeSection, "Chart Type", static_cast<int>(settings.chartType));
    // Undoes the subtraction in ReadIntervals, so index 1 is stored as 2.
    file.SetInt(kRealtimeSection, "Interval Button", settings.currentInterval + 1);
    for (int i = 0; i < kIntervalButtons; ++i) {
        const IntervalButton& button = settings.intervals[static_cast<std::size_t>(i)];
        // The file holds minutes: 300 seconds labelled "5 min" go out as "5,5 min". The division
        // is exact for whole minutes, which is what the defaults and ReadIntervals give.
        file.Set(kRealtimeSection, fmt::format("Interval{}", i + 1),
                 fmt::format("{},{}", button.seconds / kSecondsPerMinute, button.label));
    }
}

}  // namespace tickvane::chart
