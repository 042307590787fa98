#pragma once

#include <string>
#include <vector>

#include "platform/home.h"

// The road that a new user takes to fill a home: the sample market's files imported by ferrex, as its README says.
namespace tickvane::test {

// Runs a program or tool and fails the test unless it exits 0.
void RunToEnd(const std::vector<std::string>& command);

// Lays out the home and imports every file that `sample-market write` put into `files`.
void ImportSampleFiles(const platform::Path& files);

}  // namespace tickvane::test
