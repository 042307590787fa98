/*
 * Asks which stocks to print and how much about them, then writes the result to a text file and
 * passes that file on for printing. The dialog only gathers a PrintChoice; RunFundamentalsPrintout
 * takes it and does all checks, the collecting of text and the output. Choice() holds the user's
 * answer only after the dialog was accepted.
 */
#include "fundamentals/app/print_dlg.h"

#include <QApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "fundamentals/app/boxes.h"
#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/fund_tables.h"
#include "fundamentals/engine/printouts.h"
#include "shared/controls/box_placement.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/controls/gauge_progress_dlg.h"

namespace tickvane::fundamentals {

// With tickers selected the picker starts on the typed ones, without any on the list source.
// Adding the two radio buttons to the group box's layout makes that box their parent, and sharing
// a parent is what makes them exclude each other.
CPrintFundamentalsDlg::CPrintFundamentalsDlg(const std::string& tickers, const std::string& strategy, QWidget* parent)
    : QDialog(parent),
      ratings_(new QRadioButton(QStringLiteral("&Overall Fundamental Ratings"), this)),
      everything_(new QRadioButton(QStringLiteral("All Fundamental &Information"), this)),
      picker_(new TickerSourcePicker(QStringLiteral("All &Tickers"), QStringLiteral("All Tickers in &List:"),
                                     QStringLiteral("Ticker&s:"), false, tickers, this)) {
    setWindowTitle(QStringLiteral("Print Fundamental Information"));
    (void)strategy;
    ratings_->setChecked(true);
    picker_->Choose(tickers.empty() ? TickerSource::Kind::List : TickerSource::Kind::Typed);
    auto* layout = new QVBoxLayout(this);
    auto* items = new QGroupBox(QStringLiteral("Print"), this);
    auto* inItems = new QVBoxLayout(items);
    inItems->addWidget(ratings_);
    inItems->addWidget(everything_);
    layout->addWidget(items);
    auto* source = new QGroupBox(QStringLiteral("Stocks"), this);
    auto* inSource = new QVBoxLayout(source);
    inSource->addWidget(picker_);
    layout->addWidget(source);
    layout->addWidget(shared::OkCancelButtons(*this));
    shared::FitCaption(*this);
    shared::CentreOnOwner(*this, parent);
}

// When the picker yields no source the dialog stays open and choice_ keeps its former value.
void CPrintFundamentalsDlg::accept() {
    const auto source = picker_->Read(false, "Error - %s - You can only print fundamentals for a stock!");
    if (!source) return;
    choice_ = {ratings_->isChecked(), *source};
    QDialog::accept();
}

void RunFundamentalsPrintout(const PrintChoice& choice, QWidget* parent) {
    const platform::IniFile settings(SettingsPath());
    if (ReadSelectedFields(settings).fields.empty()) {
        return ErrorBox(parent, "No Fundamental fields have been selected.\nUnable to  Print!");
    }
    // The temporary FundData is opened just to test it and is closed again at the end of the
    // condition. The existence check comes first, so a missing file is never opened.
    if (!FundamentalFilesExist(kFundDataName) || FundData(platform::OpenMode::Read).isBad()) {
        return ErrorBox(parent, "Unable to open your Fundamental Data File!");
    }
    // Unlike the data file, the criteria file may be absent; it stops the printout only when it
    // exists but cannot be opened.
    if (FundamentalFilesExist(kFundCritName) && CritData(platform::OpenMode::Read).isBad()) {
        return ErrorBox(parent, "Unable to open your Fundamental Criteria File!");
    }
    // Declared outside the block because both outlive the progress box, which must be gone before
    // an error box or the printing follows.
    std::string text;
    bool canceled = false;
    {
        shared::CGaugeProgressDlg progress(parent, QStringLiteral("Printing Fundamental Information"));
        progress.Open();
        QApplication::setOverrideCursor(Qt::BusyCursor);
        if (const auto stocks = SourceStocks(choice.source, progress)) {
            text = FundamentalsText(*stocks, choice.ratingsOnly, settings, progress);
        }
        canceled = progress.Canceled();
        QApplication::restoreOverrideCursor();
    }
    // The file is written even after a cancel, with whatever text was collected; a cancel only
    // skips the printing below.
    if (!WritePrintout(kFundamentalsPrintout, text))
        return ErrorBox(parent, PrintoutNotWrittenText(kFundamentalsPrintout));
    if (!canceled && !PrintTextFile(kFundamentalsPrintout, "QOR Fundamental Data")) {
        ErrorBox(parent, "The message viewer evlog32, which prints the fundamental data, could not be started.");
    }
}

}  // namespace tickvane::fundamentals
