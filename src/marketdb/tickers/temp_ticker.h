#pragma once

#include <optional>
#include <string_view>

#include "marketdb/tickers/ticker.h"

// A ticker that works on a scratch copy of its price file, so that changes reach the real file only at Save, and
// then in one step: the new file is written beside it and renamed over it.
namespace tickvane::marketdb {

class TempTicker : public Ticker {
public:
    // Copies the ticker's file (only its header and split block with `headerOnly`). Markets and symbols without a
    // master record give a bad object.
    TempTicker(std::string_view symbol, bool headerOnly);
    ~TempTicker() override;

    // Replaces the ticker's file with the copy and updates its master record. The real file is unchanged on failure.
    [[nodiscard]] bool Save();
    // Save under another symbol, and in `directory` when one is given.
    [[nodiscard]] bool SaveAs(std::string_view symbol, const std::optional<platform::Path>& directory = std::nullopt);

    bool Close() override;
};

}  // namespace tickvane::marketdb
