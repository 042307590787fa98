/*
 * Keeps the title lines of the shown report and signals each time they are set; a refresh
 * announces itself first and then blanks them.
 */
#include "reports/viewer/lectern_doc.h"

namespace tickvane::reports::viewer {

CLecternDoc::CLecternDoc() = default;

void CLecternDoc::SetTitles(TitleLines titles) {
    for (std::string& line : titles) {
        if (line.size() > kLongestTitleLine) line.resize(kLongestTitleLine);
    }
    titles_ = std::move(titles);
    emit TitlesChanged();
}

void CLecternDoc::Refresh() {
    (void)databases_.GetCatalogDb();
    emit Refreshing();
    SetTitles({});
}

}  // namespace tickvane::reports::viewer
