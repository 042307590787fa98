/*
 * Lets the user browse the report of the last run and chart, hand on or print parts of it.
 * CReportDlg opens the descriptions and the reader, then draws its tickers and lines from these
 * two. Choosing a Source A ticker runs ShowTicker, which refills the list of lines and the
 * parallel vector shown_; the commands take the selected symbols from that vector, not from the
 * text on screen. Printing passes a PrintRequest from CPrintReportDlg to PrintReport, which writes
 * a file and starts another program on it. Callers must ask CanOpen before running CReportDlg,
 * since a failed opening leaves it without controls.
 */
#include "correlation/app/report_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <fmt/printf.h>

#include "correlation/app/boxes.h"
#include "marketdb/tasks/tic_task.h"
#include "platform/messages.h"
#include "platform/programs.h"
#include "platform/replacement_file.h"
#include "platform/token_list.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/controls/fmt_number_edit.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/program_requests.h"

namespace tickvane::correlation {
namespace {

using shared::ToQString;
using shared::ToStdString;

constexpr std::size_t kMostCharted = 12;
constexpr int kLongestTickerText = 901;

// The column heading is one string spaced with blanks, so it can only stand over its columns if
// heading and list share a font of equal letter widths.
QFont FixedFont() {
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

QListWidget* FixedList() {
    auto* list = new QListWidget;
    list->setFont(FixedFont());
    return list;
}

// The ends -1000 and 1000 are the same that CPrintReportDlg::accept uses for the open side of a
// range, so a change here must be made there too.
shared::CFmtNumberEdit* CorrelationEdit(int value) {
    auto* edit = new shared::CFmtNumberEdit;
    edit->SetFormat(marketdb::PriceFormat::Whole);
    edit->SetRange(-1000, 1000);
    edit->SetValue(value);
    return edit;
}

// Two check boxes: chart the Source A ticker, the selected Source B tickers, or both.
class CChartSelectedDlg : public QDialog {
public:
    CChartSelectedDlg(const std::string& sourceA, QWidget* parent) : QDialog(parent) {
        setWindowTitle(QStringLiteral("Chart Selected Tickers"));
        sourceA_ = new QCheckBox(ToQString(fmt::sprintf("Chart Source A Ticker %s.", sourceA)));
        sourceB_ = new QCheckBox(QStringLiteral("Chart Selected Source B Tickers."));
        sourceA_->setChecked(true);
        sourceB_->setChecked(true);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(sourceA_);
        layout->addWidget(sourceB_);
        layout->addWidget(shared::OkCancelButtons(*this));
        shared::FitCaption(*this);
    }
    // Keeps the dialog open while both boxes are clear, so after an accepted exec at least one of
    // SourceA and SourceB is true and Chart has something to send.
    void accept() override {
        if (!sourceA_->isChecked() && !sourceB_->isChecked()) {
            ErrorBox(this, "Nothing was selected to chart!");
            sourceB_->setFocus();
            return;
        }
        QDialog::accept();
    }
    [[nodiscard]] bool SourceA() const { return sourceA_->isChecked(); }
    [[nodiscard]] bool SourceB() const { return sourceB_->isChecked(); }

private:
    QCheckBox* sourceA_;
    QCheckBox* sourceB_;
};

// The settings of the run that made the report.
class CViewSettingsDlg : public QDialog {
public:
    CViewSettingsDlg(const std::vector<std::string>& lines, QWidget* parent) : QDialog(parent) {
        setWindowTitle(QStringLiteral("View Pairloom Settings"));
        auto* list = FixedList();
        for (const std::string& line : lines) list->addItem(ToQString(line));
        list->setMinimumWidth(list->fontMetrics().horizontalAdvance(QLatin1Char('X')) * 60);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(list);
        layout->addWidget(buttons);
    }
};

}  // namespace

// A failed opening returns before any control is made, and the control pointers stay null.
// Otherwise the order matters: selecting row 0 at the end fires ShowTicker, which by then needs
// caption_ from here, the lists from MakeLists and chart_ from MakeButtons.
CReportDlg::CReportDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Pairloom Report"));
    if (!OpenReport(parent)) return;
    MakeLists();
    auto* header = new QLabel(QStringLiteral(" corr. Source B  description"));
    header->setFont(FixedFont());
    caption_ = new QLabel;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Source A")));
    left->addWidget(tickers_);
    auto* right = new QVBoxLayout;
    right->addWidget(caption_);
    right->addWidget(header);
    right->addWidget(lines_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);
    layout->addLayout(MakeButtons());
    tickers_->setCurrentRow(0);
    tickers_->setFocus();
}

// The descriptions are opened first, and a failure there leaves reader_ empty as well, so CanOpen
// can judge both by reader_ alone. The messages hang on the parent because this dialog is not on
// screen yet.
bool CReportDlg::OpenReport(QWidget* parent) {
    descriptions_ = Descriptions::Open();
    if (!descriptions_) {
        ErrorBox(parent, "Unable to open Master Ticker List.");
        return false;
    }
    reader_ = ReportReader::Open();
    if (!reader_) {
        ErrorBox(parent, "Pairloom Report is empty.");
        return false;
    }
    return true;
}

// The tickers are added before currentRowChanged is connected, so filling the list cannot call
// ShowTicker while caption_ and chart_ are still null.
void CReportDlg::MakeLists() {
    tickers_ = FixedList();
    lines_ = FixedList();
    lines_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const int letter = lines_->fontMetrics().horizontalAdvance(QLatin1Char('X'));
    tickers_->setFixedWidth(letter * 12);
    lines_->setMinimumWidth(letter * 56);
    lines_->setMinimumHeight(letter * 30);
    for (const std::string& ticker : reader_->Tickers()) tickers_->addItem(ToQString(ticker));
    connect(tickers_, &QListWidget::currentRowChanged, this, &CReportDlg::ShowTicker);
    connect(lines_, &QListWidget::itemSelectionChanged, this,
            [this] { chart_->setEnabled(!lines_->selectedItems().isEmpty()); });
    connect(lines_, &QListWidget::itemDoubleClicked, this, &CReportDlg::Chart);
}

QVBoxLayout* CReportDlg::MakeButtons() {
    sort_ = new QPushButton(QStringLiteral("Sort In Ascending Order"));
    chart_ = new QPushButton(QStringLiteral("&Chart..."));
    auto* manager = new QPushButton(QStringLiteral("&Data Manager"));
    auto* settings = new QPushButton(QStringLiteral("&View Settings..."));
    auto* print = new QPushButton(QStringLiteral("&Print..."));
    auto* close = new QPushButton(QStringLiteral("Close"));
    sort_->setToolTip(QStringLiteral("Switches between descending and ascending order"));
    chart_->setToolTip(QStringLiteral("Charts the Source A ticker and the selected Source B tickers"));
    manager->setToolTip(QStringLiteral("Shows the selected Source B tickers in the ticker manager"));
    close->setDefault(true);
    connect(sort_, &QPushButton::clicked, this, &CReportDlg::SwitchOrder);
    connect(chart_, &QPushButton::clicked, this, &CReportDlg::Chart);
    connect(manager, &QPushButton::clicked, this, &CReportDlg::ShowInTickerManager);
    connect(settings, &QPushButton::clicked, this, &CReportDlg::ViewSettings);
    connect(print, &QPushButton::clicked, this, &CReportDlg::Print);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {sort_, chart_, manager, settings, print}) buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);
    return buttons;
}

CReportDlg::~CReportDlg() = default;

std::string CReportDlg::SelectedTicker() const {
    const QListWidgetItem* item = tickers_->currentItem();
    return item != nullptr ? ToStdString(item->text()) : std::string();
}

// Row n of lines_ stands for shown_[n], so the symbol is taken from the record and need not be cut
// out of the formatted line. Looping over shown_ also skips the row that says no correlation was
// kept, because shown_ is empty then. The result is in list order, whatever order the rows were
// clicked in.
std::vector<std::string> CReportDlg::SelectedPartners() const {
    std::vector<std::string> partners;
    for (std::size_t row = 0; row < shown_.size(); ++row) {
        if (lines_->item(static_cast<int>(row))->isSelected()) partners.push_back(shown_[row].symbol);
    }
    return partners;
}

// Runs on a change of ticker and after SwitchOrder. lines_ and shown_ are replaced together, one
// row for each correlation in the same order, since SelectedPartners relies on matching row
// numbers.
void CReportDlg::ShowTicker() {
    const std::string ticker = SelectedTicker();
    // Override cursors stack in Qt, so each set needs its restore; an early return added below
    // would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    caption_->setText(ToQString(fmt::sprintf("%s - %s", ticker, descriptions_->Of(ticker))));
    lines_->clear();
    shown_ = ticker.empty() ? std::vector<Correlation>() : reader_->Correlations(ticker, order_);
    for (const Correlation& correlation : shown_) {
        auto* item = new QListWidgetItem(ToQString(ReportLine(correlation, descriptions_->Of(correlation.symbol))));
        lines_->addItem(item);
    }
    // This row has no entry in shown_. Disabling the list keeps it from being selected or double
    // clicked.
    if (shown_.empty()) lines_->addItem(QStringLiteral("(no correlation kept for this ticker)"));
    lines_->setEnabled(!shown_.empty());
    chart_->setEnabled(false);
    QApplication::restoreOverrideCursor();
}

// The button names the order the next click will bring, not the present one: going from descending
// to ascending, it changes to "Sort In Descending Order". ShowTicker then reads the correlations
// again in the new order, which drops the selection.
void CReportDlg::SwitchOrder() {
    const bool descending = order_ == ReportOrder::Descending;
    order_ = descending ? ReportOrder::Ascending : ReportOrder::Descending;
    sort_->setText(descending ? QStringLiteral("Sort In Descending Order") : QStringLiteral("Sort In Ascending Order"));
    ShowTicker();
}

void CReportDlg::Chart() {
    const std::vector<std::string> partners = SelectedPartners();
    if (partners.empty()) {
        ErrorBox(this, "Nothing Was Selected");
        return;
    }
    const std::string sourceA = SelectedTicker();
    CChartSelectedDlg choose(sourceA, this);
    if (choose.exec() != QDialog::Accepted) return;
    std::vector<std::string> tickers;
    if (choose.SourceA() && !sourceA.empty()) tickers.push_back(sourceA);
    if (choose.SourceB()) {
        for (const std::string& partner : partners) {
            // Partners are taken from the top of the list, so when too many are selected the
            // current sort order decides which are dropped. With Source A already in, 15 selected
            // partners give 1 + 11 tickers, and the last 4 are left out without a message.
            if (tickers.size() >= kMostCharted) break;
            tickers.push_back(partner);
        }
    }
    std::string text;
    for (const std::string& ticker : tickers) text += ticker + ";";
    if (!text.empty()) text.pop_back();
    if (!shared::ChartTickers(text)) shared::ReportNotStarted(*this, "plotwise");
}

// With nothing selected the program is only started or brought forward; otherwise up to 12 symbols
// follow as a message. The Source A ticker is not sent, and unlike the text for Chart this one
// keeps its last semicolon, as in "AAA;BBB;".
void CReportDlg::ShowInTickerManager() {
    std::string text;
    std::size_t count = 0;
    for (const std::string& partner : SelectedPartners()) {
        if (count++ >= kMostCharted) break;
        text += partner + ";";
    }
    const bool started = text.empty()
                             ? shared::StartOrActivate("roster32")
                             : shared::StartOrActivateThenPost("roster32", platform::QORMSG_MANAGETICKERS, text);
    if (!started) shared::ReportNotStarted(*this, "roster32");
}

void CReportDlg::ViewSettings() {
    const auto setup = ReadParamFile();
    if (!setup) {
        ErrorBox(this, "Error - No Settings Found! Redo the Pairloom Report");
        return;
    }
    CViewSettingsDlg(DescribeSettings(*setup), this).exec();
}

void CReportDlg::Print() {
    const std::string selected = SelectedTicker();
    if (selected.empty()) return;
    CPrintReportDlg dialog(*reader_, selected, this);
    if (dialog.exec() != QDialog::Accepted) return;
    PrintRequest request = dialog.Request();
    // The print dialog does not ask for a sort order, so it is added here and the printout follows
    // the order on screen.
    request.order = order_;
    setEnabled(false);
    PrintReport(this, *reader_, *descriptions_, request);
    setEnabled(true);
}

CPrintReportDlg::CPrintReportDlg(ReportReader& reader, const std::string& selected, QWidget* parent)
    : QDialog(parent), reader_(reader) {
    setWindowTitle(QStringLiteral("Print Pairloom Correlations"));
    settings_ = new QCheckBox(QStringLiteral("Print S&ettings"));
    settings_->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeTickers(selected));
    layout->addWidget(MakeRange());
    layout->addWidget(settings_);
    layout->addWidget(shared::OkCancelButtons(*this));

    // Working in a field chooses its option.
    const auto choose = [this](QWidget* field, QRadioButton* option) {
        // The option button is the context object, so the connection ends when the button is
        // destroyed and qApp, which lives longer, cannot call into a closed dialog.
        connect(qApp, &QApplication::focusChanged, option, [field, option](QWidget*, QWidget* now) {
            if (now == field) option->setChecked(true);
        });
    };
    choose(typed_, byTyped_);
    choose(list_, bySelection_);
    choose(aboveValue_, above_);
    choose(belowValue_, below_);
    choose(lowTail_, tails_);
    choose(highTail_, tails_);
    typed_->setFocus();
}

// The ticker chosen in the report is both typed in and marked in the list, so either option starts
// from it. Radio buttons exclude one another within their parent, so the group box keeps these
// three apart from the range options.
QGroupBox* CPrintReportDlg::MakeTickers(const std::string& selected) {
    byTyped_ = new QRadioButton(QStringLiteral("&Ticker(s):"));
    bySelection_ = new QRadioButton(QStringLiteral("&Selected Ticker(s):"));
    all_ = new QRadioButton(QStringLiteral("&All Tickers"));
    typed_ = new QLineEdit(ToQString(selected));
    typed_->setMaxLength(kLongestTickerText);
    list_ = FixedList();
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const std::string& ticker : reader_.Tickers()) {
        list_->addItem(ToQString(ticker));
        if (ticker == selected) list_->item(list_->count() - 1)->setSelected(true);
    }
    byTyped_->setChecked(true);
    auto* tickers = new QGroupBox(QStringLiteral("Source A tickers"));
    auto* layout = new QGridLayout(tickers);
    layout->addWidget(byTyped_, 0, 0);
    layout->addWidget(typed_, 0, 1);
    layout->addWidget(bySelection_, 1, 0, Qt::AlignTop);
    layout->addWidget(list_, 1, 1);
    layout->addWidget(all_, 2, 0);
    return tickers;
}

QGroupBox* CPrintReportDlg::MakeRange() {
    allRange_ = new QRadioButton(QStringLiteral("All &Correlations"));
    above_ = new QRadioButton(QStringLiteral("Correlations >= "));
    below_ = new QRadioButton(QStringLiteral("Correlations <="));
    tails_ = new QRadioButton(QStringLiteral("Correlations <= or >="));
    aboveValue_ = CorrelationEdit(500);
    belowValue_ = CorrelationEdit(-500);
    lowTail_ = CorrelationEdit(-500);
    highTail_ = CorrelationEdit(500);
    above_->setChecked(true);
    auto* range = new QGroupBox(QStringLiteral("Range"));
    auto* layout = new QGridLayout(range);
    layout->addWidget(allRange_, 0, 0);
    layout->addWidget(above_, 1, 0);
    layout->addWidget(aboveValue_, 1, 1);
    layout->addWidget(below_, 2, 0);
    layout->addWidget(belowValue_, 2, 1);
    layout->addWidget(tails_, 3, 0);
    layout->addWidget(lowTail_, 3, 1);
    layout->addWidget(highTail_, 3, 2);
    return range;
}

// Collects into a local request and stores it only after the last check. Each refusal names the
// problem, moves the focus to the field concerned and returns, leaving the dialog open and
// request_ unchanged.
void CPrintReportDlg::accept() {
    PrintRequest request;
    request.withSettings = settings_->isChecked();
    if (byTyped_->isChecked()) {
        const std::vector<std::string> typed =
            marketdb::SplitTokens(platform::qortokcheck(ToStdString(typed_->text()), kSymbolWidth), kSymbolWidth);
        if (typed.empty()) {
            ErrorBox(this, "Error - No Valid Symbols Selected!");
            typed_->setFocus();
            return;
        }
        for (const std::string& symbol : typed) {
            // One unknown symbol refuses the whole request. The ticker put in the request is the
            // one FindTicker returned, not the text typed.
            const auto found = reader_.FindTicker(symbol);
            if (!found) {
                ErrorBox(this, fmt::sprintf("Error - Source A ticker %s Not Found!", symbol));
                typed_->setFocus();
                return;
            }
            request.tickers.push_back(*found);
        }
    } else if (bySelection_->isChecked()) {
        for (const QListWidgetItem* item : list_->selectedItems()) request.tickers.push_back(ToStdString(item->text()));
        if (request.tickers.empty()) {
            ErrorBox(this, "No Source A Ticker was selected!");
            list_->setFocus();
            return;
        }
    } else {
        request.allTickers = true;
    }
    // The options exclude one another, so at most one of these three tests holds; with All
    // Correlations none does and the range keeps the default of PrintRequest. The last member
    // marks the two-sided case: 500 for above gives {500, 1000, false}, -500 for below gives
    // {-1000, -500, false}, and the tails -500 and 500 give {-500, 500, true}.
    if (above_->isChecked()) request.range = {aboveValue_->GetShortValue(), 1000, false};
    if (below_->isChecked()) request.range = {-1000, belowValue_->GetShortValue(), false};
    if (tails_->isChecked()) {
        // Equal ends pass; only a high end under the low one is refused, such as low 200 with high
        // 100.
        if (highTail_->GetShortValue() < lowTail_->GetShortValue()) {
            ErrorBox(this, "Error - Lower Range is greater than the upper range!");
            lowTail_->setFocus();
            return;
        }
        request.range = {lowTail_->GetShortValue(), highTail_->GetShortValue(), true};
    }
    request_ = std::move(request);
    QDialog::accept();
}

void PrintReport(QWidget* parent, ReportReader& reader, Descriptions& descriptions, const PrintRequest& request) {
    const auto setup = ReadParamFile();
    // A missing parameter file is no error here: the report is then made with an empty list of
    // settings.
    const std::vector<std::string> settings = setup ? DescribeSettings(*setup) : std::vector<std::string>();
    const std::string text =
        PrintedReport(reader, request, settings, [&](std::string_view symbol) { return descriptions.Of(symbol); });
    const platform::Path path = PrintedReportPath();
    // The file is replaced before the text is tested for being empty, so after a request that
    // matches nothing it holds no lines of an earlier one.
    if (!platform::ReplaceFile(path, text)) {
        ErrorBox(parent, "Error - Unable to create printed report");
        return;
    }
    if (text.empty()) {
        ErrorBox(parent, "Nothing was in range for printing. Check your correlation ranges.");
        return;
    }
    if (!platform::ExecApplication("evlog32", {"/p", path.string(), "Pairloom Report"})) {
        shared::ReportNotStarted(*parent, "evlog32");
    }
}

// The lines are only to be read, so selection is off. The System Messages button leaves this
// dialog open, and OK, being the default, also answers Enter.
CSourceTickerErrorDlg::CSourceTickerErrorDlg(const std::vector<std::string>& lines, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Source Ticker Error"));
    auto* list = new QListWidget;
    for (const std::string& line : lines) list->addItem(ToQString(line));
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setMinimumWidth(list->fontMetrics().horizontalAdvance(QLatin1Char('X')) * 50);
    auto* messages = new QPushButton(QStringLiteral("&System Messages"));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    connect(messages, &QPushButton::clicked, this, [this] { StartOrShow(this, "evlog32"); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(messages);
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addLayout(buttons);
}

}  // namespace tickvane::correlation
