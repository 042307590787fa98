/*
 * Answers a program's requests for prices, statistics, options, fundamentals, headlines and
 * articles from text tables that a network driver fetches. The driver does the asking: a
 * conversation sends an event to get the next request, fetches the file that the request's name
 * leads to, checks its rows and sends back one record for each value wanted. Trouble with one
 * request is answered or logged and the walk goes on, while a failed or cancelled fetch ends the
 * conversation. Fetched tables are shared between requests through a cache that lives as long as
 * the conversation. Connect must have opened a source before a conversation can run.
 */
#include "service/csv_driver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include <fmt/format.h>

#include "marketdb/options/option_codes.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/profile.h"
#include "platform/replacement_file.h"
#include "platform/text.h"
#include "service/feed_table.h"

namespace tickvane::service {

namespace {

using std::chrono::year_month_day;

// A span of exactly one hundred years, so that two digits name one year: 50 is 1950 and 49 is
// 2049. AnswerOptionList sends the year of an expiry in that short form.
constexpr int kFirstYear = 1950;
constexpr int kLastYear = 2049;
constexpr std::size_t kArticleLimit = 4 * 1024 * 1024;
constexpr std::size_t kHeadlineLength = 80;
constexpr std::size_t kIdLength = 16;
// Must stay at eight times the descriptor's size without its first byte, 8 * 64 = 512, because
// AnswerFundamentals checks a field number against this limit alone before it indexes the
// descriptor.
constexpr int kFieldCount = 512;

// The market statistics, by the index that a request carries.
constexpr std::array<std::string_view, 8> kStatisticColumns = {"HIGHS", "LOWS", "ADVI", "DECI",
                                                               "UNCI",  "AVOL", "DVOL", "UVOL"};

// Where the data of each kind of response lies.
namespace price {
constexpr std::size_t kOpen = 27, kHigh = 31, kLow = 35, kClose = 39, kVolume = 43, kOpenInterest = 47;
constexpr std::size_t kPreviousOpenInterest = 51;
}  // namespace price
namespace split {
constexpr std::size_t kRatio = 27;
}
namespace statistic {
constexpr std::size_t kIndex = 27, kType = 29, kValue = 33;
constexpr std::int32_t kIntegerType = 1;
}  // namespace statistic
namespace fundamental {
constexpr std::size_t kField = 27, kValue = 33;
constexpr std::size_t kDescriptorSize = 65;  // a source letter, then a bit for each of 512 fields
}  // namespace fundamental
namespace option_entry {
constexpr std::size_t kBase = 27, kBaseWidth = 4, kMonth = 31, kStrike = 32, kYear = 33, kYearWidth = 3;
constexpr std::size_t kExpiry = 36, kExpiryWidth = 9, kStrikePrice = 45;
// An option's symbol is its base followed by these two, the month letter and then the strike
// letter.
constexpr std::size_t kCodeLetters = 2;
}  // namespace option_entry

// What was read of one file in this conversation.
struct FeedFile {
    FetchResult fetched;
    std::string address;
    // Empty when nothing was found, and also after File has let go of the contents. In that second
    // case `fetched` still says Found, which is how File knows that it must read the file again.
    std::optional<FeedTable> table;
    bool overlong = false;
};

[[nodiscard]] bool IsWeekend(year_month_day date) {
    const std::chrono::weekday day{std::chrono::sys_days(date)};
    return day == std::chrono::Saturday || day == std::chrono::Sunday;
}

[[nodiscard]] bool InStoredYears(year_month_day date) {
    const int year = static_cast<int>(date.year());
    return year >= kFirstYear && year <= kLastYear;
}

[[nodiscard]] std::string IsoDate(year_month_day date) {
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()));
}

// A cell that may be empty. `bad` when it holds anything but a finite number.
struct NumberCell {
    std::optional<double> value;
    bool bad = false;
};
// Keeps an empty cell apart from a damaged one: empty gives no value and is not bad, so the caller
// may put in a default, while unreadable text gives no value and is bad.
[[nodiscard]] NumberCell ReadNumber(std::string_view cell) {
    if (cell.empty()) return {};
    const auto value = ParseFeedNumber(cell);
    if (!value) return {std::nullopt, true};
    return {value, false};
}

// The close, open, high, low, volume and open interest, the first six of `cells` in that order. The close must be
// there; a high or low that is not stands at the close, the others at 0.
template <typename Out>
void TakePrices(std::span<const NumberCell> cells, Out& out) {
    out.close = *cells[0].value;
    out.open = cells[1].value.value_or(0);
    out.high = cells[2].value.value_or(out.close);
    out.low = cells[3].value.value_or(out.close);
    out.volume = cells[4].value.value_or(0);
    out.openInterest = cells[5].value.value_or(0);
}

// Skip leaves out one row and touches no other. Bad also costs the symbol every row from that date
// on, or all its rows when the row has no readable date.
enum class Verdict { Take, Skip, Bad };

// Rows of a file that each carry a date, with the rule for a damaged one: it ends the symbol at the day before it,
// for skipping it would leave a hole that no later update fills. A damaged row whose date cannot be read ends the
// symbol before all of it.
template <typename Row>
struct DatedRows {
    std::vector<Row> rows;  // in date order
    std::optional<std::string> problem;
};

struct RowRules {
    bool skipWeekends = true;
    // Rows that are not the request's, such as those of other options in one file: neither taken nor judged.
    std::function<bool(const FeedTable::Row&)> ignore;
};

// Collects the good rows in file order and remembers only the earliest damaged date, then cuts and
// sorts at the end. With good rows for the 3rd, 4th and 6th and a damaged one for the 5th, the 3rd
// and 4th are returned and `problem` names the line of the 5th. `file` must have its table, and
// `parse` need not fill in the date.
template <typename Row, typename Parse>
[[nodiscard]] DatedRows<Row> ReadDatedRows(const FeedFile& file, RowRules rules, Parse parse) {
    DatedRows<Row> result;
    const FeedTable& table = *file.table;
    const auto dateColumn = table.Column("Date");
    std::optional<year_month_day> cut;
    std::size_t cutLine = 0;
    std::string cutWhy;
    std::size_t undatedLine = 0;  // the first damaged row without a date, which ends the symbol before all of it
    std::string undatedWhy;
    for (const FeedTable::Row& row : table.Rows()) {
        // This comes before the date is read, so a damaged date in another option's row cannot end
        // the option that was asked for.
        if (rules.ignore && rules.ignore(row)) continue;
        const auto date = ParseFeedDate(row.Cell(dateColumn));
        // Rows that are passed over are not judged either.
        if (date && (!InStoredYears(*date) || (rules.skipWeekends && IsWeekend(*date)))) continue;
        Row parsed{};
        std::string reason;
        const Verdict verdict = date ? parse(row, *date, parsed, reason) : Verdict::Bad;
        if (verdict == Verdict::Skip) continue;
        if (verdict == Verdict::Take) {
            parsed.date = *date;
            result.rows.push_back(std::move(parsed));
        } else if (!date) {
            if (undatedLine == 0) {
                undatedLine = row.line;
                undatedWhy = fmt::format("the date \"{}\" is not YYYY-MM-DD", row.Cell(dateColumn));
            }
        } else if (!cut || *date < *cut) {
            cut = *date;
            cutLine = row.line;
            cutWhy = std::move(reason);
        }
    }
    // An overlong line or an undated bad row outweighs a dated cut, for neither tells from which
    // day on the data is damaged.
    if (file.overlong || undatedLine != 0) {
        result.rows.clear();
        result.problem =
            undatedLine != 0
                ? fmt::format("line {} of {}: {}; none of it is taken", undatedLine, file.address, undatedWhy)
                : fmt::format("{}: a line longer than 64 KiB; none of it is taken", file.address);
    } else if (cut) {
        // Good rows of the cut date itself go too, so a day is never half taken.
        std::erase_if(result.rows, [&](const Row& row) { return row.date >= *cut; });
        result.problem =
            fmt::format("line {} of {}: {}; nothing from {} on is taken", cutLine, file.address, cutWhy, IsoDate(*cut));
    }
    // Stable, so that rows of one date stay in file order. AnswerFundamentals relies on this: of
    // two values for one field on one day, the later line wins.
    std::ranges::stable_sort(result.rows, {}, &Row::date);
    return result;
}

struct PriceRow {
    year_month_day date;
    double open = 0, high = 0, low = 0, close = 0, volume = 0, openInterest = 0, split = 0, distribution = 0;
};

// Where a price file keeps each value; a column it lacks reads as empty.
struct PriceColumns {
    // The header is searched once for a file and not again for each row.
    explicit PriceColumns(const FeedTable& table)
        : close(table.Column("Close")),
          open(table.Column("Open")),
          high(table.Column("High")),
          low(table.Column("Low")),
          volume(table.Column("Volume")),
          interest(table.Column("OpenInterest")),
          ratio(table.Column("Split")),
          distribution(table.Column("Distribution")) {}

    std::optional<std::size_t> close, open, high, low, volume, interest, ratio, distribution;
};

struct BreadthRow {
    year_month_day date;
    double value = 0;
};

struct FundamentalRow {
    year_month_day date;
    int field = 0;
    double value = 0;
};

struct OptionPriceRow {
    year_month_day date;
    double open = 0, high = 0, low = 0, close = 0, volume = 0, openInterest = 0;
};

struct HeadlineRow {
    year_month_day date;
    std::string time;
    std::string headline;
    std::string id;
};

// "h:mm" or "hh:mm:ss", as a headline's time; nothing for anything else.
[[nodiscard]] std::optional<std::string> ReadTime(std::string_view cell) {
    // Reads up to three parts between colons, and parts that are not there stay 0: "9:05" becomes
    // "09:05:00". Each part is checked to be one or two digits before std::stoi sees it, so that
    // call cannot throw.
    int parts[3] = {0, 0, 0};
    int count = 0;
    while (!cell.empty() && count < 3) {
        const auto colon = cell.find(':');
        const std::string_view part = cell.substr(0, colon);
        if (part.empty() || part.size() > 2 ||
            !std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        parts[count++] = std::stoi(std::string(part));
        if (colon == std::string_view::npos) {
            cell = {};
            break;
        }
        cell.remove_prefix(colon + 1);
        // A colon with nothing after it, as in "9:05:", is refused.
        if (cell.empty()) return std::nullopt;
    }
    // Text left over here means a fourth part, as in "1:02:03:04", and a count below two means an
    // hour alone.
    if (!cell.empty() || count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
    return fmt::format("{:02}:{:02}:{:02}", parts[0], parts[1], parts[2]);
}

// One row of a price file: a row without a close is passed over, one with a value that is no finite number or is
// negative is bad.
[[nodiscard]] Verdict ReadPriceRow(const FeedTable::Row& row, const PriceColumns& columns, PriceRow& out,
                                   std::string& why) {
    const std::string_view closeCell = row.Cell(columns.close);
    // Tested before the other cells are read, so that damage elsewhere in a row without a close
    // does not cut the symbol's history.
    if (closeCell.empty() || platform::EqualsIgnoringCase(closeCell, "null")) return Verdict::Skip;
    const std::array cells = {ReadNumber(closeCell),
                              ReadNumber(row.Cell(columns.open)),
                              ReadNumber(row.Cell(columns.high)),
                              ReadNumber(row.Cell(columns.low)),
                              ReadNumber(row.Cell(columns.volume)),
                              ReadNumber(row.Cell(columns.interest)),
                              ReadNumber(row.Cell(columns.ratio)),
                              ReadNumber(row.Cell(columns.distribution))};
    // The test for a close guards TakePrices, which reads that value without asking whether it is
    // there.
    if (std::ranges::any_of(cells, &NumberCell::bad) || !cells[0].value) {
        why = "a value is not a finite number";
        return Verdict::Bad;
    }
    TakePrices(cells, out);
    out.split = cells[6].value.value_or(0);
    out.distribution = cells[7].value.value_or(0);
    // These four must be zero or more. The open, high, low and close are not tested for their
    // sign.
    if (out.volume < 0 || out.openInterest < 0 || out.split < 0 || out.distribution < 0) {
        why = "a volume, split or distribution is negative";
        return Verdict::Bad;
    }
    return Verdict::Take;
}

// Serves one run through the program's requests. It holds references to the sink, the source and
// the layout, which must outlive it. The driver makes a new one for each run, so a retry starts
// with an empty cache and fetches its files again.
class Conversation {
public:
    Conversation(ConversationSink& sink, FeedSource& source, const FeedLayout& layout)
        : sink_(sink), source_(source), layout_(layout) {}

    [[nodiscard]] bool Run();

private:
    using Answer = bool (Conversation::*)(const RequestRecord&, platform::ByteSpan);

    // Asks for the requests of one kind, from the first, and answers each. False when the conversation must end.
    [[nodiscard]] bool Walk(Event next, std::size_t size, const std::function<bool(platform::ByteSpan)>& answer);
    [[nodiscard]] bool WalkRequests(Event next, Answer answer);

    [[nodiscard]] bool AnswerRequest(const RequestRecord& request, platform::ByteSpan buffer);
    [[nodiscard]] bool AnswerPrices(const RequestRecord& request, platform::ByteSpan buffer);
    [[nodiscard]] bool AnswerBreadth(const RequestRecord& request, platform::ByteSpan buffer);
    [[nodiscard]] bool AnswerOptionPrices(const RequestRecord& request, platform::ByteSpan buffer);
    [[nodiscard]] bool AnswerFundamentals(const RequestRecord& request, platform::ByteSpan buffer);
    [[nodiscard]] bool AnswerOptionList(const RequestRecord& request, platform::ByteSpan buffer);
    [[nodiscard]] bool AnswerHeadlines(const RequestRecord& request, platform::ByteSpan buffer);
    [[nodiscard]] bool AnswerArticle(platform::ByteSpan buffer);

    // Files that several requests read (a market's breadth, the options of a base) are kept for the conversation;
    // of those that one request reads, only the last, so that 5,000 price files do not all stay in memory.
    enum class Readers { One, Several };

    // The file of `name`, read once a conversation; nothing, with a log line, when the name may not stand in an
    // address.
    [[nodiscard]] const FeedFile* File(const std::string& pattern, std::string_view name,
                                       Readers readers = Readers::One);
    // The file of the service symbol, else, when that is absent, the ticker's.
    [[nodiscard]] const FeedFile* FileOf(const std::string& pattern, const RequestRecord& request);
    // Whether the conversation may go on after this file; prints why not.
    [[nodiscard]] bool MayGoOn(const FeedFile* file);
    [[nodiscard]] static bool IsFound(const FeedFile* file) {
        return file != nullptr && file->fetched.outcome == FetchOutcome::Found;
    }

    [[nodiscard]] bool Respond(ResponseRecord& response);
    // `value` divided by the request's number, clamped to int32 with one log line for the request.
    [[nodiscard]] std::int32_t Scaled(double value, const RequestRecord& request, std::string_view entry);
    void Report(std::string_view name, const std::optional<std::string>& problem);
    // False, with a log line, for a request without the dates it needs; it is then passed over.
    [[nodiscard]] bool HasDates(const RequestRecord& request, bool needsTo);

    [[nodiscard]] std::map<std::string, int> FundamentalFieldNames() const;

    ConversationSink& sink_;
    FeedSource& source_;
    const FeedLayout& layout_;
    // By address. File hands out pointers into this map, which stay valid as more files are added
    // because a std::map does not move its elements; another container might break that.
    std::map<std::string, FeedFile> files_;
    std::string lastOfOneReader_;  // the address of the one such file whose contents are kept
    // Filled in by the program when Run sends it, then read by AnswerFundamentals to see which
    // fields are wanted. It must therefore be sent before the first fundamentals request is asked
    // for.
    std::array<std::byte, fundamental::kDescriptorSize> descriptor_{};
    // Whether this request has already logged a value that was too large. The methods that call
    // Scaled clear it before they read their rows.
    bool clamped_ = false;
    int responses_ = 0;
};

// Walks the kinds of request in a fixed order, and the first walk that returns false keeps the
// later ones from starting. The closing Clock event is sent in either case, but the count of items
// is printed only for a complete run.
bool Conversation::Run() {
    std::array<std::byte, 4> online{};
    (void)sink_.Send(Event::Clock, online);
    bool completed = WalkRequests(Event::NextRequest, &Conversation::AnswerRequest);
    // Any answer but 1 leaves out the fundamentals alone; option lists, headlines and articles
    // still follow.
    if (completed && sink_.Send(Event::FundamentalsDescriptor, descriptor_) == 1) {
        completed = WalkRequests(Event::NextFundamentalsRequest, &Conversation::AnswerFundamentals);
    }
    completed = completed && WalkRequests(Event::NextOptionListRequest, &Conversation::AnswerOptionList) &&
                WalkRequests(Event::NextHeadlineRequest, &Conversation::AnswerHeadlines) &&
                Walk(Event::NextArticleRequest, ArticleRequest::kSize,
                     [this](platform::ByteSpan buffer) { return AnswerArticle(buffer); });
    (void)sink_.Send(Event::Clock, {});
    if (completed) sink_.Print(fmt::format("{} items received.\r", responses_));
    return completed;
}

// One buffer serves the whole walk: the program writes a request into it, `answer` reads it, and
// it is cleared for the next. The walk ends well when the program answers 0 to `next`, which means
// that it has no more requests of this kind.
bool Conversation::Walk(Event next, std::size_t size, const std::function<bool(platform::ByteSpan)>& answer) {
    std::vector<std::byte> buffer(size);
    (void)sink_.Send(Event::RewindRequests, buffer);
    for (;;) {
        // The events run before the flag is looked at, since a cancel arrives from inside the
        // event loop. A cancel made there stops the walk before another request is asked for.
        sink_.Pump();
        if (sink_.IsCancelled()) return false;
        // Keeps bytes of the last request from showing through where the program writes fewer this
        // time.
        std::ranges::fill(buffer, std::byte{0});
        // A 0 that comes after a cancel is not a normal end, so the flag is asked once more.
        if (sink_.Send(next, buffer) == 0) return !sink_.IsCancelled();
        if (!answer(buffer)) return false;
    }
}

bool Conversation::WalkRequests(Event next, Answer answer) {
    // The raw bytes go along with the loaded record because an answer such as PriceSymbolUnknown
    // sends the request back as it came.
    return Walk(next, RequestRecord::kSize, [this, answer](platform::ByteSpan buffer) {
        return (this->*answer)(RequestRecord::Load(buffer), buffer);
    });
}

// Looks up the filled address in the cache and fetches only when it is new or its contents were
// dropped. Absent, failed and cancelled results are remembered too and not fetched again in this
// conversation. The pointer stays valid, but for a file of one reader its table lasts only until
// the next such file is fetched, so a caller must finish with one before it asks for another.
const FeedFile* Conversation::File(const std::string& pattern, std::string_view name, Readers readers) {
    if (!IsSafeFeedName(name)) {
        sink_.LogLine(fmt::format("\"{}\": a name with '/' or '\\' is refused", name));
        return nullptr;
    }
    const std::string address = FillAddress(pattern, name);
    const auto known = files_.find(address);
    // Found without a table can only mean that the contents were let go, because a found file
    // always gets its table below.
    const bool dropped =
        known != files_.end() && known->second.fetched.outcome == FetchOutcome::Found && !known->second.table;
    if (known != files_.end() && !dropped) return &known->second;
    if (readers == Readers::One) {
        // Only the table is freed and the entry stays. After files A and B, A is still known as
        // Found but holds no rows, and a new request for A fetches it again.
        if (const auto last = files_.find(lastOfOneReader_); last != files_.end()) last->second.table.reset();
        lastOfOneReader_ = address;
    }
    FeedFile file;
    file.address = address;
    LineCollector lines;
    file.fetched = source_.Fetch(address, [&lines](std::string_view bytes) { return lines.Feed(bytes); });
    lines.Finish();
    file.overlong = lines.IsOverlong();
    if (file.fetched.outcome == FetchOutcome::Found) file.table.emplace(std::move(lines.Lines()));
    // Writing over a dropped entry reuses the same map element, so earlier pointers to it see the
    // new contents.
    return &(files_[address] = std::move(file));
}

// Falls back to the ticker only when the first name was refused or its file is absent. A failed or
// cancelled fetch is returned as it is, so that MayGoOn ends the conversation and the ticker's
// file is not taken in place of one that could not be read.
const FeedFile* Conversation::FileOf(const std::string& pattern, const RequestRecord& request) {
    const FeedFile* file = File(pattern, request.serviceSymbol);
    const bool absent = file == nullptr || file->fetched.outcome == FetchOutcome::Absent;
    if (absent && !request.ticker.empty() && request.ticker != request.serviceSymbol) {
        // When the ticker's name is refused as well, the first result stands, which may be null.
        if (const FeedFile* byTicker = File(pattern, request.ticker)) return byTicker;
    }
    return file;
}

bool Conversation::MayGoOn(const FeedFile* file) {
    // A null file is a refused name, which File has logged. It concerns one request, so the others
    // may still be answered.
    if (file == nullptr) return true;
    switch (file->fetched.outcome) {
        case FetchOutcome::Found:
        case FetchOutcome::Absent:
            return true;
        case FetchOutcome::Cancelled:
            sink_.Print("Cancelled.\r");
            return false;
        case FetchOutcome::Failed:
            sink_.Print(fmt::format("{}: {}\r", file->address, file->fetched.problem));
            return false;
    }
    return false;
}

// An answer of 0 means that the program did not keep the record. The conversation then ends, as
// going on would leave gaps in what was stored.
bool Conversation::Respond(ResponseRecord& response) {
    if (sink_.Send(Event::Response, response.Bytes()) == 0) {
        sink_.Print("The program could not keep a response.\r");
        return false;
    }
    ++responses_;
    return true;
}

std::int32_t Conversation::Scaled(double value, const RequestRecord& request, std::string_view entry) {
    // A request without a positive number is not scaled.
    const double number = request.number > 0 ? request.number : 1;
    const double scaled = std::round(value / number);
    constexpr double kMost = std::numeric_limits<std::int32_t>::max();
    // Negative results become 0 here, and so does anything that rounds to 0.
    if (scaled <= kMost) return static_cast<std::int32_t>(std::max(scaled, 0.0));
    // For 300,000,000,000 with a number of 100 the result would be 3,000,000,000, above the int32
    // limit of 2,147,483,647. The search starts at the present number and goes up tenfold: 1,000
    // gives 300,000,000, which fits, so 1,000 is suggested. The response itself still carries the
    // limit.
    if (!clamped_) {
        // The smallest power of ten that makes the value fit.
        long long suggested = static_cast<long long>(number);
        while (value / static_cast<double>(suggested) > kMost) suggested *= 10;
        sink_.LogLine(fmt::format("{}: {:.0f} is too large; add {}={},{} to [Symbols] of ZU32.ini", request.ticker,
                                  value, entry, request.serviceSymbol, suggested));
        clamped_ = true;
    }
    return std::numeric_limits<std::int32_t>::max();
}

void Conversation::Report(std::string_view name, const std::optional<std::string>& problem) {
    if (problem) sink_.LogLine(fmt::format("{}: {}", name, *problem));
}

// The answer methods read the dates without a further test once this returns true. Headlines use
// only the first date and so pass false for `needsTo`.
bool Conversation::HasDates(const RequestRecord& request, bool needsTo) {
    if (ParseRecordDate(request.from) && (!needsTo || ParseRecordDate(request.to))) return true;
    sink_.LogLine(fmt::format("{}: the request has no dates", request.serviceSymbol));
    return false;
}

bool Conversation::AnswerRequest(const RequestRecord& request, platform::ByteSpan buffer) {
    switch (request.kind) {
        case 'S':
        case 'W':
        case 'P':
        case 'I':
        case 'U':
        case 'M':
            return AnswerPrices(request, buffer);
        case 'Q':
            return AnswerBreadth(request, buffer);
        case 'O':
            return AnswerOptionPrices(request, buffer);
        // A kind not listed here is passed over without an event to the program, and the walk goes
        // on.
        default:
            return true;
    }
}

// Judges the whole file before it sends anything, so a damaged row limits what is sent even when
// its own date lies outside the request. An unknown symbol is reported to the program with its own
// request and does not stop the walk.
bool Conversation::AnswerPrices(const RequestRecord& request, platform::ByteSpan buffer) {
    if (!HasDates(request, true)) return true;
    const auto from = ParseRecordDate(request.from);
    const auto to = ParseRecordDate(request.to);
    const FeedFile* file = FileOf(layout_.prices, request);
    if (!MayGoOn(file)) return false;
    if (!IsFound(file)) {
        (void)sink_.Send(Event::PriceSymbolUnknown, buffer);
        return true;
    }
    const PriceColumns columns(*file->table);
    clamped_ = false;
    const auto read = ReadDatedRows<PriceRow>(
        *file, {}, [&](const FeedTable::Row& row, year_month_day, PriceRow& out, std::string& why) {
            return ReadPriceRow(row, columns, out, why);
        });
    Report(request.serviceSymbol, read.problem);
    // For kind 'M' the place of the open interest carries the distribution times 1,000, so 0.125
    // is sent as 125. The cap of 2,000,000,000 keeps the cast within int32, and ReadPriceRow has
    // already refused negative amounts.
    const bool fund = request.kind == 'M';
    for (const PriceRow& row : read.rows) {
        const std::string date = FormatRecordDate(row.date);
        // Splits have no upper date: for a request from the 1st to the 5th, a split on the 10th is
        // sent though the price of that day is not. A ratio of 0 is an empty cell and 1 changes
        // nothing, so neither is sent. On a day with both, the split goes out before the price.
        if (row.split != 0 && row.split != 1 && row.date >= *from) {
            ResponseRecord response(request.serviceSymbol, date, ResponseKind::Split);
            response.PutFloat(split::kRatio, static_cast<float>(row.split));
            if (!Respond(response)) return false;
        }
        if (row.date < *from || row.date > *to) continue;
        ResponseRecord response(request.serviceSymbol, date, ResponseKind::Price);
        response.PutFloat(price::kOpen, static_cast<float>(row.open));
        response.PutFloat(price::kHigh, static_cast<float>(row.high));
        response.PutFloat(price::kLow, static_cast<float>(row.low));
        response.PutFloat(price::kClose, static_cast<float>(row.close));
        response.PutInt32(price::kVolume, Scaled(row.volume, request, request.ticker));
        // A fund's distribution is in thousandths of a dollar, which the request's number does not scale.
        response.PutInt32(price::kOpenInterest,
                          fund ? static_cast<std::int32_t>(std::min(std::round(row.distribution * 1000), 2.0e9))
                               : Scaled(row.openInterest, request, request.ticker));
        response.PutInt32(price::kPreviousOpenInterest, 0);
        if (!Respond(response)) return false;
    }
    return true;
}

bool Conversation::AnswerBreadth(const RequestRecord& request, platform::ByteSpan buffer) {
    if (!HasDates(request, true)) return true;
    const auto from = ParseRecordDate(request.from);
    const auto to = ParseRecordDate(request.to);
    // One file holds a column for each statistic of a market, so the requests for the others find
    // it in the cache.
    const FeedFile* file = File(layout_.breadth, request.ticker, Readers::Several);
    if (!MayGoOn(file)) return false;
    // The index comes from the program, so it is checked against the table of names before it is
    // used.
    const bool known = request.statistic >= 0 && static_cast<std::size_t>(request.statistic) < kStatisticColumns.size();
    const auto column = IsFound(file) && known
                            ? file->table->Column(kStatisticColumns[static_cast<std::size_t>(request.statistic)])
                            : std::nullopt;
    // A missing file, an index outside the table and a column that the file lacks all get this
    // same answer.
    if (!column) {
        (void)sink_.Send(Event::PriceSymbolUnknown, buffer);
        return true;
    }
    clamped_ = false;
    const auto read = ReadDatedRows<BreadthRow>(
        *file, {}, [&](const FeedTable::Row& row, year_month_day, BreadthRow& out, std::string& why) {
            const NumberCell cell = ReadNumber(row.Cell(column));
            if (!cell.bad && !cell.value) return Verdict::Skip;
            // An empty cell was skipped above, so a value is there unless the cell is bad.
            // Negative numbers and fractions count as damage and cut the series at that date.
            if (cell.bad || *cell.value < 0 || std::floor(*cell.value) != *cell.value) {
                why = "a statistic is not a whole number";
                return Verdict::Bad;
            }
            out.value = *cell.value;
            return Verdict::Take;
        });
    Report(request.serviceSymbol, read.problem);
    for (const BreadthRow& row : read.rows) {
        if (row.date < *from || row.date > *to) continue;
        ResponseRecord response(request.serviceSymbol, FormatRecordDate(row.date), ResponseKind::Statistic);
        response.PutInt16(statistic::kIndex, request.statistic);
        response.PutInt32(statistic::kType, statistic::kIntegerType);
        response.PutInt32(statistic::kValue, Scaled(row.value, request, request.serviceSymbol));
        if (!Respond(response)) return false;
    }
    return true;
}

// Finds the file by the base, which is the symbol without its two code letters: "ABCDE" is looked
// for in the file of "ABC". Then it picks out the rows of that one symbol.
bool Conversation::AnswerOptionPrices(const RequestRecord& request, platform::ByteSpan buffer) {
    if (!HasDates(request, true)) return true;
    const auto from = ParseRecordDate(request.from);
    const auto to = ParseRecordDate(request.to);
    const std::string& symbol = request.serviceSymbol;
    // A symbol of two letters or fewer leaves no base, so no file is asked for and the program is
    // told that the option is unknown.
    const FeedFile* file =
        symbol.size() > option_entry::kCodeLetters
            ? File(layout_.options, std::string_view(symbol).substr(0, symbol.size() - 2), Readers::Several)
            : nullptr;
    if (!MayGoOn(file)) return false;
    const auto symbolColumn = IsFound(file) ? file->table->Column("Symbol") : std::nullopt;
    // Looks for the symbol alone, not for a price. An option whose rows all lack a close is
    // therefore known and gets no responses, which differs from OptionUnknown.
    const bool listed = symbolColumn && std::ranges::any_of(file->table->Rows(), [&](const FeedTable::Row& row) {
                            return row.Cell(symbolColumn) == symbol;
                        });
    if (!listed) {
        (void)sink_.Send(Event::OptionUnknown, buffer);
        return true;
    }
    const FeedTable& table = *file->table;
    const auto close = table.Column("Close"), open = table.Column("Open"), high = table.Column("High"),
               low = table.Column("Low"), volume = table.Column("Volume"), interest = table.Column("OpenInterest");
    clamped_ = false;
    // Rows of other options and rows without a price are not this option's, and no fault of it.
    const RowRules rules{.skipWeekends = true, .ignore = [&](const FeedTable::Row& row) {
                             return row.Cell(symbolColumn) != symbol || row.Cell(close).empty();
                         }};
    const auto read = ReadDatedRows<OptionPriceRow>(
        *file, rules, [&](const FeedTable::Row& row, year_month_day, OptionPriceRow& out, std::string& why) {
            const std::array cells = {ReadNumber(row.Cell(close)),  ReadNumber(row.Cell(open)),
                                      ReadNumber(row.Cell(high)),   ReadNumber(row.Cell(low)),
                                      ReadNumber(row.Cell(volume)), ReadNumber(row.Cell(interest))};
            if (std::ranges::any_of(cells, &NumberCell::bad)) {
                why = "a value is not a finite number";
                return Verdict::Bad;
            }
            // The close is there, as TakePrices needs: rows with an empty one were ignored, and a
            // damaged one has returned above.
            TakePrices(cells, out);
            return Verdict::Take;
        });
    Report(symbol, read.problem);
    for (const OptionPriceRow& row : read.rows) {
        if (row.date < *from || row.date > *to) continue;
        ResponseRecord response(symbol, FormatRecordDate(row.date), ResponseKind::OptionPrice);
        response.PutFloat(price::kOpen, static_cast<float>(row.open));
        response.PutFloat(price::kHigh, static_cast<float>(row.high));
        response.PutFloat(price::kLow, static_cast<float>(row.low));
        response.PutFloat(price::kClose, static_cast<float>(row.close));
        response.PutInt32(price::kVolume, Scaled(row.volume, request, request.ticker));
        response.PutInt32(price::kOpenInterest, Scaled(row.openInterest, request, request.ticker));
        if (!Respond(response)) return false;
    }
    return true;
}

// Maps the field names of the selected set, in lower case, to their numbers, so that a feed may
// name a field in words. Without a selected set the map is empty and only fields given by number
// are understood.
std::map<std::string, int> Conversation::FundamentalFieldNames() const {
    const platform::IniFile profile(platform::InHome("balsheet.ini"));
    const std::string set = profile.GetString("SelectedFields", "fieldstype");
    std::map<std::string, int> names;
    if (set.empty()) return names;
    // Limits the range to 0 through 511 whatever the profile says: -3 to 600 becomes 0 to 511. A
    // set without these keys reads as 0 to 0.
    const int first = std::max(profile.GetInt(set, "firstfield", 0), 0);
    const int last = std::min(profile.GetInt(set, "lastfield", 0), kFieldCount - 1);
    for (int field = first; field <= last; ++field) {
        const std::string name = platform::ToLower(profile.GetString(set, std::to_string(field)));
        // When two fields have the same name, emplace keeps the lower number.
        if (!name.empty()) names.emplace(name, field);
    }
    return names;
}

// Sends at most one record for each field, the newest good value that the file has. The request's
// dates play no part. A file without any wanted value is answered like a missing one.
bool Conversation::AnswerFundamentals(const RequestRecord& request, platform::ByteSpan buffer) {
    const FeedFile* file = FileOf(layout_.fundamentals, request);
    if (!MayGoOn(file)) return false;
    std::vector<FundamentalRow> newest;
    if (IsFound(file)) {
        const auto names = FundamentalFieldNames();
        const auto fieldColumn = file->table->Column("Field");
        const auto valueColumn = file->table->Column("Value");
        const auto selected = [&](int field) {
            // Byte 0 holds no field bits, so the fields start at byte 1. Field 10 is in byte 1 +
            // 10 / 8 = 2, at bit 10 % 8 = 2.
            const auto byte = static_cast<std::size_t>(1 + field / 8);
            return (std::to_integer<unsigned>(descriptor_[byte]) & (1U << (field % 8))) != 0;
        };
        const auto read = ReadDatedRows<FundamentalRow>(
            *file, {.skipWeekends = false},
            [&](const FeedTable::Row& row, year_month_day, FundamentalRow& out, std::string& why) {
                const std::string_view fieldCell = row.Cell(fieldColumn);
                std::optional<int> field;
                // A cell that is not a whole number is looked up as a name, without regard to
                // case.
                if (const auto number = ParseFeedNumber(fieldCell); number && *number == std::floor(*number)) {
                    field = static_cast<int>(*number);
                } else {
                    const auto found = names.find(platform::ToLower(fieldCell));
                    if (found != names.end()) field = found->second;
                }
                // Comes before the value is read, so that a damaged value in a field which the
                // program did not ask for cuts nothing. It also keeps `selected` from indexing
                // past the descriptor, since the range is tested first.
                if (!field || *field < 0 || *field >= kFieldCount || !selected(*field)) return Verdict::Skip;
                const NumberCell value = ReadNumber(row.Cell(valueColumn));
                if (value.bad || !value.value) {
                    why = "a value is not a finite number";
                    return Verdict::Bad;
                }
                out.field = *field;
                out.value = *value.value;
                return Verdict::Take;
            });
        Report(request.serviceSymbol, read.problem);
        // Keyed by field, so the records go out in ascending field number and not by date.
        std::map<int, FundamentalRow> byField;
        for (const FundamentalRow& row : read.rows) byField[row.field] = row;  // in date order: the newest stays
        for (const auto& [field, row] : byField) newest.push_back(row);
    }
    if (newest.empty()) {
        (void)sink_.Send(Event::FundamentalsAbsent, buffer);
        return true;
    }
    for (const FundamentalRow& row : newest) {
        ResponseRecord response(request.serviceSymbol, FormatRecordDate(row.date), ResponseKind::Fundamental);
        response.PutInt16(fundamental::kField, static_cast<std::int16_t>(row.field));
        response.PutFloat(fundamental::kValue, static_cast<float>(row.value));
        if (!Respond(response)) return false;
    }
    return true;
}

// Sends one entry for each distinct option in the base's file, which normally repeats a symbol on
// many rows. A row is believed only when the letters in its symbol agree with its own expiry and
// strike columns. Rows that do not agree are logged and passed over, and unlike damaged prices
// they cut nothing.
bool Conversation::AnswerOptionList(const RequestRecord& request, platform::ByteSpan) {
    const std::string& base = request.serviceSymbol;
    // The same address as in AnswerOptionPrices, so a file that the price requests have read is
    // not fetched again.
    const FeedFile* file = File(layout_.options, base, Readers::Several);
    if (!MayGoOn(file)) return false;
    if (!IsFound(file)) {
        // For a null file the refused name has already been logged by File.
        if (file != nullptr) sink_.LogLine(fmt::format("{}: the feed lists no options", base));
        return true;
    }
    if (!marketdb::IsValidOptionBase(base)) {
        sink_.LogLine(fmt::format("{}: an option base is one to three letters or digits", base));
        return true;
    }
    const FeedTable& table = *file->table;
    const auto symbolColumn = table.Column("Symbol"), expiryColumn = table.Column("Expiry"),
               strikeColumn = table.Column("Strike");
    std::vector<std::string> sent;
    for (const FeedTable::Row& row : table.Rows()) {
        const std::string symbol(row.Cell(symbolColumn));
        // Only symbols that were sent are remembered. When an option's first row is damaged, a
        // later good row can still bring it in.
        if (symbol.empty() || std::ranges::find(sent, symbol) != sent.end()) continue;
        const auto expiry = ParseFeedDate(row.Cell(expiryColumn));
        const auto strike = ParseFeedNumber(row.Cell(strikeColumn));
        // The length is checked too, so that the two letters can be read by position: for base
        // "ABC" the month is character 3 and the strike character 4. Symbols of a longer base that
        // begins with the same letters are refused.
        const bool named = symbol.size() == base.size() + option_entry::kCodeLetters && symbol.starts_with(base);
        const char month = named ? symbol[base.size()] : '\0';
        const char strikeCode = named ? symbol[base.size() + 1] : '\0';
        // The letters must say what the row says: the month of the expiry and the strike price.
        const bool coded =
            named && expiry && strike && *strike > 0 &&
            (month == marketdb::MonthCode(static_cast<int>(static_cast<unsigned>(expiry->month())), true) ||
             month == marketdb::MonthCode(static_cast<int>(static_cast<unsigned>(expiry->month())), false)) &&
            strikeCode == marketdb::StrikeCode(*strike);
        // `coded` is true only when the expiry could be read, so the date is not touched without
        // one.
        if (!coded || !InStoredYears(*expiry)) {
            sink_.LogLine(fmt::format("line {} of {}: not an option of {}", row.line, file->address, base));
            continue;
        }
        sent.push_back(symbol);
        ResponseRecord response(symbol, {}, ResponseKind::OptionListEntry);
        response.PutText(option_entry::kBase, option_entry::kBaseWidth, base);
        response.Bytes()[option_entry::kMonth] = static_cast<std::byte>(month);
        response.Bytes()[option_entry::kStrike] = static_cast<std::byte>(strikeCode);
        // The last two digits, so 2031 is sent as "31". InStoredYears above has made sure that
        // they name one year.
        response.PutText(option_entry::kYear, option_entry::kYearWidth,
                         fmt::format("{:02}", static_cast<int>(expiry->year()) % 100));
        response.PutText(option_entry::kExpiry, option_entry::kExpiryWidth, FormatRecordDate(*expiry));
        response.PutFloat(option_entry::kStrikePrice, static_cast<float>(*strike));
        if (!Respond(response)) return false;
    }
    return true;
}

// Picks the headlines by the request's flags around its one date and sends each as a
// HeadlineReply, not as a response record. Weekend rows are taken here, unlike prices.
bool Conversation::AnswerHeadlines(const RequestRecord& request, platform::ByteSpan buffer) {
    if (!HasDates(request, false)) return true;
    const auto day = ParseRecordDate(request.from);
    const FeedFile* file = FileOf(layout_.news, request);
    if (!MayGoOn(file)) return false;
    if (!IsFound(file)) {
        (void)sink_.Send(Event::PriceSymbolUnknown, buffer);
        return true;
    }
    const FeedTable& table = *file->table;
    const auto timeColumn = table.Column("Time"), headlineColumn = table.Column("Headline"),
               idColumn = table.Column("Id");
    const auto read = ReadDatedRows<HeadlineRow>(
        *file, {.skipWeekends = false},
        [&](const FeedTable::Row& row, year_month_day date, HeadlineRow& out, std::string& why) {
            // With one flag the rows run from the day on, with the other up to the day, and the
            // day itself is in both. Both flags together take every date, and neither flag takes
            // none.
            const bool wanted = ((request.flags & kTodayFlag) != 0 && date >= *day) ||
                                ((request.flags & kHistoryFlag) != 0 && date <= *day);
            // Decided before the time is read, so a damaged time on a day that was not asked for
            // cuts nothing.
            if (!wanted) return Verdict::Skip;
            const auto time = ReadTime(row.Cell(timeColumn));
            if (!time) {
                why = "the time is not hh:mm or hh:mm:ss";
                return Verdict::Bad;
            }
            out.time = *time;
            out.headline = std::string(row.Cell(headlineColumn)).substr(0, kHeadlineLength);
            const std::string_view id = row.Cell(idColumn);
            // An id that is too long is left empty and not shortened, because a shortened one
            // could name a different article.
            if (id.size() <= kIdLength) out.id = id;
            return out.headline.empty() ? Verdict::Skip : Verdict::Take;
        });
    Report(request.serviceSymbol, read.problem);
    const platform::DateFormat format = platform::GetDateFormat();
    std::array<std::byte, HeadlineReply::kSize> reply{};
    for (const HeadlineRow& row : read.rows) {
        // The one buffer is used for every headline, and clearing it keeps the end of a longer
        // text from following a shorter one.
        std::ranges::fill(reply, std::byte{0});
        using R = HeadlineReply;
        platform::StoreText(reply, R::kSymbolOffset, R::kSymbolWidth, request.serviceSymbol);
        // One byte less than the width is offered for the text, so the zero from the clearing
        // stays behind it. The time, headline and id below do the same.
        platform::StoreText(reply, R::kDateOffset, R::kTextWidth - 1, format.Format(row.date));
        platform::StoreText(reply, R::kTimeOffset, R::kTextWidth - 1, row.time);
        platform::StoreText(reply, R::kHeadlineOffset, R::kHeadlineWidth - 1, row.headline);
        platform::StoreText(reply, R::kIdOffset, R::kIdWidth - 1, row.id);
        (void)sink_.Send(Event::Headline, reply);
        // Counted whatever the program answered, unlike in Respond, where a 0 ends the
        // conversation.
        ++responses_;
    }
    return true;
}

// Fetches one article into memory, writes it to a new file in the news directory and tells the
// program the file's name. It does not go through File, since an article is plain text and not a
// table, so nothing of it is cached. An article that cannot be had is answered and passed over,
// but a file that cannot be written ends the conversation.
bool Conversation::AnswerArticle(platform::ByteSpan buffer) {
    const ArticleRequest request = ArticleRequest::Load(buffer);
    if (!IsSafeFeedName(request.id)) {
        sink_.LogLine(fmt::format("\"{}\": an article id with '/' or '\\' is refused", request.id));
        (void)sink_.Send(Event::ArticleUnavailable, buffer);
        return true;
    }
    std::string text;
    bool tooLong = false;
    const std::string address = FillAddress(layout_.articles, request.id);
    const FetchResult fetched = source_.Fetch(address, [&](std::string_view bytes) {
        // The size is tested before the bytes are added, so `text` never grows beyond the limit.
        // Returning false tells the source that no more is wanted.
        tooLong = text.size() + bytes.size() > kArticleLimit;
        if (!tooLong) text.append(bytes);
        return !tooLong;
    });
    // Wraps the result only so that MayGoOn can judge it and print its message as for any other
    // file.
    FeedFile outcome{fetched, address, std::nullopt, false};
    if (!MayGoOn(&outcome)) return false;
    if (fetched.outcome != FetchOutcome::Found || tooLong) {
        if (tooLong) sink_.LogLine(fmt::format("{}: an article of more than 4 MiB is refused", address));
        (void)sink_.Send(Event::ArticleUnavailable, buffer);
        return true;
    }
    // The name is the driver's own, so that nothing from the feed chooses where a file goes.
    const platform::Path directory = platform::FirstLocalPath(platform::GetNewsPaths());
    (void)platform::MakeDirectory(directory);
    // Seeded once and then shared by all conversations, so that a later one goes on with new
    // numbers.
    static std::mt19937 names{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The mask leaves 24 bits, which always fill six hex digits: 255 gives "ZU0000FF.TXT". The
        // name thus has eight characters before the dot.
        const std::string name = fmt::format("ZU{:06X}.TXT", names() & 0xFFFFFF);
        const platform::Path path = directory / name;
        if (platform::QOR_Access(path)) continue;
        platform::ReplacementFile file(path);
        file.Append(text);
        // Another program may have made the same file since the test above, so the commit must not
        // replace one. If the file is there now, a new name is tried; if it is not, the write
        // itself failed.
        if (!file.CommitIfAbsent()) {
            if (platform::QOR_Access(path)) continue;
            sink_.Print(fmt::format("An article could not be written to {}.\r", directory.string()));
            return false;
        }
        std::array<std::byte, ArticleReply::kSize> reply{};
        // The reply begins with the bytes of the request, so the program gets back what it asked
        // with, followed by the file name.
        std::ranges::copy(buffer.first(ArticleReply::kFileOffset), reply.begin());
        platform::StoreText(reply, ArticleReply::kFileOffset, ArticleReply::kFileWidth, name);
        (void)sink_.Send(Event::Article, reply);
        ++responses_;
        return true;
    }
    sink_.Print(fmt::format("No free name for an article in {}.\r", directory.string()));
    return false;
}

// Keeps the feed's address patterns and the open source between calls. The source exists from a
// successful Connect until Disconnect, and Converse returns false without it.
class CsvDriver final : public ServiceDriver {
public:
    // The network driver in `context` must not be null; StartSession refuses the session before it
    // gets here without one. The network settings are copied because the context is a local of
    // StartSession, while the network driver is only referred to and must outlive this object.
    explicit CsvDriver(const DriverContext& context)
        : layout_(FeedLayout::Read(context.settings)),
          network_(context.network),
          networkDriver_(*context.networkDriver) {}

    [[nodiscard]] bool Connect(ConversationSink& sink) override {
        std::string problem;
        // A repeated Connect replaces the earlier source, and a failed one leaves none.
        source_ = networkDriver_.Open(network_, problem);
        if (!source_) {
            sink.Print("Cannot connect: " + problem + "\r");
            return false;
        }
        sink.Print("Connected to " + Shown(network_.host) + "\r");
        return true;
    }

    [[nodiscard]] bool Converse(ConversationSink& sink) override {
        if (!source_) return false;
        Conversation conversation(sink, *source_, layout_);
        return conversation.Run();
    }

    void Cancel() override {
        // May be called from the event loop while Converse is still running on the same source, so
        // it only signals the source and must not destroy it.
        if (source_) source_->Cancel();
    }

    void Disconnect() override { source_.reset(); }

    [[nodiscard]] bool Translate(RequestRecord& record, const TranslationRequest& request) const override {
        // For an option the symbol is used as it stands. For every other kind the record is left
        // alone and the caller keeps to the ticker.
        if (request.kind != 'O') return false;
        record.serviceSymbol = request.symbol;
        return true;
    }

private:
    // An address as the log may show it: without a user or password that someone wrote into it.
    [[nodiscard]] static std::string Shown(std::string_view address) {
        const auto scheme = address.find("://");
        const auto at = address.find('@');
        if (scheme == std::string_view::npos || at == std::string_view::npos) return std::string(address);
        const auto slash = address.find('/', scheme + 3);
        // An '@' after the first slash belongs to the path, so the address is shown whole.
        // Otherwise the part between "://" and the '@' is cut out.
        if (slash != std::string_view::npos && at > slash) return std::string(address);
        return std::string(address.substr(0, scheme + 3)) + std::string(address.substr(at + 1));
    }

    FeedLayout layout_;
    NetworkSettings network_;
    const NetworkDriver& networkDriver_;
    std::unique_ptr<FeedSource> source_;
};

}  // namespace

// Starts from the patterns that a new FeedLayout has and replaces only those with a value in the
// settings, so a missing or empty key leaves its default in place.
FeedLayout FeedLayout::Read(const platform::IniText& settings) {
    FeedLayout layout;
    const auto read = [&](std::string_view key, std::string& pattern) {
        if (auto value = settings.Get(kCsvServiceId, key); value && !value->empty()) pattern = *value;
    };
    read("prices", layout.prices);
    read("breadth", layout.breadth);
    read("fundamentals", layout.fundamentals);
    read("options", layout.options);
    read("news", layout.news);
    read("articles", layout.articles);
    return layout;
}

std::unique_ptr<ServiceDriver> MakeCsvDriver(const DriverContext& context) {
    return std::make_unique<CsvDriver>(context);
}

}  // namespace tickvane::service
