#pragma once

#include <QDialog>
#include <QString>
#include <span>
#include <string>
#include <vector>

#include "shared/controls/column_list_box.h"

class QLineEdit;

// The list of tickers that a program's pane offers to pick from, in two columns, symbol and description. Its owner
// decides which tickers it holds (those with options, the stocks of a list) and hands them over whole; the list sorts
// them by a clicked column and finds a ticker as its letters are typed.
namespace tickvane::shared {

struct TickerItem {
    std::string symbol;
    std::string description;
};

// "Search for ticker:", taking at most `maxLength` characters.
class CTickerSearchDlg : public QDialog {
    Q_OBJECT

public:
    CTickerSearchDlg(QWidget* parent, int maxLength, const QString& first);

    [[nodiscard]] QString Text() const;
    [[nodiscard]] QLineEdit& Edit() { return *edit_; }

private:
    QLineEdit* edit_;
};

class CTickerListBox : public CColumnListBox {
    Q_OBJECT

public:
    enum class Column { Symbol, Description };
    static constexpr int kSearchSymbolLength = 8;

    // `searchLength` is the most that the Search dialog takes.
    explicit CTickerListBox(QWidget* parent = nullptr, int searchLength = kSearchSymbolLength);

    // Replaces the tickers, sorted as the list is, and selects the first.
    void SetTickers(std::vector<TickerItem> tickers);
    [[nodiscard]] int TickerCount() const { return static_cast<int>(tickers_.size()); }
    [[nodiscard]] const TickerItem& TickerAt(int row) const { return tickers_[static_cast<std::size_t>(row)]; }

    // The same column again turns the order round; another sorts ascending by it.
    void SetSortColumn(Column column);

    // Selects the ticker of that symbol, else the first whose symbol sorts after it, and scrolls it to the top.
    // Nothing changes when no listed ticker qualifies. False then.
    bool FindTicker(const QString& text, bool deselectOthers);

    // The selected tickers in list order.
    [[nodiscard]] std::vector<std::string> SelectedTickers() const;
    // The one selected ticker, empty unless exactly one is.
    [[nodiscard]] std::string SelectedTicker() const;
    // The ticker under the caret when it is selected, else empty.
    [[nodiscard]] std::string CaretTicker() const;

    // The dialog of the last search by typing while it is open, for tests.
    [[nodiscard]] CTickerSearchDlg* SearchDialog() const { return search_; }

signals:
    // The caret moved or the selection changed: the caret's ticker when it is selected, else empty.
    void CaretTickerChanged(const QString& ticker);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Sort();
    void SelectRow(int row, bool deselectOthers);

    std::vector<TickerItem> tickers_;
    Column sortColumn_ = Column::Symbol;
    bool ascending_ = true;
    int searchLength_;
    CTickerSearchDlg* search_ = nullptr;
};

// Orders two tickers as the list does: by description or by symbol, without regard to case, ties by symbol.
[[nodiscard]] int CompareTickers(const TickerItem& a, const TickerItem& b, CTickerListBox::Column column,
                                 bool ascending);

}  // namespace tickvane::shared
