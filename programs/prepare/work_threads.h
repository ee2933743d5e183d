// The threads preparing a list runs on: as many as the CPUs the process
// may run on (its affinity mask), and two ways of sharing work among them.
// An exception a job throws (out of memory) ends the whole and is thrown
// again in the caller, once every thread is joined; a thread that cannot
// be started leaves its job to the caller.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lexiform::prepare {

// The CPUs of the process's affinity mask, at least 1.
unsigned AvailableCpus();

// Threads kept for the whole of a phase, given one round of jobs after
// another: a thread started for each round, and ended after it, would cost
// a start, and at its end the unmapping of its stack, which interrupts
// every CPU the process runs on.
class WorkCrew {
 public:
  // Starts threads - 1 workers, or as many as can be started.
  explicit WorkCrew(unsigned threads);
  WorkCrew(const WorkCrew&) = delete;
  WorkCrew& operator=(const WorkCrew&) = delete;
  ~WorkCrew();

  // Runs job(0) to job(count - 1), on the workers but for the last, which
  // the caller runs with any no worker takes.
  void RunAll(unsigned count, const std::function<void(unsigned)>& job);
  // The threads a round runs on: the workers and the caller.
  unsigned Size() const { return static_cast<unsigned>(workers_.size()) + 1; }

 private:
  void Work(unsigned index);

  std::mutex mutex_;
  std::condition_variable start_;
  std::condition_variable done_;
  std::vector<std::thread> workers_;
  const std::function<void(unsigned)>* job_ = nullptr;
  unsigned count_ = 0;  // jobs of the round on the workers
  std::uint64_t round_ = 0;
  unsigned running_ = 0;  // workers not yet through the round
  bool stop_ = false;
  std::exception_ptr failure_;
};

// Runs make(0) to make(count - 1) on `threads` threads (the caller among
// them), at most `ahead` jobs past the one last used, and use(i) on the
// caller in the order of i, each after make(i) ended. use returns false
// to stop: no further job starts.
void RunInOrder(std::size_t count, unsigned threads, std::size_t ahead,
                const std::function<void(std::size_t)>& make,
                const std::function<bool(std::size_t)>& use);

}  // namespace lexiform::prepare
