/*
 * Lets the user choose where a command gets its stocks and turns that choice into a ticker list.
 * The radio buttons are themselves the state: Choose checks one, Kind reads it back, and
 * EnableControls lets the user edit just the control beside it. Read tests the input and returns a
 * TickerSource in which the member that belongs to its kind is filled. SourceStocks then expands
 * that source into tickers, so a caller runs Read first and stops if it returns nothing.
 */
#include "fundamentals/app/ticker_source.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <filesystem>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "fundamentals/app/boxes.h"
#include "fundamentals/app/scan_file_dlgs.h"
#include "fundamentals/app/small_dialogs.h"
#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/engine/clearing.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/ticker.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/token_list.h"
#include "shared/printing/qt_text.h"

namespace tickvane::fundamentals {

using shared::ToQString;
using shared::ToStdString;

// An empty vector and nullopt differ here: kind None gives an empty vector, while nullopt means
// that the tickers could not be read. Typed tickers are merely split, because Read has already
// looked each of them up.
std::optional<std::vector<std::string>> SourceStocks(const TickerSource& source, platform::Progress& progress) {
    switch (source.kind) {
        case TickerSource::Kind::Master:
            return MasterStocks();
        case TickerSource::Kind::List:
            return ListStocks(source.list);
        case TickerSource::Kind::Typed:
            return platform::qortok(source.tickers);
        case TickerSource::Kind::ScanFile:
            return ScanFileStocks(source.scanFile, progress);
        case TickerSource::Kind::None:
            break;
    }
    return std::vector<std::string>{};
}

TickerSourcePicker::TickerSourcePicker(const QString& allTickers, const QString& inList, const QString& typed,
                                       bool scanFiles, const std::string& tickers, QWidget* parent)
    : QWidget(parent),
      master_(new QRadioButton(allTickers, this)),
      list_(new QRadioButton(inList, this)),
      typed_(new QRadioButton(typed, this)),
      scan_(new QRadioButton(QStringLiteral("All Stocks in Sc&an File"), this)),
      lists_(new QComboBox(this)),
      tickers_(new QLineEdit(this)),
      scanFile_(new ScanFilePicker(this)) {
    // The group gives one buttonToggled signal for the four buttons. It fires for the button that
    // goes off as well as for the one that goes on, so EnableControls must work from the present
    // state and not from the signal's arguments.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* radio : {master_, list_, typed_, scan_}) group->addButton(radio);
    lists_->setEditable(true);
    lists_->addItems(UserListNames());
    const platform::IniFile settings(SettingsPath());
    std::string list = settings.GetString("RankFields", "LIST");
    // The list named in the suite profile serves as the default while the fundamentals settings
    // name none.
    if (list.empty()) list = platform::SuiteProfile().GetString("Roster", "List");
    lists_->setCurrentText(ToQString(list));
    tickers_->setMaxLength(900);
    tickers_->setText(ToQString(tickers));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(master_, 0, 0, 1, 2);
    layout->addWidget(list_, 1, 0);
    layout->addWidget(lists_, 1, 1);
    layout->addWidget(typed_, 2, 0);
    layout->addWidget(tickers_, 2, 1);
    layout->addWidget(scan_, 3, 0);
    layout->addWidget(scanFile_, 3, 1);
    layout->setColumnStretch(1, 1);
    // The scan-file controls are hidden, not left out, so Kind and EnableControls can use their
    // pointers without a null test.
    scan_->setVisible(scanFiles);
    scanFile_->setVisible(scanFiles);
    connect(group, &QButtonGroup::buttonToggled, this, &TickerSourcePicker::EnableControls);
    // No button is checked yet, so this call disables the list box, the ticker box and the
    // scan-file picker until a choice is made.
    EnableControls();
}

// None leaves a button that is already checked as it is. The closing EnableControls also covers
// the case where the button was checked before and no toggle signal comes.
void TickerSourcePicker::Choose(TickerSource::Kind kind) {
    switch (kind) {
        case TickerSource::Kind::Master:
            master_->setChecked(true);
            break;
        case TickerSource::Kind::List:
            list_->setChecked(true);
            break;
        case TickerSource::Kind::Typed:
            typed_->setChecked(true);
            break;
        case TickerSource::Kind::ScanFile:
            scan_->setChecked(true);
            break;
        case TickerSource::Kind::None:
            break;
    }
    EnableControls();
}

TickerSource::Kind TickerSourcePicker::Kind() const {
    if (master_->isChecked()) return TickerSource::Kind::Master;
    if (list_->isChecked()) return TickerSource::Kind::List;
    if (typed_->isChecked()) return TickerSource::Kind::Typed;
    if (scan_->isChecked()) return TickerSource::Kind::ScanFile;
    return TickerSource::Kind::None;
}

void TickerSourcePicker::EnableControls() {
    lists_->setEnabled(list_->isChecked());
    tickers_->setEnabled(typed_->isChecked());
    scanFile_->setEnabled(scan_->isChecked());
}

// Stops at the first input that fails. The method is const, yet it rewrites the ticker box and can
// save the scan-file name in the settings.
std::optional<TickerSource> TickerSourcePicker::Read(bool writable, std::string_view notAStock) const {
    TickerSource source;
    source.kind = Kind();
    switch (source.kind) {
        case TickerSource::Kind::List:
            // The spaces go before the cut to eight characters: " mylist01x" becomes "MYLIST01".
            // Only an empty name is refused here.
            source.list = platform::ToUpper(ToStdString(lists_->currentText().trimmed().left(8)));
            if (source.list.empty()) {
                Refuse(lists_, "Error - No List Selected!");
                return std::nullopt;
            }
            break;
        case TickerSource::Kind::Typed: {
            source.tickers = platform::ToUpper(platform::qortokcheck(ToStdString(tickers_->text()), 8));
            // The checked text goes back into the box before the tickers are looked up, so the
            // user sees the same symbols that a refusal names.
            tickers_->setText(ToQString(source.tickers));
            if (source.tickers.empty()) {
                Refuse(tickers_, "Error - No Valid Symbols Entered!");
                return std::nullopt;
            }
            for (const std::string& symbol : platform::qortok(source.tickers)) {
                const auto ticker =
                    marketdb::GetTicker(symbol, writable ? platform::OpenMode::ReadWrite : platform::OpenMode::Read);
                if (!ticker) {
                    Refuse(tickers_, fmt::format("Error - {} Not Found!", symbol));
                    return std::nullopt;
                }
                if (ticker->GetClass() != marketdb::ClassType::Stock) {
                    // The caller's text is used as a printf format, so its one conversion must be
                    // the %s for the symbol.
                    Refuse(tickers_, fmt::sprintf(std::string(notAStock), symbol));
                    return std::nullopt;
                }
                // Asking for ReadWrite does not prove that it was granted: the ticker can come
                // back in another mode.
                if (writable && ticker->GetMode() != platform::OpenMode::ReadWrite) {
                    Refuse(tickers_,
                           fmt::format("Cannot cannot change status codes for {}.\nSymbol is Read Only!", symbol));
                    return std::nullopt;
                }
            }
            break;
        }
        case TickerSource::Kind::ScanFile: {
            source.scanFile = scanFile_->File();
            // With an error code, a path that cannot be examined counts as not found instead of
            // throwing.
            std::error_code error;
            if (!std::filesystem::is_regular_file(source.scanFile, error)) {
                Refuse(scanFile_->Edit(), fmt::format("Scan File:\n{}\nnot found!", source.scanFile.string()));
                return std::nullopt;
            }
            // The file name is remembered once the file is known to exist. A failure to save it is
            // ignored, since the source itself is complete.
            platform::IniFile settings(SettingsPath());
            (void)settings.Set("ScanFile", "FileName", source.scanFile.string());
            break;
        }
        case TickerSource::Kind::Master:
        case TickerSource::Kind::None:
            break;
    }
    return source;
}

}  // namespace tickvane::fundamentals
