#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "marketdb/calendar/days.h"
#include "transfer/engine/field_positions.h"
#include "transfer/formats/dif_reader.h"
#include "transfer/formats/field_spec.h"
#include "transfer/formats/import_run.h"
#include "transfer/formats/line_reader.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tickvane::shared {
class CFmtDateEdit;
}

namespace tickvane::transfer {

// Analyze Import File Fields: shows the lines of a sample file while the person numbers its fields, and saves the
// field specification.
class FieldSpecDialog : public QDialog {
    Q_OBJECT

public:
    FieldSpecDialog(SourceType type, const std::string& specName, const std::string& sampleFile,
                    const std::string& defaultSymbol, std::optional<marketdb::CalendarDay> defaultDate,
                    QWidget* parent);

    [[nodiscard]] std::string SpecName() const { return specName_; }
    [[nodiscard]] std::string DefaultSymbol() const;
    [[nodiscard]] std::optional<marketdb::CalendarDay> DefaultDate() const;

    void accept() override;

private:
    QWidget* MakeSample(const std::string& sampleFile);
    QWidget* MakeFields();
    QFormLayout* MakeOptions(const std::string& defaultSymbol, std::optional<marketdb::CalendarDay> defaultDate);
    void ShowFirstLine();
    void ShowNextLine();
    void Number(std::size_t field);
    void Typed(std::size_t field);
    void Clear();
    void LoadSpec(const QString& name);
    void TakeTypedName();
    void ShowPositions();
    [[nodiscard]] bool Refuse(const QString& text, QWidget* focus);

    SourceType type_;
    std::string specName_;
    std::string extension_;
    FieldPositions positions_;
    LineReader sample_;
    std::unique_ptr<DifReader> dif_;
    QPlainTextEdit* sampleText_;
    QPushButton* beginning_ = nullptr;
    QPushButton* next_ = nullptr;
    QComboBox* names_;
    QComboBox* dateForms_;
    QComboBox* scales_;
    QLineEdit* defaultSymbol_;
    shared::CFmtDateEdit* defaultDate_;
    std::array<QLineEdit*, kFieldChoices.size()> edits_{};
};

}  // namespace tickvane::transfer
