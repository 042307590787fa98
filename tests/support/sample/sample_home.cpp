#include "support/sample/sample_home.h"

#include <stdexcept>

#include <unistd.h>

#include "marketdb/tickers/master_list.h"
#include "platform/profile.h"
#include "support/child_process.h"
#include "support/sample/sample_import.h"

namespace tickvane::test {

namespace {

constexpr const char* kMarketEvening = "2014-12-31T20:00";
constexpr const char* kMarketEnd = "2014-12-31";

std::string SizeName(const SampleMarketSize& size) {
    return fmt::format("stocks{}-funds{}-years{}-groups{}-seed{}-to-{}", size.stocks, size.funds, size.years,
                       size.groups, size.seed, kMarketEnd);
}

void Require(const std::optional<std::string>& failure) {
    if (failure) throw std::runtime_error("a sample home could not be filled: " + *failure);
}

// Writes the files, imports them into `home` and finishes it. The files go when the home is full.
void FillHome(const SampleMarketSize& size, const Path& home, const Path& files) {
    const ScopedEnvironment inHome("TICKVANE_HOME", home.string());
    const std::string tool = ToolPath("sample-market");
    Require(RunToSuccess({tool, "write", files.string(), "--stocks", std::to_string(size.stocks), "--funds",
                          std::to_string(size.funds), "--years", std::to_string(size.years), "--groups",
                          std::to_string(size.groups), "--seed", std::to_string(size.seed)}));
    Require(ImportSampleMarket(files, size.years));
    Require(RunToSuccess({tool, "finish", files.string()}));
    std::filesystem::remove_all(files);
}

// The kept home of this size, made first if there is none. It is filled beside its place and renamed into it, so
// that a run cut short leaves no half-filled home to be copied.
Path KeptHome(const SampleMarketSize& size) {
    const Path kept = Path(TICKVANE_BINARY_DIR) / "sample-homes" / SizeName(size);
    if (std::filesystem::exists(kept / "home")) return kept / "home";
    const Path filling = kept.string() + fmt::format(".filling-{}", getpid());
    std::filesystem::remove_all(filling);
    std::filesystem::create_directories(filling / "home");
    try {
        FillHome(size, filling / "home", filling / "files");
    } catch (const std::exception&) {
        std::filesystem::remove_all(filling);
        throw;
    }
    std::error_code taken;
    std::filesystem::rename(filling, kept, taken);
    if (taken) std::filesystem::remove_all(filling);  // another run kept one first
    return kept / "home";
}

}  // namespace

SampleHome::SampleHome(const SampleMarketSize& size) : now_("TICKVANE_NOW", kMarketEvening), kept_(KeptHome(size)) {
    std::filesystem::copy(kept_, home_.GetPath(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    platform::ReadQorParms();
}

std::vector<std::string> SampleHome::Symbols(marketdb::ClassType type) const {
    marketdb::MasterList master(marketdb::OpenMode::Read);
    if (master.isBad()) throw std::runtime_error("the master table of the sample home cannot be read");
    std::vector<std::string> symbols;
    for (const marketdb::SymDesc& desc : master.AllTickers()) {
        if (desc.type == type) symbols.push_back(desc.ticker);
    }
    return symbols;
}

}  // namespace tickvane::test
