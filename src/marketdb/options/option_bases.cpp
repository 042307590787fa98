/*
 * Keeps the option bases of underlying tickers as entries of an ini section, with the base as the
 * key and a value of up to four tokens joined by ';'. Lookups by ticker go through the whole
 * section and compare the first token; lookups by base read one entry. SetBaseByUnderlying checks
 * its arguments before it touches the file, then rebuilds the value within one Edit. Nothing is
 * cached, so each call works on a newly made IniFile.
 */
#include "marketdb/options/option_bases.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "marketdb/options/option_codes.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/sym_desc.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "platform/token_list.h"

namespace tickvane::marketdb {
namespace {

// Positions of the tokens in a value; they follow the file format, so their order must not change.
enum Token : std::size_t { kStem, kMarket, kHandWritten, kNumber };

platform::IniFile BasesFile() {
    return platform::IniFile(OptionBasesPath());
}

bool IsMarketCode(std::string_view market) {
    if (market.empty() || market.size() > kMarketCodeLength) return false;
    // A ';' would split the value into more tokens when read back. The cast matters where char is
    // signed: without it, bytes from 0x80 up would be negative and pass for control characters.
    for (const char c : market)
        if (c == ';' || c == ' ' || static_cast<unsigned char>(c) < ' ') return false;
    return true;
}

std::string Join(const std::vector<std::string>& tokens) {
    std::string text;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0) text += ';';
        text += tokens[i];
    }
    return text;
}

}  // namespace

platform::Path OptionBasesPath() {
    return platform::InHome(kOptionBasesFile);
}

std::vector<std::string> GetBasesByUnderlying(std::string_view ticker) {
    std::vector<std::string> bases;
    if (ticker.empty()) return bases;
    const platform::IniFile file = BasesFile();
    for (const auto& [base, value] : file.Contents().Entries(kOptionUnderlyingSection)) {
        const std::vector<std::string> tokens = platform::qortok(value);
        if (!tokens.empty() && platform::EqualsIgnoringCase(tokens[kStem], ticker)) bases.push_back(base);
    }
    return bases;
}

std::string GetBasesTextByUnderlying(std::string_view ticker) {
    return Join(GetBasesByUnderlying(ticker));
}

// The checks run in a fixed order and the first that fails decides the status: with a bad base and
// a bad market, InvalidBase is returned.
BaseStatus SetBaseByUnderlying(std::string_view ticker, std::string_view base, std::string_view market, int number) {
    if (!IsValidOptionBase(base)) return BaseStatus::InvalidBase;
    if (ticker.empty() || ticker.size() > kMaxOptionStemLength || !IsValidSymbol(ticker))
        return BaseStatus::TickerTooLong;
    if (!IsMarketCode(market)) return BaseStatus::InvalidMarket;
    platform::IniFile file = BasesFile();
    const bool written = file.Edit([&](platform::IniText& text) {
        std::vector<std::string> tokens{std::string(ticker), std::string(market)};
        // The old value is read from the text being edited, so that the token kept comes from the
        // same contents that are written back.
        const auto old = text.Get(kOptionUnderlyingSection, base);
        const std::vector<std::string> oldTokens = old ? platform::qortok(*old) : std::vector<std::string>{};
        const std::string handWritten = oldTokens.size() > kHandWritten ? oldTokens[kHandWritten] : std::string();
        // The number has to be the fourth token, so an empty third one holds its place. For ticker
        // IBM, market X and no old third token, number 1 gives "IBM;X;;1" and number 0 gives
        // "IBM;X"; with "leap" kept, number 0 gives "IBM;X;leap".
        if (!handWritten.empty() || number != 0) tokens.push_back(handWritten);
        if (number != 0) tokens.push_back(fmt::format("{}", number));
        (void)text.Set(kOptionUnderlyingSection, base, Join(tokens));
    });
    return written ? BaseStatus::Stored : BaseStatus::NotWritten;
}

std::string BaseStatusMessage(BaseStatus status, std::string_view ticker, std::string_view base) {
    switch (status) {
        case BaseStatus::Stored:
            return {};
        case BaseStatus::InvalidBase:
            return fmt::sprintf("The option base \"%s\" is not valid: a base has one to three letters or digits.",
                                base);
        case BaseStatus::TickerTooLong:
            return fmt::sprintf(
                "%s cannot have option bases: the option files of a download keep tickers of at most %d characters.",
                ticker, static_cast<int>(kMaxOptionStemLength));
        case BaseStatus::InvalidMarket:
            return fmt::sprintf("The market code of the option base %s must be one or two characters.", base);
        case BaseStatus::NotWritten:
            return fmt::sprintf("The option base %s could not be written to %s.", base, OptionBasesPath().string());
    }
    return {};
}

std::optional<OptionMarket> GetOptionMarket(std::string_view base) {
    const auto value = BasesFile().Get(kOptionUnderlyingSection, base);
    if (!value) return std::nullopt;
    const std::vector<std::string> tokens = platform::qortok(*value);
    OptionMarket market;
    // Tokens may be missing: a value with the stem alone gives an empty market. A number that is
    // absent or cannot be parsed reads as 0, which matches SetBaseByUnderlying leaving out a 0.
    if (tokens.size() > kMarket) market.market = tokens[kMarket];
    if (tokens.size() > kNumber) {
        market.number = platform::ParseNumber<int>(tokens[kNumber]).value_or(0);
    }
    return market;
}

}  // namespace tickvane::marketdb
