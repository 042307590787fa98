/*
 * Keeps the position given to each field of a sample line and converts between positions and a
 * letter line. Fields are addressed by their index in kFieldChoices, which callers must keep in
 * range because it is not checked.
 */
#include "transfer/engine/field_positions.h"

#include <map>

namespace tickvane::transfer {

// The counter never steps back: with two fields at 1 and 2, switching the first off and on again
// gives it 3. Once the counter is at 99, a field without a position stays without one.
void FieldPositions::Toggle(std::size_t field) {
    if (positions_[field]) {
        positions_[field].reset();
    } else if (counter_ < kMaxPosition) {
        positions_[field] = ++counter_;
    }
}

bool FieldPositions::Set(std::size_t field, std::optional<int> position) {
    if (position && (*position < 1 || *position > kMaxPosition)) return false;
    positions_[field] = position;
    return true;
}

void FieldPositions::Clear() {
    positions_.fill(std::nullopt);
    counter_ = 0;
}

// Builds the result aside so that a refusal changes nothing. "DXX" puts Date at 1 and the Ignore
// fields at 2 and 3; a third X, or a second D, finds no free field and fails.
bool FieldPositions::Load(std::string_view letters) {
    std::array<std::optional<int>, kFieldChoices.size()> loaded{};
    for (std::size_t place = 0; place < letters.size(); ++place) {
        bool placed = false;
        for (std::size_t field = 0; field < kFieldChoices.size() && !placed; ++field) {
            if (kFieldChoices[field].letter != letters[place] || loaded[field]) continue;
            loaded[field] = static_cast<int>(place) + 1;
            placed = true;
        }
        if (!placed) return false;
    }
    positions_ = loaded;
    // The next Toggle continues after the last loaded letter.
    counter_ = static_cast<int>(letters.size());
    return true;
}

bool FieldPositions::HasLetter(char letter) const {
    for (std::size_t field = 0; field < kFieldChoices.size(); ++field) {
        if (kFieldChoices[field].letter == letter && positions_[field]) return true;
    }
    return false;
}

std::string FieldPositions::Letters() const {
    std::map<int, char> byPosition;
    for (std::size_t field = 0; field < kFieldChoices.size(); ++field) {
        // The map sorts by position and keeps one letter for each, so a later field overwrites an
        // earlier one. Positions 2, 5 and 9 give three letters.
        if (positions_[field]) byPosition[*positions_[field]] = kFieldChoices[field].letter;
    }
    std::string letters;
    for (const auto& [position, letter] : byPosition) letters += letter;
    return letters;
}

}  // namespace tickvane::transfer
