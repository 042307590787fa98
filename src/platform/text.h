#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text helpers that never look at the locale. Case is ASCII case.
namespace tickvane::platform {

[[nodiscard]] constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

[[nodiscard]] constexpr char ToUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

[[nodiscard]] std::string ToUpper(std::string_view text);
[[nodiscard]] std::string ToLower(std::string_view text);

[[nodiscard]] bool EqualsIgnoringCase(std::string_view a, std::string_view b);
[[nodiscard]] bool LessIgnoringCase(std::string_view a, std::string_view b);
[[nodiscard]] bool EndsWithIgnoringCase(std::string_view text, std::string_view ending);

[[nodiscard]] constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Without leading and trailing blanks and tabs. Inline, as readers of large files call it for every field.
[[nodiscard]] constexpr std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// At most `bytes` bytes of `text`, never ending inside a UTF-8 character.
[[nodiscard]] std::string_view Truncate(std::string_view text, std::size_t bytes);

// Every piece between separators, empty ones too: n separators give n + 1 pieces.
[[nodiscard]] std::vector<std::string_view> Split(std::string_view text, char separator);

// The lines of a text with LF or CR LF endings, without those endings.
[[nodiscard]] std::vector<std::string_view> SplitLines(std::string_view text);

// The number that `text` is, blanks around it aside; nothing if there is anything else or it does not fit.
template <typename T>
[[nodiscard]] std::optional<T> ParseNumber(std::string_view text) {
    text = Trim(text);
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The whole number that `text` begins with, held to the range of int; 0 if it begins with none.
[[nodiscard]] int LeadingInteger(std::string_view text);

}  // namespace tickvane::platform
