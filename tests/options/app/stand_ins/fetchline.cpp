// Counts as a running fetchline for a second, and appends its arguments as one line to fetchline-started.txt in the
// home.
#include <string>
#include <thread>

#include "platform/file.h"
#include "platform/home.h"
#include "platform/programs.h"

int main(int argc, char** argv) {
    using namespace tickvane;
    const platform::RunningProgram running("fetchline", platform::RunMode::Interactive);
    std::string line;
    for (int i = 1; i < argc; ++i) line += (i > 1 ? " " : "") + std::string(argv[i]);
    line += '\n';
    platform::File file = platform::OpenOrCreate(platform::InHome("fetchline-started.txt"));
    const auto size = file.Size();
    if (!file || !size || !platform::QOR_Write(file, *size, platform::AsBytes(line))) return 1;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return 0;
}
