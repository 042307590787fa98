#pragma once

#include <QObject>
#include <QSize>
#include <array>
#include <string>

#include "reports/db/report_databases.h"

namespace tickvane::reports::viewer {

// The title lines of the shown report: its name, the date line, the list name and the statistics line.
using TitleLines = std::array<std::string, 4>;
inline constexpr std::size_t kLongestTitleLine = 132;

// The one document of the viewer: the report databases, opened as the views need them, and the title lines that
// the report list writes and the title pane draws.
class CLecternDoc : public QObject {
    Q_OBJECT

public:
    CLecternDoc();

    [[nodiscard]] db::CRptDatabases& Databases() { return databases_; }

    [[nodiscard]] const TitleLines& Titles() const { return titles_; }
    // Each line is cut to 132 characters.
    void SetTitles(TitleLines titles);

    // Empties the list and refills the tree, as a new document does.
    void Refresh();

signals:
    void TitlesChanged();
    void Refreshing();

private:
    db::CRptDatabases databases_{db::Period::Daily, platform::Show::Yes};
    TitleLines titles_;
};

}  // namespace tickvane::reports::viewer
