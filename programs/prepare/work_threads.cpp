#include "programs/prepare/work_threads.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace lexiform::prepare {

namespace {

// The first exception of a set of jobs, thrown again once they all ended.
class FirstFailure {
 public:
  // A template, not a std::function: making one may allocate, and fail
  // where nothing catches it.
  template <class Job>
  void Run(const Job& job) {
    try {
      job();
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
    }
  }
  bool Failed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_ != nullptr;
  }
  void ThrowIfFailed() {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  std::mutex mutex_;
  std::exception_ptr failure_;
};

}  // namespace

unsigned AvailableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) {
    return std::max(1u, std::thread::hardware_concurrency());
  }
  return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
}

WorkCrew::WorkCrew(unsigned threads) {
  const unsigned wanted = threads > 1 ? threads - 1 : 0;
  try {
    workers_.reserve(wanted);
    for (unsigned i = 0; i < wanted; ++i) workers_.emplace_back([this, i] { Work(i); });
  } catch (...) {
    // The caller and the workers started do the work.
  }
}

WorkCrew::~WorkCrew() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  start_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void WorkCrew::Work(unsigned index) {
  std::uint64_t seen = 0;
  for (;;) {
    const std::function<void(unsigned)>* job = nullptr;
    unsigned count = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      start_.wait(lock, [&] { return stop_ || round_ != seen; });
      if (stop_) return;
      seen = round_;
      job = job_;
      count = count_;
    }
    if (index < count) {
      try {
        (*job)(index);
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
      }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (--running_ == 0) done_.notify_all();
  }
}

void WorkCrew::RunAll(unsigned count, const std::function<void(unsigned)>& job) {
  if (count == 0) return;
  const auto onWorkers =
      static_cast<unsigned>(std::min<std::size_t>(count - 1, workers_.size()));
  if (onWorkers > 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = &job;
    count_ = onWorkers;
    running_ = static_cast<unsigned>(workers_.size());
    failure_ = nullptr;
    ++round_;
  }
  if (onWorkers > 0) start_.notify_all();
  std::exception_ptr mine;
  // Whatever fails here, out of memory too, the round ends before the
  // first failure goes on to the caller.
  try {
    for (unsigned i = onWorkers; i < count; ++i) job(i);
  } catch (...) {
    mine = std::current_exception();
  }
  if (onWorkers > 0) {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return running_ == 0; });
    if (!mine) mine = failure_;
  }
  if (mine) std::rethrow_exception(mine);
}

void RunInOrder(std::size_t count, unsigned threads, std::size_t ahead,
                const std::function<void(std::size_t)>& make,
                const std::function<bool(std::size_t)>& use) {
  if (threads <= 1) {
    for (std::size_t i = 0; i < count; ++i) {
      make(i);
      if (!use(i)) return;
    }
    return;
  }
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<char> made(count, 0);
  std::size_t next = 0;  // the next job to start
  std::size_t used = 0;  // jobs used so far
  bool stop = false;
  FirstFailure failure;
  auto work = [&] {
    for (;;) {
      std::size_t i;
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return stop || next >= count || next < used + ahead; });
        if (stop || next >= count) return;
        i = next++;
      }
      failure.Run([&] { make(i); });
      std::lock_guard<std::mutex> lock(mutex);
      made[i] = 1;
      if (failure.Failed()) stop = true;
      changed.notify_all();
    }
  };
  std::vector<std::thread> workers;
  workers.reserve(threads - 1);
  for (unsigned t = 0; t + 1 < threads; ++t) {
    try {
      workers.emplace_back(work);
    } catch (...) {
      break;  // the caller and the workers started do the work
    }
  }
  auto finish = [&] {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    changed.notify_all();
    for (std::thread& worker : workers) worker.join();
  };
  // A failure of the loop's own steps (a lock) still joins the workers.
  failure.Run([&] {
    for (std::size_t i = 0; i < count; ++i) {
      bool mine = false;
      {
        std::unique_lock<std::mutex> lock(mutex);
        // With no worker free, or none at all, the caller makes the job.
        if (workers.empty() && next == i) {
          next = i + 1;
          mine = true;
        } else {
          changed.wait(lock, [&] { return made[i] != 0 || stop; });
          if (!made[i]) break;
        }
      }
      if (mine) failure.Run([&] { make(i); });
      if (failure.Failed()) break;
      bool go = false;
      failure.Run([&] { go = use(i); });
      if (!go) break;
      std::lock_guard<std::mutex> lock(mutex);
      used = i + 1;
      changed.notify_all();
    }
  });
  finish();
  failure.ThrowIfFailed();
}

}  // namespace lexiform::prepare
