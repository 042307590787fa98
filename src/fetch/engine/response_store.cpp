/*
 * Keeps service responses as keyed fixed-size records in a service::RecordStore. A store is opened
 * either empty for writing or read-only. Add builds each key from the record's own symbol, kind,
 * date and, for fundamentals, field number, using the free functions below to read those fields.
 * The count covers successful Add calls on this object, so replaced and summed responses count
 * too, and a store just opened to read starts at zero.
 */
#include "fetch/engine/response_store.h"

#include <vector>

#include "platform/log.h"

namespace tickvane::fetch {

using service::ResponseKind;
using service::ResponseRecord;

std::unique_ptr<ResponseStore> ResponseStore::Recreate(const platform::Path& directory) {
    auto store = service::RecordStore::Open(directory, service::kResponseStore, service::StoreOpening::Recreate);
    if (!store) return nullptr;
    return std::unique_ptr<ResponseStore>(new ResponseStore(std::move(store)));
}

std::unique_ptr<ResponseStore> ResponseStore::OpenToRead(const platform::Path& directory) {
    auto store = service::RecordStore::Open(directory, service::kResponseStore, service::StoreOpening::ReadOnly);
    if (!store) return nullptr;
    return std::unique_ptr<ResponseStore>(new ResponseStore(std::move(store)));
}

std::string ResponseSymbol(platform::ByteView record) {
    return platform::LoadText(record, ResponseRecord::kSymbolOffset, ResponseRecord::kSymbolWidth);
}

std::string ResponseDate(platform::ByteView record) {
    return platform::LoadText(record, ResponseRecord::kDateOffset, ResponseRecord::kDateWidth);
}

std::uint8_t ResponseKindOf(platform::ByteView record) {
    return platform::Load<std::uint8_t>(record, ResponseRecord::kKindOffset);
}

bool ResponseStore::Add(platform::ByteView record) {
    // A short record is refused before any field is read; bytes beyond kSize are dropped by the
    // copy below.
    if (record.size() < ResponseRecord::kSize) return false;
    const std::uint8_t kind = ResponseKindOf(record);
    // One day can carry several fundamental fields, so the field number keeps their keys apart.
    // Other kinds hold different data at this offset, such as a split ratio or an opening price,
    // and use 0.
    const std::int16_t second = kind == static_cast<std::uint8_t>(ResponseKind::Fundamental)
                                    ? platform::Load<std::int16_t>(record, response::kFieldNumber)
                                    : 0;
    const auto key = service::ResponseKey(ResponseSymbol(record), kind, ResponseDate(record), second);
    if (!key) {
        platform::LogStringMessage("%s", "Illegal Date in response record");
        return false;
    }
    std::vector<std::byte> bytes(record.begin(), record.begin() + ResponseRecord::kSize);
    bool stored = false;
    if (kind == static_cast<std::uint8_t>(ResponseKind::Distribution)) {
        // Amounts of 0.25 and then 0.10 leave one record of 0.35; its other bytes come from the
        // later response.
        if (const auto old = store_->Find(*key)) {
            const float sum = platform::Load<float>(*old, response::kDistributionAmount) +
                              platform::Load<float>(bytes, response::kDistributionAmount);
            platform::Store<float>(bytes, response::kDistributionAmount, sum);
            stored = store_->Update(*key, bytes);
        } else {
            stored = store_->Insert(*key, bytes);
        }
    } else {
        // Most keys are new; a taken one is replaced.
        stored = store_->Insert(*key, bytes) || store_->Update(*key, bytes);
    }
    if (stored) ++count_;
    return stored;
}

}  // namespace tickvane::fetch
