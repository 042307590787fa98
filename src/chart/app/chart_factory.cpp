/*
 * Looks up a maker function by chart kind and runs it, so callers get a ChartWindow without
 * knowing its class. ProgramChartFactory fills the table with the historical and realtime makers,
 * and Make returns null for a kind that has none.
 */
#include "chart/app/chart_factory.h"

#include "chart/app/chart_frame.h"
#include "chart/app/realtime_frame.h"

namespace tickvane::chart {

std::unique_ptr<ChartWindow> ChartFactory::Make(ChartType type, ChartProgram& program,
                                                const std::string& symbol) const {
    const auto maker = makers_.find(type);
    if (maker == makers_.end()) return nullptr;
    return maker->second(program, symbol);
}

ChartFactory ProgramChartFactory() {
    ChartFactory factory;
    factory.Register(ChartType::Historical, [](ChartProgram& program, const std::string& symbol) {
        return std::unique_ptr<ChartWindow>(std::make_unique<CGraphonMDIWnd>(program, symbol));
    });
    factory.Register(ChartType::Realtime, [](ChartProgram& program, const std::string& symbol) {
        // Quotes() is called when the maker runs, not when it is registered, so offering realtime
        // charts does not by itself create the quote service.
        return std::unique_ptr<ChartWindow>(std::make_unique<RealtimeChartWindow>(program, program.Quotes(), symbol));
    });
    return factory;
}

}  // namespace tickvane::chart
