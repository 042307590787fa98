/*
 * Builds the wizard that asks which data to copy or move from a prior version, and from where to
 * where. One page class serves all five pages, and a constant table supplies their texts, data
 * kinds and optional second pair of boxes. Leaving a page in either direction runs validatePage,
 * which checks the destination and records the choice in the converter state passed to each page.
 * The prior version held in that state decides which paths are filled in at construction and
 * whether the last two pages are reached.
 */
#include "install/app/cprop_sheet.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "platform/file.h"
#include "shared/printing/qt_text.h"

namespace tickvane::install {

// Describes one page. The page class goes on reading its spec after construction, for browsing,
// validation and the choice of the next page, so a spec must live as long as its page; those in
// the table below do, being static.
struct DataPageSpec {
    CPropSheet::PageId id;
    DataKind kind;
    const char* title;
    const char* copyText;
    const char* moveText;
    const char* label;        // as the destination's messages name it
    const char* browseLabel;  // as the directory picker names it
    const char* browseButton;
    const char* explanation;
    // The boxes of lists or preferences, shown above the kind's own, with their text.
    std::uint32_t extraBit = 0;
    // The three extra texts are read only when extraBit is non-zero, and an entry that sets the
    // bit has to give all of them.
    const char* extraCopyText = nullptr;
    const char* extraMoveText = nullptr;
    const char* extraExplanation = nullptr;
    const char* firstExplanation = nullptr;  // above everything else
};

namespace {

using shared::ToQString;

constexpr int kMostCharacters = static_cast<int>(kMostListCharacters);

// An entry's place in the table does not set the page order; the ids and nextId do.
const std::array<DataPageSpec, 5> kPages = {{
    {.id = CPropSheet::kMarketPage,
     .kind = DataKind::Market,
     .title = "Market Data",
     .copyText = "Copy Market Data",
     .moveText = "Move Market Data",
     .label = "Market",
     .browseLabel = "Market Data",
     .browseButton = "Browse...",
     .explanation = "Market data can be copied or moved from prior versions of QOR software.  If you elect not to "
                    "copy or move market data, click on the next button at the bottom of the screen.",
     .firstExplanation = "Where possible your existing configurations from prior versions of QOR software (colors, "
                         "communication parameters, etc.) have already been assigned to your new version."},
    {.id = CPropSheet::kTickerPage,
     .kind = DataKind::Ticker,
     .title = "Ticker Data",
     .copyText = "Copy Ticker Data",
     .moveText = "Move Ticker Data",
     .label = "Ticker",
     .browseLabel = "Ticker Data",
     .browseButton = "Browse...",
     .explanation = "Ticker data can be copied or moved from prior versions of QOR software.  If you elect not to "
                    "copy or move ticker data, click on the next button at the bottom of the screen."},
    {.id = CPropSheet::kGroupPage,
     .kind = DataKind::Group,
     .title = "Group/Sector Data",
     .copyText = "Copy Group/Sector Data",
     .moveText = "Move Group/Sector Data",
     .label = "Group//Sector",
     .browseLabel = "Group/Sector Data",
     .browseButton = "Browse",
     .explanation = "Group/Sector data can be copied or moved from prior versions of QOR software.  If you elect not "
                    "to copy or move group/sector data, click on the next button at the bottom of the screen.",
     .extraBit = kListsBit,
     .extraCopyText = "Copy Lists",
     .extraMoveText = "Move Lists",
     .extraExplanation = "Lists can be copied or moved from prior versions of QOR software.  If you elect not to "
                         "copy or move your lists, click on the next button at the bottom of the screen."},
    {.id = CPropSheet::kGainkeeperPage,
     .kind = DataKind::Gainkeeper,
     .title = "Gainkeeper Data",
     .copyText = "Copy Gainkeeper Data",
     .moveText = "Move Gainkeeper Data",
     .label = "Gainkeeper",
     .browseLabel = "Profit Data",
     .browseButton = "Browse...",
     .explanation = "Gainkeeper data can be copied or moved from your prior version of Tickvane for Windows.  If you "
                    "elect not to copy or move Gainkeeper data, click on the next button at the bottom of the "
                    "screen."},
    {.id = CPropSheet::kNotesPage,
     .kind = DataKind::Notes,
     .title = "Notes",
     .copyText = "Copy Notes",
     .moveText = "Move Notes",
     .label = "Note File",
     .browseLabel = "Notes",
     .browseButton = "Browse...",
     .explanation = "Notes can be copied or moved from your prior version of Tickvane for Windows.",
     .extraBit = kPreferencesBit,
     .extraCopyText = "Copy Preference Data",
     .extraMoveText = "Move Preference Data",
     .extraExplanation = "Preferences (individual indicator colors, indicator arrangements, etc.) can be copied or "
                         "moved from your prior version of Tickvane for Windows.  Default locations are used in the "
                         "process.  "},
}};

QLabel* Explanation(const char* text, QWidget* parent) {
    // Trimming lets the table's texts end in spaces without showing them.
    auto* label = new QLabel(ToQString(text).trimmed(), parent);
    label->setWordWrap(true);
    return label;
}

// Checking one box of a pair clears the other; clearing one changes nothing else.
void ExcludeEachOther(QCheckBox* a, QCheckBox* b) {
    // Clearing the other box fires its own signal with false, which its handler ignores, so the
    // two handlers cannot call each other endlessly. Both boxes may be clear at once, which means
    // neither copy nor move.
    QObject::connect(a, &QCheckBox::toggled, b, [b](bool on) {
        if (on) b->setChecked(false);
    });
    QObject::connect(b, &QCheckBox::toggled, a, [a](bool on) {
        if (on) a->setChecked(false);
    });
}

QHBoxLayout* BoxRow(QCheckBox* copy, QCheckBox* move) {
    auto* row = new QHBoxLayout;
    row->addWidget(copy);
    row->addWidget(move);
    row->addStretch();
    return row;
}

}  // namespace

CDataKindPage::CDataKindPage(const DataPageSpec& spec, ConverterState& state, Frontend& frontend, QWidget* parent)
    : QWizardPage(parent),
      spec_(spec),
      state_(state),
      frontend_(frontend),
      copy_(new QCheckBox(ToQString(spec.copyText), this)),
      move_(new QCheckBox(ToQString(spec.moveText), this)),
      source_(new QLineEdit(this)),
      destination_(new QLineEdit(this)) {
    setTitle(ToQString(spec.title));
    auto* layout = new QVBoxLayout(this);
    if (spec.firstExplanation) layout->addWidget(Explanation(spec.firstExplanation, this));
    if (spec.extraBit != 0) {
        // These boxes exist only on pages with an extra bit, and validatePage tests extraCopy_ to
        // learn whether there is a second choice to record. They are added first so that they
        // stand above the kind's own pair.
        extraCopy_ = new QCheckBox(ToQString(spec.extraCopyText), this);
        extraMove_ = new QCheckBox(ToQString(spec.extraMoveText), this);
        ExcludeEachOther(extraCopy_, extraMove_);
        layout->addWidget(Explanation(spec.extraExplanation, this));
        layout->addLayout(BoxRow(extraCopy_, extraMove_));
        layout->addSpacing(8);
    }
    layout->addWidget(Explanation(spec.explanation, this));
    layout->addLayout(BoxRow(copy_, move_));
    ExcludeEachOther(copy_, move_);

    // Adds a caption, an edit field and its Browse button. The lambda takes the constructor's
    // locals by reference and is called only inside it, whereas the click handler outlives the
    // constructor and so captures the edit pointer by value.
    const auto addDirectory = [&](const char* caption, QLineEdit* edit) {
        auto* label = new QLabel(ToQString(caption), this);
        label->setBuddy(edit);
        layout->addWidget(label);
        auto* row = new QHBoxLayout;
        // The limit holds for text set by code as well as typed text, so a longer stored list is
        // cut when it is filled in below.
        edit->setMaxLength(kMostCharacters);
        row->addWidget(edit, 1);
        auto* browse = new QPushButton(ToQString(spec.browseButton), this);
        // Push buttons in a dialog are auto-default, and Enter in an edit field could then open
        // the directory picker instead of going to the next page.
        browse->setAutoDefault(false);
        connect(browse, &QPushButton::clicked, this, [this, edit] { Browse(*edit); });
        row->addWidget(browse);
        layout->addLayout(row);
    };
    layout->addSpacing(8);
    addDirectory("&Source:", source_);
    addDirectory("&Destination:", destination_);
    layout->addStretch();

    // The Gainkeeper and notes pages are reached only from the 16-bit Windows version, which alone names them.
    const bool named =
        static_cast<int>(spec.kind) <= static_cast<int>(DataKind::Group) || state.version == PriorVersion::WinRuv16;
    if (named) {
        source_->setText(ToQString(state.sources[spec.kind]));
        destination_->setText(ToQString(state.destinations[spec.kind]));
    }
}

void CDataKindPage::Browse(QLineEdit& edit) {
    // The field may hold a list of directories. The picker starts in the first of them if it
    // exists as a directory, and otherwise gets an empty start and falls back to Qt's default.
    const std::vector<std::string> directories = SplitPathList(shared::ToStdString(edit.text()));
    QString start;
    if (!directories.empty()) {
        const platform::Path path = platform::ResolveDirectory(directories.front());
        const auto attributes = platform::QOR_GetFileAttr(path);
        if (attributes && attributes->isDirectory) start = ToQString(path.string());
    }
    const QString label = ToQString(spec_.browseLabel);
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Browse %1 Path").arg(label), start);
    // An empty result means that the picker was cancelled; the field keeps its text.
    if (chosen.isEmpty()) return;
    // A directory that is too long is refused with a message, and the field stays unchanged rather
    // than receiving a shortened path that names something else.
    if (chosen.size() > static_cast<int>(kMostDirectoryCharacters)) {
        frontend_.Message(fmt::format("The directory {} is longer than {} characters.", shared::ToStdString(chosen),
                                      kMostDirectoryCharacters),
                          BoxIcon::Stop);
        return;
    }
    // The chosen directory replaces the whole field, so a list of several directories becomes this
    // single one.
    edit.setText(chosen);
}

// Records the page's choice once its destination is accepted. It runs on Next, on Finish and on
// the wizard's own Back button, so a page that is visited again records its choice again. The
// source is trimmed but not checked here.
bool CDataKindPage::validatePage() {
    const std::optional<std::string> destination =
        ValidateDestination(shared::ToStdString(destination_->text()), spec_.label, frontend_);
    // A refused destination keeps the wizard on this page with nothing recorded, not even the
    // extra pair, and selects the text so that typing replaces it.
    if (!destination) {
        destination_->setFocus();
        destination_->selectAll();
        return false;
    }
    // Shows the destination in the form the check returned, so that the field and the recorded
    // state agree.
    destination_->setText(ToQString(*destination));
    ApplyPageChoice(state_, BitOf(spec_.kind), copy_->isChecked(), move_->isChecked(), spec_.kind,
                    shared::ToStdString(source_->text().trimmed()), *destination);
    // The extra pair has no directory fields on the page, so only its bit and its two boxes are
    // passed on.
    if (extraCopy_) ApplyPageChoice(state_, spec_.extraBit, extraCopy_->isChecked(), extraMove_->isChecked());
    return true;
}

// The path runs market, ticker, group, and for WinRuv16 on through Gainkeeper to notes. A result
// of -1 marks the last page, where Qt offers Finish in place of Next. The default branch needs the
// ids to be consecutive: a page inserted between two others must be numbered to fit.
int CDataKindPage::nextId() const {
    switch (spec_.id) {
        case CPropSheet::kGroupPage:
            return state_.version == PriorVersion::WinRuv16 ? CPropSheet::kGainkeeperPage : -1;
        case CPropSheet::kNotesPage:
            return -1;
        default:
            return spec_.id + 1;
    }
}

CPropSheet::CPropSheet(ConverterState& state, Frontend& frontend, QWidget* parent) : QWizard(parent) {
    setWindowTitle(QStringLiteral("Wizard"));
    setWizardStyle(QWizard::ModernStyle);
    // The wizard owns its pages, but they go on using the state and the frontend, so both must
    // outlive it.
    for (const DataPageSpec& spec : kPages) setPage(spec.id, new CDataKindPage(spec, state, frontend, this));
    setStartId(kMarketPage);

    // Back leaves a page as Next does: only once its destination passed, so the choice it shows is the one kept.
    setOption(QWizard::HaveCustomButton1);
    // A custom button takes the place of the built-in Back, which would leave the page without
    // validating it. It borrows that button's text, and the layout below omits the original.
    setButtonText(QWizard::CustomButton1, buttonText(QWizard::BackButton));
    setButtonLayout(
        {QWizard::Stretch, QWizard::CustomButton1, QWizard::NextButton, QWizard::FinishButton, QWizard::CancelButton});
    connect(this, &QWizard::customButtonClicked, this, [this](int which) {
        // A failed check has already moved the focus to the destination field, so the wizard just
        // stays where it is.
        if (which == QWizard::CustomButton1 && currentPage()->validatePage()) back();
    });
    // The built-in Back manages its own state, but the custom one has to be hidden by hand on the
    // first page, where there is nothing to go back to. Connecting before the wizard starts lets
    // the first page's signal hide it as well.
    connect(this, &QWizard::currentIdChanged, this,
            [this](int id) { button(QWizard::CustomButton1)->setVisible(id != kMarketPage); });
    setMinimumWidth(560);
}

}  // namespace tickvane::install
