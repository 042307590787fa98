#pragma once

#include <QWidget>
#include <functional>

#include "chart/app/print/chart_printing.h"

// What printing asks of the chart program's main window, answered from its chart windows.
namespace tickvane::chart {

class CMainFrame;
class ChartProgram;

class FramePrintHost : public ChartPrintHost {
public:
    // Both must outlive the host.
    FramePrintHost(CMainFrame& frame, ChartProgram& program) : frame_(frame), program_(program) {}

    // The indicator library's selection dialog for printing; the print dialog's Library button is disabled
    // without it.
    void SetLibraryChooser(std::function<void()> choose) { chooseLibrary_ = std::move(choose); }
    [[nodiscard]] bool CanChooseLibrary() const override { return static_cast<bool>(chooseLibrary_); }
    // The drawing toolbox, null while it is closed.
    void SetToolbox(std::function<QWidget*()> toolbox) { toolbox_ = std::move(toolbox); }

    [[nodiscard]] std::vector<ChartDocument*> OpenCharts() override;
    [[nodiscard]] ChartDocument* ActiveChart() override;
    [[nodiscard]] ChartDocument* FindOpenChart(std::string_view symbol) override;
    [[nodiscard]] SelfPrintingChart* ActiveSelfPrinting() override;
    [[nodiscard]] std::vector<SelfPrintingChart*> OpenSelfPrinting() override;
    void ChartChanged(ChartDocument& document) override;
    [[nodiscard]] std::vector<IndId> NewChartIndicators(const ChartDocument& document) override;
    void ChooseLibraryPrinting() override;
    [[nodiscard]] std::vector<std::string> ListNames() override;
    void HideToolbox() override;
    void ShowToolbox() override;

private:
    CMainFrame& frame_;
    ChartProgram& program_;
    std::function<void()> chooseLibrary_;
    std::function<QWidget*()> toolbox_;
    bool toolboxHidden_ = false;
};

}  // namespace tickvane::chart
