/*
 * Asks whether to stop in a message box over the progress box; any answer but Yes means no.
 */
#include "transfer/app/transfer_progress_box.h"

#include <QMessageBox>

#include "shared/printing/qt_text.h"

namespace tickvane::transfer {

using shared::ToQString;

bool TransferProgressBox::Ask(std::string_view question, bool) {
    return QMessageBox::question(Box(), QStringLiteral("Cancel"), ToQString(question)) == QMessageBox::Yes;
}

}  // namespace tickvane::transfer
