#pragma once

// What every new home gets from the platform: the suite profile with its data directories, and win.ini.
namespace tickvane::firststart {

// The profile and the data directories that it names in the home.
[[nodiscard]] bool PrepareProfile();

// win.ini with month/day/year and '/', the defaults of the date text.
[[nodiscard]] bool PrepareIntlSettings();

}  // namespace tickvane::firststart
