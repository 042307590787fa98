/*
 * Moves settings between ini files by fixed tables, and fills in defaults. Carry copies the listed
 * keys and overwrites what the target holds, while WriteMissing touches only keys that are absent.
 * The order of the two therefore matters: defaults written after a transfer fill its gaps, whereas
 * a transfer after the defaults replaces them wherever the source has a value. The public
 * functions only choose the table, except that TransferChartSettings also sets one key outright.
 */
#include "install/engine/profile_transfer.h"

#include <array>
#include <span>
#include <string_view>

namespace tickvane::install {

namespace {

// One row of a transfer: the section may change its name on the way, but each key keeps its own.
// The span only points at its key array, so that array must live as long as the row, which the
// constants below do.
struct CarriedSection {
    std::string_view from;
    std::string_view to;
    std::span<const std::string_view> keys;
};

// The array sizes are written out, and they have to follow the lists. One name too many does not
// compile, but one too few leaves an empty name at the end, which Carry would then look up as a
// key.
constexpr std::array<std::string_view, 17> kGainkeeperKeys = {"Trailing",
                                                              "Trigger",
                                                              "Profit",
                                                              "Principal",
                                                              "ClrNormal",
                                                              "ClrStop",
                                                              "ClrInfo",
                                                              "ClrInfoStop",
                                                              "ClrPos",
                                                              "ClrNeg",
                                                              "WINDOW",
                                                              "StopLossState",
                                                              "StopLossOccurrence",
                                                              "StopLossDays",
                                                              "Reports",
                                                              "SelectedAccounts",
                                                              "ReportsSource"};
// TICLIST.DAT is the name of a key here, not of a file to open.
constexpr std::array<std::string_view, 9> kRosterKeys = {"Sort",   "View",     "List",    "TICLIST.DAT", "Split",
                                                         "Ticker", "TkrFDate", "RSIndex", "WINDOW"};
// Each of these fourteen colours also has a row in kSuiteDefaults, so WriteSuiteProfileDefaults
// can supply one that the old profile lacked.
constexpr std::array<std::string_view, 14> kColorKeys = {"Background",
                                                         "Scales/Text",
                                                         "HiLo Bars",
                                                         "Closes",
                                                         "Opens",
                                                         "Grids",
                                                         "Bands",
                                                         "Positive Barometer",
                                                         "Negative Barometer",
                                                         "Neutral Barometer",
                                                         "Indicator Color 1",
                                                         "Indicator Color 2",
                                                         "Indicator Color 3",
                                                         "Trendlines"};
// The last of these, "comm", has no default in kSuiteDefaults, so it appears in the new profile
// only if the old one had it.
constexpr std::array<std::string_view, 4> kWinruvKeys = {"market", "WINDOW", "topmost", "comm"};

// Only the last row renames its section. GAINKP has no defaults at all, so a key missing from the
// old profile is not filled in by WriteSuiteProfileDefaults.
constexpr std::array kSuiteSections = {
    CarriedSection{"GAINKP", "GAINKP", kGainkeeperKeys},
    CarriedSection{"Roster", "Roster", kRosterKeys},
    CarriedSection{"DEFAULT COLORS", "DEFAULT COLORS", kColorKeys},
    CarriedSection{"winruv", "WINRUV32", kWinruvKeys},
};

// Twenty of these 27 keys have a default in kChartDefaults. The other seven, EXPLORELIST, TAGLIST,
// CLOSEONLY, HILOBARS, OPENMODE, PRICEAUTOEXTEND and INDAUTOEXTEND, are carried if present and
// otherwise left out.
constexpr std::array<std::string_view, 27> kChartKeys = {
    "EXPLORELIST", "COLORS",     "WINDOW",      "HSCALE",        "VSCALE",          "GRIDS",        "FONT",
    "SPACING",     "OPENS",      "AUTOARRANGE", "ARRANGETYPE",   "CONFIRMTAG",      "LINECURSOR",   "CANDLESTICKS",
    "ERSCANUP",    "ERSCANDOWN", "INDICATORS",  "SHOWCTRLPANEL", "CTRLPANELALIGN",  "CTRLPANELPOS", "COLORPRINT",
    "TAGLIST",     "CLOSEONLY",  "HILOBARS",    "OPENMODE",      "PRICEAUTOEXTEND", "INDAUTOEXTEND"};
constexpr std::array<std::string_view, 5> kOverlayKeys = {"HILOCOLOR", "OPENCOLOR", "CLOSECOLOR", "SCALES", "TICKER"};

// REALTIME is not listed because its one key is set to a fixed value after the carry, whatever the
// old file says.
constexpr std::array kChartSections = {
    CarriedSection{"GRAPHONS", "GRAPHONS", kChartKeys},
    CarriedSection{"OVERLAY", "OVERLAY", kOverlayKeys},
};

struct DefaultValue {
    std::string_view section;
    std::string_view key;
    std::string_view value;
};

// The sections go by their new names, as Carry writes them. Under "winruv" instead of "WINRUV32",
// WriteMissing would not see a carried window position and would add a second one in the wrong
// section.
constexpr std::array kSuiteDefaults = {
    DefaultValue{"Roster", "sort", "260"},
    DefaultValue{"Roster", "fields", "255"},
    DefaultValue{"Roster", "TICLIST.DAT", "1"},
    DefaultValue{"Roster", "view", "255"},
    DefaultValue{"WINRUV32", "TOPMOST", "0"},
    DefaultValue{"WINRUV32", "WINDOW", "16,67,521,88"},
    DefaultValue{"WINRUV32", "MARKET", "OEX;SPX;OCEXCH;DJIA"},
    DefaultValue{"DEFAULT COLORS", "Background", "1"},
    DefaultValue{"DEFAULT COLORS", "Scales/Text", "9"},
    DefaultValue{"DEFAULT COLORS", "HiLo Bars", "13"},
    DefaultValue{"DEFAULT COLORS", "Closes", "16"},
    DefaultValue{"DEFAULT COLORS", "Opens", "16"},
    DefaultValue{"DEFAULT COLORS", "Grids", "2"},
    DefaultValue{"DEFAULT COLORS", "Bands", "8"},
    DefaultValue{"DEFAULT COLORS", "Positive Barometer", "3"},
    DefaultValue{"DEFAULT COLORS", "Negative Barometer", "13"},
    DefaultValue{"DEFAULT COLORS", "Neutral Barometer", "15"},
    DefaultValue{"DEFAULT COLORS", "Indicator Color 1", "3"},
    DefaultValue{"DEFAULT COLORS", "Indicator Color 2", "9"},
    DefaultValue{"DEFAULT COLORS", "Indicator Color 3", "15"},
    DefaultValue{"DEFAULT COLORS", "Trendlines", "3"},
};

// The chart program reads neither the tool bar's nor the status bar's style, so those two are not written.
constexpr std::array kChartDefaults = {
    DefaultValue{"GRAPHONS", "COLORS", "15,0,1,12,12,0,0,2,12,14,2,1,0,0"},
    DefaultValue{"GRAPHONS", "WINDOW", "3,44,636,44,408"},
    DefaultValue{"GRAPHONS", "HSCALE", "1"},
    DefaultValue{"GRAPHONS", "VSCALE", "1"},
    DefaultValue{"GRAPHONS", "GRIDS", "0"},
    DefaultValue{"GRAPHONS", "FONT", "8"},
    DefaultValue{"GRAPHONS", "SPACING", "3"},
    DefaultValue{"GRAPHONS", "OPENS", "0"},
    DefaultValue{"GRAPHONS", "AUTOARRANGE", "1"},
    // The cascade command's number, 57650, as a signed 16-bit number.
    DefaultValue{"GRAPHONS", "ARRANGETYPE", "-7886"},
    DefaultValue{"GRAPHONS", "CONFIRMTAG", "1"},
    DefaultValue{"GRAPHONS", "LINECURSOR", "1"},
    DefaultValue{"GRAPHONS", "CANDLESTICKS", "0"},
    DefaultValue{"GRAPHONS", "ERSCANUP", "95"},
    DefaultValue{"GRAPHONS", "ERSCANDOWN", "95"},
    DefaultValue{"GRAPHONS", "INDICATORS", "18,19,47"},
    DefaultValue{"GRAPHONS", "SHOWCTRLPANEL", "268435456"},
    DefaultValue{"GRAPHONS", "CTRLPANELALIGN", "2"},
    DefaultValue{"GRAPHONS", "CTRLPANELPOS", "452,640,65,461"},
    DefaultValue{"GRAPHONS", "COLORPRINT", "1"},
    DefaultValue{"REALTIME", "CHART TYPE", "0"},
};

// All sections go through a single Edit, so the one result speaks for the whole table. Keys
// outside the table are left alone in the target.
bool Carry(const platform::IniFile& from, platform::IniFile& to, std::span<const CarriedSection> sections) {
    const platform::IniText& source = from.Contents();
    return to.Edit([&](platform::IniText& target) {
        for (const CarriedSection& section : sections) {
            for (const std::string_view key : section.keys) {
                // A key absent from the source leaves the target's value as it was. With
                // WINDOW=1,2,3,4 under [winruv], the target gets WINDOW=1,2,3,4 under [WINRUV32].
                if (const auto value = source.Get(section.from, key)) target.Set(section.to, key, *value);
            }
        }
    });
}

// Each key is tested on the text being edited, just before it would be set. A profile with only
// view=3 under [Roster] keeps the 3 and gains sort=260, fields=255 and TICLIST.DAT=1, and a second
// run finds nothing more to add.
bool WriteMissing(platform::IniFile& file, std::span<const DefaultValue> defaults) {
    return file.Edit([&](platform::IniText& text) {
        for (const DefaultValue& value : defaults) {
            if (!text.Get(value.section, value.key)) text.Set(value.section, value.key, value.value);
        }
    });
}

}  // namespace

bool TransferSuiteProfile(const platform::IniFile& from, platform::IniFile& to) {
    return Carry(from, to, kSuiteSections);
}

bool TransferChartSettings(const platform::IniFile& from, platform::IniFile& to) {
    // The chart type is set only once the carry has succeeded, and it replaces any value in the
    // target. WriteChartDefaults differs here: it writes the same 0 but leaves an existing value
    // alone.
    return Carry(from, to, kChartSections) && to.Set("REALTIME", "CHART TYPE", "0");
}

bool WriteSuiteProfileDefaults(platform::IniFile& profile) {
    return WriteMissing(profile, kSuiteDefaults);
}

bool WriteChartDefaults(platform::IniFile& chartSettings) {
    return WriteMissing(chartSettings, kChartDefaults);
}

}  // namespace tickvane::install
