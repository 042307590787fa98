#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "platform/replacement_file.h"
#include "rules/lang/rule_engine.h"
#include "rules/lang/ticker_data.h"
#include "rules/model/backtest_definition.h"
#include "rules/model/backtest_results.h"

namespace tickvane::rules {

// Runs one back test over ticker after ticker and writes each position to the test's result file, or reads a result
// file back. A run writes beside the old file and replaces it only when it closes, so a failed run keeps the last
// complete result.
class BackTestEngine {
public:
    enum class Mode { Closed, Read, Create };
    enum class OpenResult { Opened, Missing, Failed };

    // The compare index is read from `indexSource`, which must outlive the engine.
    explicit BackTestEngine(TickerSource& indexSource);
    BackTestEngine(const BackTestEngine&) = delete;
    BackTestEngine& operator=(const BackTestEngine&) = delete;
    ~BackTestEngine();

    // Create starts a run, Read opens the result file for reading. Opening again with an equal definition in the
    // same mode does nothing. A missing file to read fails without a message; other failures are reported.
    OpenResult Open(const BackTestDefinition& definition, Mode mode);
    // Finishes a run: the final header is written and the file takes its name. False, with the old file kept, when
    // that failed; a closed run is discarded.
    bool Close();
    // Discards a run, or closes a file being read.
    void Abandon();

    // Simulates the rule engine's current ticker. False when the engine is not running or a write failed; a missing
    // ticker is logged and skipped.
    [[nodiscard]] bool RunTicker(RuleEngine& rules);
    [[nodiscard]] bool AddPosition(const TestPosition& position);

    // Reading.
    void Rewind();
    [[nodiscard]] std::optional<TestPosition> ReadPosition();

    [[nodiscard]] Mode OpenMode() const { return mode_; }
    [[nodiscard]] const TestHeader& Header() const { return header_; }

private:
    struct Range;
    [[nodiscard]] float IndexChange(marketdb::BusinessDay entry, marketdb::BusinessDay exit, bool isLong) const;
    [[nodiscard]] float IndexAnnualReturn() const;
    [[nodiscard]] bool Flush();

    TickerSource& indexSource_;
    Mode mode_ = Mode::Closed;
    BackTestDefinition definition_;
    TestHeader header_;
    std::unique_ptr<TickerData> index_;
    std::unique_ptr<platform::ReplacementFile> output_;
    std::string pending_;  // records not yet written
    bool writeFailed_ = false;
    platform::File input_;
    std::int64_t readOffset_ = 0;
};

// Whether a test's result file exists, or cannot be opened for a reason other than not being there.
[[nodiscard]] bool TestExists(std::string_view testName, const platform::Path& documentPath);
// Removes the test's result file; a failure is ignored.
void DeleteResultFile(const BackTestDefinition& definition);

}  // namespace tickvane::rules
