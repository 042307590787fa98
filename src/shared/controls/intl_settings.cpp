/*
 * Reads win.ini anew on each call; an entry that is empty, a blank or longer than one character
 * gives ':'.
 */
#include "shared/controls/intl_settings.h"

#include <string>

#include "platform/home.h"
#include "platform/ini_file.h"

namespace tickvane::shared {

char IntlTimeSeparator() {
    const platform::IniFile winIni(platform::InHome("win.ini"));
    const std::string separator = winIni.GetString("intl", "sTime", ":");
    return separator.size() == 1 && separator[0] != ' ' ? separator[0] : ':';
}

}  // namespace tickvane::shared
