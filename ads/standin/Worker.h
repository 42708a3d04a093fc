// The thread the test networks raise their SDK events on, as real SDKs call back from
// threads of their own.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/callback.h"

namespace pt::ads::standin {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A browser build without threads: each event is raised at once on the hand-off, which
// is the order the worker below keeps too.
class Worker {
public:
    bool RunAndWait(Callback<void()> job) {
        if (stopped_) return false;
        job();
        return true;
    }
    void Stop() { stopped_ = true; }

private:
    bool stopped_ = false;
};
#else
// The main loop hands the worker one event at a time and waits until it has been raised,
// so the holders' posts land in the main-loop queue in the order the events fell due:
// scripted runs stay reproducible.
class Worker {
public:
    Worker() : thread_([this] { Run(); }) {}
    ~Worker() { Stop(); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // False when the worker is stopped or did not finish in time.
    bool RunAndWait(Callback<void()> job) {
        std::unique_lock<std::mutex> lock(m_);
        if (stopped_) return false;
        const std::uint64_t ticket = ++queued_;
        jobs_.push_back(std::move(job));
        cv_.notify_all();
        cv_.wait_for(lock, kHandOffLimit, [&] { return done_ >= ticket || stopped_; });
        return done_ >= ticket;
    }

    // Drops what has not been raised yet and joins: nothing is raised after this returns.
    void Stop() {
        std::deque<Callback<void()>> dropped;
        {
            std::lock_guard<std::mutex> lock(m_);
            stopped_ = true;
            dropped.swap(jobs_);
        }
        cv_.notify_all();
        if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    }

private:
    // A hand-off the worker cannot finish within this is reported, not waited out.
    static constexpr auto kHandOffLimit = std::chrono::seconds(5);

    void Run() {
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            cv_.wait(lock, [&] { return stopped_ || !jobs_.empty(); });
            if (stopped_) return;
            Callback<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            job = nullptr;
            lock.lock();
            ++done_;
            cv_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable cv_;
    std::deque<Callback<void()>> jobs_;
    std::uint64_t queued_ = 0;
    std::uint64_t done_ = 0;
    bool stopped_ = false;
    std::thread thread_;  // last: starts once the rest is built
};
#endif

}  // namespace pt::ads::standin
