/*
 * Lets the user type a text straight onto a chart pane and adds it as a label drawing. A left
 * release in a pane that takes drawings creates the typing state, keys change its text, and the
 * overlay shows it in a small frame until Finish stores or drops it. While typing, keys stay here;
 * mouse events and keys outside typing fall back to the selection tool, so drawings can still be
 * selected and dragged.
 */
#include "chart/core/view/tools/text_tool.h"

#include <QApplication>
#include <QFontMetrics>

#include "shared/printing/qt_text.h"

namespace tickvane::chart {

TextTool::~TextTool() {
    Finish(false);
}

void TextTool::Finish(bool keep) {
    if (!typing_) return;
    // The state is taken out before anything is stored, so whatever the storing sets off already
    // finds the typing ended.
    const Typed typed = std::move(*typing_);
    typing_.reset();
    if (typed.widget.isNull()) return;
    if (keep && !typed.text.isEmpty())
        (void)AddDrawing(
            *typed.surface,
            drawings::Attribute::Label(typed.point, shared::ToStdString(typed.text), typed.surface->RealtimeDrawings()),
            typed.pane);
    typed.surface->UpdateOverlay();
}

bool TextTool::MousePressed(ChartSurface& surface, QPoint point, ToolButton button) {
    // A press ends the typing and then takes effect as any press would.
    if (Typing()) Finish(button == ToolButton::Left);
    return SelectionTool::MousePressed(surface, point, button);
}

bool TextTool::MouseMoved(ChartSurface& surface, QPoint point) {
    if (SelectionTool::MouseMoved(surface, point)) return true;
    if (DrawablePaneAt(surface, point))
        surface.SurfaceWidget().setCursor(Qt::IBeamCursor);
    else
        ShowPlainCursor(surface, point);
    return true;
}

bool TextTool::MouseReleased(ChartSurface& surface, QPoint point, ToolButton button) {
    const auto pane = DrawablePaneAt(surface, point);
    // The end of a drag goes to the selection tool, or dropping a moved drawing would also start a
    // text there.
    if (button != ToolButton::Left || Dragging() || !pane) return SelectionTool::MouseReleased(surface, point, button);
    EndSelection();
    typing_ = Typed{.surface = &surface,
                    .widget = &surface.SurfaceWidget(),
                    .pane = *pane,
                    .at = point,
                    .point = PointAt(surface, *pane, point),
                    .text = {}};
    surface.UpdateOverlay();
    return true;
}

// Needs typing in progress. Characters past the limit are dropped one by one, each with a beep:
// with 61 held, five more printable ones add two and beep three times.
void TextTool::Append(QStringView typed) {
    for (const QChar character : typed) {
        if (!character.isPrint()) continue;
        if (typing_->text.size() >= kMaxTypedCharacters) {
            QApplication::beep();
            continue;
        }
        typing_->text.append(character);
    }
}

bool TextTool::KeyPressed(ChartSurface& surface, int key, QStringView text) {
    if (!Typing()) return SelectionTool::KeyPressed(surface, key, text);
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Finish(true);
            return true;
        case Qt::Key_Escape:
        case Qt::Key_Delete:
            Finish(false);
            return true;
        case Qt::Key_Backspace:
            // Backspace on an empty text keeps the typing going.
            if (!typing_->text.isEmpty()) typing_->text.chop(1);
            break;
        default:
            Append(text);
            break;
    }
    surface.UpdateOverlay();
    return true;
}

void TextTool::PaintOver(ChartSurface& surface, QPainter& painter) {
    SelectionTool::PaintOver(surface, painter);
    if (!Typing() || typing_->surface != &surface) return;
    const SurfaceLook look = surface.Look();
    const QFontMetrics metrics(look.font);
    // The frame leaves room for one blank after the text, where the next character goes.
    const QRect frame(typing_->at,
                      QSize(metrics.horizontalAdvance(typing_->text + QLatin1Char(' ')), metrics.height()));
    painter.save();
    painter.fillRect(frame, look.background);
    painter.setFont(look.font);
    painter.setPen(look.text);
    // drawText takes the baseline, so the ascent is added to put the top of the text at the
    // clicked point.
    painter.drawText(typing_->at.x(), typing_->at.y() + metrics.ascent(), typing_->text);
    painter.setPen(QPen(look.text, 0));
    painter.setBrush(Qt::NoBrush);
    // The border runs one pixel outside the filled area: a fill over x 100 to 129 gets its lines
    // at 99 and 130.
    painter.drawRect(frame.adjusted(-1, -1, 0, 0));
    painter.restore();
}

void TextTool::SurfaceChanged(ChartSurface& surface) {
    SelectionTool::SurfaceChanged(surface);
    // The text is dropped, not stored, as its pixel position may no longer match its date and
    // value.
    if (typing_ && (typing_->widget.isNull() || typing_->surface == &surface)) typing_.reset();
}

}  // namespace tickvane::chart
