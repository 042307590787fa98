#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tickvane::transfer {

// A field that a line of a price file may hold, as the field analysis offers it.
struct FieldChoice {
    std::string_view caption;
    char letter;
};

// In the order in which a letter line is built: where two fields claim one position, the later one wins.
inline constexpr std::array<FieldChoice, 24> kFieldChoices{{
    {"Symbol", 'S'},
    {"Description", 'N'},
    {"Date", 'D'},
    {"Ignore", 'X'},
    {"Ignore", 'X'},
    {"Open", 'O'},
    {"High", 'H'},
    {"Low", 'L'},
    {"Close", 'C'},
    {"Volume", 'V'},
    {"Open Interest", 'o'},
    {"Unadjusted Price", 'u'},
    {"Adjusted Price", 'P'},
    {"Dividend Distribution", 'B'},
    {"New Highs", 'h'},
    {"New Lows", 'l'},
    {"Advancing issues", '1'},
    {"Declining issues", '2'},
    {"Unchanged issues", '3'},
    {"Total issues", '4'},
    {"Advancing volume", '5'},
    {"Declining volume", '6'},
    {"Unchanged volume", '7'},
    {"Total volume", '8'},
}};

// The positions that a person gives the fields of a sample line, and the letter line they make.
class FieldPositions {
public:
    static constexpr int kMaxPosition = 99;

    // A field without a position takes the next one; a field with one loses it (the next number stays).
    void Toggle(std::size_t field);
    // A typed position; nothing clears it. Positions outside 1..99 are refused.
    [[nodiscard]] bool Set(std::size_t field, std::optional<int> position);
    void Clear();

    // Gives each field the place of its letter in `letters`; the first X is the first Ignore field, the second X the
    // second. False, with nothing changed, for a letter that no field has.
    [[nodiscard]] bool Load(std::string_view letters);

    [[nodiscard]] std::optional<int> Position(std::size_t field) const { return positions_[field]; }
    [[nodiscard]] bool HasLetter(char letter) const;

    // The letters of the fields in position order; positions that no field has leave no gap.
    [[nodiscard]] std::string Letters() const;

private:
    std::array<std::optional<int>, kFieldChoices.size()> positions_{};
    int counter_ = 0;
};

}  // namespace tickvane::transfer
