/*
 * Takes an exclusive lock file in the run directory on construction.
 */
#include "marketdb/options/option_store_lock.h"

namespace tickvane::marketdb {

OptionStoreLock::OptionStoreLock()
    : lock_(platform::InRunDirectory("option-store.lock"), platform::LockKind::Exclusive) {}

}  // namespace tickvane::marketdb
