#include "platform/ordered_work.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace tickvane::platform {
namespace {

using namespace std::chrono_literals;

// Early jobs that finish last still come first, and what a job throws reaches the caller at its turn.
TEST(OrderedWork, ResultsComeInTheOrderOfTheJobs) {
    OrderedWork<int> work(4);
    for (int i = 0; i < 8; ++i) {
        work.Submit([i] {
            std::this_thread::sleep_for((8 - i) * 2ms);
            if (i == 5) throw std::runtime_error("five");
            return i * i;
        });
    }
    EXPECT_EQ(work.Pending(), 8U);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(work.TakeNext(), i * i);
    EXPECT_THROW((void)work.TakeNext(), std::runtime_error);
    EXPECT_EQ(work.TakeNext(), 36);
    EXPECT_EQ(work.TakeNext(), 49);
    EXPECT_EQ(work.Pending(), 0U);
}

// Ending the work waits for the job that runs and never starts those that wait.
TEST(OrderedWork, EndingDropsJobsNotBegun) {
    std::atomic<int> started = 0;
    std::atomic<bool> release = false;
    std::thread releaser;
    {
        OrderedWork<int> work(1);
        for (int i = 0; i < 5; ++i) {
            work.Submit([&] {
                ++started;
                while (!release) std::this_thread::sleep_for(1ms);
                return 0;
            });
        }
        while (started == 0) std::this_thread::sleep_for(1ms);
        // The first job ends only once the work is being ended.
        releaser = std::thread([&] {
            std::this_thread::sleep_for(200ms);
            release = true;
        });
    }
    releaser.join();
    EXPECT_EQ(started, 1);
}

}  // namespace
}  // namespace tickvane::platform
