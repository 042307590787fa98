/*
 * Moves fundamental fields between an available and a selected list, and loads, saves, prints and
 * deletes the named strategies that keep such a selection. The pair of lists in lists_ is the
 * working state: commands change it first, then ShowLists rebuilds both widgets from it and
 * ShowStrategy refreshes the name, captions and buttons. Choosing a strategy, changing the source
 * and importing a scan file pass through AskToSave before they replace anything. CSaveStrategyDlg
 * checks the name and writes the strategy file, while CStrategiesDlg picks a stored one and
 * settles the list it is ranked against. Edits set modified_, and accept writes the final
 * selection to the settings file.
 */
#include "fundamentals/app/specify_strategy_dlg.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <fmt/format.h>

#include "fundamentals/app/boxes.h"
#include "fundamentals/app/criteria_dlgs.h"
#include "fundamentals/app/scan_file_dlgs.h"
#include "fundamentals/app/settings_dlgs.h"
#include "fundamentals/app/small_dialogs.h"
#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/fund_tables.h"
#include "fundamentals/data/report_file.h"
#include "fundamentals/engine/printouts.h"
#include "fundamentals/engine/strategy_checks.h"
#include "fundamentals/engine/strategy_file.h"
#include "marketdb/lists/list_name.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/get_ticker.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "shared/controls/box_placement.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/printing/qt_text.h"

namespace tickvane::fundamentals {
namespace {

using shared::ToQString;
using shared::ToStdString;

// Section of the settings that holds one switch for each hint. A missing key counts as 1, so a
// hint appears until the user ticks it away and "0" is stored.
constexpr std::string_view kHints = "HintSettings";
constexpr std::string_view kNoStrategy = "(no strategy selected)";

// Makes either of the two field lists. Rows are preformatted text, so a fixed font keeps their
// columns in line, and extended selection lets several fields move at once.
QListWidget* FieldList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    list->setFont(fixed);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The horizontal scroll bar is off, so the width itself must hold a line: 48 characters, plus
    // the vertical scroll bar and a few pixels for the frame.
    list->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(48, QLatin1Char('M'))) +
                          list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
    list->setMinimumHeight(QFontMetrics(fixed).height() * 16);
    return list;
}

enum class Toward { Selected, Available };

// One or two arrow heads pointing the way the fields go, in `colour`.
QPixmap ArrowPicture(Toward toward, int heads, const QColor& colour, qreal ratio) {
    // These sizes are logical pixels and must agree with the icon size set in MoveButton, or the
    // picture would be scaled.
    constexpr int kWidth = 28;
    constexpr int kHeight = 16;
    constexpr qreal kHead = 9;
    // The pixmap gets ratio times as many pixels, 56 by 32 at a ratio of 2. Setting the ratio
    // before the painter starts lets the drawing below stay in logical units.
    QPixmap picture(QSize(kWidth, kHeight) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const qreal span = kHead * heads;
    // Centres the row of heads. With two heads the span is 18, so left is 5 and the heads cover 5
    // to 14 and 14 to 23; a single head covers 9.5 to 18.5.
    const qreal left = (kWidth - span) / 2;
    for (int head = 0; head < heads; ++head) {
        const qreal from = left + kHead * head;
        // A head occupies the same strip whichever way it points; only the flat side and the tip
        // change places. In the strip 5 to 14, Selected puts the tip at 14 and Available puts it
        // at 5.
        const qreal back = toward == Toward::Selected ? from : from + kHead;
        const qreal tip = toward == Toward::Selected ? from + kHead : from;
        const QPointF points[] = {{back, 2}, {tip, kHeight / 2.0}, {back, kHeight - 2.0}};
        painter.drawPolygon(points, 3);
    }
    return picture;
}

// The move buttons show pictures: dark while they can move something, greyed while they cannot.
QToolButton* MoveButton(QWidget* parent, Toward toward, int heads, const QString& text, const QString& tip) {
    auto* button = new QToolButton(parent);
    // Colours and pixel ratio are read once, when the button is made, and are fixed in the
    // pictures from then on.
    const QPalette& palette = button->palette();
    const qreal ratio = button->devicePixelRatioF();
    QIcon icon;
    icon.addPixmap(ArrowPicture(toward, heads, palette.color(QPalette::Active, QPalette::ButtonText), ratio),
                   QIcon::Normal);
    // With a picture of its own for the disabled state, the icon does not fall back on the greyed
    // version that Qt would derive from the normal one.
    icon.addPixmap(ArrowPicture(toward, heads, palette.color(QPalette::Disabled, QPalette::ButtonText), ratio),
                   QIcon::Disabled);
    button->setIcon(icon);
    button->setIconSize(QSize(28, 16));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setText(text);  // read by screen readers
    button->setToolTip(tip);
    return button;
}

// The report file and list that a strategy made, and whether the user wants them gone; then deletes them. A list
// that holds groups or sectors, or that a market uses, is never deleted.
void OfferToDeleteProducts(QWidget* parent, const std::string& strategy) {
    // Both answers are taken before the question, because its wording depends on them and the
    // deletions below must match what the user was asked about. A list that is not a tagged list
    // counts as absent here.
    const bool report = platform::QOR_Access(ReportFilePath(strategy));
    const bool list = marketdb::ListExists(strategy) && marketdb::ListIsATaggedList(strategy);
    if (!report && !list) return;
    std::string question = fmt::format("Your previous strategy ({}) created a", strategy);
    if (report) question += " Fundamental Report";
    if (report && list) question += " and a ";
    if (list) question += " List.\n";
    if (report && !list) question += ".\n";
    question += report && list ? " Would you like to delete them?" : " Would you like to delete it?";
    question += "  Press F1 for help.";
    if (!QuestionBox(parent, question, true)) return;
    if (report) (void)platform::QOR_Delete(ReportFilePath(strategy));
    // CanDeleteList has the last word even after a yes, so the report can go while the list stays.
    if (list && CanDeleteList(strategy)) {
        if (const auto path = marketdb::ListPath(strategy)) (void)platform::QOR_Delete(*path);
    }
    platform::PostQORMessage(platform::QORMSG_LISTCHANGED, strategy);
}

}  // namespace

// Builds the dialog in a fixed order: the service decides the field set, the field set decides
// which fields and strategy file are read, and only then are the widgets laid out, connected and
// filled. A failed service check ends construction early, without layout or connections.
CSpecifyStrategyDlg::CSpecifyStrategyDlg(QWidget* parent)
    : QDialog(parent),
      label_(new QLabel(this)),
      nameText_(new QLabel(this)),
      descriptionText_(new QLabel(this)),
      available_(FieldList(this)),
      selected_(FieldList(this)),
      select_(MoveButton(this, Toward::Selected, 1, QStringLiteral("Select"),
                         QStringLiteral("Select the highlighted fields"))),
      selectAll_(
          MoveButton(this, Toward::Selected, 2, QStringLiteral("Select all"), QStringLiteral("Select every field"))),
      deselect_(MoveButton(this, Toward::Available, 1, QStringLiteral("Take back"),
                           QStringLiteral("Take the highlighted fields back"))),
      deselectAll_(MoveButton(this, Toward::Available, 2, QStringLiteral("Take all back"),
                              QStringLiteral("Take every selected field back"))),
      criteria_(new QPushButton(QStringLiteral("S&et Criteria for Selected Fields..."), this)),
      save_(new QPushButton(QStringLiteral("&Save..."), this)),
      choose_(new QPushButton(QStringLiteral("Se&lect..."), this)),
      delete_(new QPushButton(QStringLiteral("&Delete..."), this)),
      print_(new QPushButton(QStringLiteral("&Print"), this)),
      source_(new QPushButton(QStringLiteral("Change &Fundamental Data Source..."), this)),
      import_(new QPushButton(QStringLiteral("&Import Selected Fields from Scan File..."), this)) {
    platform::IniFile settings(SettingsPath());
    const ServiceCheck service = CheckFundamentalService(settings);
    // A notice only informs and construction goes on; a refusal stops it. The boxes belong to the
    // parent because this dialog is not on screen yet.
    if (!service.notice.empty()) InformationBox(parent, service.notice);
    if (!service.Passed()) {
        ErrorBox(parent, service.refusal);
        return;
    }
    // Set only once the service check has passed, so it tells a usable dialog from one whose
    // construction stopped above.
    canOpen_ = true;
    service_ = service.id;
    fieldSet_ = GetFieldSetName(settings, service_);
    lists_ = LoadFieldLists(settings, fieldSet_);

    // Needs fieldSet_, whose source letter is part of the strategy's file path, and must come
    // before ShowStrategy, which displays the name it reads.
    ReadStrategy(settings);
    LayOut();
    Connect();
    // For a service id that begins with 'I' the user gets no way to change the source, so the
    // field set read above stays in use.
    source_->setVisible(!service_.starts_with('I'));
    ShowLists();
    ShowStrategy();
    // The caption must be fitted after ShowStrategy has set the title, and the centring comes last
    // because it depends on the final size.
    shared::FitCaption(*this);
    shared::CentreOnOwner(*this, parent);
}

// The strategy that was last loaded, unless its name is unusable or its file is gone.
void CSpecifyStrategyDlg::ReadStrategy(const platform::IniFile& settings) {
    name_ = settings.GetString("LoadStrategies", "StrategyName").substr(0, 8);
    description_ = settings.GetString("LoadStrategies", "StrategyDescription").substr(0, kLongestStrategyDescription);
    // The file is looked up under the letter of the current field set. A remembered name that has
    // no file for this source is therefore dropped, even if another source has a strategy of that
    // name.
    if (!name_.empty() && CheckStrategyName(name_) == StrategyNameCheck::Usable &&
        platform::QOR_Access(StrategyFilePath(SourceLetter(fieldSet_), name_))) {
        modified_ = settings.GetInt("LoadStrategies", "StrategyModified", 0) != 0;
    } else {
        name_.clear();
        modified_ = false;
    }
    // Snapshot for ModifyingHint, which compares the strategy on screen with the one the dialog
    // opened with.
    nameAtStart_ = name_;
    modifiedAtStart_ = modified_;
    modifyHint_ = settings.GetInt(kHints, "ModifyFields", 1) != 0;
}

// Arranges the widgets that the constructor has already made: names on top, the two lists with the
// move buttons between them, then the commands. Only the row of lists has a stretch factor, so it
// takes the extra height when the window grows.
void CSpecifyStrategyDlg::LayOut() {
    auto* layout = new QVBoxLayout(this);
    auto* strategy = new QFormLayout;
    strategy->addRow(label_, nameText_);
    strategy->addRow(QStringLiteral("Description:"), descriptionText_);
    layout->addLayout(strategy);

    auto* fields = new QGridLayout;
    auto* availableLabel = new QLabel(QStringLiteral("A&vailable Fields"), this);
    // The buddy makes the label's access key move the focus to the list, since a label cannot take
    // the focus itself.
    availableLabel->setBuddy(available_);
    auto* selectedLabel = new QLabel(QStringLiteral("Selec&ted Fields"), this);
    selectedLabel->setBuddy(selected_);
    fields->addWidget(availableLabel, 0, 0);
    fields->addWidget(selectedLabel, 0, 2);
    fields->addWidget(available_, 1, 0);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QToolButton* button : {select_, selectAll_, deselect_, deselectAll_}) moves->addWidget(button);
    moves->addStretch();
    fields->addLayout(moves, 1, 1);
    fields->addWidget(selected_, 1, 2);
    layout->addLayout(fields, 1);

    auto* commands = new QGridLayout;
    commands->addWidget(criteria_, 0, 0);
    commands->addWidget(save_, 0, 1);
    commands->addWidget(choose_, 0, 2);
    commands->addWidget(delete_, 0, 3);
    commands->addWidget(print_, 0, 4);
    // The two long captions share the second row by spanning two and three of the five columns
    // above.
    commands->addWidget(source_, 1, 0, 1, 2);
    commands->addWidget(import_, 1, 2, 1, 3);
    layout->addLayout(commands);
    layout->addWidget(shared::OkCancelButtons(*this));
}

// Routes the four move buttons and both double clicks into MoveLines. A double click highlights
// its row first, so MoveLines finds that row as it would for the single-arrow button.
void CSpecifyStrategyDlg::Connect() {
    connect(select_, &QToolButton::clicked, this, [this] { MoveLines(Move::Select); });
    connect(selectAll_, &QToolButton::clicked, this, [this] { MoveLines(Move::SelectAll); });
    connect(deselect_, &QToolButton::clicked, this, [this] { MoveLines(Move::Deselect); });
    connect(deselectAll_, &QToolButton::clicked, this, [this] { MoveLines(Move::DeselectAll); });
    connect(available_, &QListWidget::itemDoubleClicked, this, [this] { MoveLines(Move::Select); });
    connect(selected_, &QListWidget::itemDoubleClicked, this, [this] { MoveLines(Move::Deselect); });
    connect(criteria_, &QPushButton::clicked, this, &CSpecifyStrategyDlg::SetCriteria);
    // The result matters only to callers that must stop when a save is cancelled; after a plain
    // click there is nothing to stop.
    connect(save_, &QPushButton::clicked, this, [this] { (void)SaveStrategy(); });
    connect(choose_, &QPushButton::clicked, this, &CSpecifyStrategyDlg::ChooseStrategy);
    connect(delete_, &QPushButton::clicked, this, &CSpecifyStrategyDlg::DeleteStrategy);
    connect(print_, &QPushButton::clicked, this, &CSpecifyStrategyDlg::PrintStrategy);
    connect(source_, &QPushButton::clicked, this, &CSpecifyStrategyDlg::ChangeSource);
    connect(import_, &QPushButton::clicked, this, &CSpecifyStrategyDlg::ImportScanFields);
}

std::string CSpecifyStrategyDlg::DisplayName() const {
    // The qualification is needed: inside the class the plain name finds this member, which takes
    // no argument, instead of the function of the namespace.
    return fundamentals::DisplayName(SourceLetter(fieldSet_));
}

// Rebuilds both widgets from lists_, one row for each field in the same order. MoveLines relies on
// this, using row numbers directly as indexes into lists_, so each change to the lists must be
// followed by a call here. Earlier highlighting is lost.
void CSpecifyStrategyDlg::ShowLists() {
    available_->clear();
    selected_->clear();
    for (const FieldLine& line : lists_.available) available_->addItem(ToQString(line.Text()));
    for (const FieldLine& line : lists_.selected) selected_->addItem(ToQString(line.Text()));
    // The blank line ends the list: fields moved in while nothing is highlighted go before it.
    selected_->addItem(QStringLiteral(" "));
    // Making the blank line current also highlights it. Its row equals the number of selected
    // fields, so MoveLines appends by default: with 5 fields it is row 5.
    selected_->setCurrentRow(selected_->count() - 1);
    UpdateButtons();
}

// Shows what depends on the source and the strategy name. Call it after either changes; the fields
// themselves are left to ShowLists.
void CSpecifyStrategyDlg::ShowStrategy() {
    setWindowTitle(ToQString(fmt::format("Specify {} Strategy", DisplayName())));
    label_->setText(ToQString(fmt::format("{} Strategy:", DisplayName())));
    nameText_->setText(ToQString(name_.empty() ? std::string(kNoStrategy) : name_));
    // The description is hidden while there is no name, because description_ can outlive it:
    // taking all fields back clears only name_.
    descriptionText_->setText(ToQString(name_.empty() ? std::string() : description_));
    import_->setVisible(fieldSet_ == "PROSEARCH");
    UpdateButtons();
}

// Decides by lists_ and not by the widgets, since the blank line keeps the selected widget from
// ever being empty. Highlighting is not considered, so an enabled move button can still meet no
// highlighted field, which MoveLines refuses.
void CSpecifyStrategyDlg::UpdateButtons() {
    const bool any = !lists_.available.empty();
    const bool chosen = !lists_.selected.empty();
    select_->setEnabled(any);
    selectAll_->setEnabled(any);
    // The element type is spelled out because the braces mix push buttons and tool buttons, from
    // which no common type can be deduced.
    for (QWidget* button : std::initializer_list<QWidget*>{criteria_, save_, deselect_, deselectAll_, print_}) {
        button->setEnabled(chosen);
    }
    delete_->setEnabled(!name_.empty());
}

// Carries out all four moves in three steps: collect the rows to move, change lists_, then redraw.
// Both refusals come before any change, so a refused move leaves the lists and modified_ as they
// were.
void CSpecifyStrategyDlg::MoveLines(Move move) {
    const bool intoSelected = move == Move::Select || move == Move::SelectAll;
    const bool all = move == Move::SelectAll || move == Move::DeselectAll;
    QListWidget* from = intoSelected ? available_ : selected_;
    // Reachable although the buttons are disabled for an empty list, because a double click on the
    // blank line also leads here.
    if ((intoSelected ? lists_.available : lists_.selected).empty()) {
        return Refuse(
            from, intoSelected ? "Your list of available fields is empty!" : "Your list of selected fields is empty!");
    }
    std::vector<int> rows;
    for (int row = 0; row < from->count(); ++row) {
        // Keeps the blank line out of the move: it can be highlighted, but its row lies one past
        // the last selected field and has no entry in lists_.
        const bool field = intoSelected || row < static_cast<int>(lists_.selected.size());
        if (field && (all || from->item(row)->isSelected())) rows.push_back(row);
    }
    if (rows.empty()) {
        return Refuse(from,
                      intoSelected ? "No Available fields have been chosen!" : "No Selected fields have been chosen!");
    }
    modified_ = true;
    if (intoSelected) {
        // New fields go before the lowest highlighted row, or at the end if nothing is
        // highlighted. With 5 fields and rows 1 and 3 highlighted, place is 3; with the blank row
        // 5 highlighted, it is 5.
        int place = static_cast<int>(lists_.selected.size());
        for (int row = selected_->count() - 1; row >= 0; --row) {
            if (selected_->item(row)->isSelected()) {
                place = std::min(row, place);
                break;
            }
        }
        std::vector<FieldLine> moving;
        // Rows are taken from the bottom up so that an erase does not shift those still to come.
        // Inserting at the front restores their order: for rows 1 and 3, field 3 is taken first
        // and field 1 is then put before it.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            moving.insert(moving.begin(), lists_.available[static_cast<std::size_t>(*it)]);
            lists_.available.erase(lists_.available.begin() + *it);
        }
        lists_.selected.insert(lists_.selected.begin() + place, moving.begin(), moving.end());
        ShowLists();
        if (all) {
            selected_->setCurrentRow(0);
        } else {
            // The caret goes to the last line moved in while the blank line stays highlighted, so that the next
            // field chosen follows this one instead of going before it.
            const int last = place + static_cast<int>(moving.size()) - 1;
            // NoUpdate moves the caret without touching the highlight. If 2 fields join 3 at place
            // 3, the caret goes to row 4 while the blank row 5 stays highlighted, and the next
            // move starts at place 5.
            selected_->selectionModel()->setCurrentIndex(selected_->model()->index(last, 0),
                                                         QItemSelectionModel::NoUpdate);
        }
    } else {
        // Bottom up again, so the remaining row numbers stay valid. The line is copied out before
        // the erase that destroys it.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            FieldLine line = lists_.selected[static_cast<std::size_t>(*it)];
            lists_.selected.erase(lists_.selected.begin() + *it);
            // A location error names no field of the set: it goes nowhere.
            if (!line.locationError) InsertAvailable(lists_.available, std::move(line));
        }
        // With every field gone the strategy is no longer the named one. Clearing the name also
        // keeps AskToSave quiet, as it has nothing to ask about without a name or selected fields.
        if (move == Move::DeselectAll) {
            name_.clear();
            ShowStrategy();
        }
        ShowLists();
        available_->setCurrentRow(0);
    }
}

// Returns true when the caller may go on: nothing needs saving, the user declined, or the save
// went through. It is false only when the user agreed to save and then cancelled the save dialog.
// A named strategy is asked about if modified, an unnamed one as soon as a field is selected.
bool CSpecifyStrategyDlg::AskToSave(std::string_view subject) {
    std::string question;
    if (!name_.empty() && modified_) {
        question = fmt::format(
            "Strategy {} has been modified.\nWould you like to save the new settings before\n{}?  "
            "(press F1 for help)",
            name_, subject);
    } else if (name_.empty() && !lists_.selected.empty()) {
        question = fmt::format(
            "You have some Fundamental Fields which are Selected.\nWould you like to save the "
            "settings as a Strategy before\n{}?  (press F1 for help)",
            subject);
    } else {
        return true;
    }
    if (!QuestionBox(this, question)) return true;
    return SaveStrategy();
}

// CSaveStrategyDlg has written the strategy file by the time it is accepted; this method takes
// over the new name and description and remembers them as the loaded strategy. False means that
// the user cancelled and nothing here has changed.
bool CSpecifyStrategyDlg::SaveStrategy() {
    CSaveStrategyDlg save(DisplayName(), SourceLetter(fieldSet_), name_, description_, lists_.selected, this);
    if (save.exec() != QDialog::Accepted) return false;
    name_ = save.Name();
    description_ = save.Description();
    ShowStrategy();
    // Must follow the change of name_, which the hint compares with the name at the start.
    if (modified_) ModifyingHint();
    modified_ = false;
    platform::IniFile settings(SettingsPath());
    // A failure here is reported but the result stays true, because the strategy file itself has
    // already been written.
    if (!SaveLoadedStrategy(settings, name_, description_, false)) {
        ErrorBox(this, "Unable to save the strategy's name in balsheet.ini.");
    }
    return true;
}

// Shows the hint unless the dialog opened with this same strategy already modified. Opened with an
// unmodified ABC, a change to ABC brings it up; opened with a modified ABC, it stays away until
// the strategy gets another name.
void CSpecifyStrategyDlg::ModifyingHint() {
    if (!modifyHint_) return;
    const bool show = (name_ == nameAtStart_ && !modifiedAtStart_) || name_ != nameAtStart_;
    if (!show) return;
    const QStringList steps{QStringLiteral("You have modified or created a strategy."), QString(),
                            QStringLiteral("Steps for you to keep in mind:"),
                            QStringLiteral("1) Obtain any needed fundamental data."),
                            QStringLiteral("2) Rerank your fundamental data.")};
    if (ShowHint(this, QStringLiteral("Hint: Modifying a Strategy"), steps)) {
        platform::IniFile settings(SettingsPath());
        (void)settings.Set(kHints, "ModifyFields", "0");
        // The switch was read once when the dialog opened, so the copy must change too or the hint
        // would return within this session.
        modifyHint_ = false;
    }
}

// Replaces the selection with that of a stored strategy. Once the question about saving is
// settled, lists_ and name_ stay untouched until the file has loaded, so cancelling or a file that
// fails to load keeps the present selection.
void CSpecifyStrategyDlg::ChooseStrategy() {
    if (!AskToSave("Selecting a new Strategy")) return;
    const char source = SourceLetter(fieldSet_);
    CStrategiesDlg strategies(DisplayName(), source, this);
    // An empty chooser has already told the user so in its constructor and must not be run.
    if (!strategies.HasStrategies() || strategies.exec() != QDialog::Accepted) return;
    const auto strategy = LoadStrategy(source, strategies.Name());
    if (!strategy) {
        ErrorBox(this, fmt::format("Unable to open your Strategy Data File {}!", strategies.Name()));
        return;
    }
    platform::IniFile settings(SettingsPath());
    // Starts again from the full field set with nothing selected; otherwise fields of the former
    // strategy would stay among the selected ones. The errors reported below do not stop the
    // switch.
    lists_ = FieldLists{};
    for (FieldLine& line : ReadFieldList(settings, fieldSet_)) InsertAvailable(lists_.available, std::move(line));
    if (!ApplyStrategyCodes(settings, *strategy, fieldSet_)) {
        ErrorBox(this, "Unable to save the strategy's User Report Code settings in balsheet.ini.");
    }
    if (!TakeStrategyCriteria(strategy->criteria, source, lists_)) {
        ErrorBox(this, "Unable to open your Fundamental Criteria File!");
    }
    if (lists_.available.empty() && lists_.selected.empty()) {
        ErrorBox(this, "No Available fields for the Fundamental Data Source!");
    }
    // Kept because name_ is overwritten next, while the offer to delete the old report and list
    // needs the former name. Choosing the same strategy again makes no offer.
    const std::string previous = name_;
    name_ = strategies.Name();
    description_ = strategies.Description();
    ShowLists();
    ShowStrategy();
    if (!previous.empty() && previous != name_) OfferToDeleteProducts(this, previous);
    modified_ = false;
    // The switch is tested first, so the hint is not even built once it has been turned off.
    if (settings.GetInt(kHints, "NewStrat", 1) != 0 &&
        ShowHint(
            this, QStringLiteral("Hint: Selecting a New Strategy"),
            {QStringLiteral("You have just selected a new strategy"), QString(),
             QStringLiteral("Steps for you to keep in mind:"), QStringLiteral("1) Obtain any needed fundamental data."),
             QStringLiteral("2) Rerank your fundamental data.")})) {
        (void)settings.Set(kHints, "NewStrat", "0");
    }
}

// Deletes the strategy file, its report and, after a question of its own, its list. All paths are
// derived from name_, so the name is cleared only after the last of them has been used.
void CSpecifyStrategyDlg::DeleteStrategy() {
    if (name_.empty()) return;
    if (!QuestionBox(this, fmt::format("Delete {} strategy {}?", DisplayName(), name_), true)) return;
    (void)platform::QOR_Delete(StrategyFilePath(SourceLetter(fieldSet_), name_));
    if (platform::QOR_Access(ReportFilePath(name_))) (void)platform::QOR_Delete(ReportFilePath(name_));
    // The order of the tests matters: the user is asked only about an existing tagged list, and
    // CanDeleteList runs only after a yes.
    if (marketdb::ListExists(name_) && marketdb::ListIsATaggedList(name_) &&
        QuestionBox(this, fmt::format("Delete List {}?\nPress F1 for help.", name_), true) && CanDeleteList(name_)) {
        if (const auto path = marketdb::ListPath(name_)) (void)platform::QOR_Delete(*path);
        platform::PostQORMessage(platform::QORMSG_LISTCHANGED, name_);
    }
    name_.clear();
    description_.clear();
    modified_ = false;
    // The fields outlive the strategy and return to the available list, except lines with a
    // location error. The moved-from lines left behind are discarded by the clear that follows.
    for (FieldLine& line : lists_.selected) {
        if (!line.locationError) InsertAvailable(lists_.available, std::move(line));
    }
    lists_.selected.clear();
    ShowLists();
    ShowStrategy();
}

// Prints the selection as it stands on screen, unsaved changes included, by writing a text file
// and handing it to the viewer. Each stage runs only if the one before succeeded.
void CSpecifyStrategyDlg::PrintStrategy() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StrategySummary summary{DisplayName(), name_, description_, modified_, {}};
    for (const FieldLine& line : lists_.selected) {
        if (!line.locationError) summary.fields.emplace_back(line.number, line.name);
    }
    const platform::IniFile settings(SettingsPath());
    bool opened = true;
    // StrategyText reports through `opened` whether the criteria could be read; its text is used
    // only if the flag is still true.
    const std::string text = StrategyText(summary, settings, opened);
    // The wait cursor is restored before any message box can open, so that the user does not
    // answer one under an hourglass.
    QApplication::restoreOverrideCursor();
    if (!opened) return ErrorBox(this, "Unable to open your Fundamental Criteria File!");
    if (!WritePrintout(kStrategyPrintout, text)) return ErrorBox(this, PrintoutNotWrittenText(kStrategyPrintout));
    if (!PrintTextFile(kStrategyPrintout, "Strategy Settings")) {
        ErrorBox(this, "The message viewer evlog32, which prints the strategy, could not be started.");
    }
}

void CSpecifyStrategyDlg::ChangeSource() {
    if (!AskToSave("Changing Your Fundamental Data Source")) return;
    CDataSourceDlg source(fieldSet_, service_, this);
    if (source.exec() != QDialog::Accepted) return;
    const std::string chosen = source.FieldSet();
    // Sources are compared by letter, not by field set name, because the letter is what strategy
    // files are stored under. Two sets with the same letter count as no change, and the selection
    // stays.
    if (SourceLetter(chosen) == SourceLetter(fieldSet_)) return;
    fieldSet_ = chosen;
    platform::IniFile settings(SettingsPath());
    lists_ = FieldLists{};
    for (FieldLine& line : ReadFieldList(settings, fieldSet_)) InsertAvailable(lists_.available, std::move(line));
    // The loaded strategy belongs to the former source's letter, so its name and description
    // cannot be carried over.
    name_.clear();
    description_.clear();
    modified_ = false;
    ShowLists();
    ShowStrategy();
    if (settings.GetInt(kHints, "ChangeFieldType", 1) != 0 &&
        ShowHint(
            this, QStringLiteral("Hint: Changing Fundamental Data Source"),
            {QStringLiteral("You have just changed the type of fundamental fields you wish to follow."), QString(),
             QStringLiteral("Steps or items for you to keep in mind:"),
             QStringLiteral("1) Make sure you have subscribed from your data service to retrieve"),
             ToQString(DisplayName() + " fields."), QStringLiteral("2) Choose or create a Fundamental Strategy.")})) {
        (void)settings.Set(kHints, "ChangeFieldType", "0");
    }
}

// Adds the fields named in a scan file to the end of the selected list, in the order of the file.
// Only fields still in the available list can be added.
void CSpecifyStrategyDlg::ImportScanFields() {
    if (!AskToSave("Importing Fundamental Fields from a Scan File")) return;
    CImportScanFieldsDlg choose(this);
    if (choose.exec() != QDialog::Accepted) return;
    // Clearing happens before the file is read, which is why both failure paths below call
    // ShowLists: the widgets must show the emptied list even when nothing is imported.
    if (choose.ClearFirst()) {
        for (FieldLine& line : lists_.selected) {
            if (!line.locationError) InsertAvailable(lists_.available, std::move(line));
        }
        lists_.selected.clear();
    }
    const auto text = platform::ReadWholeFile(choose.File());
    platform::IniFile settings(SettingsPath());
    if (!text) {
        ShowLists();
        return ErrorBox(this, "Unable to open ProSearch Scan File!");
    }
    const auto found = ReadScanFileFields(settings, *text);
    if (!found) {
        ShowLists();
        return ErrorBox(this,
                        "The Scan File is not a valid file.  The Scan File must be created by TeleScan's "
                        "ProSearch Program.  It must be a text file in ProSearch's Standard Format.");
    }
    // An unknown code is reported in its own box but does not end the import; the recognised
    // fields are still taken.
    for (const std::string& code : found->unknownCodes) {
        ErrorBox(this, fmt::format("Field - {} - is not a recognized ProSearch field!", code));
    }
    for (const std::int16_t field : found->fields) {
        const auto line = std::ranges::find(lists_.available, field, &FieldLine::number);
        // A field that is not available is passed over, either because it is already selected or
        // because the set lacks it. This also absorbs duplicates: for 12, 40, 12 the second 12 is
        // no longer found.
        if (line == lists_.available.end()) continue;
        // The copy must precede the erase, which invalidates the iterator.
        lists_.selected.push_back(*line);
        lists_.available.erase(line);
        modified_ = true;
    }
    ShowLists();
    if (settings.GetInt(kHints, "ImportFields", 1) != 0 &&
        ShowHint(this, QStringLiteral("Hint For What to Do After Importing Fields"),
                 {QStringLiteral("The fields of the scan file are now selected."), QString(),
                  QStringLiteral("1) Set how each field is ranked and which of its values are valid with Set "
                                 "Criteria for Selected Fields."),
                  QStringLiteral("2) Import the scan file's data with Process Scan File.")})) {
        (void)settings.Set(kHints, "ImportFields", "0");
    }
}

// Criteria are part of a strategy, so a change to them marks it modified just as a moved field
// does, but only if the dialog was accepted and something changed.
void CSpecifyStrategyDlg::SetCriteria() {
    CFieldCriteriaDlg criteria(fieldSet_, lists_.selected, this);
    if (!criteria.CanOpen()) return;
    if (criteria.exec() == QDialog::Accepted && criteria.Modified()) modified_ = true;
}

// Stores the selection and closes. An empty selection is allowed after a warning and needs no
// name; any other must belong to a named strategy, so an unnamed one goes through SaveStrategy
// first and a cancel there keeps the dialog open.
void CSpecifyStrategyDlg::accept() {
    platform::IniFile settings(SettingsPath());
    if (lists_.selected.empty()) {
        ErrorBox(this,
                 "Warning - You have not selected any Fundamental Fields.  You will be unable to perform any "
                 "analysis of fundamental information");
    }
    if (!ClearSelection(settings, fieldSet_, service_)) {
        return Refuse(selected_, "Unable to save your Selected Fields in balsheet.ini.");
    }
    if (lists_.selected.empty()) {
        // With no fields there is no strategy to remember, so an empty name is stored and the
        // naming step below is skipped.
        name_.clear();
        description_.clear();
        modified_ = false;
        (void)SaveLoadedStrategy(settings, "", "", false);
        QDialog::accept();
        return;
    }
    if (name_.empty()) {
        ErrorBox(this, "This strategy does not have a name.\nPlease create it.");
        if (!SaveStrategy()) return;
    }
    // Read after the naming step on purpose: SaveStrategy has by then shown the hint and reset
    // modified_, so the hint does not appear twice for one OK.
    const bool wasModified = modified_;
    if (!SaveSelection(settings, {fieldSet_, service_, lists_.selected, name_, description_, modified_})) {
        return Refuse(selected_, "Unable to save your Selected Fields in balsheet.ini.");
    }
    // Problems with the code settings are only reported; the selection is already stored and the
    // dialog still closes.
    if (const std::string codes = CheckCodeSettings(settings, fieldSet_); !codes.empty()) ErrorBox(this, codes);
    if (wasModified) ModifyingHint();
    QDialog::accept();
}

CSaveStrategyDlg::CSaveStrategyDlg(const std::string& displayName, char source, const std::string& name,
                                   const std::string& description, const std::vector<FieldLine>& selected,
                                   QWidget* parent)
    : QDialog(parent),
      displayName_(displayName),
      source_(source),
      selected_(selected),
      nameEdit_(new QLineEdit(this)),
      descriptionEdit_(new QLineEdit(this)) {
    setWindowTitle(ToQString(fmt::format("Save {} Strategy", displayName)));
    nameEdit_->setMaxLength(static_cast<int>(kLongestStrategyName));
    // One character below the length at which accept cuts the description, so typed text is never
    // shortened there.
    descriptionEdit_->setMaxLength(static_cast<int>(kLongestStrategyDescription) - 1);
    descriptionEdit_->setMinimumWidth(descriptionEdit_->fontMetrics().averageCharWidth() * 50);
    // Without a name the strategy is new and both boxes start empty, even if the caller still
    // holds an old description.
    if (!name.empty()) {
        nameEdit_->setText(ToQString(name));
        descriptionEdit_->setText(ToQString(description));
    }
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Strategy &name:"), nameEdit_);
    layout->addRow(QStringLiteral("&Description:"), descriptionEdit_);
    layout->addRow(shared::OkCancelButtons(*this));
    nameEdit_->setFocus();
    shared::FitCaption(*this);
    shared::CentreOnOwner(*this, parent);
}

// Checks the name against strategies, tickers and lists, then collects the criteria and writes the
// file. Nothing is written before the last step, so a refusal or a "no" on the way leaves the
// stored strategy as it was.
void CSaveStrategyDlg::accept() {
    // Upper-cased and shown that way before the checks, so the tests, the messages and the file
    // all use the same spelling.
    const std::string name = platform::ToUpper(ToStdString(nameEdit_->text().trimmed()));
    nameEdit_->setText(ToQString(name));
    if (name.empty()) return Refuse(nameEdit_, "You must enter a strategy name!");
    if (CheckStrategyName(name) != StrategyNameCheck::Usable) {
        return Refuse(nameEdit_, fmt::format("{} cannot be the name of a strategy: use letters and digits, without "
                                             "blanks.",
                                             name));
    }
    const platform::IniFile settings(SettingsPath());
    const char letter = source_;
    // The question also comes when a strategy is saved again under its own name, since its file
    // exists then.
    if (platform::QOR_Access(StrategyFilePath(letter, name)) &&
        !QuestionBox(this, fmt::format("This {} strategy already exists.  Overwrite it?", displayName_), true)) {
        nameEdit_->setFocus();
        return;
    }
    if (marketdb::FindTickerFile(name)) {
        return Refuse(nameEdit_, fmt::format("{} is a symbol in your Master Ticker List.  Choose another name.", name));
    }
    // The name doubles as that of the report list. A list that is not tagged rules the name out; a
    // tagged one may be overwritten, and the user is asked only if the preferences have report
    // lists created at all.
    if (marketdb::ListExists(name)) {
        if (!marketdb::ListIsATaggedList(name)) {
            return Refuse(nameEdit_,
                          fmt::format("{} is a Group/Sector List.  Choose another name.\nPress F1 for help.", name));
        }
        if (ReadPreferences(settings).createReportList &&
            !QuestionBox(this,
                         fmt::format("Naming this strategy {} will cause List {} to be overwritten.  Do you wish to "
                                     "continue?\nPress F1 for help.",
                                     name, name),
                         true)) {
            nameEdit_->setFocus();
            return;
        }
    }
    // Stays empty when no criteria file exists, which is no error: each field then gets default
    // criteria. A file that exists but cannot be opened refuses the save, as defaults would then
    // replace real settings.
    std::optional<CritData> criteria;
    if (FundamentalFilesExist(kFundCritName)) {
        criteria.emplace(platform::OpenMode::Read);
        if (criteria->isBad()) return Refuse(nameEdit_, "Unable to open your Fundamental Criteria File!");
    }
    Strategy strategy;
    strategy.description = ToStdString(descriptionEdit_->text()).substr(0, kLongestStrategyDescription);
    strategy.codes = ReadUrcSettings(settings);
    for (const FieldLine& line : selected_) {
        if (line.locationError) continue;
        std::optional<CritDesc> found = criteria ? criteria->FindCritera(line.number, letter) : std::nullopt;
        // The strategy gets an entry for each valid field, so one without stored criteria still
        // keeps its place in the selection.
        strategy.criteria.push_back(found.value_or(CritDesc{line.number, letter}));
        const RankSource rankedBy = strategy.criteria.back().rankSource;
        // Only a ranked field makes the strategy depend on a list. One that is set to List but not
        // ranked leaves usesList as it is, while a single ranked field with Group, List or Sector
        // is enough to set it.
        if (strategy.criteria.back().ranked &&
            (rankedBy == RankSource::Group || rankedBy == RankSource::List || rankedBy == RankSource::Sector)) {
            strategy.usesList = true;
        }
    }
    // Records the ranking list in force now. CStrategiesDlg::accept writes it back to the same
    // setting when the strategy is chosen again.
    if (strategy.usesList) strategy.rankList = settings.GetString("RankFields", "LIST").substr(0, 8);
    if (!fundamentals::SaveStrategy(letter, name, strategy)) {
        return Refuse(nameEdit_, "Unable to open your Strategy Data File!");
    }
    name_ = name;
    description_ = strategy.description;
    QDialog::accept();
}

// Fills the list with the source's strategies and reports the files it had to skip. A constructor
// cannot return a result, so an empty listing is announced here and left for HasStrategies to pass
// on.
CStrategiesDlg::CStrategiesDlg(const std::string& displayName, char source, QWidget* parent)
    : QDialog(parent), displayName_(displayName), source_(source), lines_(new QListWidget(this)) {
    setWindowTitle(ToQString(fmt::format("Select {} Strategy", displayName)));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lines_->setFont(fixed);
    lines_->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(72, QLatin1Char('M'))));
    const StrategyListing listing = ListStrategies(source);
    for (const SkippedStrategy& skipped : listing.skipped) {
        ErrorBox(parent, StrategyProblemText(skipped.name, skipped.problem));
    }
    for (const StoredStrategy& stored : listing.strategies) {
        // The name is padded to 7 characters so that the dashes line up in the fixed font: GROWTH
        // gets one blank, then two more before the dash.
        const std::string line = stored.description.empty()
                                     ? fmt::format("{:<7}  -", stored.name)
                                     : fmt::format("{:<7}  - {}", stored.name, stored.description);
        auto* item = new QListWidgetItem(ToQString(line), lines_);
        // The bare name travels with the row, because the visible text is padded and holds the
        // description as well.
        item->setData(Qt::UserRole, ToQString(stored.name));
    }
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Name     Description"), this);
    heading->setFont(fixed);
    layout->addWidget(heading);
    layout->addWidget(lines_);
    layout->addWidget(shared::OkCancelButtons(*this));
    connect(lines_, &QListWidget::itemDoubleClicked, this, &CStrategiesDlg::accept);
    if (lines_->count() == 0) {
        ErrorBox(parent, fmt::format("No {} strategies exist.", displayName));
    } else {
        // Gives accept a current row, so OK works at once without a click.
        lines_->setCurrentRow(0);
    }
    shared::FitCaption(*this);
    shared::CentreOnOwner(*this, parent);
}

bool CStrategiesDlg::HasStrategies() const {
    return lines_->count() > 0;
}

// Loads the chosen strategy again, as its file may have changed since the listing, and makes sure
// that a strategy ranked against a list has one that exists. The caller gets name and description
// only after all of this has succeeded.
void CStrategiesDlg::accept() {
    QListWidgetItem* item = lines_->currentItem();
    if (item == nullptr) return;
    const std::string name = ToStdString(item->data(Qt::UserRole).toString());
    const auto strategy = LoadStrategy(source_, name);
    if (!strategy) return Refuse(lines_, StrategyProblemText(name, StrategyFileProblem(source_, name)));
    if (strategy->usesList) {
        platform::IniFile settings(SettingsPath());
        std::string list = strategy->rankList;
        // An empty name, QORXXX and a list that no longer exists are treated alike: the user must
        // supply one, with the list now in the settings as the proposal. Cancelling returns to the
        // choice of strategies with the setting unchanged.
        if (list.empty() || list == "QORXXX" || !marketdb::ListExists(list)) {
            CListNeededDlg needed(settings.GetString("RankFields", "LIST", "QORXXX"), displayName_,
                                  ToStdString(item->text()), this);
            if (needed.exec() != QDialog::Accepted) return;
            list = needed.List();
        }
        // The strategy's list becomes the current ranking list. If a strategy was stored with TECH
        // and that list still exists, no question is asked and LIST becomes TECH.
        if (!settings.Set("RankFields", "LIST", list)) {
            return Refuse(lines_, "Unable to save the strategy's list in balsheet.ini.");
        }
    }
    name_ = name;
    description_ = strategy->description;
    QDialog::accept();
}

}  // namespace tickvane::fundamentals
