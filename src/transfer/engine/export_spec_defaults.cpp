/*
 * Supplies what a specification dialog needs for each class of ticker: the fields on offer, a
 * caption and a starting specification. One-letter codes tie these together, since the letters in
 * OfferedFields are the ones that the order strings are made of. ToggledOrder edits such a string
 * when a field is switched on or off.
 */
#include "transfer/engine/export_spec_defaults.h"

#include <vector>

namespace tickvane::transfer {

namespace {

// These lead the list of each class. The vector is filled during static initialization, so
// OfferedFields must not be called from another file's static initializer.
const std::vector<OfferedField> kCommon{{'S', "Symbol"}, {'D', "Date"}, {'N', "Description"}, {'I', "Ignore"}};

// Works on a copy, so kCommon stays unchanged and the class's own fields follow the common ones.
std::vector<OfferedField> With(std::initializer_list<OfferedField> more) {
    std::vector<OfferedField> fields = kCommon;
    fields.insert(fields.end(), more);
    return fields;
}

}  // namespace

std::vector<OfferedField> OfferedFields(ClassFilter filter) {
    switch (filter) {
        case ClassFilter::Futures:
            return With(
                {{'O', "Open"}, {'H', "High"}, {'L', "Low"}, {'C', "Close"}, {'V', "Volume"}, {'T', "Open Interest"}});
        case ClassFilter::MutualFunds:
            return With({{'A', "Adjusted Price"}, {'U', "Unadjusted Price"}, {'B', "Dividend Distribution"}});
        case ClassFilter::Markets:
            return With({{'O', "Open"},
                         {'H', "High"},
                         {'L', "Low"},
                         {'C', "Close"},
                         {'1', "Advancing Issues"},
                         {'2', "Declining Issues"},
                         {'3', "Unchanged Issues"},
                         {'4', "Total Issues"},
                         {'5', "Advancing Volume"},
                         {'6', "Declining Volume"},
                         {'7', "Unchanged Volume"},
                         {'8', "Total Volume"},
                         {'X', "New Highs"},
                         {'Y', "New Lows"}});
        // Indices land here too and are offered Volume, although their default order leaves it
        // out.
        default:
            return With({{'O', "Open"}, {'H', "High"}, {'L', "Low"}, {'C', "Close"}, {'V', "Volume"}});
    }
}

std::string SpecCaption(ClassFilter filter) {
    switch (filter) {
        case ClassFilter::Warrants:
            return "Warrants Specification Parameters";
        case ClassFilter::Indices:
        case ClassFilter::IndicesToo:
            return "Indices Specification Parameters";
        case ClassFilter::Futures:
            return "Futures Specification Parameters";
        case ClassFilter::MutualFunds:
            return "Mutual Funds Specification Parameters";
        case ClassFilter::Groups:
            return "Groups Specification Parameters";
        case ClassFilter::Sectors:
            return "Sectors Specification Parameters";
        case ClassFilter::GroupsAndSectors:
            return "Groups and Sectors Specification Parameters";
        case ClassFilter::Markets:
            return "Market Specification Parameters";
        // Leaves the switch for the last return, which also serves a value that matches no case.
        // With no default label, a compiler can warn when a new class lacks a caption.
        case ClassFilter::Stocks:
            break;
    }
    return "Stocks Specification Parameters";
}

ExportSpec DefaultExportSpec(Destination destination, ClassFilter filter) {
    ExportSpec spec;
    // Other destinations keep the delimiters, date order and header setting that ExportSpec starts
    // with.
    if (destination == Destination::SuperCharts || destination == Destination::Excel) {
        spec.textDelimiter = TextDelimiter::DoubleQuote;
        spec.dateDelimiter = DateDelimiter::Slash;
        spec.dateOrder = DateOrder::MonthDayYear;
        spec.header = true;
    }
    switch (filter) {
        case ClassFilter::Futures:
            // Futures and markets start without the Open field, though it is offered for both.
            spec.order = "SDHLCVT";
            break;
        case ClassFilter::MutualFunds:
            spec.order = "SDA";
            break;
        case ClassFilter::Markets:
            // Symbol, date, high, low and close come first, then the eight issue and volume
            // figures, then new highs and new lows.
            spec.order = "SDHLC12345678XY";
            break;
        case ClassFilter::Indices:
        case ClassFilter::IndicesToo:
            spec.order = "SDOHLC";
            break;
        default:
            spec.order = "SDOHLCV";
            break;
    }
    return spec;
}

// The letter is erased before it is added, so it can never stand twice. Switching D on in "SDOHLC"
// gives "SOHLCD", which moves it to the end; switching it off gives "SOHLC".
std::string ToggledOrder(std::string_view order, char letter, bool on) {
    std::string result(order);
    std::erase(result, letter);
    if (on) result += letter;
    return result;
}

}  // namespace tickvane::transfer
