#include "transfer/app/transfer_progress_box.h"

#include <QMessageBox>

#include "transfer/app/qt_text.h"

namespace tickvane::transfer {

bool TransferProgressBox::Ask(std::string_view question, bool) {
    return QMessageBox::question(Box(), QStringLiteral("Cancel"), ToQString(question)) == QMessageBox::Yes;
}

}  // namespace tickvane::transfer
