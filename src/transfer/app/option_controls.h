#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "shared/printing/qt_text.h"

class QBoxLayout;
class QButtonGroup;
class QComboBox;
class QDialog;
class QFormLayout;
class QGridLayout;
class QPushButton;
class QRadioButton;

// The controls that the import, export and package options dialogs build alike.
namespace tickvane::transfer {

// Radio buttons numbered from 0 in the order of `captions`, the first checked, one after another in `layout`.
[[nodiscard]] QButtonGroup* RadioRow(QWidget* parent, QBoxLayout* layout, const QStringList& captions);
// The same, filling `grid` row by row with `columns` buttons a row.
[[nodiscard]] QButtonGroup* RadioGrid(QWidget* parent, QGridLayout* grid, const QStringList& captions, int columns);

// The captions of a table of choices: each entry's `caption`, or the first of a pair.
template <typename Entries>
[[nodiscard]] QStringList CaptionsOf(const Entries& entries) {
    QStringList captions;
    for (const auto& entry : entries) {
        if constexpr (requires { entry.caption; }) {
            captions.push_back(shared::ToQString(entry.caption));
        } else {
            captions.push_back(shared::ToQString(entry.first));
        }
    }
    return captions;
}

// Ignore, checked, and Create, in `layout`; Create is returned.
[[nodiscard]] QRadioButton* AddIgnoreCreate(QWidget* parent, QBoxLayout* layout);

// A row of the specification box and its Edit... button. Choosing "{new}", the box's first entry, edits too.
struct SpecChooser {
    QComboBox* box;
    QPushButton* edit;
};
[[nodiscard]] SpecChooser AddSpecChooser(QWidget* parent, QFormLayout* form);

// "{new}" and then the saved specifications of `extension`; the entry shown stays when it is among them, else
// "{new}" is shown.
void FillSpecBox(QComboBox* box, std::string_view extension);

// Shows the specification of that name.
void SelectSpec(QComboBox* box, const std::string& name);

// An editable box of specification names whose list holds only names that TakeTypedSpecName took.
[[nodiscard]] QComboBox* MakeSpecNameBox(QWidget* parent);

// A name typed into such a box, as TakeTypedSpecName took it.
struct TakenSpecName {
    std::string name;
    bool saved = false;  // the list held it already, so there is a specification to load
};

// Takes what was typed into `box` since it was last taken: in upper case, with `extension` when it has none, added
// to the list when new, and selected. Nothing when nothing was typed, or for "{new}" or a name not fit for a file,
// which OK then refuses with the reason.
[[nodiscard]] std::optional<TakenSpecName> TakeTypedSpecName(QComboBox& box, std::string_view extension);

// Moves the focus to the control that stands for `field`.
template <typename Field>
void FocusOn(Field field, std::initializer_list<std::pair<Field, QWidget*>> controls) {
    for (const auto& [shown, control] : controls) {
        if (shown == field && control) control->setFocus();
    }
}

// Tells how a run went once its progress box is gone: a failure, or a stop that the person asked for, in a box
// titled `title` over `parent`, a success in the status bar of a main window `parent`, which points to the System
// Messages only when the run wrote to them.
class RunOutcome {
public:
    // Notes how long the log is before the run.
    RunOutcome(QWidget* parent, QString title);
    void Report(bool done, bool canceled = false) const;

private:
    QWidget* parent_;
    QString title_;
    std::int64_t logBefore_;
};

// Runs `work`, which reports to a progress box of type `Box` over `parent`, and tells how it went.
template <typename Box, typename Work>
void RunBehindProgressBox(QWidget* parent, const QString& title, Work work) {
    const RunOutcome outcome(parent, title);
    bool done = false;
    bool canceled = false;
    {
        Box progress;
        progress.Create(parent);
        done = work(progress);
        // A press of Cancel that the person took back is forgotten, so the flag holds only a confirmed stop.
        canceled = !done && progress.Canceled();
    }
    outcome.Report(done, canceled);
}

}  // namespace tickvane::transfer
