#pragma once

#include <QDialogButtonBox>
#include <functional>

class QDialog;

namespace tickvane::shared {

// The OK and Cancel buttons of `dialog`, with `more` beside them: OK accepts the dialog and Cancel rejects it, through
// its own accept() and reject(). The dialog owns the box; the caller places it in a layout.
[[nodiscard]] QDialogButtonBox* OkCancelButtons(QDialog& dialog, QDialogButtonBox::StandardButtons more = {});

// As above, but OK calls `onOk`, which accepts the dialog when what was entered holds.
[[nodiscard]] QDialogButtonBox* OkCancelButtons(QDialog& dialog, std::function<void()> onOk,
                                                QDialogButtonBox::StandardButtons more = {});

}  // namespace tickvane::shared
