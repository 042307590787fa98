/*
 * Maps the fixed byte layout of a price file's header block to a PriceFileHeader and back, in one
 * layout for equity files and another for group files. The public functions pick the layout by the
 * file kind, and each layout has a load and a store function that share its offsets and its table
 * of class letters. Loading doesn't look at the marker: that is left to HasHeaderMarker, which a
 * caller has to ask separately. The kind must be known beforehand, since nothing here finds it out
 * from the block.
 */
#include "marketdb/tickers/price_file_header.h"

#include <array>

#include "marketdb/tickers/price_codec.h"
#include "platform/text.h"

namespace tickvane::marketdb {
namespace {

using platform::ByteSpan;
using platform::ByteView;

namespace equity {
// The offsets are positions in stored files, so changing one makes existing files unreadable. Each
// field starts at or after the end of the one before: the description takes bytes 8 to 42, and the
// class letter follows at 43.
constexpr std::size_t kCusip = 0;
constexpr std::size_t kCusipWidth = 8;
constexpr std::size_t kDescription = 8;
constexpr std::size_t kClassLetter = 43;
constexpr std::size_t kStorage = 44;
constexpr std::size_t kDisplay = 45;
constexpr std::size_t kMarket = 46;
constexpr std::size_t kMarketWidth = 2;
constexpr std::size_t kUrc = 48;
constexpr std::size_t kUrcWidth = 6;
constexpr std::size_t kOptions = 54;
constexpr std::size_t kActive = 55;
// Bytes 56 to 66, between the active flag and the marker, belong to no field here and are left as
// they are on storing. So are bytes 78 and 79, before the index symbol.
constexpr std::size_t kMarker = 67;
constexpr std::string_view kMarkerText = "ZQORZ";
constexpr std::size_t kFirstDate = 72;
constexpr std::size_t kLastData = 74;
constexpr std::size_t kLastInterday = 76;
constexpr std::size_t kRsIndex = 80;
constexpr std::size_t kRefTicker = 88;
}  // namespace equity

namespace group {
// This layout has no gaps: every field starts where the one before it ends, up to byte 68. A wider
// field would run into its neighbour.
constexpr std::size_t kSymbol = 0;
constexpr std::size_t kSymbolWidth = 5;
constexpr std::size_t kDescription = 5;
constexpr std::size_t kClassLetter = 40;
constexpr std::size_t kActive = 41;
constexpr std::size_t kMarker = 42;
constexpr std::string_view kMarkerText = "ZGRPZ";
constexpr std::size_t kFirstDate = 47;
constexpr std::size_t kLastData = 49;
constexpr std::size_t kLastInterday = 51;
constexpr std::size_t kRsIndex = 53;
constexpr std::size_t kRefTicker = 61;
}  // namespace group

constexpr std::size_t kDescriptionWidth = 35;
// The width of the index and reference symbols in both layouts. The group file's own symbol has a
// width of 5 under the same name inside `group`, so the qualifier matters.
constexpr std::size_t kSymbolWidth = 8;

// One pair of a class and its stored letter. Within a table each class and each letter occurs
// once, so that LetterOf and ClassOf undo each other.
struct ClassLetter {
    ClassType type;
    char letter;
};
// A letter has a meaning only together with the file kind: 'S' is Stock here but Sector in the
// group table, and 'M' is MutualFund here but MFundGroup there.
constexpr std::array<ClassLetter, 5> kEquityLetters{{{ClassType::Stock, 'S'},
                                                     {ClassType::Warrant, 'W'},
                                                     {ClassType::Index, 'I'},
                                                     {ClassType::MutualFund, 'M'},
                                                     {ClassType::Futures, 'F'}}};
constexpr std::array<ClassLetter, 4> kGroupLetters{
    {{ClassType::Group, 'G'}, {ClassType::Sector, 'S'}, {ClassType::MFundGroup, 'M'}, {ClassType::PortFGroup, 'P'}}};

template <std::size_t N>
char LetterOf(const std::array<ClassLetter, N>& letters, ClassType type) {
    for (const ClassLetter& entry : letters) {
        if (entry.type == type) return entry.letter;
    }
    // A class outside the table is stored as a space, which ClassOf reads back as Undefined.
    return ' ';
}

template <std::size_t N>
ClassType ClassOf(const std::array<ClassLetter, N>& letters, char letter) {
    for (const ClassLetter& entry : letters) {
        if (entry.letter == letter) return entry.type;
    }
    return ClassType::Undefined;
}

char Letter(ByteView block, std::size_t offset) {
    return static_cast<char>(platform::Load<std::uint8_t>(block, offset));
}

void PutLetter(ByteSpan block, std::size_t offset, char letter) {
    platform::Store<std::uint8_t>(block, offset, static_cast<std::uint8_t>(letter));
}

// Leaves `symbol` empty, as this layout has no field for it. The last field ends with byte 95, so
// the block has to hold 96 bytes.
PriceFileHeader LoadEquityHeader(ByteView block) {
    PriceFileHeader header;
    header.cusip = platform::LoadText(block, equity::kCusip, equity::kCusipWidth);
    header.description = platform::LoadText(block, equity::kDescription, kDescriptionWidth);
    header.type = ClassOf(kEquityLetters, Letter(block, equity::kClassLetter));
    // The letter is taken over unchecked, so `storage` can hold a value that is none of the
    // enumerators. RecordSize gives nothing for such a value, and users of the header have to be
    // ready for that.
    header.storage = static_cast<StorageType>(Letter(block, equity::kStorage));
    header.display = static_cast<StorageType>(Letter(block, equity::kDisplay));
    header.market = platform::LoadText(block, equity::kMarket, equity::kMarketWidth);
    header.urc = platform::LoadText(block, equity::kUrc, equity::kUrcWidth);
    // Any letter other than 'Y' counts as no options, just as any letter other than 'A' counts as
    // inactive below.
    header.options = Letter(block, equity::kOptions) == 'Y';
    header.active = Letter(block, equity::kActive) == 'A';
    header.firstDate = LoadHeaderDay(block, equity::kFirstDate);
    header.lastData = LoadHeaderDay(block, equity::kLastData);
    header.lastInterday = LoadHeaderDay(block, equity::kLastInterday);
    header.rsIndex = platform::LoadText(block, equity::kRsIndex, kSymbolWidth);
    header.refTicker = platform::LoadText(block, equity::kRefTicker, kSymbolWidth);
    return header;
}

// The fields that this layout lacks keep their defaults. So `storage` and `display` say
// TwoDecimals here because of the struct and not because of anything in the block. The block has
// to hold 69 bytes.
PriceFileHeader LoadGroupHeader(ByteView block) {
    PriceFileHeader header;
    header.symbol = platform::LoadText(block, group::kSymbol, group::kSymbolWidth);
    header.description = platform::LoadText(block, group::kDescription, kDescriptionWidth);
    header.type = ClassOf(kGroupLetters, Letter(block, group::kClassLetter));
    header.active = Letter(block, group::kActive) == 'A';
    header.firstDate = LoadHeaderDay(block, group::kFirstDate);
    header.lastData = LoadHeaderDay(block, group::kLastData);
    header.lastInterday = LoadHeaderDay(block, group::kLastInterday);
    header.rsIndex = platform::LoadText(block, group::kRsIndex, kSymbolWidth);
    header.refTicker = platform::LoadText(block, group::kRefTicker, kSymbolWidth);
    return header;
}

void StoreEquityHeader(ByteSpan block, const PriceFileHeader& header) {
    platform::StoreText(block, equity::kCusip, equity::kCusipWidth, header.cusip);
    platform::StoreText(block, equity::kDescription, kDescriptionWidth, header.description);
    // A class letter that wasn't in the table was loaded as Undefined, so loading and storing such
    // a header turns the letter into a space.
    PutLetter(block, equity::kClassLetter, LetterOf(kEquityLetters, header.type));
    PutLetter(block, equity::kStorage, static_cast<char>(header.storage));
    PutLetter(block, equity::kDisplay, static_cast<char>(header.display));
    platform::StoreText(block, equity::kMarket, equity::kMarketWidth, header.market);
    platform::StoreText(block, equity::kUrc, equity::kUrcWidth, header.urc);
    PutLetter(block, equity::kOptions, header.options ? 'Y' : 'N');
    PutLetter(block, equity::kActive, header.active ? 'A' : 'I');
    // The marker is written each time, so a block that was blank before passes HasHeaderMarker
    // afterwards.
    platform::StoreText(block, equity::kMarker, equity::kMarkerText.size(), equity::kMarkerText);
    StoreHeaderDay(block, equity::kFirstDate, header.firstDate);
    StoreHeaderDay(block, equity::kLastData, header.lastData);
    StoreHeaderDay(block, equity::kLastInterday, header.lastInterday);
    platform::StoreText(block, equity::kRsIndex, kSymbolWidth, header.rsIndex);
    platform::StoreText(block, equity::kRefTicker, kSymbolWidth, header.refTicker);
}

// Storage type, display type, CUSIP, market, URC and options have no place in this layout; values
// set for them in `header` are not stored.
void StoreGroupHeader(ByteSpan block, const PriceFileHeader& header) {
    platform::StoreText(block, group::kSymbol, group::kSymbolWidth, header.symbol);
    platform::StoreText(block, group::kDescription, kDescriptionWidth, header.description);
    PutLetter(block, group::kClassLetter, LetterOf(kGroupLetters, header.type));
    PutLetter(block, group::kActive, header.active ? 'A' : 'I');
    platform::StoreText(block, group::kMarker, group::kMarkerText.size(), group::kMarkerText);
    StoreHeaderDay(block, group::kFirstDate, header.firstDate);
    StoreHeaderDay(block, group::kLastData, header.lastData);
    StoreHeaderDay(block, group::kLastInterday, header.lastInterday);
    platform::StoreText(block, group::kRsIndex, kSymbolWidth, header.rsIndex);
    platform::StoreText(block, group::kRefTicker, kSymbolWidth, header.refTicker);
}

}  // namespace

// Any kind other than Equity is taken as a group file, here and in the two functions below.
PriceFileHeader LoadPriceFileHeader(ByteView block, PriceFileKind kind) {
    return kind == PriceFileKind::Equity ? LoadEquityHeader(block) : LoadGroupHeader(block);
}

void StorePriceFileHeader(ByteSpan block, PriceFileKind kind, const PriceFileHeader& header) {
    if (kind == PriceFileKind::Equity)
        StoreEquityHeader(block, header);
    else
        StoreGroupHeader(block, header);
}

bool HasHeaderMarker(ByteView block, PriceFileKind kind) {
    const bool equity = kind == PriceFileKind::Equity;
    const std::string_view marker = equity ? equity::kMarkerText : group::kMarkerText;
    const std::size_t at = equity ? equity::kMarker : group::kMarker;
    // Keeps the loop inside the block: it needs 72 bytes for an equity file and 47 for a group
    // file. That is less than the whole header, so a true result doesn't show that the later
    // fields are there.
    if (block.size() < at + marker.size()) return false;
    for (std::size_t i = 0; i < marker.size(); ++i) {
        if (Letter(block, at + i) != marker[i]) return false;
    }
    return true;
}

// The zero byte is looked for first, so what follows it doesn't count towards the width: "AB", a
// zero byte and "CD" give "AB" at width 4. Without a zero byte, `find` gives npos and the minimum
// falls back to the whole text.
std::string CutToField(std::string_view text, std::size_t width) {
    return std::string(platform::Truncate(text.substr(0, std::min(text.find('\0'), text.size())), width));
}

}  // namespace tickvane::marketdb
