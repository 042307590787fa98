#pragma once

#include <QDialog>
#include <array>

#include "shared/printing/page_setup.h"

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace tickvane::shared {

// What a page setup edits: the paper and its orientation, and the margins too unless the program's printing takes
// them from settings of its own.
enum class PageSetupScope { PaperAndMargins, PaperOnly };

// Paper, orientation and margins, in the user's units, for File > Page Setup; without the margins it is Print Setup.
// It edits `setup`, which must outlive it; the caller takes setup.Layout() after OK. What the margins may be,
// PageSetup decides.
class PageSetupDialog : public QDialog {
    Q_OBJECT

public:
    PageSetupDialog(PageSetup& setup, MarginUnit unit, QWidget* parent = nullptr,
                    PageSetupScope scope = PageSetupScope::PaperAndMargins);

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
    std::array<QDoubleSpinBox*, 4> margins_{};  // none without the margins
};

}  // namespace tickvane::shared
