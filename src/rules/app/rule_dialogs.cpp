/*
 * Runs modal dialogs that pick rules or fields and edit small settings and back tests. A dialog is
 * filled from the caller's value, exec() blocks until it closes, and only an accepted dialog has
 * its widgets read back. For a back test, page builders put their widgets into one TestPages,
 * LayOutWizard or LayOutSheet arranges the pages, and ReadPages turns them into a definition. The
 * builders must run before ReadPages or the range callback, since both use what they store. Checks
 * that must keep a dialog open run in its handlers, before accept().
 */
#include "rules/app/rule_dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

#include "marketdb/lists/list_name.h"
#include "marketdb/tasks/months_back.h"
#include "platform/home.h"
#include "rules/app/builder_text.h"
#include "rules/model/backtest_engine.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/controls/fmt_date_edit.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/print_dialogs.h"

namespace tickvane::rules::app {

using shared::ToQString;
using shared::ToStdString;

namespace {

constexpr int kLongestPassword = 32;
constexpr int kLongestListName = 8;
constexpr int kLongestIndex = 8;

void Warn(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QApplication::applicationDisplayName(), text);
}

}  // namespace

// The second field is on the form only with `confirm`. An accepted empty password is an empty
// string, which differs from the nullopt of a cancel.
std::optional<std::string> AskPassword(QWidget* parent, bool confirm) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Password"));
    auto* form = new QFormLayout;
    auto* first = new QLineEdit;
    auto* second = new QLineEdit;
    for (QLineEdit* edit : {first, second}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(kLongestPassword);
    }
    form->addRow(QStringLiteral("&Password:"), first);
    if (confirm) form->addRow(QStringLiteral("&Confirm Password:"), second);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    QDialogButtonBox* buttons = shared::OkCancelButtons(dialog);
    layout->addWidget(buttons);
    // An accepted connection the dialog already has must go first, or OK could close it before the
    // two fields are compared. The order matters: the lambda below also has the dialog as its
    // context object, so a later disconnect would remove it too.
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (confirm && first->text() != second->text()) {
            Warn(&dialog, QStringLiteral("Passwords do not match"));
            return;
        }
        dialog.accept();
    });
    shared::FitCaption(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return ToStdString(first->text());
}

std::optional<std::string> PickRule(QWidget* parent, const RuleEngine& rules) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Rules"));
    auto* list = new QListWidget;
    list->addItems(NamesOf(rules, RuleNameKind::Rules));
    if (list->count() == 0) {
        // Not yet in a layout, the list has no parent that would delete it.
        delete list;
        Warn(parent, QStringLiteral("No rules to create report with"));
        return std::nullopt;
    }
    list->setCurrentRow(0);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(shared::OkCancelButtons(dialog));
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    shared::FitCaption(dialog);
    // A missing current item counts as a cancel, so the dereference below has an item.
    if (dialog.exec() != QDialog::Accepted || list->currentItem() == nullptr) return std::nullopt;
    return ToStdString(list->currentItem()->text());
}

// The left list chooses a category and refills the right one. The picked names come back in list
// order, not in the order of the clicks. An accepted dialog with nothing selected gives the same
// empty vector as a cancel.
std::vector<ColumnItem> PickFields(QWidget* parent, const RuleEngine& rules, bool single) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Fields"));
    auto* categories = new QListWidget;
    categories->addItems({QStringLiteral("Indicator Fields"), QStringLiteral("Fundamental Fields"),
                          QStringLiteral("User Def Functions")});
    auto* items = new QListWidget;
    items->setSelectionMode(single ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    // `category` is the row in the left list: 0 indicator fields, 1 fundamental fields, 2
    // functions.
    const auto fill = [&](int category) {
        items->clear();
        if (category == 2) {
            items->addItems(NamesOf(rules, RuleNameKind::UserDefFunctions));
        } else {
            // Fields are listed without their brackets.
            for (const QString& field :
                 NamesOf(rules, category == 0 ? RuleNameKind::IndicatorFields : RuleNameKind::FundamentalFields)) {
                // Drops the first and last character: "[Close]" has 7, so mid(1, 5) leaves
                // "Close".
                items->addItem(field.mid(1, field.size() - 2));
            }
        }
        if (items->count() > 0) items->setCurrentRow(0);
    };
    // Connected before the first row is set: the change from no row to row 0 is what fills the
    // item list for the first time.
    QObject::connect(categories, &QListWidget::currentRowChanged, &dialog, fill);
    categories->setCurrentRow(0);
    auto* lists = new QHBoxLayout;
    lists->addWidget(categories, 1);
    lists->addWidget(items, 2);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(lists);
    layout->addWidget(shared::OkCancelButtons(dialog));
    QObject::connect(items, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    dialog.resize(480, 360);
    shared::FitCaption(dialog);
    if (dialog.exec() != QDialog::Accepted) return {};
    std::vector<ColumnItem> picked;
    const bool fields = categories->currentRow() < 2;
    for (int row = 0; row < items->count(); ++row) {
        if (!items->item(row)->isSelected()) continue;
        const std::string name = ToStdString(items->item(row)->text());
        // The brackets removed by `fill` are put back for the engine, so the field Close is asked
        // for as "[Close]", while a function goes by its bare name. The ColumnItem keeps the bare
        // name in both cases.
        const std::uint8_t code = rules.RVMGetFormatCode(fields ? "[" + name + "]" : name);
        picked.push_back({.code = code, .name = name});
        if (single) break;
    }
    return picked;
}

// Returns a new value and leaves `universe` as it was. The lists offered are the stems of the
// *.lis files in the project path, read again each time the dialog opens.
std::optional<TickerUniverse> EditUniverse(QWidget* parent, const TickerUniverse& universe) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Document Properties"));
    auto* list = new QComboBox;
    list->addItem(QString());
    const QStringList lists =
        QDir(ToQString(platform::GetProjectPath().string())).entryList({QStringLiteral("*.lis")}, QDir::Files);
    // Cuts the four characters of ".lis": "TECH.lis" is listed as "TECH".
    for (const QString& file : lists) list->addItem(file.left(file.size() - 4));
    // findText gives -1 for a name that has no file; max() turns that into 0, the blank entry,
    // which stands for no list.
    const int current = universe.listName.empty() ? 0 : list->findText(ToQString(universe.listName));
    list->setCurrentIndex(std::max(0, current));
    // No QButtonGroup is needed: Qt makes radio buttons with the same parent exclusive, and the
    // layouts give both the dialog as parent.
    auto* weekly = new QRadioButton(QStringLiteral("&Weekly"));
    auto* daily = new QRadioButton(QStringLiteral("&Daily"));
    (universe.weekly ? weekly : daily)->setChecked(true);
    struct Kind {
        const char* text;
        std::int32_t bit;
    };
    // One bit for each kind, so a mask can hold several: 0x6 ticks Stock (0x2) and Warrant (0x4).
    const Kind kinds[] = {{"&Stock", 0x2},
                          {"Warra&nt", 0x4},
                          {"&Group", 0x8},
                          {"Se&ctor", 0x10},
                          {"&Index", 0x20},
                          {"&Mutual Fund", 0x40},
                          {"&Futures", 0x80},
                          {"M&arket", 0x100},
                          {"Mutual Fund G&roup", 0x200},
                          {"&Portfolio Group", 0x400}};
    auto* kindBox = new QGroupBox(QStringLiteral("Ticker types"));
    auto* grid = new QGridLayout(kindBox);
    std::vector<std::pair<QCheckBox*, std::int32_t>> checks;
    int i = 0;
    for (const Kind& kind : kinds) {
        auto* check = new QCheckBox(QString::fromLatin1(kind.text));
        check->setChecked((universe.tickerTypes & kind.bit) != 0);
        // Two columns filled row by row: i = 5 lands in row 2, column 1.
        grid->addWidget(check, i / 2, i % 2);
        checks.emplace_back(check, kind.bit);
        ++i;
    }
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User &list:"), list);
    auto* period = new QHBoxLayout;
    period->addWidget(daily);
    period->addWidget(weekly);
    form->addRow(QStringLiteral("Data:"), period);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(kindBox);
    layout->addWidget(shared::OkCancelButtons(dialog));
    shared::FitCaption(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The mask is rebuilt from zero, so a bit that no entry of `kinds` has is not carried over
    // from `universe`.
    TickerUniverse chosen{.listName = ToStdString(list->currentText()).substr(0, kLongestListName),
                          .tickerTypes = 0,
                          .weekly = weekly->isChecked()};
    for (const auto& [check, bit] : checks) {
        if (check->isChecked()) chosen.tickerTypes |= bit;
    }
    return chosen;
}

std::optional<ChartListChoice> AskChartList(QWidget* parent, bool all) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Chart List"));
    auto* name = new QLineEdit(QStringLiteral("RULEWRIG"));
    name->setMaxLength(kLongestListName);
    auto* allButton = new QRadioButton(QStringLiteral("&All"));
    auto* selected = new QRadioButton(QStringLiteral("&Selected"));
    (all ? allButton : selected)->setChecked(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("List &name:"), name);
    auto* which = new QHBoxLayout;
    which->addWidget(allButton);
    which->addWidget(selected);
    form->addRow(QStringLiteral("Tickers:"), which);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    QDialogButtonBox* buttons = shared::OkCancelButtons(dialog);
    layout->addWidget(buttons);
    // As in AskPassword, the existing connection goes before the checking one is made, so an
    // unusable name cannot close the dialog.
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (!marketdb::IsUsableFileStem(ToStdString(name->text()))) {
            Warn(&dialog,
                 QStringLiteral("A list name cannot be empty, nor hold '/', '\\', ':', '*', '?', '[' or ']'."));
            name->setFocus();
            return;
        }
        dialog.accept();
    });
    shared::FitCaption(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return ChartListChoice{.name = ToStdString(name->text()), .all = allButton->isChecked()};
}

// For a column that is not a number only the width is offered. The fraction then comes back as it
// was in `now`, and the decimals too, held to 0 to 4.
std::optional<ColumnChoice> EditColumn(QWidget* parent, const ColumnChoice& now, bool isNumber) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Column Properties"));
    auto* width = new QSpinBox;
    // QSpinBox holds values to its range, so a stored width of 600 is shown, and on OK returned,
    // as 512.
    width->setRange(0, 512);
    width->setValue(now.width);
    auto* decimals = new QSpinBox;
    decimals->setRange(0, 4);
    decimals->setValue(now.decimals);
    auto* asDecimals = new QRadioButton(QStringLiteral("&Decimals"));
    auto* asFraction = new QRadioButton(QStringLiteral("&Fraction"));
    (now.fraction ? asFraction : asDecimals)->setChecked(true);
    // Set by hand because the button was checked before the connection below existed.
    decimals->setEnabled(!now.fraction);
    // One connection covers both directions, since choosing Fraction unchecks Decimals and so
    // emits toggled(false).
    QObject::connect(asDecimals, &QRadioButton::toggled, decimals, &QSpinBox::setEnabled);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Width:"), width);
    if (isNumber) {
        form->addRow(asDecimals, decimals);
        form->addRow(asFraction);
    }
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(shared::OkCancelButtons(dialog));
    shared::FitCaption(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return ColumnChoice{.width = width->value(), .decimals = decimals->value(), .fraction = asFraction->isChecked()};
}

std::optional<PrintChoices> EditPrintChoices(QWidget* parent, const PrintChoices& now) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    auto* highlight = new QCheckBox(QStringLiteral("&Highlight Report Rows"));
    auto* large = new QCheckBox(QStringLiteral("&Use Large fonts in reports"));
    auto* selected = new QCheckBox(QStringLiteral("&Print selected reports only"));
    highlight->setChecked(now.highlight);
    large->setChecked(now.largeFonts);
    selected->setChecked(now.selectedOnly);
    auto* layout = new QVBoxLayout(&dialog);
    for (QWidget* w :
         {static_cast<QWidget*>(highlight), static_cast<QWidget*>(large), static_cast<QWidget*>(selected)}) {
        layout->addWidget(w);
    }
    layout->addWidget(new QLabel(QStringLiteral("Backtest reports are always printed\nas single reports")));
    QDialogButtonBox* buttons = shared::OkCancelButtons(dialog);
    // The paper and margins are the printer's: the setup opens over this dialog, which stays open.
    QPushButton* paper = buttons->addButton(QStringLiteral("&Setup >>"), QDialogButtonBox::ActionRole);
    QObject::connect(paper, &QPushButton::clicked, &dialog, [&dialog] { shared::ShowPageSetup(&dialog); });
    layout->addWidget(buttons);
    shared::FitCaption(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return PrintChoices{
        .highlight = highlight->isChecked(), .largeFonts = large->isChecked(), .selectedOnly = selected->isChecked()};
}

namespace {

// Brings a stored number into the range before showing it: with 1 to 48, a 0 becomes 1 and a 60
// becomes 48, and ReadPages then returns the changed number. `low` must not exceed `high`, as
// std::clamp requires.
QSpinBox* Spin(int low, int high, int value) {
    auto* spin = new QSpinBox;
    spin->setRange(low, high);
    spin->setValue(std::clamp(value, low, high));
    return spin;
}

// The four pages of a back test, filled from and read back into a definition.
struct TestPages {
    // Stays null for a stored test, whose sheet has no name page; ReadPages must then be called
    // without `withName`.
    QLineEdit* name = nullptr;
    // One button of the pair is enough, since its state tells the other's: not long means short.
    // `evaluate` works the same way against "Trade it".
    QRadioButton* buyLong = nullptr;
    QLineEdit* index = nullptr;
    QRadioButton* datesGiven = nullptr;
    QRadioButton* monthsBack = nullptr;
    shared::CFmtDateEdit* from = nullptr;
    shared::CFmtDateEdit* to = nullptr;
    QSpinBox* months = nullptr;
    QRadioButton* evaluate = nullptr;
    QSpinBox* periods = nullptr;
    QCheckBox* trailing = nullptr;
    QSpinBox* trailingPct = nullptr;
    QCheckBox* capital = nullptr;
    QSpinBox* capitalPct = nullptr;
    QCheckBox* profit = nullptr;
    QSpinBox* profitPct = nullptr;
    QSpinBox* profitAbove = nullptr;
    QCheckBox* exitRule = nullptr;
    QSpinBox* exitAfter = nullptr;
    QComboBox* exitRuleName = nullptr;
    QCheckBox* includeOpen = nullptr;
    QSpinBox* openDays = nullptr;
    // A range counted back is counted again from the report date each time its page shows, and only then.
    std::function<void()> rangeShown;
};

QWidget* NamePage(TestPages& p, const BackTestDefinition& t) {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    p.name = new QLineEdit(ToQString(t.testName));
    p.name->setMaxLength(static_cast<int>(kLongestTestName));
    form->addRow(QStringLiteral("Na&me:"), p.name);
    return page;
}

// The entry rule is a plain label and ReadPages does not write it, so it cannot be changed here.
QWidget* EntryPage(TestPages& p, const BackTestDefinition& t) {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Enter on RULE: "), new QLabel(ToQString(t.entryRule)));
    // Exclusive with sellShort through the shared parent `page`; radio buttons on other pages have
    // other parents and form groups of their own.
    p.buyLong = new QRadioButton(QStringLiteral("Buy &long"));
    auto* sellShort = new QRadioButton(QStringLiteral("&Sell short"));
    (t.Has(test_flags::kLong) ? p.buyLong : sellShort)->setChecked(true);
    form->addRow(p.buyLong);
    form->addRow(sellShort);
    p.index = new QLineEdit(ToQString(t.index));
    p.index->setMaxLength(kLongestIndex);
    form->addRow(QStringLiteral("&Compare results to:"), p.index);
    return page;
}

// The range is given as two dates or as months back from `reportDate`. The second way fills the
// same two date fields, so ReadPages needs no separate case for it.
QWidget* RangePage(TestPages& p, const BackTestDefinition& t, marketdb::BusinessDay reportDate) {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    p.datesGiven = new QRadioButton(QStringLiteral("Test &from"));
    p.monthsBack = new QRadioButton(QStringLiteral("&Current date back"));
    p.from = new shared::CFmtDateEdit;
    p.to = new shared::CFmtDateEdit;
    p.from->SetDate(t.fromDate);
    p.to->SetDate(t.toDate);
    p.months = Spin(1, 48, t.monthsBack);
    grid->addWidget(p.datesGiven, 0, 0);
    grid->addWidget(p.from, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("To")), 0, 2);
    grid->addWidget(p.to, 0, 3);
    grid->addWidget(p.monthsBack, 1, 0);
    grid->addWidget(p.months, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Months.")), 1, 2);
    grid->setRowStretch(2, 1);
    // Holds `p` by reference and is copied into handlers that run after this function has
    // returned, so `p` has to stay in place while the dialog runs. With 6 months the range goes
    // from DateNMonthsBack(reportDate, 6) to reportDate.
    const auto recompute = [&p, reportDate] {
        p.to->SetDate(reportDate);
        p.from->SetDate(marketdb::DateNMonthsBack(reportDate, p.months->value()));
    };
    const auto enable = [&p](bool back) {
        p.from->setEnabled(!back);
        p.to->setEnabled(!back);
        p.months->setEnabled(back);
    };
    (t.Has(test_flags::kMonthsBack) ? p.monthsBack : p.datesGiven)->setChecked(true);
    // Set directly because nothing is connected yet. No recount happens here, so the fields keep
    // the stored dates until the page is shown.
    enable(t.Has(test_flags::kMonthsBack));
    // Listening to one button is enough, because checking `datesGiven` unchecks this one. Going
    // back to given dates leaves the last computed range in the fields.
    QObject::connect(p.monthsBack, &QRadioButton::toggled, page, [enable, recompute](bool back) {
        enable(back);
        if (back) recompute();
    });
    QObject::connect(p.months, &QSpinBox::valueChanged, page, [&p, recompute] {
        if (p.monthsBack->isChecked()) recompute();
    });
    // Both layouts call this when the page comes up. A sheet confirmed without opening its Range
    // tab therefore keeps the stored dates.
    p.rangeShown = [&p, recompute] {
        if (p.monthsBack->isChecked()) recompute();
    };
    return page;
}

// The spin boxes stay enabled whether or not their box is ticked, so a number can be set or kept
// for a condition that is off.
QWidget* ExitPage(TestPages& p, const BackTestDefinition& t, const RuleEngine& rules) {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    p.evaluate = new QRadioButton(QStringLiteral("&Evaluate for"));
    auto* trade = new QRadioButton(QStringLiteral("&Trade it"));
    (t.Has(test_flags::kEvaluate) ? p.evaluate : trade)->setChecked(true);
    p.periods = Spin(1, 400, t.evalPeriods);
    p.trailing = new QCheckBox(QStringLiteral("Trailing &Stop"));
    p.trailingPct = Spin(1, 100, t.trailingStopPct);
    p.capital = new QCheckBox(QStringLiteral("&Protect"));
    p.capitalPct = Spin(1, 100, t.capitalPct);
    p.profit = new QCheckBox(QStringLiteral("P&rotect"));
    p.profitPct = Spin(1, 100, t.profitPct);
    p.profitAbove = Spin(1, 100, t.profitAbovePct);
    p.exitRule = new QCheckBox(QStringLiteral("&After"));
    p.exitAfter = Spin(1, 400, t.exitAfterPeriods);
    p.exitRuleName = new QComboBox;
    p.exitRuleName->addItem(QString());
    p.exitRuleName->addItems(NamesOf(rules, RuleNameKind::Rules));
    // A stored rule name that is not in the list falls back to index 0, the blank entry, and is
    // then read back as no exit rule.
    p.exitRuleName->setCurrentIndex(std::max(0, p.exitRuleName->findText(ToQString(t.exitRule))));
    p.includeOpen = new QCheckBox(QStringLiteral("&Include open positions held at least "));
    p.openDays = Spin(1, 400, t.openMinDays);
    p.trailing->setChecked(t.Has(test_flags::kTrailingStop));
    p.capital->setChecked(t.Has(test_flags::kProtectCapital));
    p.profit->setChecked(t.Has(test_flags::kProtectProfit));
    p.exitRule->setChecked(t.Has(test_flags::kExitOnRule));
    p.includeOpen->setChecked(t.Has(test_flags::kIncludeOpen));
    int row = 0;
    // Places the widgets in one grid row, left to right, and moves on. `row` is shared by
    // reference, so the order of the calls is the order on the page.
    const auto line = [&](std::initializer_list<QWidget*> widgets) {
        int column = 0;
        for (QWidget* w : widgets) grid->addWidget(w, row, column++);
        ++row;
    };
    const auto label = [](const char* text) { return new QLabel(QString::fromLatin1(text)); };
    line({p.evaluate, p.periods, label("periods.")});
    line({trade});
    line({p.trailing, p.trailingPct, label("%")});
    line({p.capital, p.capitalPct, label("% of my Capital")});
    line({p.profit, p.profitPct, label("% of my profit above"), p.profitAbove, label("%")});
    line({p.exitRule, p.exitAfter, label("periods, exit on rule"), p.exitRuleName});
    line({p.includeOpen, p.openDays, label("days")});
    return page;
}

// Overwrites what the pages edit and leaves the rest of `t`, such as entryRule and documentPath,
// as it was, so the caller passes a definition that already has them. Numbers are taken even for
// unticked conditions; the flags tell which apply.
void ReadPages(const TestPages& p, BackTestDefinition& t, bool withName) {
    if (withName) t.testName = ToStdString(p.name->text());
    t.index = ToStdString(p.index->text());
    t.fromDate = p.from->GetDate();
    t.toDate = p.to->GetDate();
    t.monthsBack = p.months->value();
    // Built up from zero, so an unticked box clears its bit, and a bit with no control on the
    // pages does not survive.
    std::int32_t flags = 0;
    if (p.profit->isChecked()) flags |= test_flags::kProtectProfit;
    if (p.capital->isChecked()) flags |= test_flags::kProtectCapital;
    if (p.exitRule->isChecked()) flags |= test_flags::kExitOnRule;
    if (p.trailing->isChecked()) flags |= test_flags::kTrailingStop;
    if (p.includeOpen->isChecked()) flags |= test_flags::kIncludeOpen;
    if (p.evaluate->isChecked()) flags |= test_flags::kEvaluate;
    if (p.buyLong->isChecked()) flags |= test_flags::kLong;
    if (p.monthsBack->isChecked()) flags |= test_flags::kMonthsBack;
    t.flags = flags;
    t.evalPeriods = p.periods->value();
    t.capitalPct = p.capitalPct->value();
    t.profitPct = p.profitPct->value();
    t.profitAbovePct = p.profitAbove->value();
    t.exitAfterPeriods = p.exitAfter->value();
    t.trailingStopPct = p.trailingPct->value();
    t.openMinDays = p.openDays->value();
    t.exitRule = ToStdString(p.exitRuleName->currentText());
}

}  // namespace

namespace {

// A new test's pages, one after another: Next leaves the name page only with a name it accepts, Finish ends.
void LayOutWizard(QDialog& dialog, TestPages& pages, const BackTestDefinition& test, const RuleEngine& rules,
                  marketdb::BusinessDay reportDate, const std::function<bool()>& nameAccepted,
                  const std::function<void()>& finish) {
    dialog.setWindowTitle(QStringLiteral("New Backtest"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* heading = new QLabel;
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    // The order of the pages is fixed by index: kTitles, the range callback at 2 and the Finish
    // button at 3 count on it.
    auto* stack = new QStackedWidget;
    stack->addWidget(NamePage(pages, test));
    stack->addWidget(EntryPage(pages, test));
    stack->addWidget(RangePage(pages, test, reportDate));
    stack->addWidget(ExitPage(pages, test, rules));
    layout->addWidget(stack);
    auto* back = new QPushButton(QStringLiteral("< &Back"));
    auto* next = new QPushButton(QStringLiteral("&Next >"));
    auto* done = new QPushButton(QStringLiteral("&Finish"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : {back, next, done, cancel}) row->addWidget(button);
    layout->addLayout(row);
    QObject::connect(done, &QPushButton::clicked, &dialog, finish);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    static const char* const kTitles[] = {"Test Name", "Entry", "Range", "Exit"};
    // Page changes go through this lambda, which keeps title, buttons and range in step. Widgets
    // are captured as copied pointers, while `pages` is the caller's object and stays a reference.
    const auto show = [=, &pages](int index) {
        stack->setCurrentIndex(index);
        heading->setText(QString::fromLatin1(kTitles[index]));
        // Runs on arrival from either side, so Back from Exit recounts as well when months are
        // counted back.
        if (index == 2) pages.rangeShown();
        back->setEnabled(index > 0);
        next->setEnabled(index < 3);
        done->setEnabled(index == 3);
        (index < 3 ? next : done)->setDefault(true);
    };
    // Back is disabled on page 0, so the index cannot fall below 0.
    QObject::connect(back, &QPushButton::clicked, &dialog, [=] { show(stack->currentIndex() - 1); });
    // [=] copies the std::function behind the reference `nameAccepted`. That is needed:
    // EditBackTest passes a lambda, so the reference is bound to a temporary that is gone once
    // this function has returned.
    QObject::connect(next, &QPushButton::clicked, &dialog, [=] {
        if (stack->currentIndex() == 0 && !nameAccepted()) return;
        show(stack->currentIndex() + 1);
    });
    show(0);
}

// A stored test's pages as tabs, the Exit page in front.
void LayOutSheet(QDialog& dialog, TestPages& pages, const BackTestDefinition& test, const RuleEngine& rules,
                 marketdb::BusinessDay reportDate, const std::function<void()>& finish) {
    dialog.setWindowTitle(QStringLiteral("Properties for %1").arg(ToQString(test.testName)));
    auto* layout = new QVBoxLayout(&dialog);
    auto* tabs = new QTabWidget;
    tabs->addTab(EntryPage(pages, test), QStringLiteral("Entry"));
    tabs->addTab(RangePage(pages, test, reportDate), QStringLiteral("Range"));
    tabs->addTab(ExitPage(pages, test, rules), QStringLiteral("Exit"));
    // Exit is in front and the handler is connected afterwards, so opening the sheet does not
    // recount the stored range.
    tabs->setCurrentIndex(2);
    // Range is index 1 here but 2 in the wizard, which has the name page in front.
    QObject::connect(tabs, &QTabWidget::currentChanged, &dialog, [&pages](int index) {
        if (index == 1) pages.rangeShown();
    });
    layout->addWidget(tabs);
    layout->addWidget(shared::OkCancelButtons(dialog, finish));
}

}  // namespace

// `test` is written only after the dialog was accepted; a cancel or a failed check leaves it
// unchanged.
bool EditBackTest(QWidget* parent, BackTestDefinition& test, bool isNew, const RuleEngine& rules,
                  marketdb::BusinessDay reportDate) {
    QDialog dialog(parent);
    // The handlers made by the page builders refer to this object, so it must live until exec()
    // returns.
    TestPages pages;
    // The name page is left only with a name that can name a new result file.
    const auto nameAccepted = [&] {
        const std::string name = ToStdString(pages.name->text());
        if (!IsUsableTestName(name)) {
            Warn(&dialog,
                 QStringLiteral("A test name cannot be empty, nor hold '/', '\\', ':', '*', '?', '[' or ']'."));
            return false;
        }
        if (TestExists(name, test.documentPath)) {
            Warn(&dialog, QStringLiteral("Test already exists"));
            return false;
        }
        return true;
    };
    const auto finish = [&] {
        // Checked again although Next did so, because a test of that name may have been stored in
        // the meantime.
        if (isNew && !nameAccepted()) return;
        // A trial copy: the exit settings are checked on it as a whole, and a problem keeps the
        // dialog open with `test` untouched.
        BackTestDefinition chosen = test;
        ReadPages(pages, chosen, isNew);
        if (const std::optional<std::string> problem = ExitStrategyProblem(chosen)) {
            Warn(&dialog, ToQString(*problem));
            return;
        }
        dialog.accept();
    };
    if (isNew) {
        LayOutWizard(dialog, pages, test, rules, reportDate, nameAccepted, finish);
    } else {
        LayOutSheet(dialog, pages, test, rules, reportDate, finish);
    }
    shared::FitCaption(dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The same read as in `finish`, this time into the caller's definition. The widgets still
    // exist because `dialog` is only closed, not destroyed.
    ReadPages(pages, test, isNew);
    return true;
}

}  // namespace tickvane::rules::app
