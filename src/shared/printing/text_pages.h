#pragma once

#include <QFont>
#include <string>
#include <string_view>
#include <vector>

#include "shared/printing/page_source.h"

namespace tickvane::shared {

// A text printed as it stands, in a fixed font, under a heading of the title, the date and the page number. Lines
// longer than the page wrap between words; tabs stop every eight columns.
class TextPages : public PageSource {
public:
    TextPages(std::string title, std::string_view text, std::string printedOn);

    void Begin(QPainter& painter, const QRectF& page) override;
    [[nodiscard]] bool PaintPage(QPainter& painter, const QRectF& page, int index) override;

    // After Begin: the lines as they are laid out on the pages.
    [[nodiscard]] const std::vector<QString>& LaidOutLines() const { return laidOut_; }

private:
    std::string title_;
    std::vector<QString> lines_;
    std::string printedOn_;
    QFont font_;
    std::vector<QString> laidOut_;
    int linesPerPage_ = 1;
    int lineHeight_ = 1;
};

// A text's lines with tabs expanded. A final line break adds no empty line.
[[nodiscard]] std::vector<QString> ExpandTabs(std::string_view text);

// `line` cut into pieces of at most `columns` characters, at a blank where the piece holds one (the blank is dropped),
// else where the line ends; an empty line stays one empty piece.
[[nodiscard]] std::vector<QString> WrapLine(const QString& line, int columns);

}  // namespace tickvane::shared
