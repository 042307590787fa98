#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/home.h"
#include "sample_market.h"

// The files of a sample market, in one directory that is made if needed:
//   stocks/, funds/, indices/, breadth/   one CSV file for each ticker or breadth series
//   SAMPLE.PVI, SAMPLEMF.PVI, SAMPLEBR.PVI   their field specifications, to copy into PVK/ of the home
//   stocks.run, funds.run, indices.run, breadth.run   ferrex import run files, with absolute file patterns
//   groups.csv   sector, group and stock of each stock, which `finish` reads
//   composites.csv   the description of each sector and group, which `finish` gives their tickers
//   README.txt   what it all is, and that it is made up
namespace tickvane::sample {

inline constexpr std::string_view kGroupsFile = "groups.csv";
inline constexpr std::string_view kCompositesFile = "composites.csv";

// The class that ferrex.ini's [NewFile] Class must name while a run file is imported.
struct ImportStep {
    std::string_view runFile;
    std::string_view tickerClass;
};
inline constexpr std::array kImportSteps{
    ImportStep{"stocks.run", "StockClass"},
    ImportStep{"funds.run", "MutualFundClass"},
    ImportStep{"indices.run", "IndexClass"},
    ImportStep{"breadth.run", "StockClass"},
};

// False, with the file named on standard error, when a file could not be written.
[[nodiscard]] bool WriteSampleFiles(const SampleMarket& market, const SampleOptions& options,
                                    const platform::Path& directory);

}  // namespace tickvane::sample
