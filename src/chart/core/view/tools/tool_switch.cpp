/*
 * Owns the one current drawing tool and replaces it when the user chooses another. Tools are made
 * anew on each choice, so no state passes from one to the next.
 */
#include "chart/core/view/tools/tool_switch.h"

#include "chart/core/view/tools/arrow_tool.h"
#include "chart/core/view/tools/text_tool.h"
#include "chart/core/view/tools/trend_line_tool.h"

namespace tickvane::chart {

// Make reads context_, which is initialized first because it is declared before current_.
ToolSwitch::ToolSwitch(ToolContext context) : context_(context), current_(Make(ToolKind::Selection)) {}

std::unique_ptr<SelectionTool> ToolSwitch::Make(ToolKind kind) const {
    switch (kind) {
        case ToolKind::Selection:
            break;
        case ToolKind::TrendLines:
            return std::make_unique<TrendLineTool>(context_);
        case ToolKind::Text:
            return std::make_unique<TextTool>(context_);
        case ToolKind::UpArrows:
            return std::make_unique<ArrowTool>(context_, drawings::ArrowDirection::Up);
        case ToolKind::DownArrows:
            return std::make_unique<ArrowTool>(context_, drawings::ArrowDirection::Down);
    }
    return std::make_unique<SelectionTool>(context_);
}

ToolKind ToolSwitch::Choose(ToolKind kind) {
    // Choosing TrendLines twice gives the trend line tool and then the selection tool again. The
    // kind is read before the reset below destroys the current tool, which also ends references
    // from Current().
    const ToolKind next = kind == current_->Kind() ? ToolKind::Selection : kind;
    current_.reset();  // the tool before lets go of its marks first
    current_ = Make(next);
    return next;
}

}  // namespace tickvane::chart
