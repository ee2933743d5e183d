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

// Starts job on a thread, or runs it here when no thread can be started
// (no thread left, or no memory for one). The job throws nothing.
template <class Job>
void Start(std::vector<std::thread>& threads, const Job& job) {
  try {
    threads.emplace_back(job);
  } catch (...) {
    job();
  }
}

}  // namespace

unsigned AvailableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) {
    return std::max(1u, std::thread::hardware_concurrency());
  }
  return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
}

void RunAll(unsigned count, const std::function<void(unsigned)>& job) {
  FirstFailure failure;
  std::vector<std::thread> threads;
  threads.reserve(count);
  // Whatever fails on the way, out of memory too, every thread started is
  // joined before the first failure goes on to the caller.
  failure.Run([&] {
    for (unsigned i = 0; i + 1 < count; ++i) {
      Start(threads, [&failure, &job, i] { failure.Run([&job, i] { job(i); }); });
    }
    if (count > 0) failure.Run([&job, count] { job(count - 1); });
  });
  for (std::thread& thread : threads) thread.join();
  failure.ThrowIfFailed();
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
