#pragma once

#include <utility>

#include "platform/file.h"

namespace tickvane::platform {

// What the fault hook of SetFileFaultHook answers for this operation: 0, or the errno value to fail with.
[[nodiscard]] int InjectedFileFault(FileOperation operation, const Path& path);

// Creates `path`, which must not exist, as the stand-in for `target`: an error message names `target`, the file the
// person asked for, and not a hidden name beside it.
[[nodiscard]] File CreateStandingFor(const Path& path, const Path& target);

// What the free functions need of File's insides.
class FileAccess {
public:
    static File Make(int descriptor, bool writable, Path path) {
        File file;
        file.descriptor_ = descriptor;
        file.writable_ = writable;
        file.path_ = std::move(path);
        return file;
    }
    static int Descriptor(const File& file) { return file.descriptor_; }
    static std::optional<LockKind> HeldLock(const File& file) { return file.held_; }
    static int Release(File& file) {
        file.held_.reset();
        return std::exchange(file.descriptor_, -1);
    }
};

}  // namespace tickvane::platform
