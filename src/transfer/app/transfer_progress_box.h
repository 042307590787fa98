#pragma once

#include "shared/controls/modeless_dlg_util.h"

namespace tickvane::transfer {

// The kit's progress box, whose question whether to stop a run is the box titled "Cancel" that the transfer's users
// know.
class TransferProgressBox : public shared::ModelessDlgUtil {
public:
    [[nodiscard]] bool Ask(std::string_view question, bool unattended) override;
};

}  // namespace tickvane::transfer
