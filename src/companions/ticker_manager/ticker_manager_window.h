#pragma once

#include <QMainWindow>
#include <string>
#include <vector>

#include "companions/ticker_manager/engine/ticker_roster.h"
#include "platform/messages.h"

class QLabel;
class QStackedWidget;

namespace tickvane::shared {
class CColumnListBox;
class MessageReceiver;
}  // namespace tickvane::shared

namespace tickvane::companions {

// Lists the master table, sorted by any column, sets tickers active or inactive, and makes groups and sectors from
// a group file. Other programs hand it tickers to select.
class TickerManagerWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit TickerManagerWindow(shared::MessageReceiver& messages, QWidget* parent = nullptr);

    // Reads the master table again, keeping the order and the selected tickers.
    void Reload();
    // Selects the tickers that `text` names (';' between them) and shows the first.
    void SelectTickers(const std::string& text);
    // Sets the selected tickers active or inactive.
    void SetSelectedActive(bool active);
    // Asks for a group file and makes its groups.
    void MakeGroups();
    // Makes the groups of this file, and tells the user how it went.
    void MakeGroupsFrom(const platform::Path& file);
    void SortBy(int column);

    [[nodiscard]] shared::CColumnListBox& List() const { return *list_; }
    [[nodiscard]] const std::vector<marketdb::SymDesc>& Rows() const { return rows_; }
    [[nodiscard]] std::vector<std::string> SelectedSymbols() const;

private:
    void CreateActions();
    void OnMessage(const platform::QORMessage& message);
    void ShowCount();

    shared::CColumnListBox* list_;
    QLabel* empty_;
    QStackedWidget* pages_;
    QLabel* count_;
    std::vector<marketdb::SymDesc> rows_;
    RosterColumn sortColumn_ = RosterColumn::Symbol;
    bool ascending_ = true;
};

}  // namespace tickvane::companions
