/*
 * Both constructors lock the same file in the run directory exclusively; only the one given
 * `keepWaiting` can wait for it.
 */
#include "service/request_store_lock.h"

namespace tickvane::service {

RequestStoreLock::RequestStoreLock()
    : lock_(platform::InRunDirectory(kRequestStoreLockName), platform::LockKind::Exclusive) {}

RequestStoreLock::RequestStoreLock(const std::function<bool()>& keepWaiting)
    : lock_(platform::InRunDirectory(kRequestStoreLockName), platform::LockKind::Exclusive, keepWaiting) {}

}  // namespace tickvane::service
