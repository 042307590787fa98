#pragma once

#include "transfer/app/transfer_progress_box.h"
#include "transfer/engine/error_mark.h"

namespace tickvane::transfer {

// The transfer's progress box, with the mark that an import sets while the file it reads has bad lines. The mark takes
// the box's last line, which the imports leave free.
class ImportProgressBox : public TransferProgressBox, public ErrorMark {
public:
    void MarkError() override;
    void ClearMark() override;
};

}  // namespace tickvane::transfer
