/*
 * Picks one shortcut letter per text, first come first served, so the order of the texts decides
 * who gets which letter.
 */
#include "companions/quick_launch/mnemonics.h"

#include <cctype>
#include <set>

namespace tickvane::companions {
namespace {

bool IsMnemonicCandidate(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char Folded(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

std::vector<std::string> WithMnemonics(std::span<const std::string_view> texts) {
    std::set<char> taken;
    std::vector<std::string> marked;
    for (const std::string_view text : texts) {
        std::string result;
        bool placed = false;
        for (const char c : text) {
            if (c == '&') {
                result += "&&";
                continue;
            }
            // The insert comes last in the test, so a text takes one letter at most. After
            // "Charts" and "Reports", "Report Generator" finds r taken and becomes "R&eport
            // Generator".
            if (!placed && IsMnemonicCandidate(c) && taken.insert(Folded(c)).second) {
                result += '&';
                placed = true;
            }
            result += c;
        }
        marked.push_back(std::move(result));
    }
    return marked;
}

}  // namespace tickvane::companions
