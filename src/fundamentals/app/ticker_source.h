#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/progress.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace tickvane::fundamentals {

class ScanFilePicker;

// The stocks that a command works on: the master table, a user list, typed tickers, or a scan file's.
struct TickerSource {
    enum class Kind { None, Master, List, Typed, ScanFile };
    Kind kind = Kind::None;
    std::string list;
    std::string tickers;  // ';'-separated, checked
    platform::Path scanFile;
};

// The tickers of a source, as active stocks; nothing with the message given when they cannot be read.
[[nodiscard]] std::optional<std::vector<std::string>> SourceStocks(const TickerSource& source,
                                                                   platform::Progress& progress);

// The radio buttons of the choice with the controls that each enables.
class TickerSourcePicker : public QWidget {
    Q_OBJECT

public:
    // `allTickers` names the master-table choice; the scan-file choice shows only with `scanFiles`.
    TickerSourcePicker(const QString& allTickers, const QString& inList, const QString& typed, bool scanFiles,
                       const std::string& tickers, QWidget* parent);
    void Choose(TickerSource::Kind kind);
    [[nodiscard]] TickerSource::Kind Kind() const;
    // The source as chosen, or nothing after a refusal that put the focus on the control concerned. Typed tickers
    // must be stocks (`notAStock` says so, with %s for the ticker), and `writable` when their files are written.
    [[nodiscard]] std::optional<TickerSource> Read(bool writable, std::string_view notAStock) const;
    [[nodiscard]] QRadioButton* FirstRadio() const { return master_; }

private:
    void EnableControls();

    QRadioButton* master_;
    QRadioButton* list_;
    QRadioButton* typed_;
    QRadioButton* scan_;
    QComboBox* lists_;
    QLineEdit* tickers_;
    ScanFilePicker* scanFile_;
};

}  // namespace tickvane::fundamentals
