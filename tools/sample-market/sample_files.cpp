/*
 * Writes a market as the files an import needs: a CSV file for each ticker and breadth series, the
 * field specifications that describe their columns, the run files that join folder and
 * specification, and the lists of groups and composites with a readme. The formatting functions
 * only build text, while Write and MakeFolder touch the disk and report their own failures.
 * WriteSampleFiles chains everything with &&, so the first failure stops further writing; what was
 * written before it stays.
 */
#include "sample_files.h"

#include <cstdio>

#include "platform/file.h"
#include "platform/replacement_file.h"

namespace tickvane::sample {

namespace {

// Each name is used twice, for the file that is written and inside the run files that refer to it.
// The readme spells the names out, so a new name has to be changed there too.
constexpr std::string_view kStockSpec = "SAMPLE.PVI";
constexpr std::string_view kFundSpec = "SAMPLEMF.PVI";
constexpr std::string_view kBreadthSpec = "SAMPLEBR.PVI";
constexpr std::string_view kCrLf = "\r\n";

// Pads with zeros to a fixed width: 7 March 2024 becomes 2024-03-07.
std::string IsoDate(marketdb::CalendarDay day) {
    const marketdb::Date date = marketdb::j_to_dmy(day);
    return fmt::format("{:04}-{:02}-{:02}", date.year, date.month, date.day);
}

// The result is always false, so that a caller can write the action, then || Refuse(...), and pass
// on both outcomes in one expression.
bool Refuse(std::string_view what, const platform::Path& path) {
    std::fprintf(stderr, "sample-market: cannot %.*s %s\n", static_cast<int>(what.size()), what.data(), path.c_str());
    return false;
}

// Does not make the folder itself; the callers run MakeFolder before they write into a subfolder.
bool Write(const platform::Path& path, std::string_view contents) {
    return platform::ReplaceFile(path, contents, platform::Durability::Cached) || Refuse("write", path);
}

bool MakeFolder(const platform::Path& path) {
    return platform::MakeDirectory(path) || Refuse("make the directory", path);
}

// The description rides on the first line; later lines leave it empty, which changes nothing.
std::string StockCsv(const SampleTicker& ticker) {
    std::string text = "Date,Open,High,Low,Close,Volume,Description\n";
    for (const SampleBar& bar : ticker.bars) {
        // The first line is recognised by the address of its bar, which works because the loop
        // takes references; with copies no line would get the description. A ticker without bars
        // yields the heading alone.
        text += fmt::format("{},{:.2f},{:.2f},{:.2f},{:.2f},{},{}\n", IsoDate(bar.day), bar.open, bar.high, bar.low,
                            bar.close, bar.volume, &bar == &ticker.bars.front() ? ticker.description : "");
    }
    return text;
}

// Has the same layout as StockCsv except that the distribution stands where the volume would,
// which is why funds need a specification of their own.
std::string FundCsv(const SampleTicker& ticker) {
    std::string text = "Date,Open,High,Low,Close,Distribution,Description\n";
    for (const SampleBar& bar : ticker.bars) {
        text += fmt::format("{},{:.2f},{:.2f},{:.2f},{:.2f},{:.2f},{}\n", IsoDate(bar.day), bar.open, bar.high, bar.low,
                            bar.close, bar.distribution, &bar == &ticker.bars.front() ? ticker.description : "");
    }
    return text;
}

// Holds a single series, unlike the feed's breadth file, which puts several side by side.
std::string BreadthCsv(const BreadthSeries& series) {
    std::string text = "Date,Value\n";
    for (const auto& [day, value] : series.values) text += fmt::format("{},{}\n", IsoDate(day), value);
    return text;
}

// The letters stand on the first line, one for each CSV column in order. For DC the text is DC, 2
// and 0, each on a line ended by CR LF.
std::string FieldSpec(std::string_view letters) {
    return fmt::format("{}{}2{}0{}", letters, kCrLf, kCrLf, kCrLf);
}

// Kind of file 0 (text), make missing tickers, the pattern, the specification, each file's name as its symbol, no
// date of its own, nothing to run afterwards.
std::string RunFile(const platform::Path& folder, std::string_view spec) {
    std::string text;
    // The order of these lines is the format, so none can be left out or moved. The pattern is
    // absolute because WriteSampleFiles passes an absolute folder; the run files therefore name
    // the old place if the directory is moved. The specification goes in by its bare name.
    for (const std::string& line : {std::string("0"), std::string("1"), (folder / "*.csv").string(), std::string(spec),
                                    std::string("*"), std::string(), std::string("00000")}) {
        text += line;
        text += kCrLf;
    }
    return text;
}

// The rows follow the order of the stocks, so the stocks of one group need not stand together.
std::string GroupsCsv(const SampleMarket& market) {
    std::string text = "Sector,Group,Symbol\n";
    for (const SampleTicker& stock : market.stocks)
        text += fmt::format("{},{},{}\n", stock.sector, stock.group, stock.symbol);
    return text;
}

// Sectors and groups share one list, and the Class column tells them apart.
std::string CompositesCsv(const SampleMarket& market) {
    std::string text = "Symbol,Class,Description\n";
    for (const SampleSector& sector : market.sectors)
        text += fmt::format("{},Sector,{}\n", sector.symbol, sector.description);
    for (const SampleGroup& group : market.groups)
        text += fmt::format("{},Group,{}\n", group.symbol, group.description);
    return text;
}

// The market must have at least one day, since the first and last are read. With a feed, main
// passes the shortened market, so the count and the end date are those of the import files. The
// last argument fills the BeginDate advice: 5 years of data give at least 6.
std::string Readme(const SampleMarket& market, const SampleOptions& options) {
    return fmt::format(
        "A MADE-UP MARKET. None of these prices, tickers or companies is real.\n\n"
        "sample-market wrote it with --stocks {} --funds {} --years {} --groups {} --seed {}: {} trading days from {}\n"
        "to {}.\n"
        "The same arguments and last trading day give the same files.\n\n"
        "stocks/    one file a stock, Date,Open,High,Low,Close,Volume,Description (SAMPLE.PVI)\n"
        "funds/     one file a fund, with its yearly distribution per share (SAMPLEMF.PVI)\n"
        "indices/   DJIA and SPX, computed from the stocks (SAMPLE.PVI)\n"
        "breadth/   the breadth of the stocks as the series of the market NY (SAMPLEBR.PVI)\n"
        "groups.csv the sector and group of each stock\n"
        "composites.csv the descriptions of the sectors and groups\n"
        "feed/      with --feed-days: a data feed for the download and news programs through the last day, while the\n"
        "           files above end that many days before; point [ZU32] open_host of qorcom.ini at it\n\n"
        "To load them, copy the .PVI files into PVK/ of the home and import each run file with ferrex, with\n"
        "[NewFile] Class in ferrex.ini set to StockClass for stocks.run and breadth.run, MutualFundClass for\n"
        "funds.run and IndexClass for indices.run, and BeginDate to at least {}. Then run sample-market finish.\n",
        options.stocks, options.funds, options.years, options.groups, options.seed, market.days.size(),
        IsoDate(market.days.front()), IsoDate(market.days.back()), options.years + 1);
}

// The folder is made even when there are no tickers, so a run file for a market without funds
// still points at an existing folder. Writing stops at the first file that fails.
bool WriteTickers(const platform::Path& folder, const std::vector<SampleTicker>& tickers,
                  std::string (*format)(const SampleTicker&)) {
    if (!MakeFolder(folder)) return false;
    return std::ranges::all_of(tickers,
                               [&](const SampleTicker& t) { return Write(folder / (t.symbol + ".csv"), format(t)); });
}

}  // namespace

bool WriteSampleFiles(const SampleMarket& market, const SampleOptions& options, const platform::Path& directory) {
    const platform::Path root = std::filesystem::absolute(directory);
    // WriteTickers makes the other folders, but the breadth files are written directly in the loop
    // below and need theirs beforehand.
    if (!MakeFolder(root / "breadth")) return false;
    // Indices go through StockCsv, and so indices.run names the stock specification as well.
    bool written = WriteTickers(root / "stocks", market.stocks, StockCsv) &&
                   WriteTickers(root / "funds", market.funds, FundCsv) &&
                   WriteTickers(root / "indices", market.indices, StockCsv);
    for (const BreadthSeries& series : market.breadth) {
        written = written && Write(root / "breadth" / (series.symbol + ".csv"), BreadthCsv(series));
    }
    // The letters have to match the headings of the CSV files column by column: DOHLCVN goes with
    // StockCsv, DOHLCBN with FundCsv, where B takes the place of V for the distribution, and DC
    // with the date and value of BreadthCsv. A column that is added or moved there needs its
    // letter changed here.
    return written && Write(root / kStockSpec, FieldSpec("DOHLCVN")) && Write(root / kFundSpec, FieldSpec("DOHLCBN")) &&
           Write(root / kBreadthSpec, FieldSpec("DC")) &&
           Write(root / "stocks.run", RunFile(root / "stocks", kStockSpec)) &&
           Write(root / "funds.run", RunFile(root / "funds", kFundSpec)) &&
           Write(root / "indices.run", RunFile(root / "indices", kStockSpec)) &&
           Write(root / "breadth.run", RunFile(root / "breadth", kBreadthSpec)) &&
           Write(root / kGroupsFile, GroupsCsv(market)) && Write(root / kCompositesFile, CompositesCsv(market)) &&
           Write(root / "README.txt", Readme(market, options));
}

}  // namespace tickvane::sample
