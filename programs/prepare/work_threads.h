// The threads preparing a list runs on: as many as the CPUs the process
// may run on (its affinity mask), and two ways of sharing work among them.
// An exception a job throws (out of memory) ends the whole and is thrown
// again in the caller, once every thread is joined; a thread that cannot
// be started leaves its job to the caller.
#pragma once

#include <cstddef>
#include <functional>

namespace lexiform::prepare {

// The CPUs of the process's affinity mask, at least 1.
unsigned AvailableCpus();

// Runs job(0) to job(count - 1), on threads but for the last, which the
// caller runs.
void RunAll(unsigned count, const std::function<void(unsigned)>& job);

// Runs make(0) to make(count - 1) on `threads` threads (the caller among
// them), at most `ahead` jobs past the one last used, and use(i) on the
// caller in the order of i, each after make(i) ended. use returns false
// to stop: no further job starts.
void RunInOrder(std::size_t count, unsigned threads, std::size_t ahead,
                const std::function<void(std::size_t)>& make,
                const std::function<bool(std::size_t)>& use);

}  // namespace lexiform::prepare
