#pragma once

#include "platform/ini_file.h"

// The settings of the suite profile and of the chart program: carried over from a 16-bit installation, or the
// defaults of a first one.
namespace tickvane::install {

// Copies the keys of qor.ini that the suite still knows into qor32.ini; those of [winruv] go to [WINRUV32]. Each key
// is copied only when present. False if the profile could not be written.
[[nodiscard]] bool TransferSuiteProfile(const platform::IniFile& from, platform::IniFile& to);

// Copies the chart settings of QORCHART.INI into plotwise.ini, then sets [REALTIME] CHART TYPE to 0.
[[nodiscard]] bool TransferChartSettings(const platform::IniFile& from, platform::IniFile& to);

// The defaults of a first installation, each written only where the file lacks it, so that what a user set stays.
[[nodiscard]] bool WriteSuiteProfileDefaults(platform::IniFile& profile);
[[nodiscard]] bool WriteChartDefaults(platform::IniFile& chartSettings);

}  // namespace tickvane::install
