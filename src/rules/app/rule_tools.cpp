/*
 * Provides two modal tools: a builder that assembles rule text from ready-made pieces, and a
 * browser that evaluates one item for a ticker and a day. In the builder a category fills the item
 * list, the current item yields the text to paste, and OK is enabled only while the text box holds
 * complete text. The browser shows its result in the window and stays open. Both constructors
 * depend on the order of filling and connecting, because Qt signals drive the lists.
 */
#include "rules/app/rule_tools.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/file.h"
#include "platform/home.h"
#include "platform/ini_file.h"
#include "rules/app/builder_text.h"
#include "rules/model/browser_value.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/controls/fmt_date_edit.h"
#include "shared/printing/qt_text.h"

namespace tickvane::rules::app {

using shared::ToQString;
using shared::ToStdString;

namespace {

constexpr int kLongestTicker = 8;

// The prebuilt routines: the home's rwsbld.txt, else the one the program comes with.
platform::IniText Routines() {
    // A home file that can be read replaces the shipped one as a whole; the two are not merged.
    // The builder calls this each time it opens, so a changed file counts from the next opening.
    if (const std::optional<std::string> home = platform::ReadWholeFile(platform::InHome("rwsbld.txt"))) {
        return platform::IniText(*home);
    }
    QFile shipped(QStringLiteral(":/rulewright/rwsbld.txt"));
    if (!shipped.open(QIODevice::ReadOnly)) return platform::IniText();
    return platform::IniText(shipped.readAll().toStdString());
}

// A text box in which a click selects the placeholder, field or call under it.
class PasteEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // The base class goes first, so that textCursor() already has the clicked position.
    void mouseReleaseEvent(QMouseEvent* event) override {
        QPlainTextEdit::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton || textCursor().hasSelection()) return;
        const std::optional<std::pair<int, int>> range = SelectionAround(toPlainText(), textCursor().position());
        if (!range) return;
        QTextCursor cursor = textCursor();
        // The first call moves anchor and caret together, the second only the caret: a range of 4
        // to 9 selects five characters.
        cursor.setPosition(range->first);
        cursor.setPosition(range->second, QTextCursor::KeepAnchor);
        setTextCursor(cursor);
        ensureCursorVisible();
    }
};

// The Rule Builder: a category, an item of it, and a text box that the item is pasted into.
class RuleBuilderDialog : public QDialog {
public:
    // Connect() has to come before setCurrentRow(0), whose signal fills the item list and the
    // preview. The text was set before textChanged was connected, so OK needs an UpdateOk() call
    // of its own.
    RuleBuilderDialog(QWidget* parent, const RuleEngine& rules, const QString& start)
        : QDialog(parent), rules_(rules), routines_(Routines()), text_(new PasteEdit(start)) {
        setWindowTitle(QStringLiteral("Rule Builder"));
        categories_->addItems(BuilderCategoryNames());
        shown_->setWordWrap(true);
        shown_->setTextFormat(Qt::PlainText);
        text_->setTabChangesFocus(true);
        undo_->setEnabled(false);
        Connect();
        LayOut();
        categories_->setCurrentRow(0);
        QTextCursor caret = text_->textCursor();
        caret.setPosition(0);
        text_->setTextCursor(caret);
        UpdateOk();
        resize(640, 520);
        shared::FitCaption(*this);
    }

    [[nodiscard]] QString Text() const { return text_->toPlainText(); }

private:
    // The row is cast straight to the enum, so the order of BuilderCategoryNames() and of the
    // enumerators must agree. No current row (-1) counts as the first category.
    [[nodiscard]] BuilderCategory Category() const {
        return static_cast<BuilderCategory>(std::max(categories_->currentRow(), 0));
    }

    void FillItems() {
        items_->clear();
        items_->addItems(BuilderItems(rules_, routines_, Category()));
        if (items_->count() > 0) items_->setCurrentRow(0);
        // For an empty category no row is set, and this call is what clears the preview and
        // disables Paste.
        ChooseItem();
    }

    void ChooseItem() {
        const QListWidgetItem* item = items_->currentItem();
        const BuilderPaste paste =
            item != nullptr ? PasteOfItem(rules_, routines_, Category(), item->text()) : BuilderPaste{};
        // Kept with its line breaks for Paste(), while the label shows a single line: "a\r\nb"
        // reads as "a b".
        pasteText_ = paste.text;
        const QString line = QString(paste.text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).trimmed();
        shown_->setText(paste.returns.isEmpty() ? line : line + QStringLiteral(" returns ") + paste.returns);
        paste_->setEnabled(!pasteText_.isEmpty());
    }

    // insertPlainText replaces a selection, so a piece can be pasted over a placeholder that a
    // click has selected. The line breaks are changed in a copy, leaving pasteText_ for another
    // paste.
    void Paste() {
        QString pasted = pasteText_;
        text_->insertPlainText(pasted.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        text_->setFocus();
    }

    void UpdateOk() { buttons_->button(QDialogButtonBox::Ok)->setEnabled(IsBuiltTextComplete(text_->toPlainText())); }

    void Connect() {
        connect(categories_, &QListWidget::currentRowChanged, this, [this] { FillItems(); });
        connect(items_, &QListWidget::currentRowChanged, this, [this] { ChooseItem(); });
        connect(paste_, &QPushButton::clicked, this, [this] { Paste(); });
        connect(undo_, &QPushButton::clicked, this, [this] {
            text_->undo();
            text_->setFocus();
        });
        // The signal's bool is the button's new state.
        connect(text_, &QPlainTextEdit::undoAvailable, undo_, &QPushButton::setEnabled);
        connect(text_, &QPlainTextEdit::textChanged, this, [this] { UpdateOk(); });
    }

    void LayOut() {
        auto* grid = new QGridLayout(this);
        auto* categoryLabel = new QLabel(QStringLiteral("1) Choose a &category"));
        // The buddy gives the label's mnemonic a list to move the focus to.
        categoryLabel->setBuddy(categories_);
        auto* itemLabel = new QLabel(QStringLiteral("2) Choose an &item"));
        itemLabel->setBuddy(items_);
        grid->addWidget(categoryLabel, 0, 0);
        grid->addWidget(itemLabel, 0, 1);
        grid->addWidget(categories_, 1, 0);
        grid->addWidget(items_, 1, 1);
        grid->addWidget(shown_, 2, 0, 1, 2);
        auto* row = new QHBoxLayout;
        row->addWidget(paste_);
        row->addWidget(undo_);
        row->addStretch();
        grid->addLayout(row, 3, 0, 1, 2);
        grid->addWidget(text_, 4, 0, 1, 2);
        grid->addWidget(buttons_, 5, 0, 1, 2);
        grid->setRowStretch(1, 2);
        grid->setRowStretch(4, 1);
    }

    // A reference, so the engine must outlive the dialog.
    const RuleEngine& rules_;
    const platform::IniText routines_;
    QString pasteText_;
    QListWidget* categories_ = new QListWidget;
    QListWidget* items_ = new QListWidget;
    QLabel* shown_ = new QLabel;
    QPushButton* paste_ = new QPushButton(QStringLiteral("3) &Paste selected item below"));
    QPushButton* undo_ = new QPushButton(QStringLiteral("&Undo"));
    PasteEdit* text_;
    QDialogButtonBox* buttons_ = shared::OkCancelButtons(*this);
};

// The Browser: evaluates a rule, field or function for one ticker on one day, and stays open for the next.
class BrowserDialog : public QDialog {
public:
    // The values are set before Connect(), so that filling step_ does not shift the date.
    // FillItems() is then called by hand, because the category took its first entry while nothing
    // was listening.
    BrowserDialog(QWidget* parent, RuleEngine& rules, const std::string& ticker, marketdb::BusinessDay date)
        : QDialog(parent), rules_(rules) {
        setWindowTitle(QStringLiteral("Browser"));
        tickerBox_->setText(ToQString(ticker));
        tickerBox_->setMaxLength(kLongestTicker);
        dateBox_->SetDate(date);
        step_->setRange(-32767, 32767);
        step_->setValue(date.Number());
        step_->setFixedWidth(20);
        step_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        // Read back from the box, not from `date`, because setValue holds the number to the range;
        // the first step is then measured from what the box really has.
        lastStep_ = step_->value();
        category_->addItems(BrowserCategoryNames());
        value_->setReadOnly(true);
        evaluate_->setDefault(true);
        Connect();
        LayOut();
        FillItems();
        resize(420, 480);
        shared::FitCaption(*this);
    }

    // The text as typed, without the trimming and upper case that Evaluate() applies to its own
    // copy.
    [[nodiscard]] std::string Ticker() const { return ToStdString(tickerBox_->text()); }
    [[nodiscard]] marketdb::BusinessDay Date() const { return dateBox_->GetDate(); }

private:
    void FillItems() {
        items_->clear();
        items_->addItems(NamesOf(rules_, BrowserCategoryKind(category_->currentIndex())));
        if (items_->count() > 0) items_->setCurrentRow(0);
    }

    // Both checks come before the evaluation: blank text counts as no ticker, and an empty
    // category has no current item.
    void Evaluate() {
        if (tickerBox_->text().trimmed().isEmpty()) {
            QMessageBox::warning(this, QApplication::applicationDisplayName(), QStringLiteral("No Ticker specified"));
            return;
        }
        if (items_->currentItem() == nullptr) {
            QMessageBox::warning(this, QApplication::applicationDisplayName(), QStringLiteral("No item selected"));
            return;
        }
        // " abc " is evaluated as "ABC", while the box keeps what was typed.
        value_->setText(ToQString(BrowserText(rules_, ToStdString(items_->currentItem()->text()),
                                              ToStdString(tickerBox_->text().trimmed().toUpper()), dateBox_->GetDate(),
                                              weekly_->isChecked())));
    }

    void Connect() {
        // A step of the arrows moves the date by a business day.
        connect(step_, &QSpinBox::valueChanged, this, [this](int value) {
            dateBox_->SetDate(dateBox_->GetDate() + (value - lastStep_));
            lastStep_ = value;
        });
        connect(category_, &QComboBox::currentIndexChanged, this, [this] { FillItems(); });
        connect(evaluate_, &QPushButton::clicked, this, [this] { Evaluate(); });
        connect(items_, &QListWidget::itemDoubleClicked, this, [this] { Evaluate(); });
        connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    }

    void LayOut() {
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("&Ticker:"), tickerBox_);
        auto* dateRow = new QHBoxLayout;
        dateRow->addWidget(dateBox_);
        dateRow->addWidget(step_);
        form->addRow(QStringLiteral("Date:"), dateRow);
        auto* categoryRow = new QHBoxLayout;
        categoryRow->addWidget(category_, 1);
        categoryRow->addWidget(weekly_);
        form->addRow(QStringLiteral("Category:"), categoryRow);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(items_, 1);
        auto* valueForm = new QFormLayout;
        valueForm->addRow(QStringLiteral("Value:"), value_);
        layout->addLayout(valueForm);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(evaluate_);
        buttons->addWidget(close_);
        layout->addLayout(buttons);
    }

    RuleEngine& rules_;
    // The step_ value already applied to dateBox_.
    int lastStep_ = 0;
    QLineEdit* tickerBox_ = new QLineEdit;
    shared::CFmtDateEdit* dateBox_ = new shared::CFmtDateEdit;
    QSpinBox* step_ = new QSpinBox;
    QComboBox* category_ = new QComboBox;
    QCheckBox* weekly_ = new QCheckBox(QStringLiteral("&Weekly"));
    QListWidget* items_ = new QListWidget;
    QLineEdit* value_ = new QLineEdit;
    QPushButton* evaluate_ = new QPushButton(QStringLiteral("&Evaluate"));
    QPushButton* close_ = new QPushButton(QStringLiteral("Close"));
};

}  // namespace

// Gives back the whole text box, with `start` as edited, not just what was pasted.
std::optional<QString> BuildRuleText(QWidget* parent, const RuleEngine& rules, const QString& start) {
    RuleBuilderDialog dialog(parent, rules, start);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Text();
}

// Ticker and date are copied back however the dialog was closed, so the caller's next call can
// start from them.
void Browse(QWidget* parent, RuleEngine& rules, std::string& ticker, marketdb::BusinessDay& date) {
    BrowserDialog dialog(parent, rules, ticker, date);
    dialog.exec();
    date = dialog.Date();
    ticker = dialog.Ticker();
}

}  // namespace tickvane::rules::app
