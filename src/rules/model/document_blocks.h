#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/home.h"
#include "rules/model/archive.h"
#include "rules/model/backtest_definition.h"

// The blocks of a rule document's file that are not reports: the rule code at its head, and the document's own
// settings and back tests after the reports and the report date.
namespace tickvane::rules {

inline constexpr char kBackTestClass[] = "CBackTestProperty";
inline constexpr std::uint16_t kBackTestSchema = 4;

void WriteBackTest(ArchiveWriter& archive, const BackTestDefinition& definition);
// Reads a definition of `schema`; older schemas end early and keep the defaults of what they lack.
void ReadBackTest(ArchiveReader& archive, std::uint16_t schema, BackTestDefinition& definition);

struct RuleCode {
    std::string text;  // always plain
    bool hidden = false;
};

// The code is scrambled in the file when it is hidden.
void WriteCodeBlock(ArchiveWriter& archive, const RuleCode& code);
// Both the form that starts with "VOKE" and the older one that starts with the length. A length above the largest
// rule code is a bad index.
[[nodiscard]] RuleCode ReadCodeBlock(ArchiveReader& archive);

// Ticker kinds, a bit for each class number of the master table.
inline constexpr std::int32_t kStockTickers = 0x2;

struct DocumentSettings {
    std::string listName;  // without ".lis"; empty for all tickers
    std::int32_t tickerTypes = kStockTickers;
    bool weekly = false;
    std::vector<BackTestDefinition> tests;
    bool codeHidden = false;
    std::string password;  // the protected form, empty when the code is not hidden

    friend bool operator==(const DocumentSettings&, const DocumentSettings&) = default;
};

void WriteDocumentBlock(ArchiveWriter& archive, const DocumentSettings& settings);
// Reads into `settings`; the end of the file ends the block and keeps what was read. Each test gets `documentPath`.
void ReadDocumentBlock(ArchiveReader& archive, const platform::Path& documentPath, DocumentSettings& settings);

// The form in which a password is kept: a salted hash, since it is only ever compared.
[[nodiscard]] std::string ProtectRulePassword(std::string_view password);
// Whether `typed` is the password kept as `stored`. Files of older programs keep the password itself, which is
// compared as it is.
[[nodiscard]] bool RulePasswordMatches(std::string_view stored, std::string_view typed);

}  // namespace tickvane::rules
