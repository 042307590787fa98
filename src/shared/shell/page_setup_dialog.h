#pragma once

#include <QDialog>
#include <array>

#include "shared/printing/page_setup.h"

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace tickvane::shared {

// Paper, orientation and margins, in the user's units, for File > Page Setup. It edits `setup`, which must outlive
// it; the caller takes setup.Layout() after OK. What the margins may be, PageSetup decides.
class PageSetupDialog : public QDialog {
    Q_OBJECT

public:
    PageSetupDialog(PageSetup& setup, MarginUnit unit, QWidget* parent = nullptr);

private:
    [[nodiscard]] QWidget* BuildPaperGroup();
    [[nodiscard]] QWidget* BuildMarginsGroup();
    void PaperChosen(int index);
    // Shows what the setup holds, with the margins' present limits.
    void ShowMargins();

    PageSetup& setup_;
    MarginUnit unit_;
    QComboBox* paper_ = nullptr;
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    std::array<QDoubleSpinBox*, 4> margins_{};
};

}  // namespace tickvane::shared
