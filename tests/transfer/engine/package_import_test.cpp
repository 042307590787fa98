#include "transfer/engine/package_import.h"

#include <gtest/gtest.h>

#include "marketdb/calendar/days.h"
#include "platform/progress.h"
#include "transfer_home.h"

namespace tickvane::transfer {
namespace {

// A package that keeps classes: one security of each class given, and one whose class is unknown.
class ClassedSource : public PackageSource {
public:
    [[nodiscard]] std::vector<PackageSecurity> Securities() override {
        const auto days = [] {
            return std::optional(std::vector<PackageDay>{
                {.day = marketdb::dmy_to_j(30, 6, 2014), .open = 10, .high = 11, .low = 9, .close = 10.5F}});
        };
        return {{.symbol = "STK", .type = marketdb::ClassType::Stock, .readDays = days},
                {.symbol = "FUT", .type = marketdb::ClassType::Futures, .readDays = days},
                {.symbol = "ODD", .readDays = days}};
    }
    [[nodiscard]] double VolumeFactor(const ResolvedSymbol& /*symbol*/) const override { return 1; }
    [[nodiscard]] bool GivesClasses() const override { return true; }
};

TEST(PackageImport, ANewTickerIsMadeOnlyForTheClassOfNewTickers) {
    test::TransferHome home;
    home.Settings("[NewFile]|BeginDate=30|Class=Stock");
    ClassedSource source;
    platform::QuietProgress progress;
    ASSERT_TRUE(ImportPackage({.createMissing = true}, {}, source, progress)) << home.Log();
    EXPECT_EQ(home.Bars("STK").size(), 1U);
    EXPECT_TRUE(home.Bars("FUT").empty());
    EXPECT_TRUE(home.Bars("ODD").empty());
}

}  // namespace
}  // namespace tickvane::transfer
