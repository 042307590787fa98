/*
 * Reads and writes the ini file that holds the report switches, the two fonts and the page
 * margins. The getters start from built-in defaults and replace only what the file supplies in
 * usable form, so a caller gets a complete value even from an empty file. A font passes through
 * one table of fields that reader and writer both walk, which keeps their keys in step; the face
 * name, being text, is handled beside it.
 */
#include "reports/db/report_settings.h"

#include <array>
#include <charconv>
#include <functional>
#include <limits>

#include "platform/ini_file.h"
#include "platform/log.h"

namespace tickvane::reports::db {

namespace {

constexpr std::string_view kSettingsName = "QORrpts.ini";
constexpr std::string_view kGenerate = "Generate";
constexpr std::string_view kMargins = "Margins";

platform::IniFile Settings() {
    return platform::IniFile(ReportSettingsPath());
}

// The font's number fields, in the order in which they are written.
struct FontField {
    std::string_view key;
    std::function<long long(const LogFont&)> get;
    // False, leaving the font as it was, for a value that the field cannot hold.
    std::function<bool(LogFont&, long long)> set;
};

template <typename Member>
FontField Field(std::string_view key, Member LogFont::*member) {
    return {key, [member](const LogFont& font) { return static_cast<long long>(font.*member); },
            [member](LogFont& font, long long value) {
                // The test comes before the cast because a cast would wrap: Italic=256 would turn
                // into 0 and CharSet=-1 into 255.
                if (value < std::numeric_limits<Member>::min() || value > std::numeric_limits<Member>::max()) {
                    return false;
                }
                font.*member = static_cast<Member>(value);
                return true;
            }};
}

const std::array<FontField, 13>& FontFields() {
    static const std::array<FontField, 13> fields{
        Field("Height", &LogFont::height),
        Field("Weight", &LogFont::weight),
        Field("Italic", &LogFont::italic),
        Field("Underline", &LogFont::underline),
        Field("PitchAndFamily", &LogFont::pitchAndFamily),
        Field("Width", &LogFont::width),
        Field("Escapement", &LogFont::escapement),
        Field("Orientation", &LogFont::orientation),
        Field("StrikeOut", &LogFont::strikeOut),
        Field("CharSet", &LogFont::charSet),
        Field("OutPrecision", &LogFont::outPrecision),
        Field("ClipPrecision", &LogFont::clipPrecision),
        Field("Quality", &LogFont::quality),
    };
    return fields;
}

constexpr std::string_view kFaceNameKey = "FaceName";
constexpr std::size_t kFaceNameAfter = 5;  // FaceName is written after PitchAndFamily

// Takes the text only when the whole of it is a number. 12 gives 12, but 12x stops short of the
// end, and an empty text, a leading space or a plus sign fails in from_chars; so does a number too
// large for long long.
std::optional<long long> NumberOf(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    long long number = 0;
    const char* end = text->data() + text->size();
    const auto [rest, error] = std::from_chars(text->data(), end, number);
    if (error != std::errc{} || rest != end) return std::nullopt;
    return number;
}

}  // namespace

platform::Path ReportSettingsPath() {
    return platform::InHome(kSettingsName);
}

bool GetProfileGenerate(std::string_view key) {
    return Settings().GetInt(kGenerate, key, 1) != 0;
}

bool SaveProfileGenerate(std::string_view key, bool on) {
    return Settings().SetInt(kGenerate, key, on ? 1 : 0);
}

LogFont DefaultFont(std::string_view section) {
    LogFont font;
    // Any other section name gets the screen font. The fields not set here keep the LogFont
    // initializers.
    if (section == kPrinterFont) {
        font.outPrecision = 3;
        font.faceName = "Arial";
    } else {
        font.faceName = "MS Sans Serif";
    }
    return font;
}

LogFont GetProfileFont(std::string_view section) {
    const platform::IniFile settings = Settings();
    LogFont font = DefaultFont(section);
    for (const FontField& field : FontFields()) {
        const auto number = NumberOf(settings.Get(section, field.key));
        // An unreadable number is passed over silently, while one that parses but does not fit is
        // logged. Either way the field keeps its default and the rest of the font is still read.
        if (number && !field.set(font, *number)) {
            platform::LogMessage(platform::Show::No,
                                 "%s: [%s] %s=%lld is out of range and is ignored. Choose the font again to store a "
                                 "valid one.",
                                 ReportSettingsPath().string(), std::string(section), std::string(field.key), *number);
        }
    }
    // An empty name counts as missing, and a longer one is cut to 31 characters on reading as on
    // saving.
    if (auto face = settings.Get(section, kFaceNameKey); face && !face->empty()) {
        font.faceName = face->substr(0, kLongestFaceName);
    }
    return font;
}

bool SaveProfileFont(std::string_view section, const LogFont& font) {
    return Settings().Edit([&](platform::IniText& text) {
        const auto& fields = FontFields();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            text.SetInt(section, fields[i].key, fields[i].get(font));
            // The fifth field has index 4, so the name follows when i is 4. A field added ahead of
            // PitchAndFamily needs a higher kFaceNameAfter to keep that place.
            if (i + 1 == kFaceNameAfter) text.Set(section, kFaceNameKey, font.faceName.substr(0, kLongestFaceName));
        }
    });
}

Margins GetProfileMargins() {
    const platform::IniFile settings = Settings();
    const Margins defaults;
    // Each key falls back by itself: a file with only Top=75 gives 75, 100, 50 and 50. The braces
    // fill Margins in its order of declaration.
    return {settings.GetInt(kMargins, "Top", defaults.top), settings.GetInt(kMargins, "Bottom", defaults.bottom),
            settings.GetInt(kMargins, "Left", defaults.left), settings.GetInt(kMargins, "Right", defaults.right)};
}

bool SaveProfileMargins(const Margins& margins) {
    return Settings().Edit([&](platform::IniText& text) {
        text.SetInt(kMargins, "Top", margins.top);
        text.SetInt(kMargins, "Bottom", margins.bottom);
        text.SetInt(kMargins, "Left", margins.left);
        text.SetInt(kMargins, "Right", margins.right);
    });
}

}  // namespace tickvane::reports::db
