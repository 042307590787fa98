#pragma once

#include <QWizard>
#include <QWizardPage>

#include "install/engine/converter_state.h"

class QCheckBox;
class QLineEdit;

namespace tickvane::install {

// What one page of the wizard offers: a kind of data, and on two pages a second pair of boxes without directories.
struct DataPageSpec;

// One page of the copy-or-move wizard: the kind's Copy and Move boxes, which exclude each other, and its source and
// destination directories. Leaving it checks the destination and keeps the choice in the converter state.
class CDataKindPage : public QWizardPage {
    Q_OBJECT

public:
    CDataKindPage(const DataPageSpec& spec, ConverterState& state, Frontend& frontend, QWidget* parent = nullptr);

    [[nodiscard]] bool validatePage() override;
    [[nodiscard]] int nextId() const override;

    [[nodiscard]] QCheckBox& CopyBox() const { return *copy_; }
    [[nodiscard]] QCheckBox& MoveBox() const { return *move_; }
    [[nodiscard]] QLineEdit& SourceEdit() const { return *source_; }
    [[nodiscard]] QLineEdit& DestinationEdit() const { return *destination_; }

private:
    void Browse(QLineEdit& edit);

    const DataPageSpec& spec_;
    ConverterState& state_;
    Frontend& frontend_;
    QCheckBox* copy_;
    QCheckBox* move_;
    QCheckBox* extraCopy_ = nullptr;
    QCheckBox* extraMove_ = nullptr;
    QLineEdit* source_;
    QLineEdit* destination_;
};

// The wizard of up to five pages in which the person chooses what to copy or move from the earlier version: a DOS
// version sees the market, ticker and group/sector pages, the 16-bit Windows version the Gainkeeper and notes pages
// too. It edits `state`, and only Finish leaves the choice there.
class CPropSheet : public QWizard {
    Q_OBJECT

public:
    enum PageId { kMarketPage, kTickerPage, kGroupPage, kGainkeeperPage, kNotesPage };

    CPropSheet(ConverterState& state, Frontend& frontend, QWidget* parent = nullptr);

    [[nodiscard]] CDataKindPage& Page(PageId id) const { return *static_cast<CDataKindPage*>(page(id)); }
};

}  // namespace tickvane::install
