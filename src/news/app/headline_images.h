#pragma once

#include <QPixmap>

// The small pictures of the headline list's first two columns, 16 by 14 points each, painted sharp at the screen's
// pixel ratio.
namespace tickvane::news {

enum class HeadlineImage {
    Article,      // a page with ruled lines: the article text is stored
    Unavailable,  // a page with a red cross: the data service has no text for it
    Untagged,     // an empty check box: the headline can be tagged
    Tagged,       // a check box with a cross: its article is to be downloaded
};

[[nodiscard]] const QPixmap& ImageOf(HeadlineImage image);

}  // namespace tickvane::news
