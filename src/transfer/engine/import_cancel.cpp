/*
 * Settles a pressed Cancel by asking the person, and clears the press after a refusal so that the
 * next call does not ask again.
 */
#include "transfer/engine/import_cancel.h"

#include <string_view>

namespace tickvane::transfer {
namespace {

constexpr std::string_view kCancelQuestion = "All importing has not been completed.\nDo you still want to cancel?";

}  // namespace

bool ImportCanceled(platform::Progress& progress) {
    if (!progress.Canceled()) return false;
    if (progress.Ask(kCancelQuestion, true)) return true;
    progress.ResetCancel();
    return false;
}

}  // namespace tickvane::transfer
