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

#include "platform/file.h"
#include "platform/home.h"
#include "platform/ini_file.h"
#include "rules/app/builder_text.h"
#include "rules/model/browser_value.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/fmt_date_edit.h"
#include "shared/printing/qt_text.h"

namespace tickvane::rules::app {

using shared::ToQString;
using shared::ToStdString;

namespace {

constexpr int kLongestTicker = 8;

// The prebuilt routines: the home's rwsbld.txt, else the one the program comes with.
platform::IniText Routines() {
    if (const std::optional<std::string> home = platform::ReadWholeFile(platform::InHome("rwsbld.txt"))) {
        return platform::IniText(*home);
    }
    QFile shipped(QStringLiteral(":/rulewright/rwsbld.txt"));
    if (!shipped.open(QIODevice::ReadOnly)) return platform::IniText();
    return platform::IniText(shipped.readAll().toStdString());
}

QString KindName(char kind) {
    switch (kind) {
        case 'B':
            return QStringLiteral("\u00ABboolean\u00BB");
        case 'D':
            return QStringLiteral("\u00ABdate\u00BB");
        case 'F':
        case 'I':
            return QStringLiteral("\u00ABnumber\u00BB");
        case 'S':
            return QStringLiteral("\u00ABTicker\u00BB");
        default:
            return {};
    }
}

// A text box in which a click selects the placeholder, field or call under it.
class PasteEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QPlainTextEdit::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton || textCursor().hasSelection()) return;
        const std::optional<std::pair<int, int>> range = SelectionAround(toPlainText(), textCursor().position());
        if (!range) return;
        QTextCursor cursor = textCursor();
        cursor.setPosition(range->first);
        cursor.setPosition(range->second, QTextCursor::KeepAnchor);
        setTextCursor(cursor);
        ensureCursorVisible();
    }
};

}  // namespace

std::optional<QString> BuildRuleText(QWidget* parent, const RuleEngine& rules, const QString& start) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Rule Builder"));
    auto* categories = new QListWidget;
    categories->addItems({QStringLiteral("KeyWords"), QStringLiteral("Indicator Fields"),
                          QStringLiteral("Fundamental Fields"), QStringLiteral("Builtin Functions"),
                          QStringLiteral("Prebuilt Routines"), QStringLiteral("User Rules"),
                          QStringLiteral("User Def Functions"), QStringLiteral("User Constants")});
    auto* items = new QListWidget;
    auto* shown = new QLabel;
    shown->setWordWrap(true);
    shown->setTextFormat(Qt::PlainText);
    auto* paste = new QPushButton(QStringLiteral("3) &Paste selected item below"));
    auto* undo = new QPushButton(QStringLiteral("&Undo"));
    auto* text = new PasteEdit(start);
    text->setTabChangesFocus(true);
    const platform::IniText routines = Routines();
    QString pasteText;
    const auto choose = [&] {
        const QListWidgetItem* item = items->currentItem();
        pasteText.clear();
        QString returns;
        if (item != nullptr) {
            pasteText = item->text();
            const std::string name = ToStdString(item->text());
            switch (categories->currentRow()) {
                case 0:
                    for (const BuilderKeyword& keyword : BuilderKeywords()) {
                        if (keyword.keyword != item->text()) continue;
                        if (!keyword.pasted.isEmpty()) pasteText = keyword.pasted;
                        returns = keyword.returns;
                    }
                    break;
                case 1:
                case 2:
                    returns = KindName('F');
                    break;
                case 3: {
                    NameCursor cursor;
                    for (auto* f = rules.RVMFindFirstFunction(cursor); f; f = rules.RVMFindNextFunction(cursor)) {
                        if (f->name != name + "(") continue;
                        pasteText = ToQString(f->name + f->arguments + ")");
                        returns = KindName(f->kind);
                    }
                    break;
                }
                case 4:
                    pasteText.clear();
                    for (const std::string& line : routines.SectionLines(name)) pasteText += ToQString(line) + "\r\n";
                    break;
                default:
                    break;
            }
        }
        const QString line = QString(pasteText).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).trimmed();
        shown->setText(returns.isEmpty() ? line : line + QStringLiteral(" returns ") + returns);
        paste->setEnabled(!pasteText.isEmpty());
    };
    const auto fill = [&](int category) {
        items->clear();
        NameCursor cursor;
        switch (category) {
            case 0:
                for (const BuilderKeyword& keyword : BuilderKeywords()) items->addItem(keyword.keyword);
                break;
            case 1:
                for (auto* f = rules.RVMFindFirstField(cursor); f; f = rules.RVMFindNextField(cursor)) {
                    items->addItem(ToQString(f->name));
                }
                break;
            case 2:
                for (auto* f = rules.RVMFindFirstFundField(cursor); f; f = rules.RVMFindNextFundField(cursor)) {
                    items->addItem(ToQString(f->name));
                }
                break;
            case 3:
                for (auto* f = rules.RVMFindFirstFunction(cursor); f; f = rules.RVMFindNextFunction(cursor)) {
                    items->addItem(ToQString(f->name.substr(0, f->name.size() - 1)));
                }
                break;
            case 4:
                for (const std::string& section : routines.Sections()) items->addItem(ToQString(section));
                break;
            case 5:
                for (auto* n = rules.RVMFindFirstRule(cursor); n; n = rules.RVMFindNextRule(cursor))
                    items->addItem(ToQString(*n));
                break;
            case 6:
                for (auto* n = rules.RVMFindFirstUsrDef(cursor); n; n = rules.RVMFindNextUsrDef(cursor)) {
                    items->addItem(ToQString(*n));
                }
                break;
            default:
                for (auto* n = rules.RVMFindFirstConstant(cursor); n; n = rules.RVMFindNextConstant(cursor)) {
                    items->addItem(ToQString(*n));
                }
                break;
        }
        if (items->count() > 0) items->setCurrentRow(0);
        choose();
    };
    QObject::connect(categories, &QListWidget::currentRowChanged, &dialog, fill);
    QObject::connect(items, &QListWidget::currentRowChanged, &dialog, choose);
    QObject::connect(paste, &QPushButton::clicked, &dialog, [&] {
        QString pasted = pasteText;
        text->insertPlainText(pasted.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        text->setFocus();
    });
    QObject::connect(undo, &QPushButton::clicked, &dialog, [&] {
        text->undo();
        text->setFocus();
    });
    QObject::connect(text, &QPlainTextEdit::undoAvailable, undo, &QPushButton::setEnabled);
    undo->setEnabled(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    const auto okState = [&] { ok->setEnabled(IsBuiltTextComplete(text->toPlainText())); };
    QObject::connect(text, &QPlainTextEdit::textChanged, &dialog, okState);
    auto* grid = new QGridLayout(&dialog);
    auto* categoryLabel = new QLabel(QStringLiteral("1) Choose a &category"));
    categoryLabel->setBuddy(categories);
    auto* itemLabel = new QLabel(QStringLiteral("2) Choose an &item"));
    itemLabel->setBuddy(items);
    grid->addWidget(categoryLabel, 0, 0);
    grid->addWidget(itemLabel, 0, 1);
    grid->addWidget(categories, 1, 0);
    grid->addWidget(items, 1, 1);
    grid->addWidget(shown, 2, 0, 1, 2);
    auto* row = new QHBoxLayout;
    row->addWidget(paste);
    row->addWidget(undo);
    row->addStretch();
    grid->addLayout(row, 3, 0, 1, 2);
    grid->addWidget(text, 4, 0, 1, 2);
    grid->addWidget(buttons, 5, 0, 1, 2);
    grid->setRowStretch(1, 2);
    grid->setRowStretch(4, 1);
    categories->setCurrentRow(0);
    QTextCursor caret = text->textCursor();
    caret.setPosition(0);
    text->setTextCursor(caret);
    okState();
    dialog.resize(640, 520);
    shared::FitCaption(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return text->toPlainText();
}

void Browse(QWidget* parent, RuleEngine& rules, std::string& ticker, marketdb::BusinessDay& date) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Browser"));
    auto* tickerBox = new QLineEdit(ToQString(ticker));
    tickerBox->setMaxLength(kLongestTicker);
    auto* dateBox = new shared::CFmtDateEdit;
    dateBox->SetDate(date);
    auto* step = new QSpinBox;
    step->setRange(-32767, 32767);
    step->setValue(date.Number());
    step->setFixedWidth(20);
    step->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    int lastStep = step->value();
    QObject::connect(step, &QSpinBox::valueChanged, &dialog, [&](int value) {
        dateBox->SetDate(dateBox->GetDate() + (value - lastStep));
        lastStep = value;
    });
    auto* category = new QComboBox;
    category->addItems({QStringLiteral("Rules"), QStringLiteral("Indicator Fields"),
                        QStringLiteral("Fundamental Fields"), QStringLiteral("User Def Functions")});
    auto* weekly = new QCheckBox(QStringLiteral("&Weekly"));
    auto* items = new QListWidget;
    auto* value = new QLineEdit;
    value->setReadOnly(true);
    const auto fill = [&](int which) {
        items->clear();
        NameCursor cursor;
        if (which == 0) {
            for (auto* n = rules.RVMFindFirstRule(cursor); n; n = rules.RVMFindNextRule(cursor))
                items->addItem(ToQString(*n));
        } else if (which == 1) {
            for (auto* f = rules.RVMFindFirstField(cursor); f; f = rules.RVMFindNextField(cursor))
                items->addItem(ToQString(f->name));
        } else if (which == 2) {
            for (auto* f = rules.RVMFindFirstFundField(cursor); f; f = rules.RVMFindNextFundField(cursor)) {
                items->addItem(ToQString(f->name));
            }
        } else {
            for (auto* n = rules.RVMFindFirstUsrDef(cursor); n; n = rules.RVMFindNextUsrDef(cursor))
                items->addItem(ToQString(*n));
        }
        if (items->count() > 0) items->setCurrentRow(0);
    };
    QObject::connect(category, &QComboBox::currentIndexChanged, &dialog, fill);
    fill(0);
    const auto evaluate = [&] {
        if (tickerBox->text().trimmed().isEmpty()) {
            QMessageBox::warning(&dialog, QApplication::applicationDisplayName(),
                                 QStringLiteral("No Ticker specified"));
            return;
        }
        if (items->currentItem() == nullptr) {
            QMessageBox::warning(&dialog, QApplication::applicationDisplayName(), QStringLiteral("No item selected"));
            return;
        }
        value->setText(ToQString(BrowserText(rules, ToStdString(items->currentItem()->text()),
                                             ToStdString(tickerBox->text().trimmed().toUpper()), dateBox->GetDate(),
                                             weekly->isChecked())));
    };
    auto* evaluateButton = new QPushButton(QStringLiteral("&Evaluate"));
    evaluateButton->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Close"));
    QObject::connect(evaluateButton, &QPushButton::clicked, &dialog, evaluate);
    QObject::connect(items, &QListWidget::itemDoubleClicked, &dialog, evaluate);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Ticker:"), tickerBox);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(dateBox);
    dateRow->addWidget(step);
    form->addRow(QStringLiteral("Date:"), dateRow);
    auto* categoryRow = new QHBoxLayout;
    categoryRow->addWidget(category, 1);
    categoryRow->addWidget(weekly);
    form->addRow(QStringLiteral("Category:"), categoryRow);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(items, 1);
    auto* valueForm = new QFormLayout;
    valueForm->addRow(QStringLiteral("Value:"), value);
    layout->addLayout(valueForm);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(evaluateButton);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    dialog.resize(420, 480);
    shared::FitCaption(dialog);
    dialog.exec();
    date = dateBox->GetDate();
    ticker = ToStdString(tickerBox->text());
}

}  // namespace tickvane::rules::app
