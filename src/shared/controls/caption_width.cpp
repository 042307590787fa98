#include "shared/controls/caption_width.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMessageBox>
#include <QWidget>
#include <algorithm>

namespace tickvane::shared {

namespace {

constexpr int kFrameButtonHeights = 8;  // the caption's icon, minimise, maximise and close, with room around them

void WidenToCaption(QMessageBox& box) {
    const int missing = CaptionWidth(box) - box.width();
    if (missing <= 0) return;
    box.setFixedWidth(box.width() + missing);
    box.move(box.x() - missing / 2, box.y());
}

// A box sets its own size as it shows and whenever its layout asks, so each of those events is handed to the box
// here, and the box widened after it.
class MessageBoxCaptionFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool sizing = event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest;
        auto* box = sizing ? qobject_cast<QMessageBox*>(watched) : nullptr;
        if (box == nullptr) return false;
        static_cast<QObject*>(box)->event(event);
        WidenToCaption(*box);
        return true;
    }
};

}  // namespace

int CaptionWidth(const QWidget& window) {
    QFont font = window.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const QString caption = window.windowTitle() + QStringLiteral(" \u2014 ") + QApplication::applicationDisplayName();
    return metrics.horizontalAdvance(caption) + kFrameButtonHeights * metrics.height();
}

void FitCaption(QWidget& window) {
    window.setMinimumWidth(std::max(window.minimumWidth(), CaptionWidth(window)));
}

void FitMessageBoxCaptions() {
    qApp->installEventFilter(new MessageBoxCaptionFitter(qApp));
}

}  // namespace tickvane::shared
