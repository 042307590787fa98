#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>

#include "drawings/attribute.h"
#include "shared/controls/fmt_date_edit.h"
#include "shared/controls/fmt_number_edit.h"

// The properties of one drawing of a historical chart, by its numbers: dates and prices, and a trend line's
// auto-extend flag or a text's words. OK writes them into the drawing, which the caller then settles onto the chart
// and stores; Cancel changes nothing. A date left empty is refused.
namespace tickvane::chart {

// The form of a property dialog's fields outside any group box, made and added to the dialog's layout at first use.
[[nodiscard]] QFormLayout& PlainFormOf(QWidget& dialog, QFormLayout*& form);
// The form of a drawing's point: the plain one for no group, else the form of a new box of that caption.
[[nodiscard]] QFormLayout& PointFormOf(QWidget& dialog, QFormLayout*& plain, const QString& group);

// A date and a price field with their labels, side by side in a form.
struct PointFields {
    shared::CFmtDateEdit* date = nullptr;
    shared::CFmtNumberEdit* price = nullptr;
};

// The base of the three: OK checks the dates, then Apply writes them into the drawing.
class DrawingPropertyDialog : public QDialog {
    Q_OBJECT

public:
    void accept() override;

protected:
    // `drawing` must outlive the dialog.
    DrawingPropertyDialog(drawings::Attribute& drawing, const QString& caption, QWidget* parent);

    [[nodiscard]] drawings::Attribute& Drawing() { return drawing_; }
    // Fields for point `i`, filled from the drawing: in a group box of their own, or without a group in the form
    // that AddRow adds to.
    PointFields AddPoint(int i, const QString& group, const QString& dateLabel, const QString& priceLabel);
    void AddRow(const QString& label, QWidget* field);
    void Finish(QWidget* extra, bool help);

private:
    virtual void Apply() {}

    [[nodiscard]] QFormLayout& PlainForm();

    drawings::Attribute& drawing_;
    std::vector<PointFields> points_;
    QFormLayout* plainForm_ = nullptr;
};

class CTrendEditDlg : public DrawingPropertyDialog {
    Q_OBJECT

public:
    CTrendEditDlg(QWidget* parent, drawings::Attribute& line);

private:
    void Apply() override;

    QCheckBox* extend_ = nullptr;
};

class CTextEditDlg : public DrawingPropertyDialog {
    Q_OBJECT

public:
    CTextEditDlg(QWidget* parent, drawings::Attribute& text);

private:
    void Apply() override;

    QLineEdit* text_ = nullptr;
};

class CBitmapEditDlg : public DrawingPropertyDialog {
    Q_OBJECT

public:
    CBitmapEditDlg(QWidget* parent, drawings::Attribute& arrow);
};

}  // namespace tickvane::chart
