#pragma once

#include <QDialog>
#include <string>

#include "marketdb/calendar/days.h"
#include "news/engine/headline_store.h"

class QPlainTextEdit;

// The news of one ticker on one business day, as a chart's news marker opens it: the headlines whose days fold onto
// that day, newest first, and the article of the one under the caret.
namespace tickvane::news {

class CNewsViewerDlg : public QDialog {
    Q_OBJECT

public:
    CNewsViewerDlg(QWidget* parent, const std::string& symbol, marketdb::BusinessDay day);
    ~CNewsViewerDlg() override;

    [[nodiscard]] int HeadlineCount() const { return static_cast<int>(headlines_.size()); }
    [[nodiscard]] QString ArticleText() const;

private:
    void Show(int row);

    std::vector<StoredHeadline> headlines_;
    platform::Path directory_;
    QPlainTextEdit* article_;
};

// Opens the viewer, modal to `parent`.
void ShowNewsForTicker(QWidget* parent, const std::string& symbol, marketdb::BusinessDay day);

// The ticker's headlines whose calendar days fold onto `day`, newest first; none when there is no headline table.
[[nodiscard]] std::vector<StoredHeadline> HeadlinesOnDay(const platform::Path& newsDirectory, const std::string& symbol,
                                                         marketdb::BusinessDay day);

}  // namespace tickvane::news
