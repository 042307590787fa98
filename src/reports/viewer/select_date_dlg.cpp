/*
 * Fills a list with the dates that the database returns for a code, then writes the picked one
 * back. The constructor does the reading and accept does the storing, both through the market log
 * database.
 */
#include "reports/viewer/select_date_dlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "reports/db/date_recordsets.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/printing/qt_text.h"

namespace tickvane::reports::viewer {
namespace {

constexpr int kWidthInLetters = 44;

}  // namespace

CSelectDateDlg::CSelectDateDlg(int code, db::CRptDatabases& databases, QWidget* parent)
    : QDialog(parent), databases_(databases), dates_(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("Select Date"));
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('X')) * kWidthInLetters);
    auto* buttons = shared::OkCancelButtons(*this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dates_);
    layout->addWidget(buttons);
    // QDialog::accept is virtual, so a double-click runs the override below and stores the date
    // too.
    connect(dates_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    std::vector<std::string> dates;
    db::CSelectDatesSet set;
    set.SetDatabase(databases_.GetMarketLogDb());
    (void)set.FillDateList(databases_.GetShowErrors(), dates, code);
    for (const std::string& date : dates) dates_->addItem(shared::ToQString(date));
    if (dates_->count() > 0) dates_->setCurrentRow(0);
    ok_->setEnabled(dates_->count() > 0);
}

// The dialog stays open when no row is current or the store does not return Ok, so acceptance
// means that the date was stored. chosen_ is set before the store, so it counts only after
// acceptance.
void CSelectDateDlg::accept() {
    const QListWidgetItem* item = dates_->currentItem();
    if (item == nullptr) return;
    chosen_ = shared::ToStdString(item->text());
    db::CSelectedDate selected;
    selected.SetDatabase(databases_.GetMarketLogDb());
    if (selected.StoreDate(databases_.GetShowErrors(), chosen_) != db::Status::Ok) return;
    QDialog::accept();
}

}  // namespace tickvane::reports::viewer
