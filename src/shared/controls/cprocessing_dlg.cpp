/*
 * Builds a progress box that puts itself on screen from its own constructor, so a caller can make
 * it, start a long job and drive the gauge. Qt's parent links own the icon, text and gauge, which
 * go when the box goes. Closing is refused here and Escape in the header.
 */
#include "shared/controls/cprocessing_dlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

#include "shared/controls/box_placement.h"
#include "shared/controls/cqor_gauge.h"
#include "shared/printing/qt_text.h"

namespace tickvane::shared {
namespace {

constexpr std::string_view kProcessing = "Processing...";
constexpr int kTextWidthInCharacters = 40;

}  // namespace

CProcessingDlg::CProcessingDlg(std::string_view title, QWidget* parent)
    : QDialog(parent), text_(new QLabel(this)), gauge_(new CQORGauge(this)) {
    setWindowTitle(ToQString(title));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(false);
    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_LargeIconSize);
    // A program without a window icon gets the style's information icon, so the corner is not left
    // empty.
    const QIcon programIcon = QApplication::windowIcon().isNull()
                                  ? style()->standardIcon(QStyle::SP_MessageBoxInformation)
                                  : QApplication::windowIcon();
    icon->setPixmap(programIcon.pixmap(iconSize, iconSize));
    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(text_, 0, 1);
    layout->addWidget(gauge_, 1, 1);
    layout->setColumnStretch(1, 1);
    text_->setMinimumWidth(fontMetrics().averageCharWidth() * kTextWidthInCharacters);
    SetText(kProcessing);
    CentreOnOwner(*this, parent);
    show();
    // show() alone paints nothing until events run, and a busy caller may not return to the event
    // loop. This pass lets the box appear first; clicks and keys stay queued.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Only the caller ends the box, by destroying it.
void CProcessingDlg::closeEvent(QCloseEvent* event) {
    // An ignored close event leaves a Qt window open.
    event->ignore();
}

void CProcessingDlg::SetText(std::string_view text) {
    text_->setText(ToQString(text));
}

}  // namespace tickvane::shared
