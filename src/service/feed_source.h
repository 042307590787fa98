#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/home.h"

// Where a feed's files come from: a folder or a web address. Addresses are relative to the feed's base and
// percent-encoded.
namespace tickvane::service {

enum class FetchOutcome {
    Found,
    Absent,     // no such file, or 404
    Failed,     // unreachable, refused, timed out, a server fault: the conversation fails, so that it is tried again
    Cancelled,  // the user cancelled
};

struct FetchResult {
    FetchOutcome outcome = FetchOutcome::Absent;
    std::string problem;  // for the log when not found: no password or address with credentials is ever in it
};

// Takes the bytes of a file in pieces as they arrive; false stops the transfer, which is still Found.
using ChunkSink = std::function<bool(std::string_view bytes)>;

class FeedSource {
public:
    virtual ~FeedSource() = default;

    [[nodiscard]] virtual FetchResult Fetch(std::string_view address, const ChunkSink& sink) = 0;

    // Ends a running fetch at once, and makes every later one Cancelled. Safe to call from inside a fetch.
    virtual void Cancel() = 0;

    // The connections this source opened, for a log line and for tests.
    [[nodiscard]] virtual int ConnectionCount() const { return 0; }
};

// `name` percent-encoded: all but letters, digits and - . _ ~
[[nodiscard]] std::string PercentEncoded(std::string_view name);
// Nothing is refused: a '%' without two hexadecimal digits stands for itself.
[[nodiscard]] std::string PercentDecoded(std::string_view address);

// Whether a symbol or an id may stand in an address: not empty, and without '/', '\' or control characters.
[[nodiscard]] bool IsSafeFeedName(std::string_view name);

// `pattern` with every "{symbol}" or "{id}" replaced by `name`, percent-encoded.
[[nodiscard]] std::string FillAddress(std::string_view pattern, std::string_view name);

// The files of a folder. `folder` must exist when Connect checks it; names resolve without regard to case.
class FolderSource final : public FeedSource {
public:
    explicit FolderSource(platform::Path folder) : folder_(std::move(folder)) {}

    [[nodiscard]] FetchResult Fetch(std::string_view address, const ChunkSink& sink) override;
    void Cancel() override { cancelled_ = true; }

private:
    platform::Path folder_;
    bool cancelled_ = false;
};

}  // namespace tickvane::service
