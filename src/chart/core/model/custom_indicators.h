#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "indicators/catalogue.h"
#include "indicators/runtime_indicators.h"
#include "platform/home.h"

// Custom indicators: lines whose values are functions of a rule document, kept one descriptor each in the home's
// CUSTIND.PRF and charted by the indicator library like its own.
namespace tickvane::chart {

inline constexpr int kFirstCustomNumber = 100;
inline constexpr std::size_t kMaxCustomDescription = 16;
inline constexpr std::size_t kMaxCustomPath = 254;
inline constexpr std::size_t kMaxCustomFunction = 63;

// Plot classes of a descriptor.
enum CustomPlotClass : std::int32_t {
    kOneLine = 2,
    kOneLineSupport = 3,
    kTwoLines = 4,
    kTwoLinesSupport = 5,
    kTwoLinesDifference = 6,
    kHistogram = 7,
    kOneLineLimits = 9,
    kHistogramLine = 10,
};

// Where a custom indicator is drawn.
inline constexpr std::int32_t kOnPriceChart = 1;
inline constexpr std::int32_t kOwnPane = 5;

struct CustIndDesc {
    int number = 0;  // given by the file when added, from 100, never given twice
    std::int32_t plotClass = kOneLine;
    std::string path;          // the rule document
    std::string description;   // the name, and the file's key
    std::string function1;     // the line, line 1, or the histogram
    std::string function2;     // line 2, or the line over the histogram; empty for one-function classes
    std::int32_t support = 0;  // the support level (classes 3 and 5) or the upper limit (class 9)
    std::int32_t lower = 0;    // the lower limit (class 9)
    std::int32_t location = kOnPriceChart;

    friend bool operator==(const CustIndDesc&, const CustIndDesc&) = default;
};

// What is wrong with a descriptor that the file would not keep; nothing when it is fine.
[[nodiscard]] std::optional<std::string> DescriptorFault(const CustIndDesc& descriptor);

// The custom indicator file. Opened for change, it writes what changed when it is destroyed; a file that exists but
// cannot be read or understood is never replaced.
class CCustIndFile {
public:
    enum Mode { Read = 1, Change = 2 };

    explicit CCustIndFile(Mode mode, platform::Path path = DefaultPath());
    CCustIndFile(const CCustIndFile&) = delete;
    CCustIndFile& operator=(const CCustIndFile&) = delete;
    ~CCustIndFile();

    [[nodiscard]] static platform::Path DefaultPath();

    // False when the file exists but could not be read; it then holds nothing and is never written.
    [[nodiscard]] bool Readable() const { return readable_; }

    // In file order; null at the end.
    [[nodiscard]] CustIndDesc* GetFirstIndDesc();
    [[nodiscard]] CustIndDesc* GetNextIndDesc();
    // Null when no descriptor has that description. The descriptor may be changed in place, but not its description
    // to that of another (Save refuses it then).
    [[nodiscard]] CustIndDesc* FindIndDesc(std::string_view description);
    // Adds a copy with the next number, which it returns; nothing for a faulty descriptor or a description that is
    // already there.
    std::optional<int> AddIndDesc(const CustIndDesc& descriptor);
    bool DelIndDesc(std::string_view description);

    [[nodiscard]] const std::vector<CustIndDesc>& Descriptors() const { return descriptors_; }

    // Writes now; false when it could not, or when two descriptors share a description.
    [[nodiscard]] bool Save();

    [[nodiscard]] std::string Text() const;
    // Descriptors of a file's text; nothing when the text is not a custom indicator file.
    [[nodiscard]] static bool ParseText(std::string_view text, std::vector<CustIndDesc>& descriptors, int& next);

private:
    Mode mode_;
    platform::Path path_;
    bool readable_ = true;
    std::vector<CustIndDesc> descriptors_;
    int next_ = kFirstCustomNumber;
    std::size_t cursor_ = 0;
    std::string written_;  // the text as read or last written
};

// The library's view of one descriptor: its placement, the plot class the library reports, and an evaluator that
// compiles the rule document when it is first read and again after it changed. A document that is missing or does
// not compile gives empty lines and one log line, until it changes.
[[nodiscard]] indicators::RuntimeIndicator RuntimeIndicatorOf(const CustIndDesc& descriptor);

// Reads the custom indicator file and hands its indicators to the indicator library.
void RegisterCustomIndicators(const platform::Path& file = CCustIndFile::DefaultPath());

}  // namespace tickvane::chart
