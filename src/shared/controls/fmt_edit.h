#pragma once

#include <QLineEdit>
#include <memory>
#include <optional>
#include <string_view>

#include "shared/controls/mask_model.h"

namespace tickvane::shared {

// A line edit that keeps a fixed mask. Typing, Backspace, Delete, the arrows, a click, a paste (by key, menu or
// middle button) and leaving the control all pass through the mask's rules; a refused key beeps and emits Refused.
class CQORFmtEdit : public QLineEdit {
    Q_OBJECT

public:
    // An edit with an empty mask, which takes no typing; the edits derived from it bring their masks.
    explicit CQORFmtEdit(QWidget* parent = nullptr);
    ~CQORFmtEdit() override;

signals:
    void Refused();

protected:
    // `model` may be null for an edit that replaces every handler below.
    CQORFmtEdit(std::unique_ptr<MaskModel> model, QWidget* parent);

    virtual void OnCharacter(char key);
    // False leaves the key to the line edit.
    virtual bool OnEditKey(EditKey key);
    virtual void OnPaste(std::string_view text);
    virtual void OnValidate();

    // Shows the model's text with the caret at `caret`.
    void ShowModel(int caret);
    void Refuse();
    [[nodiscard]] Selection CurrentSelection() const;
    [[nodiscard]] MaskModel& Model() { return *model_; }

    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Brings the model in line with a text set from outside the keys, by setText or clear.
    void AdoptText(const QString& text);
    void PasteFromClipboard(bool selectionClipboard);
    void DeleteSelection();

    std::unique_ptr<MaskModel> model_;
};

}  // namespace tickvane::shared
