#pragma once

#include <string>
#include <string_view>

// The tag list: the user list that the Tag command adds a chart's ticker to, directly under the list's top entry,
// and Untag removes it from. Each change is announced to every program, so their list pickers follow.
namespace tickvane::chart {

struct TagState {
    bool allowed = false;  // the ticker may be tagged or untagged
    bool tagged = false;   // the ticker is in the list

    friend bool operator==(const TagState&, const TagState&) = default;
};

// A ticker that lies in the list only below a group of it, or has entries below it there, can be neither tagged nor
// untagged. Without a tag list, or with one whose file is missing or does not open, nothing is allowed.
[[nodiscard]] TagState ReadTagState(std::string_view symbol, std::string_view tagList);

// False when the list does not open or refuses the change.
[[nodiscard]] bool TagTicker(std::string_view tagList, std::string_view symbol);
[[nodiscard]] bool UntagTicker(std::string_view tagList, std::string_view symbol);

enum class NewListOutcome { Created, Exists, BadName, Failed };

inline constexpr int kMaxNewListName = 8;
inline constexpr std::string_view kListExistsMessage = "List already exists.";
inline constexpr std::string_view kListNotCreatedMessage = "Error creating user list.";
inline constexpr std::string_view kBadListNameMessage =
    "Enter a list name of 1 to 8 characters, without '/' or '\\' and without \".lis\".";

// Makes an empty list of that name in the home, never over an existing one, and announces it.
[[nodiscard]] NewListOutcome CreateUserList(std::string_view name);
// What the user is told; empty for Created.
[[nodiscard]] std::string_view NewListMessage(NewListOutcome outcome);

}  // namespace tickvane::chart
