#include "sample_road.h"

#include <gtest/gtest.h>

#include "support/sample/sample_import.h"

namespace tickvane::test {

namespace {

// The end-to-end markets span two years at most.
constexpr int kYearsAtMost = 2;

}  // namespace

void RunToEnd(const std::vector<std::string>& command) {
    const auto failure = RunToSuccess(command);
    ASSERT_FALSE(failure) << *failure;
}

void ImportSampleFiles(const platform::Path& files) {
    const auto failure = ImportSampleMarket(files, kYearsAtMost);
    ASSERT_FALSE(failure) << *failure;
}

}  // namespace tickvane::test
