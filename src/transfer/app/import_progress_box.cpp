#include "transfer/app/import_progress_box.h"

namespace tickvane::transfer {

namespace {
constexpr int kMarkLine = 4;
constexpr std::string_view kMark = "error";
}  // namespace

void ImportProgressBox::MarkError() {
    SetLine(kMarkLine, kMark);
}

void ImportProgressBox::ClearMark() {
    SetLine(kMarkLine, "");
}

}  // namespace tickvane::transfer
