#include "transfer/engine/symbol_list.h"

#include <fmt/format.h>

#include "marketdb/tickers/master_list.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "platform/replacement_file.h"
#include "transfer/engine/transfer_settings.h"
#include "transfer/formats/symbol_translation.h"

namespace tickvane::transfer {

namespace {

using marketdb::ClassType;

bool IsListed(ClassType type) {
    return type == ClassType::Stock || type == ClassType::Warrant || type == ClassType::Index ||
           type == ClassType::MutualFund || type == ClassType::Futures;
}

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

bool CreateSymbolList(const platform::Path& output, platform::Progress& progress) {
    progress.SetTitle("Creating List of Symbols");
    const platform::IniFile settings = TransferSettings();
    const SymbolTranslation translation(settings.Contents(), TranslationDirection::ToOutside,
                                        TranslationScope::SymbolsOnly);
    std::vector<marketdb::SymDesc> tickers;
    {
        const platform::QuietLibErrors quiet;
        marketdb::MasterList master(marketdb::OpenMode::Read);
        if (master.isBad()) {
            platform::LogStringMessage("The master table cannot be opened; no list of symbols was written.");
            return false;
        }
        tickers = master.AllTickers();
    }
    std::string text;
    for (const std::string& name : MarketNames(settings.Contents())) text += name + std::string(kLineEnd);
    std::int64_t done = 0;
    for (const marketdb::SymDesc& desc : tickers) {
        if (progress.Canceled() &&
            progress.Ask("All exporting has not been completed.\nDo you still want to cancel?", true)) {
            platform::LogStringMessage("The list of symbols was canceled; %s was not written.", output.string());
            return false;
        }
        progress.ResetCancel();
        if (IsListed(desc.type)) text += translation.ToOutside(desc.ticker) + std::string(kLineEnd);
        progress.SetPosition(++done, static_cast<std::int64_t>(tickers.size()));
    }
    if (!platform::ReplaceFile(output, text, platform::Durability::Cached)) {
        platform::LogStringMessage("%s: the list of symbols could not be written.", output.string());
        return false;
    }
    return true;
}

}  // namespace tickvane::transfer
