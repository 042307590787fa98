/*
 * Answers questions about a ticker class from one table indexed by the class value. File kind
 * comes from the table, and extension and directories follow from the kind, except that portfolio
 * groups have directories of their own.
 */
#include "marketdb/tickers/class_type.h"

#include <array>

namespace tickvane::marketdb {
namespace {

// One row per class, in the order of the enum's values. A new class needs its row at the matching
// place and a larger array size.
struct ClassFacts {
    std::string_view name;
    PriceFileKind kind;
    // Bits of field_mask: the Index row's 0x07 is kOpen, kHighLow and kClose together.
    std::uint16_t fieldMask;
};

// By class value.
constexpr std::array<ClassFacts, 11> kClasses{{
    {"Undefined", PriceFileKind::Equity, 0x4F},
    {"Stock", PriceFileKind::Equity, 0x4F},
    {"Warrant", PriceFileKind::Equity, 0x4F},
    {"Group", PriceFileKind::Group, 0x4F},
    {"Sector", PriceFileKind::Group, 0x4F},
    {"Index", PriceFileKind::Equity, 0x07},
    {"Mutual Fund", PriceFileKind::Equity, 0x04},
    {"Futures", PriceFileKind::Equity, 0x1F},
    {"Market", PriceFileKind::Market, 0xAF},
    {"MFund Group", PriceFileKind::Group, 0x07},
    {"PortF Group", PriceFileKind::Group, 0x4F},
}};

const ClassFacts& FactsOf(ClassType type) {
    const auto value = static_cast<std::size_t>(type);
    // A negative value turns into a huge index, so -1 and 11 both get the Undefined row.
    return value < kClasses.size() ? kClasses[value] : kClasses[0];
}

}  // namespace

std::string_view ClassName(ClassType type) {
    return FactsOf(type).name;
}

bool IsGroupClass(ClassType type) {
    // The same classes have PriceFileKind::Group in the table; keep the two in step.
    return type == ClassType::Group || type == ClassType::Sector || type == ClassType::MFundGroup ||
           type == ClassType::PortFGroup;
}

PriceFileKind FileKindOf(ClassType type) {
    return FactsOf(type).kind;
}

std::string_view ExtensionOf(ClassType type) {
    switch (FileKindOf(type)) {
        case PriceFileKind::Equity:
            return ".dta";
        case PriceFileKind::Group:
            return ".idd";
        case PriceFileKind::Market:
            return ".mkt";
    }
    return ".dta";
}

platform::PathList DirectoriesOf(ClassType type) {
    // Must precede the switch: the kind is Group, which would give the group directories.
    if (type == ClassType::PortFGroup) return platform::GetProfitPaths();
    switch (FileKindOf(type)) {
        case PriceFileKind::Equity:
            return platform::GetEquityPaths();
        case PriceFileKind::Group:
            return platform::GetGroupPaths();
        case PriceFileKind::Market:
            return platform::GetMarketPaths();
    }
    return platform::GetEquityPaths();
}

std::uint16_t DefaultFieldMask(ClassType type) {
    return FactsOf(type).fieldMask;
}

bool CanHaveOptions(ClassType type) {
    // The file kind cannot decide this, since MutualFund is Equity too but has no options.
    return type == ClassType::Stock || type == ClassType::Warrant || type == ClassType::Index ||
           type == ClassType::Futures;
}

}  // namespace tickvane::marketdb
