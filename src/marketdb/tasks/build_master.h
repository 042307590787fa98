#pragma once

#include <string>
#include <vector>

#include "platform/progress.h"

namespace tickvane::marketdb {

// Rebuilds the master table from the price files: every .dta of the equity directories, then every .idd of the
// group and portfolio directories, then every .mkt of the market directories, each described from its header. The
// first file found for a symbol makes its record, as opening a ticker would find it; later ones are logged. The new
// table and index are written under scratch names beside the old pair, which they replace only when the scan is
// whole: a cancel or a failure leaves the old pair as it was.
class CBuildMaster {
public:
    // `progress` must outlive the object.
    explicit CBuildMaster(platform::Progress& progress);
    ~CBuildMaster();

    // Scans into the scratch pair. False when canceled or failed; Aborted() then holds.
    [[nodiscard]] bool StartBuild();
    [[nodiscard]] bool Aborted() const { return aborted_; }

    // Puts the scratch pair in place of the master table. False, with the old pair kept, when the build was aborted
    // or the replacement could not be made.
    [[nodiscard]] bool RenameScratchFilesToMasterFiles();

    [[nodiscard]] int TickersFound() const { return found_; }
    // The files passed over because an earlier one had their symbol, by path.
    [[nodiscard]] const std::vector<std::string>& Duplicates() const { return duplicates_; }

private:
    // Removes the scratch pair; false, leaving it, when an interrupted replacement that needs it cannot be finished.
    [[nodiscard]] bool RemoveScratch();

    platform::Progress& progress_;
    bool aborted_ = false;
    bool built_ = false;
    bool handedOver_ = false;
    int found_ = 0;
    std::vector<std::string> duplicates_;
};

}  // namespace tickvane::marketdb
