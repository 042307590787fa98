#include "rules/lang/rule_file.h"

#include <array>

#include <fmt/format.h>

#include "platform/bytes.h"
#include "platform/file.h"
#include "rules/lang/scramble.h"

namespace tickvane::rules {
namespace {

constexpr std::uint32_t kMagic = 'V' | ('O' << 8) | ('K' << 16) | (static_cast<std::uint32_t>('E') << 24);

RuleFileError Bad(const platform::Path& path, std::string_view why) {
    return {fmt::format("{}: {}", path.string(), why)};
}

}  // namespace

std::variant<std::string, RuleFileError> ReadRuleCode(const platform::Path& path) {
    platform::File file = platform::QOR_Open(path, platform::OpenMode::Read);
    if (!file.IsOpen()) return Bad(path, "the file could not be opened");
    std::array<std::byte, 12> head{};
    const auto read = platform::QOR_Read(file, 0, head);
    if (!read || *read < 4) return Bad(path, "the file is too short to be a rule document");
    std::uint32_t length = platform::Load<std::uint32_t>(head, 0);
    bool hidden = false;
    std::int64_t offset = 4;
    if (length == kMagic) {
        if (*read < head.size()) return Bad(path, "the rule code's header is cut short");
        const auto flag = platform::Load<std::uint32_t>(head, 4);
        if (flag > 1) return Bad(path, "the rule code's hidden flag is neither 0 nor 1");
        hidden = flag == 1;
        length = platform::Load<std::uint32_t>(head, 8);
        offset = static_cast<std::int64_t>(head.size());
    }
    if (length > kMaxRuleCodeBytes) {
        return Bad(path, fmt::format("the rule code claims {} bytes, more than the {} a document may hold", length,
                                     kMaxRuleCodeBytes));
    }
    std::string text(length, '\0');
    const auto got = platform::QOR_Read(file, offset, std::as_writable_bytes(std::span(text)));
    if (!got || *got != length) return Bad(path, "the rule code is cut short");
    if (hidden) Scramble(text);
    return text;
}

}  // namespace tickvane::rules
