/*
 * Turns a time of day into HH:MM text in a mask and back. Keys pass through IsValidChar, which
 * refuses digits that would spell an impossible time, and digitTyped_ tells an entered time from
 * the bare mask. Validate rewrites an entered time with its blanks as zeros, or else shows the
 * mask again; CompleteEntry rewrites in either case.
 */
#include "shared/controls/time_mask.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "platform/text.h"

namespace tickvane::shared {
namespace {

constexpr std::string_view kFieldLetters = "HM";
constexpr int kFirstHour = 0;
constexpr int kSecondHour = 1;
constexpr int kFirstMinute = 3;

std::string TimeMaskText(char separator) {
    std::string mask;
    for (const char letter : kFieldLetters) {
        if (!mask.empty()) mask += separator;
        mask.append(2, letter);
    }
    return mask;
}

}  // namespace

TimeMask::TimeMask(char separator) : MaskModel(TimeMaskText(separator), separator) {}

void TimeMask::SetTime(marketdb::TimeOfDay time) {
    digitTyped_ = true;
    const marketdb::Hms hms = marketdb::t_to_hms(time);
    SetText(fmt::format("{:02}{}{:02}", hms.hours, Separator(), hms.minutes));
}

marketdb::TimeOfDay TimeMask::GetTime() {
    digitTyped_ = false;
    std::array<int, 3> fields{};
    std::size_t field = 0;
    // Digits gather per field and all else is skipped, so "1 :05" gives 1 and 5 and a bare mask
    // gives 0 and 0. Leaving at a third separator keeps the index within the array.
    for (const char c : Text()) {
        if (c == Separator()) {
            if (++field == fields.size()) break;
        } else if (platform::IsDigit(c)) {
            fields[field] = fields[field] * 10 + (c - '0');
        }
    }
    return marketdb::hms_to_t(fields[0], fields[1], fields[2]);
}

void TimeMask::Validate() {
    if (digitTyped_) {
        SetTime(GetTime());
    } else {
        ShowMask();
    }
}

void TimeMask::Adopt(std::string_view text) {
    digitTyped_ = std::ranges::any_of(text, [](char c) { return platform::IsDigit(c); });
    MaskModel::Adopt(text);
}

bool TimeMask::CompleteEntry() {
    SetTime(GetTime());
    return true;
}

bool TimeMask::IsValidChar(char key, int position) {
    if (!platform::IsDigit(key)) return false;
    switch (position) {
        case kFirstHour:
            if (key > '2') return false;
            // Typing 2 over the 1 of 19 would make 29, so the second digit is blanked; a mask
            // letter there also sorts above '3' and goes too.
            if (key == '2' && At(kSecondHour) > '3') Put(kSecondHour, ' ');
            break;
        case kSecondHour:
            if (At(kFirstHour) == '2' && key > '3') return false;
            break;
        case kFirstMinute:
            if (key >= '6') return false;
            break;
        default:
            if (At(position) == Separator()) return false;
            break;
    }
    digitTyped_ = true;
    return true;
}

}  // namespace tickvane::shared
