/*
 * Collects what to clear in a dialog and then does the work after the dialog has closed. The
 * dialog's accept() copies the boxes and the ticker source into members, and RunClearFundamentals
 * reads them only after an accepted exec. Compaction comes first because its outcome can make part
 * of the clearing needless. Each stage has its own progress box, which the engine functions
 * receive.
 */
#include "fundamentals/app/clear_dlgs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QMessageBox>
#include <QVBoxLayout>

#include <fmt/format.h>

#include "fundamentals/app/boxes.h"
#include "fundamentals/data/balsheet_settings.h"
#include "shared/controls/box_placement.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/controls/gauge_progress_dlg.h"
#include "shared/printing/qt_text.h"

namespace tickvane::fundamentals {
namespace {

using shared::ToQString;

// The warning before compaction; No has the focus.
bool ConfirmCompaction(QWidget* parent, const std::string& displayName) {
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("Compact Database"),
        ToQString(fmt::format("Compacting the fundamental database will:\n\n"
                              "1) Delete the fundamental data of tickers that are inactive or not stocks.\n"
                              "2) Delete any fundamental data which is not a {}\n"
                              "3) Delete the values of fields that the current strategy does not follow.\n\n"
                              "Do you wish to continue?",
                              displayName)),
        QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    QApplication::beep();
    return box.exec() == QMessageBox::Yes;
}

}  // namespace

CClearFundamentalsDlg::CClearFundamentalsDlg(const std::string& tickers, QWidget* parent)
    : QDialog(parent),
      fundamentals_(new QCheckBox(QStringLiteral("Clear &Fundamental Information"), this)),
      codes_(new QCheckBox(QStringLiteral("Clear &User Report Codes"), this)),
      ranks_(new QCheckBox(QStringLiteral("Clear &Ranks and Fundamental Ratings"), this)),
      compactBox_(new QCheckBox(QStringLiteral("&Compact the entire Fundamental Database"), this)),
      picker_(nullptr) {
    setWindowTitle(QStringLiteral("Clear Fundamentals"));
    const platform::IniFile settings(SettingsPath());
    fieldSet_ = settings.GetString("SelectedFields", "fieldstype", "MARKETGUIDE");
    // Built here and not in the initialiser list, because the picker needs the field set that has
    // just been read from the settings.
    picker_ = new TickerSourcePicker(QStringLiteral("All Stocks in &Master Ticker List"),
                                     QStringLiteral("All Stocks in &List:"), QStringLiteral("&Selected Stocks:"),
                                     fieldSet_ == "PROSEARCH", tickers, this);
    auto* layout = new QVBoxLayout(this);
    auto* tasks = new QGroupBox(QStringLiteral("Tasks"), this);
    auto* inTasks = new QVBoxLayout(tasks);
    for (QCheckBox* box : {fundamentals_, codes_, ranks_, compactBox_}) inTasks->addWidget(box);
    layout->addWidget(tasks);
    auto* source = new QGroupBox(QStringLiteral("Stocks"), this);
    auto* inSource = new QVBoxLayout(source);
    inSource->addWidget(picker_);
    layout->addWidget(source);
    layout->addWidget(shared::OkCancelButtons(*this));
    shared::FitCaption(*this);
    shared::CentreOnOwner(*this, parent);
}

// Every refusal returns before QDialog::accept(), which keeps the dialog open with its boxes as
// they were. The choices are read again at each OK, so values left by a refused attempt do no
// harm.
void CClearFundamentalsDlg::accept() {
    choices_ = {fundamentals_->isChecked(), codes_->isChecked(), ranks_->isChecked()};
    compact_ = compactBox_->isChecked();
    if (compact_ && !ConfirmCompaction(this, DisplayName(SourceLetter(fieldSet_)))) {
        compactBox_->setFocus();
        return;
    }
    const bool clears = choices_.fundamentals || choices_.codes || choices_.ranks;
    if (!clears && !compact_) return Refuse(fundamentals_, "Error - You Must Choose a Task!");
    // Compaction works on the whole database and needs no stocks, so it alone may go without a
    // source. If a source is chosen, it is read and checked below even when only compaction is
    // ticked.
    if (picker_->Kind() == TickerSource::Kind::None) {
        if (clears) return Refuse(picker_->FirstRadio(), "Error - You Must Choose a Source!");
        source_ = {};
        QDialog::accept();
        return;
    }
    const auto source = picker_->Read(choices_.codes, "Error - %s is not a stock.");
    // An empty result means that the source could not be read as chosen; the dialog then stays
    // open.
    if (!source) return;
    source_ = *source;
    QDialog::accept();
}

void RunClearFundamentals(const std::string& tickers, QWidget* parent) {
    CClearFundamentalsDlg dialog(tickers, parent);
    if (dialog.exec() != QDialog::Accepted) return;
    ClearChoices choices = dialog.Choices();
    if (dialog.Compact()) {
        shared::CGaugeProgressDlg progress(parent, QStringLiteral("Compacting Fundamental Database"));
        progress.Open();
        QApplication::setOverrideCursor(Qt::BusyCursor);
        const CompactOutcome outcome = CompactFundamentals(progress);
        QApplication::restoreOverrideCursor();
        // A compaction that failed or was refused ends the command, so nothing is cleared after
        // it.
        if (outcome == CompactOutcome::Failed || outcome == CompactOutcome::Refused) {
            QApplication::beep();
            return;
        }
        // The compaction has already removed this data. With all three tasks ticked, only the
        // report codes are left to clear; with only fundamentals and ranks ticked, the next test
        // ends the command.
        if (outcome == CompactOutcome::ClearedAll) choices.fundamentals = choices.ranks = false;
    }
    if (!choices.fundamentals && !choices.codes && !choices.ranks) return;
    shared::CGaugeProgressDlg progress(parent, QStringLiteral("Clearing Fundamental Information"));
    progress.Open();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const auto stocks = SourceStocks(dialog.Source(), progress);
    // Without a stock list nothing is cleared, since the second operand is not evaluated.
    const bool cleared = stocks && ClearFundamentals(choices, *stocks, progress);
    QApplication::restoreOverrideCursor();
    progress.close();
    // The error box is kept for a clearing that failed by itself: a missing stock list or a cancel
    // ends with the beep alone. The override cursor is restored before this point, so the box
    // shows the normal one.
    if (stocks && !cleared && !progress.Canceled()) ErrorBox(parent, "Unable to open your Fundamental Data File!");
    QApplication::beep();
}

}  // namespace tickvane::fundamentals
