#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "chart/app/chart_program.h"
#include "chart/app/chart_window.h"
#include "chart/core/model/chart_settings.h"

// Makes the window of a chart of each kind. The main window opens every chart through it and works on charts
// through their ChartWindow, so a kind of chart is added by registering its maker here.
namespace tickvane::chart {

class ChartFactory {
public:
    // A window for `symbol`, its ticker not yet opened.
    using Maker = std::function<std::unique_ptr<ChartWindow>(ChartProgram& program, const std::string& symbol)>;

    void Register(ChartType type, Maker maker) { makers_[type] = std::move(maker); }
    [[nodiscard]] bool Offers(ChartType type) const { return makers_.contains(type); }
    // Null when the kind is not offered.
    [[nodiscard]] std::unique_ptr<ChartWindow> Make(ChartType type, ChartProgram& program,
                                                    const std::string& symbol) const;

private:
    std::map<ChartType, Maker> makers_;
};

// The kinds of chart that the program offers.
[[nodiscard]] ChartFactory ProgramChartFactory();

}  // namespace tickvane::chart
