#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/home.h"

namespace tickvane::marketdb::test {

// One key and value of a tag, as read straight from the file.
struct StoredEntry {
    std::vector<std::byte> key;
    std::uint32_t value = 0;
};

// Reads an index file page by page, without the engine, checks what must hold of every tag's tree (counts,
// parent and level links, key order, leaf lead values), and lists its keys in order. The first fault found is in
// `fault`.
struct IndexFileReport {
    std::string fault;
    std::vector<std::vector<StoredEntry>> tags;  // by tag number
    std::uint32_t freePages = 0;
    std::uint32_t pages = 0;  // next page never used
};

IndexFileReport CheckIndexFile(const platform::Path& path);

}  // namespace tickvane::marketdb::test
