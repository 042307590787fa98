#pragma once

#include <memory>

#include "chart/core/view/tools/selection_tool.h"

// The drawing tool in use for every chart of the program. Exactly one is current; choosing another ends whatever
// the one before held (a selection, a line, a text).
namespace tickvane::chart {

class ToolSwitch {
public:
    explicit ToolSwitch(ToolContext context);

    [[nodiscard]] SelectionTool& Current() { return *current_; }
    [[nodiscard]] ToolKind Kind() const { return current_->Kind(); }
    // Makes a new tool of `kind` current, or the selection tool when `kind` is current already. Returns the kind
    // that is current afterwards.
    ToolKind Choose(ToolKind kind);

private:
    [[nodiscard]] std::unique_ptr<SelectionTool> Make(ToolKind kind) const;

    ToolContext context_;
    std::unique_ptr<SelectionTool> current_;
};

}  // namespace tickvane::chart
