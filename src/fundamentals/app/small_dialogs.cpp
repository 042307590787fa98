/*
 * Holds the small dialogs that ask for a text, a list, a date or tickers, together with the hint
 * box. Their constructors fill the controls from arguments, the ini file or the existing lists,
 * and most of the work on the answer is done in accept() overrides, which call QDialog::accept()
 * only once the input passes. UserListNames() supplies the list names to the dialogs that offer
 * lists, and ComboName() brings a typed name into one form. The chart list dialog goes further: it
 * can delete a list, and on OK it has the charting program show the chosen one.
 */
#include "fundamentals/app/small_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <fmt/format.h>

#include "fundamentals/app/boxes.h"
#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/engine/strategy_checks.h"
#include "marketdb/calendar/date_text.h"
#include "marketdb/lists/list_name.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/tasks/months_back.h"
#include "marketdb/tickers/get_ticker.h"
#include "platform/home.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "shared/controls/box_placement.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/controls/fmt_date_edit.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/program_requests.h"

namespace tickvane::fundamentals {
namespace {

using shared::ToQString;
using shared::ToStdString;
// The longest list name that can be typed; ComboName() cuts to the same length.
constexpr int kListNameLength = 8;

// Trims before it cuts, so leading blanks do not use up the eight characters. Typing "  tech "
// gives TECH. Blank input gives an empty string, which CListNeededDlg::accept() refuses.
std::string ComboName(const QComboBox& combo) {
    return platform::ToUpper(ToStdString(combo.currentText().trimmed().left(kListNameLength)));
}

// The first member of a list that is a ticker of ours.
std::string FirstChartableMember(const std::string& list) {
    // A list that cannot be opened gives the same empty result as a list without a suitable
    // member, so the caller needs only one test.
    marketdb::UserList opened(list, platform::OpenMode::Read);
    if (opened.isBad()) return {};
    marketdb::NODEKEEPER node;
    for (bool more = opened.FirstChild(list, node); more; more = opened.NextChild(node)) {
        // A member counts only if it has a symbol, is active and has a ticker file. The cheap
        // tests come first, so the file lookup is skipped for the others.
        if (!node.symbol.empty() && node.active && marketdb::FindTickerFile(node.symbol)) return node.symbol;
    }
    return {};
}

}  // namespace

QStringList UserListNames() {
    QStringList names;
    for (const std::string& name : marketdb::AllListNames()) {
        // Names starting with '$' are not offered to the user. The test for an empty name must
        // come first, because front() on an empty string is undefined.
        if (!name.empty() && name.front() != '$') names.append(ToQString(name));
    }
    return names;
}

CInputDlg::CInputDlg(const QString& title, const QString& prompt, const QString& text, int limit, QWidget* parent)
    : QDialog(parent), edit_(new QLineEdit(this)) {
    setWindowTitle(title);
    edit_->setMaxLength(limit);
    edit_->setText(text.left(limit));
    // With the whole text selected, the first key typed replaces the proposal. SetCaretAtEnd() is
    // for callers who want the text to be continued instead.
    edit_->selectAll();
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(prompt, this);
    label->setBuddy(edit_);
    layout->addWidget(label);
    layout->addWidget(edit_);
    layout->addWidget(shared::OkCancelButtons(*this));
    shared::FitCaption(*this);
    shared::CentreOnOwner(*this, parent);
}

void CInputDlg::SetCaretAtEnd() {
    caretAtEnd_ = true;
    // Runs when the event loop next turns, so that it comes after the selection made in the
    // constructor and any made when the field takes the focus on showing. With edit_ as the
    // context object, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, edit_, [this] {
        edit_->deselect();
        edit_->setCursorPosition(static_cast<int>(edit_->text().size()));
    });
}

// Input of blanks alone comes back as an empty string.
std::string CInputDlg::Text() const {
    return ToStdString(edit_->text().trimmed());
}

CChartListDlg::CChartListDlg(const std::string& strategy, QWidget* parent)
    : QDialog(parent), lists_(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("Chart List"));
    // Each list is checked for being a tagged list, which can take a while with many lists, hence
    // the wait cursor. Every override needs its matching restore, so an early return must not be
    // put between the two.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList names;
    for (const QString& name : UserListNames()) {
        if (marketdb::ListIsATaggedList(ToStdString(name))) names.append(name);
    }
    QApplication::restoreOverrideCursor();
    names.sort(Qt::CaseInsensitive);
    lists_->addItems(names);
    hasLists_ = !names.isEmpty();
    const platform::IniFile settings(SettingsPath());
    // Candidates in order of preference: the list used last, the strategy's own, then the report
    // list of the scan file. The first one present in the box wins, so if the last list is gone,
    // the strategy's list is selected.
    const std::vector<std::string> candidates{settings.GetString("Preferences", "LastList").substr(0, 8), strategy,
                                              settings.GetString("ScanFile", "REPORTLIST")};
    // The fallback when no candidate is found; on an empty box it selects nothing.
    lists_->setCurrentRow(0);
    for (const std::string& candidate : candidates) {
        if (candidate.empty()) continue;
        // MatchFixedString compares the whole name without regard to case, so a stored "growth"
        // finds GROWTH.
        const auto found = lists_->findItems(ToQString(candidate), Qt::MatchFixedString);
        if (!found.isEmpty()) {
            lists_->setCurrentItem(found.front());
            break;
        }
    }
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Report &Lists:"), this);
    label->setBuddy(lists_);
    layout->addWidget(label);
    layout->addWidget(lists_);
    auto* buttons = shared::OkCancelButtons(*this);
    // ActionRole keeps the dialog open after a click, so several lists can be deleted in turn.
    auto* remove = buttons->addButton(QStringLiteral("&Delete List"), QDialogButtonBox::ActionRole);
    connect(remove, &QPushButton::clicked, this, &CChartListDlg::DeleteList);
    connect(lists_, &QListWidget::itemDoubleClicked, this, &CChartListDlg::accept);
    layout->addWidget(buttons);
    shared::FitCaption(*this);
    shared::CentreOnOwner(*this, parent);
    // The box belongs to the parent because this dialog is not on screen yet while its constructor
    // runs.
    if (!hasLists_) ErrorBox(parent, "No Report Lists were found!");
}

void CChartListDlg::DeleteList() {
    QListWidgetItem* item = lists_->currentItem();
    if (item == nullptr) return;
    // Copied now, because the item is destroyed below while the name is still needed for the file
    // and the message.
    const std::string name = ToStdString(item->text());
    QApplication::beep();
    if (!QuestionBox(this, fmt::format("Delete List {}?", name))) return;
    const int row = lists_->row(item);
    // takeItem() hands the item over to the caller, so it must be deleted here.
    delete lists_->takeItem(row);
    if (CanDeleteList(name)) {
        if (const auto path = marketdb::ListPath(name)) (void)platform::QOR_Delete(*path);
    }
    platform::PostQORMessage(platform::QORMSG_LISTCHANGED, name);
    // With nothing left to choose, the dialog closes as cancelled and accept() is not run.
    if (lists_->count() == 0) {
        ErrorBox(this, "You deleted the last list.  Returning to main menu!");
        reject();
        return;
    }
    // Selects the row above the deleted one: after row 3 it is row 2, after row 0 the new row 0.
    lists_->setCurrentRow(std::max(0, row - 1));
}

// Also reached by a double click on a list. Without a selected item it just closes.
void CChartListDlg::accept() {
    QListWidgetItem* item = lists_->currentItem();
    if (item != nullptr) {
        const std::string name = ToStdString(item->text());
        // The messages are posted only if the charting program could be started or shown. The list
        // goes first, then its first member with a ticker file; when there is none, the second
        // message is left out.
        if (StartOrShow(this, "plotwise")) {
            platform::PostQORMessage(platform::QORMSG_EXPLORELIST, name);
            if (const std::string first = FirstChartableMember(name); !first.empty()) {
                platform::PostQORMessage(platform::QORMSG_SHOWTICKER, first);
            }
        }
    }
    QDialog::accept();
}

CAddTickersDlg::CAddTickersDlg(QWidget* parent)
    : QDialog(parent), date_(new shared::CFmtDateEdit(this)), startDate_(marketdb::kNoDate) {
    setWindowTitle(QStringLiteral("Add Tickers to Master Ticker List"));
    const std::string stored = platform::SuiteProfile().GetString("Roster", "TkrFDate");
    const marketdb::BusinessDay day = stored.empty() ? marketdb::kNoDate : marketdb::str2bdate(stored);
    // A missing entry and one that does not parse both end as kNoDate, and the proposal is then 24
    // months before today.
    date_->SetDate(day == marketdb::kNoDate ? marketdb::DateNMonthsBack(marketdb::GetDosDate(), 24) : day);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("First &date of new tickers:"), date_);
    layout->addRow(shared::OkCancelButtons(*this));
    date_->setFocus();
    shared::FitCaption(*this);
    shared::CentreOnOwner(*this, parent);
}

// Bad input is replaced by a usable date before the refusal: no date becomes the 24-month
// proposal, a later date becomes today. Today itself is accepted, since only dates after it are
// refused. startDate_ stays kNoDate until a date has passed both tests.
void CAddTickersDlg::accept() {
    const marketdb::BusinessDay day = date_->GetDate();
    const marketdb::BusinessDay today = marketdb::GetDosDate();
    if (day == marketdb::kNoDate) {
        date_->SetDate(marketdb::DateNMonthsBack(today, 24));
        return Refuse(date_, "Error - Invalid Date!");
    }
    if (day > today) {
        date_->SetDate(today);
        return Refuse(date_, "Error - Date is greater than the current market date!");
    }
    startDate_ = day;
    QDialog::accept();
}

CBuildListDlg::CBuildListDlg(const std::string& strategy, int selectedItems, QWidget* parent)
    : QDialog(parent),
      strategy_(strategy),
      name_(new QComboBox(this)),
      all_(new QRadioButton(QStringLiteral("&All Symbols from Fundamental Report"), this)),
      selected_(new QRadioButton(QStringLiteral("&Selected Symbols from Fundamental Report "), this)),
      chart_(new QCheckBox(QStringLiteral("Chart &List after building"), this)) {
    setWindowTitle(QStringLiteral("Build List from Fundamental Report"));
    const platform::IniFile settings(SettingsPath());
    settings_ = ReadBuildListSettings(settings);
    name_->setEditable(true);
    name_->lineEdit()->setMaxLength(kListNameLength);
    name_->addItem(ToQString(settings_.listName));
    for (const QString& list : UserListNames()) {
        // The saved name is already the first entry and would otherwise appear twice. The
        // strategy's own name is not offered, though it can still be typed, so accept() passes
        // strategy_ to the name check. Both comparisons ignore case.
        if (list.compare(ToQString(strategy), Qt::CaseInsensitive) != 0 &&
            list.compare(ToQString(settings_.listName), Qt::CaseInsensitive) != 0) {
            name_->addItem(list);
        }
    }
    name_->setCurrentText(ToQString(settings_.listName));
    (selectedItems == 0 || settings_.doAll ? all_ : selected_)->setChecked(true);
    // Agrees with the choice above: with nothing selected in the report, "All" is ticked whatever
    // was saved, and this button cannot be picked. With three symbols selected and doAll saved as
    // off, "Selected" starts ticked.
    selected_->setEnabled(selectedItems > 0);
    chart_->setChecked(settings_.chartList);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Report List &name:"), name_);
    layout->addLayout(form);
    auto* group = new QGroupBox(QStringLiteral("Symbols"), this);
    auto* inGroup = new QVBoxLayout(group);
    inGroup->addWidget(all_);
    inGroup->addWidget(selected_);
    layout->addWidget(group);
    layout->addWidget(chart_);
    layout->addWidget(shared::OkCancelButtons(*this));
    shared::FitCaption(*this);
    shared::CentreOnOwner(*this, parent);
}

void CBuildListDlg::accept() {
    const std::string name = ComboName(*name_);
    // Puts the trimmed, upper-case form back into the box, so the user sees the name that is
    // checked and saved.
    name_->setCurrentText(ToQString(name));
    const BuildListCheck check = CheckBuildListName(name, strategy_);
    if (check.answer == BuildListAnswer::Refuse) return Refuse(name_, check.text);
    // An overwrite goes ahead only after a yes. A no returns to the name field with nothing saved.
    if (check.answer == BuildListAnswer::AskOverwrite && !QuestionBox(this, check.text)) {
        name_->setFocus();
        return;
    }
    // Set before the save, so after a failed write settings_ already holds the new choices while
    // the dialog stays open for another try.
    settings_.listName = name;
    settings_.doAll = all_->isChecked();
    settings_.chartList = chart_->isChecked();
    platform::IniFile settings(SettingsPath());
    if (!SaveBuildListSettings(settings, settings_)) {
        return Refuse(name_, "Unable to save the Build List settings in balsheet.ini.");
    }
    QDialog::accept();
}

CListNeededDlg::CListNeededDlg(const std::string& proposal, const std::string& displayName,
                               const std::string& strategyLine, QWidget* parent)
    : QDialog(parent), lists_(new QComboBox(this)) {
    setWindowTitle(ToQString(fmt::format("List Needed for {} Strategy", displayName)));
    lists_->setEditable(true);
    lists_->lineEdit()->setMaxLength(kListNameLength);
    lists_->addItems(UserListNames());
    const int found = lists_->findText(ToQString(proposal), Qt::MatchFixedString);
    // QORXXX is treated like an empty proposal. findText() gives -1 for a name that is not in the
    // box, so the names must be added before this search.
    if (!proposal.empty() && proposal != "QORXXX" && found >= 0) {
        lists_->setCurrentIndex(found);
    } else {
        lists_->setCurrentIndex(0);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ToQString("Strategy: " + strategyLine), this));
    auto* label =
        new QLabel(QStringLiteral("The strategy's fields are ranked against a list.  Choose the &list:"), this);
    label->setBuddy(lists_);
    layout->addWidget(label);
    layout->addWidget(lists_);
    layout->addWidget(shared::OkCancelButtons(*this));
    shared::FitCaption(*this);
    shared::CentreOnOwner(*this, parent);
}

// list_ takes its value before the test, so it holds an answer to rely on only after the dialog
// was accepted.
void CListNeededDlg::accept() {
    list_ = ComboName(*lists_);
    if (list_.empty()) return Refuse(lists_, "You must choose list!");
    QDialog::accept();
}

CRemoveTickersDlg::CRemoveTickersDlg(const std::string& tickers, QWidget* parent)
    : QDialog(parent), edit_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Remove Ticker(s) From Report"));
    // Set before the text, so a longer proposal is cut to 900 characters as well.
    edit_->setMaxLength(900);
    edit_->setText(ToQString(tickers));
    edit_->setMinimumWidth(360);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("&Tickers to remove (separate them with ';'):"), this);
    label->setBuddy(edit_);
    layout->addWidget(label);
    layout->addWidget(edit_);
    layout->addWidget(shared::OkCancelButtons(*this));
    shared::FitCaption(*this);
    shared::CentreOnOwner(*this, parent);
}

// Returned as typed, with blanks and separators; splitting at ';' is left to the caller.
std::string CRemoveTickersDlg::Tickers() const {
    return ToStdString(edit_->text());
}

// Blocks until the hint is closed, then returns whether the user asked not to see it again.
// Storing that answer is up to the caller, as CReportCodeDlg::accept() does.
bool ShowHint(QWidget* parent, const QString& caption, const QStringList& lines) {
    QDialog hint(parent);
    hint.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&hint);
    auto* text = new QLabel(lines.join(QLatin1Char('\n')), &hint);
    text->setWordWrap(true);
    text->setMinimumWidth(420);
    layout->addWidget(text);
    auto* never = new QCheckBox(QStringLiteral("No longer show this screen"), &hint);
    layout->addWidget(never);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &hint);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &hint, &QDialog::accept);
    layout->addWidget(buttons);
    shared::FitCaption(hint);
    shared::CentreOnOwner(hint, parent);
    hint.exec();
    // Read while `hint` still exists, since the check box is its child and is destroyed with it on
    // return. The tick counts however the box was closed, with OK or with Escape.
    return never->isChecked();
}

}  // namespace tickvane::fundamentals
