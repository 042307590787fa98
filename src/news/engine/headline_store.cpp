/*
 * Keeps headlines in a database table with an index over ticker, date, time and article id. Most
 * operations build a key, move the table's current record with a search, and then read or change
 * that record, so the search has to come directly before. Walks over several records hold a shared
 * lock while they read. HeadlineDatabase opens the store on first use and owns it until it is
 * closed.
 */
#include "news/engine/headline_store.h"

#include <array>

#include "platform/file.h"
#include "platform/log.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace tickvane::news {

namespace {

using marketdb::FieldType;
using R = HeadlineRecord;

constexpr std::string_view kIndexTag = "headline";

// The order and widths must match the offsets in HeadlineRecord, because records are written as
// raw bytes. The widths add up to its kSize: 9 + 2 + 4 + 17 + 81 + 13 + 2 = 128.
const std::array<marketdb::FLDINFO, 7> kFields{{
    {"ticker", FieldType::String, R::kTickerWidth},
    {"date", FieldType::Int16, 2},
    {"time", FieldType::Int32, 4},
    {"article", FieldType::String, R::kArticleWidth},
    {"headline", FieldType::String, R::kHeadlineWidth},
    {"articlefile", FieldType::String, R::kFileWidth},
    {"flags", FieldType::Int16, 2},
}};

[[nodiscard]] marketdb::NDXINFO IndexDescription() {
    // The numbers are positions in kFields: ticker, date, time, article. KeyOf and the shorter
    // prefix keys must add their parts in this order.
    return {std::string(kIndexTag), true, {0, 1, 2, 3}};
}

[[nodiscard]] bool MakeTable(const platform::Path& directory, std::string_view name) {
    marketdb::DBASE table(name, platform::OpenMode::Create, directory);
    return !table.isBad() && table.MakeRecord(kFields) == 1 && table.MakeIndex(IndexDescription()) == 1;
}

}  // namespace

std::unique_ptr<HeadlineStore> HeadlineStore::Open(const platform::Path& directory, std::string_view name) {
    const platform::Path data = platform::ResolveName(directory, std::string(name) + ".vdf");
    if (!platform::QOR_Access(data) && !MakeTable(directory, name)) return nullptr;
    auto table = std::make_unique<marketdb::DBASE>(name, platform::OpenMode::ReadWrite, directory);
    if (table->isBad()) return nullptr;
    const int tag = table->OpenIndex(kIndexTag);
    // Load reads at fixed offsets, so a table with another record size or without the index is
    // turned down here.
    if (tag < 0 || table->GetRecordSize() != R::kSize) {
        platform::LogStringMessage("The table %s is no headline table.", table->GetDataPath().string());
        return nullptr;
    }
    return std::unique_ptr<HeadlineStore>(new HeadlineStore(directory, std::move(table), tag));
}

std::unique_ptr<HeadlineStore> HeadlineStore::Create(const platform::Path& directory, std::string_view name) {
    if (!MakeTable(directory, name)) return nullptr;
    return Open(directory, name);
}

HeadlineStore::HeadlineStore(platform::Path directory, std::unique_ptr<marketdb::DBASE> table, int tag)
    : directory_(std::move(directory)), table_(std::move(table)), tag_(tag) {}

HeadlineStore::~HeadlineStore() = default;

marketdb::Key HeadlineStore::KeyOf(const HeadlineRecord& record) const {
    return table_->MakeKey(tag_, marketdb::KeyBuilder()
                                     .String(record.ticker)
                                     .Int16(record.date.Number())
                                     .Int32(record.time)
                                     .String(record.article));
}

std::optional<StoredHeadline> HeadlineStore::Current() const {
    const platform::ByteView bytes = table_->Record();
    // Without a current record there is nothing to decode, and a buffer shorter than kSize must
    // not reach Load.
    if (bytes.size() < R::kSize || table_->DbGetRecordNumber() < 0) return std::nullopt;
    return StoredHeadline{table_->DbGetRecordNumber(), R::Load(bytes)};
}

bool HeadlineStore::Seek(const HeadlineRecord& record) {
    return table_->DbSearch(tag_, KeyOf(record), true);
}

std::optional<StoredHeadline> HeadlineStore::Find(const HeadlineRecord& key) {
    if (!Seek(key)) return std::nullopt;
    return Current();
}

std::optional<HeadlineRecord> HeadlineStore::Read(std::int32_t number) {
    if (!table_->DbLocateByRecordNumber(number)) return std::nullopt;
    const auto current = Current();
    if (!current) return std::nullopt;
    return current->record;
}

HeadlineStore::Added HeadlineStore::Add(const HeadlineRecord& record) {
    // A headline whose key is already stored is left as it is; changing it takes Update.
    if (Seek(record)) return Added::Existed;
    std::array<std::byte, R::kSize> bytes{};
    record.Store(bytes);
    if (!table_->PutRawBuffer(bytes) || !table_->DbAdd()) return Added::Failed;
    return Added::New;
}

bool HeadlineStore::Update(const HeadlineRecord& record) {
    // The record is found by its key, so Update serves to change the headline text, article file
    // name and flags. A changed ticker, date, time or article id would look for another record.
    if (!Seek(record)) return false;
    std::array<std::byte, R::kSize> bytes{};
    record.Store(bytes);
    return table_->PutRawBuffer(bytes) && table_->DbUpdate();
}

bool HeadlineStore::Delete(const HeadlineRecord& record) {
    if (!Seek(record)) return false;
    // Read before the deletion, because the article's file name is taken from the stored record
    // and not from the caller's, which may be out of date.
    const auto stored = Current();
    if (!stored || !table_->DbDelete()) return false;
    // The file goes after the record, so a failed deletion of the record leaves the article in
    // place. Failing to remove the file does not change the result.
    if (const auto article = ArticlePath(stored->record); article && platform::QOR_Access(*article))
        (void)platform::QOR_Delete(*article);
    return true;
}

bool HeadlineStore::HasHeadlineOn(std::string_view ticker, BusinessDay day) {
    const CalendarDay first = marketdb::cfbday(day);
    // Friday also takes in the Saturday and Sunday after it: if its calendar number is n, the
    // dates n, n + 1 and n + 2 are tried. Other days have one date.
    const int days = marketdb::bdaywk(day) == marketdb::Weekday::Friday ? 3 : 1;
    for (int i = 0; i < days; ++i) {
        const CalendarDay date{static_cast<std::int16_t>(first.Number() + i)};
        // Time and article id are left out of the key, so a headline at whatever time of that date
        // matches.
        const marketdb::Key prefix = table_->MakeKey(tag_, marketdb::KeyBuilder().String(ticker).Int16(date.Number()));
        if (table_->DbSearch(tag_, prefix, false)) return true;
    }
    return false;
}

std::vector<StoredHeadline> HeadlineStore::OfTicker(std::string_view ticker) {
    std::vector<StoredHeadline> found;
    if (ticker.empty()) return found;
    const marketdb::Key prefix = table_->MakeKey(tag_, marketdb::KeyBuilder().String(ticker));
    // One lock for the whole walk, so that each step does not take it and read the file's header again.
    const marketdb::TBtree::Scope scope(*table_, platform::LockKind::Shared);
    for (bool at = table_->DbSearch(tag_, prefix, false); at; at = table_->DbNext(tag_)) {
        auto current = Current();
        // The index keeps a ticker's headlines together, so the first record of another ticker
        // ends the walk.
        if (!current || !platform::EqualsIgnoringCase(current->record.ticker, ticker)) break;
        found.push_back(std::move(*current));
    }
    return found;
}

bool HeadlineStore::ForEach(const std::function<bool(const StoredHeadline&)>& visit) {
    // Read under one lock, then visited without it, so that a visitor may write to the table or let events run.
    std::vector<StoredHeadline> all;
    {
        const marketdb::TBtree::Scope scope(*table_, platform::LockKind::Shared);
        for (bool at = table_->DbFirst(tag_); at; at = table_->DbNext(tag_)) {
            auto current = Current();
            if (!current) return false;
            all.push_back(std::move(*current));
        }
        // The loop ends in the same way after the last record and after a failure; this check
        // keeps a partly read table from being visited as if it were whole.
        if (table_->isBad()) return false;
    }
    for (const StoredHeadline& stored : all) {
        // A visitor that stops early is no failure: the result is still true. Visitors get copies
        // from the time of reading, which do not show what an earlier visit changed.
        if (!visit(stored)) break;
    }
    return true;
}

int HeadlineStore::Count() {
    return table_->GetNumRecords();
}

std::optional<platform::Path> HeadlineStore::ArticlePath(const HeadlineRecord& record) const {
    // This also refuses the empty name of a headline without an article, so callers need no check
    // of their own.
    if (!IsArticleFileName(record.articleFile)) return std::nullopt;
    return platform::ResolveName(directory_, record.articleFile);
}

HeadlineDatabase::HeadlineDatabase(DirectorySource directory) : directory_(std::move(directory)) {}

HeadlineDatabase::~HeadlineDatabase() = default;

platform::Path HeadlineDatabase::Directory() const {
    return directory_ ? directory_() : platform::FirstLocalPath(platform::GetNewsPaths());
}

HeadlineStore* HeadlineDatabase::Store() {
    // The directory is asked for just while no store is open, so a changed news path takes effect
    // after the store is closed. A failed open leaves nothing behind, and the next call tries
    // again.
    if (!store_) {
        const platform::Path directory = Directory();
        if (directory.empty()) return nullptr;
        (void)platform::MakeDirectory(directory);
        store_ = HeadlineStore::Open(directory);
    }
    // The database keeps ownership; the pointer is invalid once Close or CloseIfIdle has dropped
    // the store.
    return store_.get();
}

void HeadlineDatabase::Close() {
    store_.reset();
}

void HeadlineDatabase::CloseIfIdle() {
    // Does nothing while holds are counted, unlike Close, which drops the store regardless.
    if (holds_ == 0) store_.reset();
}

}  // namespace tickvane::news
