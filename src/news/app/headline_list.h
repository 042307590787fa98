#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "news/engine/headline_order.h"
#include "news/engine/headline_store.h"
#include "shared/controls/column_list_box.h"

// The headlines of one ticker, newest first: whether each is tagged for download, whether its article is there or
// unavailable, its date, time and text. Unread headlines show in blue. The list keeps the records it shows and
// finds an item by its headline's key, never by the order's comparison.
namespace tickvane::news {

class CHeadlineListBox : public shared::CColumnListBox {
    Q_OBJECT

public:
    explicit CHeadlineListBox(HeadlineDatabase& database, QWidget* parent = nullptr);

    void LoadTicker(const std::string& ticker);
    [[nodiscard]] const std::string& Ticker() const { return ticker_; }

    void SetSortColumn(HeadlineColumn column);

    [[nodiscard]] int Count() const { return static_cast<int>(rows_.size()); }
    [[nodiscard]] const HeadlineRecord& At(int row) const { return rows_[static_cast<std::size_t>(row)].record; }
    // The item of the stored headline with the record's key; -1 when it is not listed.
    [[nodiscard]] int FindItem(const HeadlineRecord& record) const;

    // Selects one item alone, makes it the caret and shows it; -1 selects none.
    void SelectItem(int row);
    // The caret headline when it is selected.
    [[nodiscard]] std::optional<HeadlineRecord> CaretHeadline() const;
    // The selected headlines in list order; at most `limit` (0: all), with a message naming the last one taken.
    [[nodiscard]] std::vector<HeadlineRecord> CollectSelected(int limit);

    // A headline that a download changed: its item is repainted, and shown again when it is the caret.
    void HeadlineChanged(const HeadlineRecord& record);

    void SetTagOfSelection(bool tagged);
    void DeleteSelected();
    // Next or previous article, from the caret; false when there is none.
    bool StepToArticle(bool forward, bool unreadOnly);
    // The next headline from the caret, in that direction, whose text (or article file) holds `text`.
    bool Find(const QString& text, bool down, bool matchCase, bool articles, bool fromNext);
    void StopFind() { stopFind_ = true; }

    // The widths of the columns as the settings keep them.
    void SetWidths(const std::vector<int>& widths);

signals:
    // The headline to show in the article pane; none when the list is empty or nothing is selected.
    void ShowHeadline(const std::optional<tickvane::news::HeadlineRecord>& record);
    // Enter was pressed in the list.
    void EnterPressed();
    void FindMatched(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] std::vector<shared::tagColumnInfo> Columns(const std::vector<int>& widths) const;
    [[nodiscard]] shared::ColumnCell Cell(int row, int column) const;
    void Sort();
    void ShowCaret();
    void MarkRead(int row);
    void ToggleTag(int row);
    [[nodiscard]] bool Rewrite(int row, const HeadlineRecord& record);

    HeadlineDatabase& database_;
    std::string ticker_;
    std::vector<StoredHeadline> rows_;
    HeadlineColumn sortColumn_ = HeadlineColumn::Date;
    bool ascending_ = true;
    bool stopFind_ = false;
};

}  // namespace tickvane::news
