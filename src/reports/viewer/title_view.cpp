/*
 * Paints the document's title lines one below another and repaints when the document signals
 * TitlesChanged. No text is kept here: each paint reads Titles() again, and the widget's font sets
 * the line height for layout and painting.
 */
#include "reports/viewer/title_view.h"

#include <QFontMetrics>
#include <QPainter>

#include "reports/print/report_font.h"
#include "reports/viewer/lectern_doc.h"
#include "shared/printing/qt_text.h"

namespace tickvane::reports::viewer {
namespace {

constexpr int kTextIndent = 2;
constexpr int kLinesShown = 4;

}  // namespace

CTitleView::CTitleView(CLecternDoc& document, QWidget* parent) : QWidget(parent), document_(document) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::NoFocus);
    connect(&document_, &CLecternDoc::TitlesChanged, this, [this] { repaint(); });
    LoadScreenFont();
}

// Reads the profile font at the time of the call, so a changed setting shows after another call.
// updateGeometry follows setFont because sizeHint is computed from the font.
void CTitleView::LoadScreenFont() {
    setFont(print::FontOfLogFont(db::GetProfileFont(db::kScreenFont)));
    updateGeometry();
    repaint();
}

int CTitleView::LineHeight() const {
    return QFontMetrics(font()).lineSpacing();
}

QSize CTitleView::sizeHint() const {
    return {QFontMetrics(font()).horizontalAdvance(QLatin1Char('X')) * 60, LineHeight() * 3};
}

void CTitleView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    const int height = LineHeight();
    const TitleLines& lines = document_.Titles();
    for (int i = 0; i < kLinesShown; ++i) {
        const QRect line(kTextIndent, i * height, width() - kTextIndent, height);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         shared::ToQString(lines[static_cast<std::size_t>(i)]));
    }
}

}  // namespace tickvane::reports::viewer
