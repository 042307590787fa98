#pragma once

#include <string>
#include <string_view>

#include "marketdb/tickers/price_data.h"
#include "support/test_home.h"
#include "support/text_lines.h"

namespace tickvane::transfer::test {

using tickvane::test::ReadFile;
using tickvane::test::WriteFile;

// A home with a market database and ferrex.ini, on 31 December 2014 at 20:00. Files of the run are written with
// '|' for each line break.
class TransferHome {
public:
    TransferHome();

    [[nodiscard]] const platform::Path& Home() const { return home_.GetPath(); }
    [[nodiscard]] platform::Path Outside(std::string_view name) const { return home_.Outside() / name; }
    [[nodiscard]] std::string Log() const { return home_.Log(); }

    void Settings(std::string_view lines) const;
    void Spec(std::string_view name, std::string_view lines) const;
    platform::Path RunFile(std::string_view name, std::string_view lines) const;
    void Source(std::string_view name, std::string_view contents) const;

    [[nodiscard]] bool Import(std::string_view runLines) const;
    [[nodiscard]] bool Export(std::string_view runLines) const;

    // The days of a ticker that have data.
    [[nodiscard]] std::vector<marketdb::tagPriceData> Bars(std::string_view symbol) const;

private:
    tickvane::test::TestHome home_;
    tickvane::test::ScopedEnvironment now_{"TICKVANE_NOW", "2014-12-31T20:00"};
};

using tickvane::test::Lines;

}  // namespace tickvane::transfer::test
