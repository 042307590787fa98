#pragma once

#include <QString>
#include <string_view>

#include "platform/messages.h"
#include "platform/programs.h"

class QWidget;

namespace tickvane::shared {

// Starts `program` unless a copy with a window runs, and brings that copy to the front. Windows stay alive
// meanwhile. False if it could not be started.
[[nodiscard]] bool StartOrActivate(std::string_view program, const platform::Arguments& arguments = {});

// StartOrActivate, then posts the message, which the program then receives: "start or activate plotwise, then
// post" in one call.
[[nodiscard]] bool StartOrActivateThenPost(std::string_view program, platform::QORMessageKind kind,
                                           std::string_view text);

// Charts these tickers, a ';'-separated list, in the chart program.
[[nodiscard]] bool ChartTickers(std::string_view tickers);

// That `program`, called `shown` (its file's name when empty), could not be started; where it should lie when it is
// not installed there.
[[nodiscard]] QString NotStartedText(std::string_view program, std::string_view shown = {});

// Says NotStartedText in a box.
void ReportNotStarted(QWidget& parent, std::string_view program, std::string_view shown = {});

// An idle handler that keeps this program's windows painted while it waits; input waits.
[[nodiscard]] platform::IdleHandler KeepWindowsAlive();

}  // namespace tickvane::shared
