/*
 * Turns a ranking report into fixed-size binary records and back, and keeps it in one file for
 * each strategy. EncodeReport and DecodeReport work in memory on the same offsets, while
 * WriteReport and ReadReport add the file access. RemoveTickers passes through all of them: it
 * reads the report, marks lines and writes the whole file again.
 */
#include "fundamentals/data/report_file.h"

#include <algorithm>

#include "fundamentals/data/fund_records.h"
#include "platform/bytes.h"
#include "platform/home.h"
#include "platform/replacement_file.h"
#include "platform/text.h"

namespace tickvane::fundamentals {
namespace {

constexpr std::int16_t kReportVersion = 1;
constexpr std::size_t kDateOffset = 2;
constexpr std::size_t kHeaderSize = 4;
// The fields are packed: ticker at 0, rating at the odd offset 9, flag at 11. A change to one
// offset must reach both the encoder and the decoder.
constexpr std::size_t kRecordSize = 12;
constexpr std::size_t kRatingOffset = 9;
constexpr std::size_t kRemovedOffset = 11;

}  // namespace

// The name is upper-cased, so "growth" and "Growth" share GROWTH.FRT.
platform::Path ReportFilePath(std::string_view strategy) {
    return platform::GetProjectPath() / (platform::ToUpper(strategy) + ".FRT");
}

std::string EncodeReport(const Report& report) {
    std::vector<std::byte> bytes(kHeaderSize + kRecordSize * report.lines.size());
    platform::Store<std::int16_t>(bytes, 0, kReportVersion);
    platform::Store<std::int16_t>(bytes, kDateOffset, report.date.Number());
    for (std::size_t i = 0; i < report.lines.size(); ++i) {
        const std::size_t at = kHeaderSize + kRecordSize * i;
        // The width is one less than DecodeReport reads, which leaves the field's last byte at the
        // zero the buffer starts with.
        platform::StoreText(bytes, at, kFundTickerWidth - 1, report.lines[i].ticker);
        platform::Store<std::int16_t>(bytes, at + kRatingOffset, static_cast<std::int16_t>(report.lines[i].rating));
        platform::Store<std::int8_t>(bytes, at + kRemovedOffset, report.lines[i].removed ? 1 : 0);
    }
    return std::string(platform::AsText(bytes));
}

std::optional<Report> DecodeReport(std::string_view text) {
    const platform::ByteView bytes = platform::AsBytes(text);
    if (bytes.size() < kHeaderSize || platform::Load<std::int16_t>(bytes, 0) != kReportVersion) return std::nullopt;
    Report report;
    report.date = marketdb::BusinessDay(platform::Load<std::int16_t>(bytes, kDateOffset));
    // Only a whole record is read: 28 bytes give two lines, and so do 30.
    for (std::size_t at = kHeaderSize; at + kRecordSize <= bytes.size(); at += kRecordSize) {
        report.lines.push_back({platform::LoadText(bytes, at, kFundTickerWidth),
                                platform::Load<std::int16_t>(bytes, at + kRatingOffset),
                                platform::Load<std::int8_t>(bytes, at + kRemovedOffset) != 0});
    }
    return report;
}

bool WriteReport(std::string_view strategy, const Report& report) {
    return platform::ReplaceFile(ReportFilePath(strategy), EncodeReport(report));
}

std::optional<Report> ReadReport(std::string_view strategy) {
    const auto text = platform::ReadWholeFile(ReportFilePath(strategy));
    if (!text) return std::nullopt;
    return DecodeReport(*text);
}

bool RemoveTickers(std::string_view strategy, const std::vector<std::string>& tickers) {
    auto report = ReadReport(strategy);
    // False here too when there is no readable report; when no ticker matches, the report is still
    // written back.
    if (!report) return false;
    for (ReportLine& line : report->lines) {
        // The comparison is exact, case included, and a line marked earlier stays marked.
        if (std::ranges::find(tickers, line.ticker) != tickers.end()) line.removed = true;
    }
    return WriteReport(strategy, *report);
}

}  // namespace tickvane::fundamentals
