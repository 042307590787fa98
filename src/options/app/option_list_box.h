#pragma once

#include <string>
#include <vector>

#include "marketdb/calendar/days.h"
#include "options/engine/option_texts.h"
#include "shared/controls/column_list_box.h"

// The options of one underlying ticker, in six columns, sorted by a clicked column. Rows index a sorted array of the
// options; expired options show in red and inactive ones greyed.
namespace tickvane::options {

class COptionListBox : public shared::CColumnListBox {
    Q_OBJECT

public:
    explicit COptionListBox(QWidget* parent = nullptr);

    // Shows the options of `underlying`, read from the store, and selects the first.
    void LoadOptions(const std::string& underlying);
    // Shows these options; for what has read them already.
    void SetOptions(const std::string& underlying, std::vector<OptionDesc> options);
    [[nodiscard]] const std::string& Underlying() const { return underlying_; }

    [[nodiscard]] int OptionCount() const { return static_cast<int>(options_.size()); }
    [[nodiscard]] const OptionDesc& OptionAt(int row) const { return options_[static_cast<std::size_t>(row)]; }

    void SetSortColumn(OptionColumn column);

    // Selects the option of that symbol and year text, found by its place in the list rather than by the sort
    // order, and scrolls it to the top. False when the list has none.
    bool SelectOption(const std::string& symbolWithYear, bool deselectOthers);

    [[nodiscard]] std::vector<const OptionDesc*> SelectedOptions() const;
    // The names of the selected options, with their year texts or without.
    [[nodiscard]] std::vector<std::string> SelectedNames(bool withYear) const;

    // Today, against which options count as expired; the clock's by default.
    void SetToday(marketdb::BusinessDay today);

private:
    [[nodiscard]] shared::ColumnCell Cell(int row, int column) const;
    void Sort();

    std::string underlying_;
    std::vector<OptionDesc> options_;
    OptionColumn sortColumn_ = OptionColumn::Symbol;
    bool ascending_ = true;
    marketdb::BusinessDay today_;
};

}  // namespace tickvane::options
