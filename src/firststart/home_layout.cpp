/*
 * Leaves the profile and its data paths to the platform, and adds the two date settings to win.ini
 * in one edit.
 */
#include "firststart/home_layout.h"

#include "platform/home.h"
#include "platform/ini_file.h"
#include "platform/profile.h"

namespace tickvane::firststart {

namespace {

constexpr std::string_view kIntlSection = "intl";

}  // namespace

bool PrepareProfile() {
    return platform::InitDefaultDataPaths();
}

bool PrepareIntlSettings() {
    platform::IniFile settings(platform::InHome("win.ini"));
    return settings.Edit([](platform::IniText& text) {
        // A value already present stays: with sDate set to "-" and iDate absent, only iDate is
        // written.
        if (!text.Get(kIntlSection, "iDate")) text.Set(kIntlSection, "iDate", "0");
        if (!text.Get(kIntlSection, "sDate")) text.Set(kIntlSection, "sDate", "/");
    });
}

}  // namespace tickvane::firststart
