/*
 * Runs the steps that follow an import in a fixed order: composites, reports, messages. Each runs
 * only when its flags ask for it.
 */
#include "transfer/engine/after_update.h"

#include "marketdb/update/after_update_steps.h"

namespace tickvane::transfer {

bool RunAfterUpdateActions(const AfterUpdate& actions, const std::string& groupList, platform::Progress& progress) {
    bool succeeded = true;
    if (actions.updateComposites) {
        // The call stands left of && so that it runs even after a failure; swapped, one failed
        // step would skip the later ones.
        succeeded = marketdb::UpdateComposites({.list = groupList}, progress) && succeeded;
    }
    if (actions.generateReports || actions.printReports) {
        succeeded =
            marketdb::GenerateReports(actions.printReports, "Unable to start report generation", progress) && succeeded;
    }
    if (actions.printMessages || actions.eraseMessages) {
        succeeded = marketdb::PrintOrEraseMessages(actions.printMessages, actions.eraseMessages,
                                                   "Unable to print system messages", progress) &&
                    succeeded;
    }
    return succeeded;
}

}  // namespace tickvane::transfer
