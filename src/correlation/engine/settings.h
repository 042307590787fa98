#pragma once

#include <optional>
#include <string>
#include <vector>

#include "correlation/engine/correlator.h"
#include "marketdb/tasks/tic_task.h"
#include "platform/bytes.h"
#include "platform/home.h"

// What a run correlates: two ticker sources and the parameters. PAIRLOOM.INI remembers the last choices of the
// Parameters dialog; PLPARAM.PRM records those of the report on disk.
namespace tickvane::correlation {

struct RunSetup {
    marketdb::TicTaskStruct sourceA;
    marketdb::TicTaskStruct sourceB;
    CorrelationParams params;
};

inline constexpr std::string_view kSettingsSection = "Pairloom";

[[nodiscard]] platform::Path SettingsPath();   // PAIRLOOM.INI beside the suite profile
[[nodiscard]] platform::Path ParamFilePath();  // PLPARAM.PRM in the first report directory
[[nodiscard]] platform::Path ReportDirectory();

// Weekly, all pairs, the 12 months up to today, index influence removed with [Pairloom] RSIndex or "SPX".
void DefaultParams(CorrelationParams& params);

// Reads the settings in their order; false, with what was read so far set, when a date is not 8 characters long,
// when RSIndex is empty or not a usable symbol, or when a list name is not usable.
[[nodiscard]] bool LoadSettings(RunSetup& setup);
// Writes every setting but MaxTickers and WINDOW.
[[nodiscard]] bool SaveSettings(const RunSetup& setup);

// Correlations kept per sign and Source A ticker: missing, 0 or negative gives 200, written back; above 1000, 1000.
[[nodiscard]] int ReadMaxTickers();

inline constexpr std::size_t kSourceRecordSize = 1872;
inline constexpr std::size_t kParamRecordSize = 32;
inline constexpr std::size_t kParamFileSize = 2 * kSourceRecordSize + kParamRecordSize;

// The 3776 bytes of PLPARAM.PRM.
[[nodiscard]] std::vector<std::byte> EncodeParamFile(const RunSetup& setup);
// Nothing for a file of another size, a text without its zero byte, an unknown kind, or names that cannot be used.
[[nodiscard]] std::optional<RunSetup> DecodeParamFile(platform::ByteView bytes);

// Replaces the file whole; a failed write removes the old one, so that no other run's settings pass for these.
[[nodiscard]] bool WriteParamFile(const RunSetup& setup);
[[nodiscard]] std::optional<RunSetup> ReadParamFile();

}  // namespace tickvane::correlation
