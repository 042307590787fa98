#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

// Independent jobs run on worker threads, their results taken in the order the jobs were given, so that what a run
// writes and logs is what one thread would have given.
namespace tickvane::platform {

// The workers for work of this machine's size: one for each processor, at least one.
[[nodiscard]] inline std::size_t WorkerCount() {
    return std::max<std::size_t>(1, std::thread::hardware_concurrency());
}

// Jobs run on worker threads, each result awaited through its own future, in any order.
template <typename Result>
class WorkerPool {
public:
    explicit WorkerPool(std::size_t workers) {
        for (std::size_t i = 0; i < std::max<std::size_t>(workers, 1); ++i) threads_.emplace_back([this] { Work(); });
    }
    // Jobs not yet begun are dropped, their futures broken; those running are awaited.
    ~WorkerPool() {
        {
            const std::scoped_lock lock(mutex_);
            closing_ = true;
            queue_.clear();
        }
        ready_.notify_all();
        for (auto& thread : threads_) thread.join();
    }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // `job` runs on some worker, at any time after this call, jobs given earlier starting first. What it throws is
    // thrown by the future's get.
    [[nodiscard]] std::future<Result> Submit(std::function<Result()> job) {
        std::packaged_task<Result()> task(std::move(job));
        std::future<Result> result = task.get_future();
        {
            const std::scoped_lock lock(mutex_);
            queue_.push_back(std::move(task));
        }
        ready_.notify_one();
        return result;
    }

private:
    void Work() {
        for (;;) {
            std::packaged_task<Result()> task;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return closing_ || !queue_.empty(); });
                if (closing_) return;
                task = std::move(queue_.front());
                queue_.pop_front();
            }
            task();
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::packaged_task<Result()>> queue_;  // guarded by mutex_
    bool closing_ = false;                            // guarded by mutex_
    std::vector<std::jthread> threads_;
};

template <typename Result>
class OrderedWork {
public:
    explicit OrderedWork(std::size_t workers) : pool_(workers) {}
    // Jobs not yet begun are dropped; those running are awaited.
    ~OrderedWork() = default;
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    // `job` runs on some worker, at any time after this call.
    void Submit(std::function<Result()> job) { results_.push_back(pool_.Submit(std::move(job))); }

    // Jobs given whose results were not taken.
    [[nodiscard]] std::size_t Pending() const { return results_.size(); }

    // The result of the oldest job not taken, once it is done; what it threw is thrown here. Pending() must not be 0.
    [[nodiscard]] Result TakeNext() {
        std::future<Result> next = std::move(results_.front());
        results_.pop_front();
        return next.get();
    }

private:
    std::deque<std::future<Result>> results_;  // the caller's own
    WorkerPool<Result> pool_;                  // last, so that its workers end before the results go
};

}  // namespace tickvane::platform
