#include <string>
#include <vector>

#include "firststart/first_start.h"
#include "marketdb/tickers/market_database.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "platform/profile.h"
#include "platform/programs.h"
#include "platform/progress.h"
#include "transfer/engine/batch_command.h"
#include "transfer/engine/shipped_files.h"

namespace {

using namespace tickvane;

// A command line runs one import, export or symbol list unattended, and the exit status tells how it went.
int RunUnattended(const std::vector<std::string>& arguments) {
    platform::SetLogEcho(true);
    const auto parsed = transfer::ParseBatchCommand(arguments);
    if (!parsed.command) {
        platform::LogStringMessage("%s", parsed.error);
        return 1;
    }
    const platform::RunningProgram running("ferrex", platform::RunMode::Unattended);
    if (!firststart::PrepareHome() || !marketdb::PrepareMarketDatabase() || !transfer::PrepareTransferFiles()) return 1;
    platform::ReadQorParms();
    platform::QuietProgress progress;
    return transfer::RunBatchCommand(*parsed.command, progress) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return RunUnattended(arguments);
}
