/*
 * Turns a strategy into a fixed binary header followed by one record for each criterion, and back,
 * and keeps it in one file for each source letter and name. CurrentStrategy gathers a strategy
 * from the ini file and the criteria table; SaveStrategy encodes it and replaces the file, and
 * LoadStrategy reads and decodes it. ApplyStrategyCodes then writes the code settings back to the
 * ini file but does not touch the criteria. Encoder and decoder share the offsets below, so a
 * change of layout concerns both and the version number.
 */
#include "fundamentals/engine/strategy_file.h"

#include <filesystem>
#include <system_error>

#include "fundamentals/data/fund_tables.h"
#include "marketdb/lists/list_name.h"
#include "platform/bytes.h"
#include "platform/replacement_file.h"
#include "platform/text.h"

namespace tickvane::fundamentals {
namespace {

using platform::Load;
using platform::Store;

// The header is packed. A text's width includes its closing zero and a flag takes two bytes: 2 + 9
// = 11 is the list flag, 13 + 61 = 74 the SetUrc flag. Byte 104 lies unused between the field set
// name, which ends at 84 + 20, and the field number at 105, which ends the header at 107. Some
// offsets are odd, so an ordinary aligned struct cannot be laid over it.
constexpr std::size_t kVersionOffset = 0;
constexpr std::size_t kListOffset = 2;
constexpr std::size_t kListWidth = 9;
constexpr std::size_t kListFlagOffset = 11;
constexpr std::size_t kDescriptionOffset = 13;
constexpr std::size_t kDescriptionWidth = 61;
constexpr std::size_t kSetUrcOffset = 74;
constexpr std::size_t kOverwriteOffset = 76;
constexpr std::size_t kPrefixOffset = 78;
constexpr std::size_t kPrefixWidth = 4;
constexpr std::size_t kGenerateFromOffset = 82;
constexpr std::size_t kFieldsTypeOffset = 84;
constexpr std::size_t kFieldsTypeWidth = 20;
constexpr std::size_t kFieldNumOffset = 105;

bool RanksAgainstAList(const CritDesc& criteria) {
    return criteria.ranked && (criteria.rankSource == RankSource::Group || criteria.rankSource == RankSource::List ||
                               criteria.rankSource == RankSource::Sector);
}

}  // namespace

StrategyNameCheck CheckStrategyName(std::string_view name) {
    if (name.empty()) return StrategyNameCheck::Empty;
    if (name.size() > kLongestStrategyName) return StrategyNameCheck::TooLong;
    if (name.find(' ') != std::string_view::npos || !marketdb::IsUsableFileStem(name)) {
        return StrategyNameCheck::Unusable;
    }
    return StrategyNameCheck::Usable;
}

platform::Path StrategyFilePath(char source, std::string_view name) {
    // The name is raised to upper case but the letter is taken as it is: source P and name abc
    // give PABC.SRT. Names that differ only in case share a file.
    return FundamentalsDirectory() / (std::string(1, source) + platform::ToUpper(name) + ".SRT");
}

std::string EncodeStrategy(const Strategy& strategy) {
    // The buffer starts as zeros, so whatever is skipped below stays zero. Texts are stored with
    // one byte less than their width, which keeps the closing zero: a list name has room for eight
    // characters.
    std::vector<std::byte> bytes(kStrategyHeaderSize + kCritDescSize * strategy.criteria.size());
    Store<std::int16_t>(bytes, kVersionOffset, kStrategyVersion);
    if (strategy.usesList) platform::StoreText(bytes, kListOffset, kListWidth - 1, strategy.rankList);
    Store<std::int16_t>(bytes, kListFlagOffset, strategy.usesList ? 1 : 0);
    platform::StoreText(bytes, kDescriptionOffset, kDescriptionWidth - 1, strategy.description);
    const UrcSettings& codes = strategy.codes;
    Store<std::int16_t>(bytes, kSetUrcOffset, codes.setUrc ? 1 : 0);
    std::int16_t fieldNum = kNoField;
    if (codes.setUrc) {
        Store<std::int16_t>(bytes, kOverwriteOffset, codes.overwrite ? 1 : 0);
        platform::StoreText(bytes, kPrefixOffset, kPrefixWidth - 1, codes.prefix);
        Store<std::int16_t>(bytes, kGenerateFromOffset, codes.fromField ? 1 : 0);
        if (codes.fromField) {
            platform::StoreText(bytes, kFieldsTypeOffset, kFieldsTypeWidth - 1, codes.fieldsType);
            fieldNum = codes.field;
        }
    }
    // Written in each case: kNoField stands here unless the codes are on and come from a field.
    Store<std::int16_t>(bytes, kFieldNumOffset, fieldNum);
    for (std::size_t i = 0; i < strategy.criteria.size(); ++i) {
        const auto record = ToRecord(strategy.criteria[i]);
        std::ranges::copy(record, bytes.begin() + static_cast<std::ptrdiff_t>(kStrategyHeaderSize + kCritDescSize * i));
    }
    return std::string(platform::AsText(bytes));
}

std::optional<Strategy> DecodeStrategy(std::string_view text) {
    const platform::ByteView bytes = platform::AsBytes(text);
    if (bytes.size() < kStrategyHeaderSize || Load<std::int16_t>(bytes, kVersionOffset) != kStrategyVersion) {
        return std::nullopt;
    }
    Strategy strategy;
    strategy.usesList = Load<std::int16_t>(bytes, kListFlagOffset) != 0;
    strategy.rankList = platform::LoadText(bytes, kListOffset, kListWidth);
    strategy.description = platform::LoadText(bytes, kDescriptionOffset, kDescriptionWidth);
    UrcSettings& codes = strategy.codes;
    codes.setUrc = Load<std::int16_t>(bytes, kSetUrcOffset) != 0;
    codes.overwrite = Load<std::int16_t>(bytes, kOverwriteOffset) != 0;
    codes.prefix = platform::LoadText(bytes, kPrefixOffset, kPrefixWidth);
    codes.fromField = Load<std::int16_t>(bytes, kGenerateFromOffset) != 0;
    codes.fieldsType = platform::LoadText(bytes, kFieldsTypeOffset, kFieldsTypeWidth);
    codes.field = Load<std::int16_t>(bytes, kFieldNumOffset);
    // Only whole records are taken: two and a half records after the header give two criteria.
    for (std::size_t at = kStrategyHeaderSize; at + kCritDescSize <= bytes.size(); at += kCritDescSize) {
        strategy.criteria.push_back(CritDescFromRecord(bytes.subspan(at, kCritDescSize)));
    }
    return strategy;
}

bool SaveStrategy(char source, std::string_view name, const Strategy& strategy) {
    // The name is tested before a path is built from it, so an unusable one touches no file.
    if (CheckStrategyName(name) != StrategyNameCheck::Usable) return false;
    return platform::ReplaceFile(StrategyFilePath(source, name), EncodeStrategy(strategy));
}

std::optional<Strategy> LoadStrategy(char source, std::string_view name) {
    if (CheckStrategyName(name) != StrategyNameCheck::Usable) return std::nullopt;
    const auto text = platform::ReadWholeFile(StrategyFilePath(source, name));
    if (!text) return std::nullopt;
    return DecodeStrategy(*text);
}

Strategy CurrentStrategy(const platform::IniFile& ini, std::string_view description) {
    Strategy strategy;
    // Cut to 60 characters, which with the closing zero fill the header's 61 bytes.
    strategy.description = std::string(description.substr(0, kLongestStrategyDescription));
    strategy.codes = ReadUrcSettings(ini);
    const SelectedFields selected = ReadSelectedFields(ini);
    // Stays empty when the table's file does not exist. Then, or when the table fails to open,
    // each selected field still gets an entry with its number and source, so the criteria keep the
    // order and length of the selection.
    std::optional<CritData> criteria;
    if (FundamentalFilesExist(kFundCritName)) criteria.emplace(platform::OpenMode::Read);
    for (std::int16_t field : selected.fields) {
        std::optional<CritDesc> found;
        if (criteria && !criteria->isBad()) found = criteria->FindCritera(field, selected.Source());
        strategy.criteria.push_back(found.value_or(CritDesc{field, selected.Source()}));
        if (RanksAgainstAList(strategy.criteria.back())) strategy.usesList = true;
    }
    if (strategy.usesList) strategy.rankList = ini.GetString("RankFields", "LIST");
    return strategy;
}

namespace {

StrategyProblem ProblemOfText(const std::optional<std::string>& text) {
    if (!text) return StrategyProblem::Unreadable;
    // A text that was read but does not decode counts as WrongVersion, and so does one shorter
    // than the header.
    return DecodeStrategy(*text) ? StrategyProblem::None : StrategyProblem::WrongVersion;
}

}  // namespace

StrategyProblem StrategyFileProblem(char source, std::string_view name) {
    if (CheckStrategyName(name) != StrategyNameCheck::Usable) return StrategyProblem::Unreadable;
    return ProblemOfText(platform::ReadWholeFile(StrategyFilePath(source, name)));
}

std::string StrategyProblemText(std::string_view name, StrategyProblem problem) {
    // None has no text of its own and would get the one below, so call this only for a real
    // problem.
    if (problem == StrategyProblem::WrongVersion)
        return fmt::format("Strategy Data File {} \n Incorrect version!", name);
    return fmt::format("Unable to open your Strategy Data File {}!", name);
}

StrategyListing ListStrategies(char source) {
    StrategyListing listing;
    std::error_code error;
    // With the error code, a directory that cannot be opened gives an empty listing instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(FundamentalsDirectory(), error)) {
        const std::string file = entry.path().filename().string();
        // Six is the shortest file name: source letter, one character and .SRT. PABC.SRT is
        // strategy ABC of source P; the letter must match in case, the extension need not.
        if (file.size() < 6 || file.front() != source || platform::ToUpper(entry.path().extension().string()) != ".SRT")
            continue;
        const std::string name = entry.path().stem().string().substr(1);
        const auto text = platform::ReadWholeFile(entry.path());
        const auto strategy = text ? DecodeStrategy(*text) : std::nullopt;
        if (strategy) {
            listing.strategies.push_back({name, strategy->description});
        } else {
            listing.skipped.push_back({name, ProblemOfText(text)});
        }
    }
    std::ranges::sort(listing.strategies, {}, &StoredStrategy::name);
    std::ranges::sort(listing.skipped, {}, &SkippedStrategy::name);
    return listing;
}

bool ApplyStrategyCodes(platform::IniFile& ini, const Strategy& strategy, std::string_view fieldSet) {
    const UrcSettings& codes = strategy.codes;
    // With the codes off, only SetUrc is written and the other keys keep their values. FieldNum
    // also keeps its old value when the codes do not come from a field.
    return ini.Edit([&](platform::IniText& text) {
        text.Set("URCSettings", "SetUrc", codes.setUrc ? "1" : "0");
        if (!codes.setUrc) return;
        text.Set("URCSettings", "Overwrite", codes.overwrite ? "1" : "0");
        text.Set("URCSettings", "UrcCode", codes.prefix);
        text.Set("URCSettings", "GenerateFrom", codes.fromField ? "1" : "0");
        text.Set("URCSettings", "FieldsType", codes.fromField ? codes.fieldsType : std::string(fieldSet));
        if (codes.fromField) text.SetInt("URCSettings", "FieldNum", codes.field);
    });
}

}  // namespace tickvane::fundamentals
